// The pause menu's picture "obj/tex_sys21.bmt" (512 x 512), in 30-texel rows:
// the left half holds the twelve item labels (rows 0 to 11) and the four
// recovery choices (from row 360); the right half the eight dummy behaviours
// (from row 0), the counter's level word (240), the four guard settings (from
// 270; the first, "OFF", also serves the counter switched off), "ON" (390),
// "OFF" (420) and the level digits 25 texels wide (from (256, 450)).
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/hud_paint.h"

namespace demo {
namespace {

using hud::Align;

const char* const kItems[12] = {"DUMMY",         "GUARD",      "RECOVERY",    "COUNTER HIT",
                                "MY RULE",       "MY POWER BONUS", "DUMMY RULE", "DUMMY POWER BONUS",
                                "FIGHT AGAIN",   "SAVE REPLAY & QUIT", "QUIT BATTLE", "BACK TO BATTLE"};
const char* const kBehaviours[8] = {"STAND", "2P CONTROL", "CROUCH", "JUMP", "CPU LV 0", "CPU LV 1", "CPU LV 2", "CPU LV 3"};
const char* const kGuards[4] = {"OFF", "GUARD", "SPIRIT GUARD", "JUST GUARD"};
const char* const kRecoveries[4] = {"OFF", "RECOVER 1", "RECOVER 2", "RECOVER 3"};

const std::uint32_t kWhite = Argb(255, 255, 255, 255);
const std::uint32_t kValue = Argb(255, 255, 230, 150);

// A row's text in a half (0 left, 1 right), row top at `top`.
void Row(Canvas& c, hud::Fonts& fonts, int half, int top, const char* text, std::uint32_t colour,
         Align align = Align::kCentre) {
  hud::FitText(c, fonts, 256 * half + 8, top, 240, 30, text, colour, 22, align);
}

void AddPauseMenu(DemoSet& set) {
  hud::Fonts fonts;
  if (!fonts.ok()) return set.Fail("no font for the pause menu");
  Canvas c(512, 512);
  for (int k = 0; k < 12; ++k) Row(c, fonts, 0, 30 * k, kItems[k], kWhite, k < 8 ? Align::kLeft : Align::kCentre);
  for (int v = 0; v < 4; ++v) Row(c, fonts, 0, 360 + 30 * v, kRecoveries[v], kValue);
  for (int v = 0; v < 8; ++v) Row(c, fonts, 1, 30 * v, kBehaviours[v], kValue);
  // The level word leaves room for its digit, drawn over texels 63 to 88 of the row.
  hud::FitText(c, fonts, 256, 240, 60, 30, "LV", kValue, 22, Align::kRight);
  for (int v = 0; v < 4; ++v) Row(c, fonts, 1, 270 + 30 * v, kGuards[v], kValue);
  Row(c, fonts, 1, 390, "ON", kValue);
  Row(c, fonts, 1, 420, "OFF", kValue);
  for (int d = 0; d < 10; ++d) {
    const std::string digit(1, static_cast<char>('0' + d));
    hud::FitText(c, fonts, 256 + 25 * d, 450, 25, 30, digit, kValue, 22);
  }
  set.AddObj("obj/tex_sys21.bmt", ToBmt(c));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("pause_menu", AddPauseMenu);

}  // namespace demo
