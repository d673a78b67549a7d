// The earlier edition's demo fighters: two plain fighters (character
// numbers without a class of their own), a brawler and a slower one with a
// lower jab.
#include "demo/earlier/fighter_kit.h"

namespace demo::earlier {

namespace {

void AddFighters(DemoSet& set) {
  FighterLook brawler;
  brawler.number = 0;
  brawler.colours = {0xFFE0B090u, 0xFFC03030u, 0xFF303060u, 0xFFF0F0F0u, 0xFF402010u, 0xFF201008u};
  brawler.altColours = {0xFFE0B090u, 0xFF30A040u, 0xFF505050u, 0xFFF0D020u, 0xFF402010u, 0xFF201008u};
  AddFighter(set, brawler);

  FighterLook reach;
  reach.number = 1;
  reach.colours = {0xFFC89070u, 0xFF3060C0u, 0xFF202020u, 0xFFC02020u, 0xFF101010u, 0xFFE0E0E0u};
  reach.altColours = {0xFFC89070u, 0xFFE0E0E0u, 0xFF6060A0u, 0xFF2020C0u, 0xFF101010u, 0xFFE0E0E0u};
  reach.radius = 6.5f;
  reach.walkSpeed = 24.0f;
  reach.punchReach = 80;
  AddFighter(set, reach);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighters", AddFighters);

}  // namespace demo::earlier
