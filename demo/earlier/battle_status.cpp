// The battle status display's pictures, each piece where the display cuts it:
//   "obj/tex_sys46.bmt" (256 x 512) the gauge rows, 40 texels each from texel
//     row 1: life (1), gauge P's and B's levels (41 to 281), the disabled
//     grey and glow (321), the damage and spend red (361), the dark
//     background (441);
//   "obj/tex_sys45.bmt" (1024 x 512) the top frame (0, 1, 800, 240: drawn at
//     half height over the screen's top 120 rows) and the bottom frame (0,
//     241, 800, 160: the screen's rows 480 to 640), both open where the bars,
//     icons and counters show; the round slots and marks (40 x 60 from (600,
//     401): empty 0, empty 1, won 0, won 1); the variant labels (80 x 28 from
//     (0, 461) and (80, 461)); the power-up bar (800, 1, 190, 80); the replay
//     speed mark (990, 0, 20, 20);
//   "obj/tex_sys23.bmt" (256 x 256) the super-move backdrop's speed lines;
//   "obj/tex_ic%02d.bmt" (256 x 128) each fighter's icon in the top half (its
//     first 20 rows, under the life bar, clear), its
//     name plate for side 0 in rows 64 to 94 and for side 1 in rows 96 to 126.
#include <cstdlib>
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"

namespace demo::earlier {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGold = 0xFFE8C050u;
constexpr std::uint32_t kClear = 0x00000000u;

// Colours of the gauge rows, by their top texel.
struct GaugeRow {
  int top;
  std::uint32_t colour;
};
const GaugeRow kGaugeRows[] = {
    {1, 0xFFFFCE28u},    // life
    {41, 0xFF3C78FFu},   // gauge P below 0.2, gauge B below a quarter
    {81, 0xFF28C8E6u},   // gauge P 0.6 to 0.8 of variant 1, gauge B below a half
    {121, 0xFF3CDC5Au},  // gauge P 0.8 to 1, gauge B from a half
    {161, 0xFFFF8C28u},  // gauge P 0.6 to 0.8, gauge B full or powered up
    {201, 0xFF6450FFu},  // gauge P 0.2 to 0.4
    {241, 0xFF28A0C8u},  // gauge P 0.4 to 0.6
    {281, 0xFFFFF096u},  // gauge P full
    {321, 0xFFD2D2D2u},  // disabled grey; the added glows
    {361, 0xFFFF3228u},  // damage and spend
};

// A bright top edge, a darker bottom and diagonal stripes 16 texels apart, so
// that a bar scrolled by any amount joins up across the picture's width.
void PaintGaugeRow(Sheet& sheet, int top, std::uint32_t colour) {
  for (int y = -1; y < 40; ++y) {
    const double shade = 1.2 - 0.55 * (y < 0 ? 0 : y) / 39.0;
    for (int x = 0; x < 256; ++x) {
      const double stripe = ((x + y + 64) % 16) < 8 ? 1.0 : 0.85;
      const double f = shade * stripe;
      sheet.Fill(x, top + y, 1, 1, Shade(colour, f > 1.0 ? 1.0 : f));
    }
  }
}

Bytes GaugeSheet() {
  Sheet sheet(256, 512, kClear);
  for (const GaugeRow& row : kGaugeRows) PaintGaugeRow(sheet, row.top, row.colour);
  sheet.Fill(0, 440, 256, 42, 0xFF181622u);
  return sheet.Bmt();
}

// The outline of a rectangle, `t` texels thick.
void Outline(Sheet& sheet, int x, int y, int w, int h, int t, std::uint32_t argb) {
  sheet.Fill(x, y, w, t, argb);
  sheet.Fill(x, y + h - t, w, t, argb);
  sheet.Fill(x, y, t, h, argb);
  sheet.Fill(x + w - t, y, t, h, argb);
}

void Disc(Sheet& sheet, int cx, int cy, int rx, int ry, std::uint32_t fill, std::uint32_t ring) {
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x) {
      const double d = static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry);
      if (d <= 1.0) sheet.Fill(cx + x, cy + y, 1, 1, d > 0.7 ? ring : fill);
    }
}

Bytes FrameSheet() {
  Sheet sheet(1024, 512, kClear);
  // Top frame: screen row y at texel row 1 + 2y. A dark band over the top
  // edge, the life bars' outlines (x 48 to 352 and 448 to 752, rows 36 to 60).
  sheet.Fill(0, 1, 800, 20, 0xC0101018u);
  for (int x : {46, 446}) Outline(sheet, x, 1 + 2 * 36, 308, 2 * 24, 3, kGold);
  sheet.Fill(0, 1 + 2 * 118, 800, 4, 0x80E8C050u);
  // Bottom frame: screen row y at texel row 241 + (y - 480). Gauge P's
  // outlines (rows 543 to 555), gauge B's (rows 558 to 574), a band below.
  for (int x : {48, 508}) Outline(sheet, x, 241 + 63, 244, 13, 2, kGold);
  for (int x : {98, 398}) Outline(sheet, x, 241 + 78, 304, 17, 2, 0xFFC8C8D8u);
  sheet.Fill(0, 241 + 96, 800, 24, 0xC0101018u);
  // Round slots and marks.
  for (int k = 0; k < 4; ++k) {
    const int cx = 600 + 40 * k + 20;
    const bool won = k >= 2;
    Disc(sheet, cx, 431, 14, 22, won ? 0xFFFFD040u : 0x60202030u, won ? 0xFFFFFFFFu : 0xFFA0A0B0u);
  }
  // Variant labels.
  sheet.Fill(0, 461, 160, 28, 0xC0202840u);
  CentredText(sheet, 0, 461, 80, 28, "TYPE-A", 3, kWhite);
  CentredText(sheet, 80, 461, 80, 28, "TYPE-B", 3, kWhite);
  // The power-up bar: bright in the middle, darker to its edges.
  for (int y = 1; y < 81; ++y) {
    const double f = 1.0 - std::abs(y - 41) / 60.0;
    sheet.Fill(800, y, 190, 1, Shade(0xFFFFFFFFu, f));
  }
  // The replay speed mark: a triangle pointing right.
  for (int y = 0; y < 20; ++y) {
    const int half = y < 10 ? y : 19 - y;
    sheet.Fill(992, y, half * 2 + 1, 1, kWhite);
  }
  return sheet.Bmt();
}

Bytes BackdropSheet() {
  Sheet sheet(256, 256, 0xFF100818u);
  // Horizontal speed lines of varying length and brightness.
  std::uint32_t seed = 12345u;
  for (int line = 0; line < 90; ++line) {
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>((seed >> 8) % 256);
    const int x = static_cast<int>((seed >> 16) % 256);
    const int length = 40 + static_cast<int>((seed >> 4) % 120);
    const double f = 0.4 + static_cast<double>((seed >> 20) % 60) / 100.0;
    for (int i = 0; i < length; ++i) sheet.Fill((x + i) % 256, y, 1, 1, Shade(0xFFFFF0D0u, f));
  }
  return sheet.Bmt();
}

Bytes Icon(int c) {
  Sheet sheet(256, 128, kClear);
  const ScreenFighter& f = ScreenFighterOf(c);
  // The top 20 rows lie under the life bar: left clear.
  Gradient(sheet, 0, 20, 256, 44, Shade(f.accent, 0.6), Shade(f.colour, 0.25), 8);
  PaintFigure(sheet, c, 128, 62, 40);
  Outline(sheet, 0, 20, 256, 44, 2, kGold);
  // Name plates: side 0 reads from the left, side 1 from the right.
  sheet.Fill(0, 64, 256, 31, 0xE0101018u);
  sheet.Text(8, 68, f.name, 4, kWhite);
  sheet.Fill(0, 96, 256, 31, 0xE0101018u);
  const int width = static_cast<int>(std::char_traits<char>::length(f.name)) * 16 - 4;
  sheet.Text(248 - width, 100, f.name, 4, kWhite);
  return sheet.Bmt();
}

void AddBattleStatus(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_sys46.bmt", GaugeSheet());
  set.AddToArchive(kObj, "obj/tex_sys45.bmt", FrameSheet());
  set.AddToArchive(kObj, "obj/tex_sys23.bmt", BackdropSheet());
  for (int c = 0; c < kScreenFighters; ++c) set.AddToArchive(kObj, NumberedName("obj/tex_ic%02d.bmt", c), Icon(c));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_status", AddBattleStatus);

}  // namespace demo::earlier
