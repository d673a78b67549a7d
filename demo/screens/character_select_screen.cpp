// The character select screen's sheets: the top and bottom bands
// ("obj/tex_sys47.bmt"), the two turning background layers ("obj/tex_sys48.bmt",
// "obj/tex_sys49.bmt"), the stage wheel ("obj/tex_sys24.bmt"), the music
// labels ("obj/tex_sys42.bmt"), the players' cursor frames ("obj/tex_sys51.bmt")
// and the stage window ("obj/tex_sys11.bmt"), cut where the mode cuts them.
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/screens/fighter_art.h"
#include "virelquand4/game/modes/mode_sheets.h"

using namespace vq4;

namespace demo {
namespace {

using sheets::Rect;

// Truncates toward zero, so a float sheet edge such as 63.7 becomes texel 63; used as a loop's
// upper bound, that column or row is left out.
int I(float v) { return static_cast<int>(v); }

// Fills the band's rectangle with diagonal green stripes whose alpha runs from 230 at the outer
// edge to 170 at the edge facing the screen's middle. The rows where edge passes 0.95 are then
// painted over opaque: in a band 100 rows high, the last 4 rows for the top band and the first 4
// for the bottom one.
void PaintBand(Canvas& c, const Rect& r, bool top, TextPainter& font) {
  for (int y = I(r.y0); y < I(r.y1); ++y) {
    const double t = (y - r.y0) / (r.y1 - r.y0);
    const double edge = top ? t : 1.0 - t;  // 1 at the edge towards the screen's middle
    for (int x = I(r.x0); x < I(r.x1); ++x) {
      // The bottom band's stripes are shifted 40 texels along x against the top band's.
      const double stripe = 0.5 + 0.5 * std::sin((x + (top ? 0 : 40)) * 0.08 - y * 0.3);
      c.Put(x, y, Argb(static_cast<int>(230 - 60 * edge), 20 + static_cast<int>(20 * stripe), 24, 60));
    }
    // A bright line along the inner edge.
    if (edge > 0.95)
      for (int x = I(r.x0); x < I(r.x1); ++x) c.Put(x, y, Argb(255, 255, 200, 120));
  }
  // Only the top band gets the title, at a fixed x of 560 and 20 texels below the band's top.
  if (top) font.Draw(c, 560, I(r.y0) + 20, "CHARACTER SELECT", Argb(255, 255, 230, 180));
}

// A 512 x 512 ring pattern; the second layer is drawn additively.
Bytes Layer(bool additive) {
  Canvas c(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const double dx = x - 255.5, dy = y - 255.5;
      const double d = std::hypot(dx, dy);
      if (d > 255) continue;
      const double a = std::atan2(dy, dx);
      if (!additive) {
        const double rings = 0.5 + 0.5 * std::cos(d * 0.08);
        const double spokes = 0.5 + 0.5 * std::cos(a * 12);
        c.Put(x, y,
              Argb(255, static_cast<int>(20 + 30 * rings), static_cast<int>(25 + 20 * spokes * rings),
                   static_cast<int>(60 + 60 * rings)));
      } else {
        const double ray = std::pow(0.5 + 0.5 * std::cos(a * 6), 8) * (1.0 - d / 256);
        c.Put(x, y, Argb(static_cast<int>(255 * ray), 255, 210, 150));
      }
    }
  return ToBmt(c);
}

Bytes StageWheel(TextPainter& font) {
  const char* const kItems[sheets::kStageItems] = {"STAGE 1", "STAGE 2", "STAGE 3", "RANDOM STAGE"};
  Canvas c(I(sheets::kStageSheetWidth), I(sheets::kStageSheetHeight));
  for (int k = 0; k < sheets::kStageItems; ++k) {
    const Rect r = sheets::StageItem(k);
    // Centres the text in a 32-texel slot from the item's top; the black copy one texel right and
    // down is its shadow.
    const int top = I(r.y0) + (32 - font.height()) / 2;
    font.DrawCentred(c, 129, top + 1, kItems[k], Argb(255, 0, 0, 0));
    font.DrawCentred(c, 128, top, kItems[k], Argb(255, 255, 255, 255));
  }
  return ToBmt(c);
}

Bytes MusicLabels(TextPainter& font) {
  Canvas c(I(sheets::kMusicSheet), I(sheets::kMusicSheet));
  // Slots 0 to 2 hold fixed labels and slots from 3 hold fighter names. A slot past the last
  // fighter is skipped, so it gets neither panel nor text.
  for (int m = 0; m < sheets::kMusicLabels; ++m) {
    std::string text;
    if (m == 0)
      text = "BGM: 2P";
    else if (m == 1)
      text = "BGM: 1P";
    else if (m == 2)
      text = "BGM: RANDOM";
    else if (m - 3 < kFighterCount)
      text = std::string("BGM: ") + Look(m - 3).name;
    else
      continue;
    const Rect r = sheets::MusicLabel(m);
    // The translucent panel is inset 2 texels on every side of the label's rectangle.
    for (int y = I(r.y0) + 2; y < I(r.y1) - 2; ++y)
      for (int x = I(r.x0) + 2; x < I(r.x1) - 2; ++x) c.Put(x, y, Argb(170, 10, 10, 40));
    font.DrawCentred(c, I((r.x0 + r.x1) / 2), I(r.y0) + (32 - font.height()) / 2, text, Argb(255, 255, 240, 200));
  }
  return ToBmt(c);
}

Bytes CursorFrames(TextPainter& font) {
  Canvas c(I(sheets::kCursorSheetWidth), I(sheets::kCursorSheetHeight));
  const std::uint32_t colours[2] = {Argb(255, 255, 80, 80), Argb(255, 80, 140, 255)};
  const char* const labels[2] = {"1P", "2P"};
  for (int s = 0; s < 2; ++s) {
    const Rect r = sheets::CursorFrame(s);
    for (int y = I(r.y0); y < I(r.y1); ++y)
      for (int x = I(r.x0); x < I(r.x1); ++x) {
        // Measures the distance to the nearest edge of the frame, so every texel within 4 of any
        // edge is coloured and the inside stays empty.
        const int dx = std::min(x - I(r.x0), I(r.x1) - 1 - x), dy = std::min(y - I(r.y0), I(r.y1) - 1 - y);
        if (std::min(dx, dy) < 4) c.Put(x, y, colours[s]);
      }
    font.Draw(c, I(r.x0) + 6, I(r.y0) + 4, labels[s], colours[s]);
  }
  return ToBmt(c);
}

Bytes StageWindow() {
  Canvas c(256, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      // Same nearest-edge test: a 3-texel opaque border around a dark interior with alpha 190.
      const int dx = std::min(x, 255 - x), dy = std::min(y, 127 - y);
      const bool border = std::min(dx, dy) < 3;
      c.Put(x, y, border ? Argb(255, 255, 200, 120) : Argb(190, 10, 10, 30));
    }
  return ToBmt(c);
}

void AddCharacterSelectScreen(DemoSet& set) {
  TextPainter title(28), items(20), small(16);
  // If any font fails, set.Fail is called and none of this screen's sheets are added.
  if (!title.ok() || !items.ok() || !small.ok()) return set.Fail("no font for the character select");
  // Both bands share one canvas, cut apart by their rectangles.
  Canvas bands(I(sheets::kBandSheetWidth), I(sheets::kBandSheetHeight));
  PaintBand(bands, sheets::kTopBand, true, title);
  PaintBand(bands, sheets::kBottomBand, false, title);
  set.AddObj("obj/tex_sys47.bmt", ToBmt(bands));
  set.AddObj("obj/tex_sys48.bmt", Layer(false));
  set.AddObj("obj/tex_sys49.bmt", Layer(true));
  set.AddObj("obj/tex_sys24.bmt", StageWheel(items));
  set.AddObj("obj/tex_sys42.bmt", MusicLabels(small));
  set.AddObj("obj/tex_sys51.bmt", CursorFrames(items));
  set.AddObj("obj/tex_sys11.bmt", StageWindow());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("character_select", AddCharacterSelectScreen);

}  // namespace demo
