// The demo fighters 1 and 4, built from the fighter kit with its basic moves:
// character 4 carries a stick; character 1 has a swaying tuft of hair on a
// spring bone. Both have two colours.
#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/fighter_kit.h"

namespace demo {
namespace {

void AddFighters(DemoSet& set) {
  using fighter::Look;
  // Bands: skin, shirt, trousers, shoes, hair, stick.
  Look one;
  one.number = 1;
  one.colours[0] = {Argb(255, 240, 200, 170), Argb(255, 40, 90, 220), Argb(255, 30, 40, 80),
                    Argb(255, 30, 30, 30),    Argb(255, 60, 40, 20),  Argb(255, 140, 100, 50)};
  one.colours[1] = {Argb(255, 240, 200, 170), Argb(255, 210, 40, 40),  Argb(255, 90, 30, 30),
                    Argb(255, 240, 240, 240), Argb(255, 230, 200, 80), Argb(255, 140, 100, 50)};
  one.radius = 7.0f;
  one.vitality = 10000.0f;
  one.hair = true;

  Look four;
  four.number = 4;
  four.colours[0] = {Argb(255, 200, 160, 120), Argb(255, 40, 160, 70), Argb(255, 60, 50, 40),
                     Argb(255, 90, 60, 30),    Argb(255, 20, 20, 20),  Argb(255, 170, 130, 70)};
  four.colours[1] = {Argb(255, 200, 160, 120), Argb(255, 240, 140, 30), Argb(255, 40, 40, 40),
                     Argb(255, 20, 20, 20),    Argb(255, 120, 60, 20),  Argb(255, 200, 200, 210)};
  four.radius = 8.0f;
  four.vitality = 11000.0f;
  four.weapon = fighter::Weapon::kStick;

  fighter::AddFighter(set, one);
  fighter::AddFighter(set, four);
  set.AddObj("obj/tex_sys58.bmt", fighter::ReflectionTexture());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighters", AddFighters);

}  // namespace demo
