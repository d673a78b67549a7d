// The earlier edition's plain demo fighters (character numbers without a
// class of their own): a brawler, a slower one with a lower jab, a heavy one
// whose low hook and launching kick want closeness, and a quick light one
// with a rising jab whose kick sends the other far and flat. Their colours
// follow their pictures on the mode screens.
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

  FighterLook heavy;
  heavy.number = 2;
  heavy.colours = {0xFFD0A080u, 0xFF404048u, 0xFF282830u, 0xFFC03030u, 0xFF181818u, 0xFF101010u};
  heavy.altColours = {0xFFD0A080u, 0xFF803020u, 0xFF404048u, 0xFF202020u, 0xFF181818u, 0xFF101010u};
  heavy.radius = 7.0f;
  heavy.life = 11000.0f;
  heavy.walkSpeed = 20.0f;
  heavy.punchReach = 65;
  heavy.kickAway = 20;
  heavy.kickUp = 45;
  AddFighter(set, heavy);

  FighterLook quick;
  quick.number = 3;
  quick.colours = {0xFFF0C8A8u, 0xFFC050A0u, 0xFFFFD0F0u, 0xFF803070u, 0xFFFFFFFFu, 0xFF602040u};
  quick.altColours = {0xFFF0C8A8u, 0xFF30A0C0u, 0xFFE0F0FFu, 0xFF205070u, 0xFFFFFFFFu, 0xFF602040u};
  quick.radius = 5.5f;
  quick.life = 9000.0f;
  quick.walkSpeed = 40.0f;
  quick.punchReach = 105;
  quick.kickAway = 70;
  AddFighter(set, quick);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighters", AddFighters);

}  // namespace demo::earlier
