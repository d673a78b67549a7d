// The battle status display's pictures, laid out where the display reads them:
//   "obj/tex_sys46.bmt" (256 x 256) the gauge rows, 20 texels each: 0 vitality,
//     1 to 8 the power and spirit colours (8 the disabled grey), 9 the loss and
//     combo-damage red, 11 the dark background;
//   "obj/tex_sys45.bmt" (1024 x 256) the top frame (0, 0, 800, 120) and the
//     bottom frame (0, 120, 800, 80), drawn one texel to a pixel over the
//     screen's top and bottom bands; the variant labels (80 x 14 from (0, 230));
//     the round marks (40 x 30 from (600, 200): empty 0, empty 1, filled 0,
//     filled 1); the power-up bar (800, 0, 190, 40); the side frames (300 x 30
//     from (0, 200)) and counter icons (30 x 30 from (800, 70)) of the fighter
//     with a gauge of its own;
//   "obj/tex_sys80.bmt" (256 x 256) the network marker: fourteen 80 x 30 link
//     frames down two columns, and the delay plate (160, 60, 80, 30);
//   "obj/tex_sys69.bmt" (1024 x 1024) the no-time-limit mark in (720, 240, 80, 60):
//     a sheet the options screen shares, made there (hud::PaintNoTimeLimit).
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/hud_paint.h"

namespace demo {
namespace {

using hud::Align;

// ---- gauge rows ----

struct GaugeColour {
  int row;
  std::uint32_t colour;
};

const GaugeColour kGaugeRows[] = {
    {0, Argb(255, 255, 206, 40)},  {1, Argb(255, 60, 120, 255)},  {2, Argb(255, 40, 200, 230)},
    {3, Argb(255, 60, 220, 90)},   {4, Argb(255, 255, 244, 150)}, {5, Argb(255, 170, 80, 255)},
    {6, Argb(255, 240, 70, 200)},  {7, Argb(255, 255, 120, 40)},  {8, Argb(255, 205, 205, 205)},
    {9, Argb(255, 255, 50, 40)},
};

// A bright top edge, a darker bottom and diagonal stripes 16 texels apart,
// so that a bar scrolled by any amount joins up across the picture's width.
void PaintGaugeRow(Canvas& c, int row, std::uint32_t colour) {
  for (int y = 0; y < 20; ++y) {
    const double shade = 1.25 - 0.6 * y / 19.0;
    for (int x = 0; x < 256; ++x) {
      const double stripe = ((x + y) % 16) < 8 ? 1.0 : 0.85;
      c.Put(x, 20 * row + y, hud::Scale(colour, shade * stripe));
    }
  }
}

void AddGaugeSheet(DemoSet& set) {
  Canvas c(256, 256);
  for (const GaugeColour& g : kGaugeRows) PaintGaugeRow(c, g.row, g.colour);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 256; ++x) c.Put(x, 220 + y, Argb(255, 24, 22, 34));
  set.AddObj("obj/tex_sys46.bmt", ToBmt(c));
}

// ---- frames ----

// A round mark: a socket ring, filled with the side's colour when won.
void PaintMark(Canvas& c, double cx, double cy, bool filled, std::uint32_t side) {
  hud::Disc(c, cx, cy, 12.5, Argb(200, 10, 10, 20));
  hud::Ring(c, cx, cy, 11.5, 2.0, Argb(255, 220, 220, 230));
  if (filled) {
    hud::Disc(c, cx, cy, 8.5, side);
    hud::Disc(c, cx - 2.5, cy - 2.5, 3.0, Argb(200, 255, 255, 255));
  }
}

void PaintTopFrame(Canvas& c, hud::Fonts& fonts) {
  // A thin band across the top and the vitality frames.
  for (int x = 0; x < 800; ++x) {
    c.Put(x, 2, Argb(180, 200, 200, 220));
    c.Put(x, 3, Argb(120, 40, 40, 60));
  }
  hud::GaugeFrame(c, 50, 38, 350, 58);
  hud::GaugeFrame(c, 450, 38, 750, 58);
  // The timer box behind the seconds (and the no-time-limit mark).
  c.FillRect(370, 24, 430, 62, Argb(150, 10, 10, 30));
  hud::StrokeRect(c, 370, 24, 430, 62, 2, Argb(255, 230, 230, 240));
  // Around the icons (drawn under the frame) and under the names.
  hud::StrokeRect(c, 0, 60, 129, 104, 2, Argb(255, 230, 230, 240));
  hud::StrokeRect(c, 671, 60, 800, 104, 2, Argb(255, 230, 230, 240));
  for (int x = 155; x < 251; ++x) c.Put(x, 104, Argb(255, 230, 230, 240));
  for (int x = 549; x < 645; ++x) c.Put(x, 104, Argb(255, 230, 230, 240));
  // The first mark slot of each side; the others come and go with the rules.
  PaintMark(c, 400 - 78, 75, false, 0);
  PaintMark(c, 400 + 78, 75, false, 0);
  // Beside the frame rate's digits (at 390, 68).
  hud::FitText(c, fonts, 402, 63, 28, 12, "FPS", Argb(200, 200, 200, 220), 11, Align::kLeft);
}

// The bottom frame; y is given on the screen (520 to 600), painted 400 texels higher.
void PaintBottomFrame(Canvas& c) {
  constexpr int lift = 400;
  hud::GaugeFrame(c, 50, 545 - lift, 290, 553 - lift);
  hud::GaugeFrame(c, 510, 545 - lift, 750, 553 - lift);
  hud::GaugeFrame(c, 100, 560 - lift, 700, 572 - lift);
  c.FillRect(399, 557 - lift, 401, 575 - lift, Argb(255, 230, 230, 240));
}

void PaintVariantLabels(Canvas& c, hud::Fonts& fonts) {
  const char* const names[2] = {"TYPE-A", "TYPE-B"};
  for (int v = 0; v < 2; ++v) {
    c.FillRect(80 * v + 2, 230, 80 * v + 78, 244, Argb(170, 10, 10, 30));
    hud::FitText(c, fonts, 80 * v, 230, 80, 14, names[v], Argb(255, 255, 230, 160), 13);
  }
}

void PaintMarks(Canvas& c) {
  const std::uint32_t sides[2] = {Argb(255, 80, 160, 255), Argb(255, 255, 90, 80)};
  for (int p = 0; p < 2; ++p) {
    PaintMark(c, 600 + 40 * p + 20, 215, false, sides[p]);
    PaintMark(c, 680 + 40 * p + 20, 215, true, sides[p]);
  }
}

// The power-up bar: clear over the spirit gauge it lies on, a bright bar
// with its name under it.
void PaintPowerUp(Canvas& c, hud::Fonts& fonts) {
  for (int y = 14; y < 38; ++y)
    for (int x = 800; x < 990; ++x) {
      const double shade = 1.2 - 0.5 * (y - 14) / 23.0;
      c.Put(x, y, hud::Scale(Argb(230, 255, 200, 60), shade));
    }
  hud::StrokeRect(c, 800, 14, 990, 38, 1, Argb(255, 255, 255, 255));
  hud::FitText(c, fonts, 800, 14, 190, 24, "OVERDRIVE", Argb(255, 255, 255, 255), 18);
}

void PaintSideGauge(Canvas& c) {
  for (int side = 0; side < 2; ++side) {
    hud::StrokeRect(c, 300 * side + 2, 200, 300 * side + 298, 230, 2, Argb(255, 230, 230, 240));
    hud::StrokeRect(c, 300 * side + 48, 211, 300 * side + 252, 221, 1, Argb(255, 230, 230, 240));
  }
  hud::Disc(c, 815, 85, 13, Argb(180, 255, 255, 255));
  const std::uint32_t icons[2] = {Argb(255, 120, 200, 255), Argb(255, 255, 160, 80)};
  for (int i = 0; i < 2; ++i) {
    hud::Disc(c, 845 + 30 * i, 85, 12, icons[i]);
    hud::Ring(c, 845 + 30 * i, 85, 13, 2, Argb(255, 255, 255, 255));
  }
}

void AddFrameSheet(DemoSet& set, hud::Fonts& fonts) {
  Canvas c(1024, 256);
  PaintTopFrame(c, fonts);
  PaintBottomFrame(c);
  PaintVariantLabels(c, fonts);
  PaintMarks(c);
  PaintPowerUp(c, fonts);
  PaintSideGauge(c);
  set.AddObj("obj/tex_sys45.bmt", ToBmt(c));
}

// ---- network marker ----

// Link frame n: two terminals and a pulse running from one to the other.
void PaintLinkFrame(Canvas& c, int n, int x0, int y0) {
  c.FillRect(x0 + 2, y0 + 3, x0 + 78, y0 + 27, Argb(170, 10, 10, 30));
  for (int t = 0; t < 2; ++t) {
    const int left = x0 + 6 + 56 * t;
    c.FillRect(left, y0 + 8, left + 12, y0 + 20, Argb(255, 200, 220, 255));
    c.FillRect(left + 2, y0 + 10, left + 10, y0 + 18, Argb(255, 40, 80, 160));
  }
  for (int x = x0 + 18; x < x0 + 62; x += 4) c.Put(x, y0 + 14, Argb(255, 120, 140, 180));
  const double along = n / 13.0;
  hud::Disc(c, x0 + 20 + 40 * along, y0 + 14.5, 3.5, Argb(255, 120, 255, 140));
}

void AddNetworkSheet(DemoSet& set, hud::Fonts& fonts) {
  Canvas c(256, 256);
  for (int n = 0; n < 14; ++n) PaintLinkFrame(c, n, 80 * (n / 7), 30 * (n % 7));
  c.FillRect(160, 63, 240, 87, Argb(170, 10, 10, 30));
  hud::StrokeRect(c, 160, 63, 240, 87, 1, Argb(255, 200, 220, 255));
  hud::FitText(c, fonts, 160, 60, 80, 30, "DELAY", Argb(255, 255, 255, 255), 18);
  set.AddObj("obj/tex_sys80.bmt", ToBmt(c));
}

void AddBattleHud(DemoSet& set) {
  hud::Fonts fonts;
  if (!fonts.ok()) return set.Fail("no font for the status display");
  AddGaugeSheet(set);
  AddFrameSheet(set, fonts);
  AddNetworkSheet(set, fonts);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_hud", AddBattleHud);

}  // namespace demo
