// The options screen: its background ("obj/tex_sys76.bmt", 800 x 600) and the
// sheet of row labels, values, digits and volume bars ("obj/tex_sys69.bmt"),
// which also holds the battle's no-time-limit mark.
#include <cmath>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/hud_paint.h"
#include "virelquand4/game/modes/mode_sheets.h"

using namespace vq4;

namespace demo {
namespace {

using sheets::Rect;

// Truncates toward zero, turning sheet rectangle coordinates into pixel indices.
int I(float v) { return static_cast<int>(v); }

// Indexed by option row; kValues uses the same row order.
const char* const kLabels[sheets::kOptionRows] = {"DISPLAY",  "COLOURS",    "FRAME RATE", "EFFECTS",
                                                  "TEXTURES", "SE VOLUME",  "BGM VOLUME", "COM LEVEL",
                                                  "ROUNDS",   "GAME SPEED", "ROUND TIME", "EXIT"};
// The values of each row in the order of their setting (empty: none).
const char* const kValues[sheets::kOptionRows][sheets::kOptionValuesPerRow] = {
    {"FULL", "WINDOW", "", ""},
    {"16 BIT", "24 BIT", "", ""},
    {"30 FPS", "60 FPS", "", ""},
    {"OFF", "ON", "", ""},
    {"HALF", "FULL", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
    {"EASY", "NORMAL", "HARD", "MAX"},
    {"1", "2", "3", ""},
    {"100%", "114%", "125%", ""},
    {"NONE", "60 s", "90 s", "120 s"},
    {"", "", "", ""},
};

// An 800 × 600 vertical gradient with grid lines every 40 pixels and the title drawn with a
// shadow.
Bytes Background(TextPainter& title) {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // 0 on the top row, 1 on the bottom row (599), so each channel brightens downward, for
      // example red from 15 to 40.
      const double t = y / 599.0;
      // Grid pixels gain 0.08 × 255 ≈ 20 in every channel.
      const double grid = (x % 40 == 0 || y % 40 == 0) ? 0.08 : 0.0;
      c.Put(x, y,
            Argb(255, static_cast<int>(15 + 25 * t + 255 * grid), static_cast<int>(25 + 20 * t + 255 * grid),
                 static_cast<int>(50 + 40 * t + 255 * grid)));
    }
  // The black copy, 2 pixels down and right, is drawn first so the coloured title lands over it as
  // a shadow.
  title.Draw(c, 42, 42, "OPTIONS", Argb(255, 0, 0, 0));
  title.Draw(c, 40, 40, "OPTIONS", Argb(255, 255, 220, 150));
  return ToBmt(c);
}

Bytes Sheet(TextPainter& font) {
  Canvas c(I(sheets::kOptionSheet), I(sheets::kOptionSheet));
  for (int row = 0; row < sheets::kOptionRows; ++row) {
    const Rect r = sheets::OptionLabel(row);
    // Labels are inset 8 pixels and centred vertically in a 30-pixel row height.
    font.Draw(c, I(r.x0) + 8, I(r.y0) + (30 - font.height()) / 2, kLabels[row], Argb(255, 255, 255, 255));
    for (int k = 0; k < sheets::kOptionValuesPerRow; ++k) {
      const std::string value = kValues[row][k];
      // Empty entries are skipped, so rows without fixed values, such as the volumes and EXIT, get
      // only their label.
      if (value.empty()) continue;
      const Rect v = sheets::OptionValue(row, k);
      // Values are centred horizontally in their cell.
      font.DrawCentred(c, I((v.x0 + v.x1) / 2), I(v.y0) + (30 - font.height()) / 2, value, Argb(255, 255, 230, 160));
    }
  }
  // Digits 0 to 9 each get their own cell.
  for (int d = 0; d < 10; ++d) {
    const Rect r = sheets::OptionDigit(d);
    font.DrawCentred(c, I((r.x0 + r.x1) / 2), I(r.y0) + (30 - font.height()) / 2, std::string(1, char('0' + d)),
                     Argb(255, 255, 255, 255));
  }
  // Two rectangles of the volume bar, one dark and one light.
  c.FillRect(I(sheets::kOptionBarDark.x0), I(sheets::kOptionBarDark.y0), I(sheets::kOptionBarDark.x1),
             I(sheets::kOptionBarDark.y1), Argb(200, 20, 20, 40));
  c.FillRect(I(sheets::kOptionBarLight.x0), I(sheets::kOptionBarLight.y0), I(sheets::kOptionBarLight.x1),
             I(sheets::kOptionBarLight.y1), Argb(255, 120, 220, 255));
  hud::PaintNoTimeLimit(c);
  return ToBmt(c);
}

void AddOptionsScreen(DemoSet& set) {
  TextPainter title(40), rows(20);
  // If either font is missing, the failure is reported and neither file is added.
  if (!title.ok() || !rows.ok()) return set.Fail("no font for the options");
  set.AddObj("obj/tex_sys76.bmt", Background(title));
  set.AddObj("obj/tex_sys69.bmt", Sheet(rows));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("options", AddOptionsScreen);

}  // namespace demo
