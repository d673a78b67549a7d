// The screen effects' sheets: the round call ("obj/tex_sys07.bmt"), the
// banners ("obj/tex_sys09.bmt"), the cut-in band ("obj/tex_sys23.bmt", also
// the fighters' overlay), the cut-in pictures ("obj/tex_cutin00.bmt" to
// "obj/tex_cutin09.bmt", one per fighter) and the full-screen flash
// ("obj/tex_sys37.bmt").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"

namespace demo {
namespace {

constexpr int kFighters = 10;

// Text with a dark outline, centred in a box.
void Label(Canvas& c, TextPainter& font, int left, int top, int width, int height, const std::string& text,
           std::uint32_t colour) {
  const int centre = left + width / 2;
  const int y = top + (height - font.height()) / 2;
  for (int dy = -3; dy <= 3; dy += 3)
    for (int dx = -3; dx <= 3; dx += 3)
      if (dx || dy) font.DrawCentred(c, centre + dx, y + dy, text, Argb(255, 20, 10, 30));
  font.DrawCentred(c, centre, y, text, colour);
}

// 512 x 512: the first word in texels (0, 0)-(380, 80); the digits 1 to 10
// in 70 x 80 cells, five to a row from row 80; the second word in
// (0, 240)-(410, 320); the last word in (0, 320)-(390, 400); the bar in
// rows 400 to 420.
bool RoundCallSheet(DemoSet& set) {
  TextPainter words(72), digits(68), ten(50);
  if (!words.ok() || !digits.ok() || !ten.ok()) return false;
  Canvas c(512, 512);
  const std::uint32_t gold = Argb(255, 255, 215, 120);
  Label(c, words, 0, 0, 380, 80, "ROUND", gold);
  for (int n = 1; n <= 10; ++n) {
    const int cell = n - 1;
    Label(c, n == 10 ? ten : digits, (cell % 5) * 70, 80 + (cell / 5) * 80, 70, 80, std::to_string(n), gold);
  }
  Label(c, words, 0, 240, 410, 80, "READY", Argb(255, 170, 220, 255));
  Label(c, words, 0, 320, 390, 80, "FIGHT!", Argb(255, 255, 120, 90));
  shapes::PaintLight(c, 0, 400, 512, 20, [](double, double v) { return std::exp(-v * v * 4.0); });
  set.AddObj("obj/tex_sys07.bmt", ToBmt(c));
  return true;
}

// 512 x 512, rows of 100 texels: K.O., time up, draw (the banner of a
// time-up draw shows the last two rows together).
bool BannerSheet(DemoSet& set) {
  TextPainter font(84);
  if (!font.ok()) return false;
  Canvas c(512, 512);
  Label(c, font, 0, 0, 512, 100, "K.O.", Argb(255, 255, 70, 50));
  Label(c, font, 0, 100, 512, 100, "TIME UP", Argb(255, 255, 220, 90));
  Label(c, font, 0, 200, 512, 100, "DRAW", Argb(255, 200, 230, 255));
  set.AddObj("obj/tex_sys09.bmt", ToBmt(c));
  return true;
}

// The band behind a cut-in: dark, with slanted light streaks that scroll
// sideways and bright edges at the rows the band shows (64 to 448 of 512).
void Band(DemoSet& set) {
  Canvas c(256, 512);
  for (int y = 0; y < 512; ++y) {
    const double edge = std::exp(-std::pow((y - 66) / 4.0, 2)) + std::exp(-std::pow((y - 446) / 4.0, 2));
    for (int x = 0; x < 256; ++x) {
      const double slant = std::fmod(x + y * 0.5, 64.0) / 64.0;
      const double streak = std::exp(-std::pow((slant - 0.5) / 0.08, 2));
      const int light = static_cast<int>(std::min(255.0, 40 + 160 * streak + 215 * edge));
      c.Put(x, y, Argb(static_cast<int>(std::min(255.0, 150 + 105 * std::max(streak, edge))), light, light,
                       std::min(255, light + 40)));
    }
  }
  set.AddObj("obj/tex_sys23.bmt", ToBmt(c));
}

// One half of a cut-in sheet: a fighter's colour growing stronger toward
// the way it moves, its silhouette leading, its name behind it. At rest the
// screen shows texels 212 to 1012 of a picture entering from the left and
// 12 to 812 of one entering from the right.
void CutInHalf(Canvas& sheet, int top, bool fromLeft, int fighter, TextPainter& name, TextPainter& small) {
  const double hue = fighter / static_cast<double>(kFighters) * 6.28318530718;
  const int r = static_cast<int>(128 + 100 * std::cos(hue)), g = static_cast<int>(128 + 100 * std::cos(hue + 2.1)),
            b = static_cast<int>(128 + 100 * std::cos(hue + 4.2));
  for (int y = top; y < top + 256; ++y)
    for (int x = 0; x < 1024; ++x) {
      const double along = (fromLeft ? x : 1023 - x) / 1023.0;
      const double shade = 0.35 + 0.65 * along;
      sheet.Put(x, y, Argb(230, static_cast<int>(r * shade), static_cast<int>(g * shade), static_cast<int>(b * shade)));
    }
  // Head and shoulders, on the side the fighter moves toward.
  auto mirror = [&](int left, int width) { return fromLeft ? left : 1024 - left - width; };
  const std::uint32_t dark = Argb(255, 15, 10, 25);
  shapes::PaintLight(sheet, mirror(830, 120), top + 30, 120, 120,
                     [](double u, double v) { return std::hypot(u, v) < 0.95 ? 1.0 : 0.0; }, dark);
  shapes::PaintLight(sheet, mirror(750, 260), top + 140, 260, 232,
                     [](double u, double v) { return v < 0 && std::hypot(u, v * 1.6) < 1.0 ? 1.0 : 0.0; }, dark);
  char label[32];
  std::snprintf(label, sizeof label, "FIGHTER %02d", fighter);
  Label(sheet, name, mirror(240, 500), top + 60, 500, 110, label, Argb(255, 255, 255, 255));
  Label(sheet, small, mirror(240, 500), top + 170, 500, 50, "SUPER MOVE", Argb(255, 255, 230, 140));
}

// 1024 x 512: the picture of a fighter entering from the left in the upper
// half and from the right in the lower half, 254 rows of each shown.
bool CutIns(DemoSet& set) {
  TextPainter name(96), small(40);
  if (!name.ok() || !small.ok()) return false;
  for (int fighter = 0; fighter < kFighters; ++fighter) {
    Canvas sheet(1024, 512);
    CutInHalf(sheet, 0, true, fighter, name, small);
    CutInHalf(sheet, 256, false, fighter, name, small);
    char file[40];
    std::snprintf(file, sizeof file, "obj/tex_cutin%02d.bmt", fighter);
    set.AddObj(file, ToBmt(sheet));
  }
  return true;
}

void AddScreenEffects(DemoSet& set) {
  if (!RoundCallSheet(set) || !BannerSheet(set) || !CutIns(set)) return set.Fail("no font for the round call");
  Band(set);
  set.AddObj("obj/tex_sys37.bmt", shapes::LightTexture(256, [](double u, double v) {
               return std::max(shapes::Glow(3.0)(u, v), 0.8 * shapes::Rays(24, 37)(u, v));
             }));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_system", AddScreenEffects);

}  // namespace demo
