// The number drawer's sheet "obj/tex_sys05.bmt" (512 x 256): large digits
// 50 x 55 (0 to 4 in the first row, 5 to 9 in the second), rows of small
// digits 25 x 29 for styles 1 to 3 from texel row 80 + 30 x style, and the
// word labels of kinds 10 to 36 at their rectangles (the right half, and
// kind 35 in the left half under the digits).
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/hud_paint.h"

namespace demo {
namespace {

using hud::Align;

struct Label {
  int kind;
  int x, y, width, height;
  const char* text;
};

// Kind 33 is not drawn by any screen; kind 36 (the decimal point) is the
// lower half of kind 26 (the colon).
const Label kLabels[] = {
    {10, 256, 0, 110, 19, "HITS"},          {11, 366, 0, 90, 19, "DAMAGE"},
    {12, 256, 20, 90, 19, "COUNTER"},       {13, 256, 40, 90, 19, "REVERSAL"},
    {14, 346, 40, 130, 19, "GUARD CRUSH"},  {15, 346, 20, 140, 19, "FIRST ATTACK"},
    {16, 256, 60, 120, 19, "MAX COMBO"},    {17, 376, 60, 130, 19, "COMBO DAMAGE"},
    {18, 256, 80, 74, 19, "LIFE"},          {19, 476, 40, 20, 19, "%"},
    {20, 456, 0, 54, 19, "TIME"},           {21, 486, 20, 10, 19, "m"},
    {22, 496, 20, 14, 19, "s"},             {23, 331, 80, 125, 19, "LAST ROUND"},
    {24, 456, 80, 55, 19, "TOTAL"},         {25, 256, 100, 65, 19, "STAGE"},
    {27, 386, 100, 126, 19, "AIR MISS"},    {28, 316, 120, 196, 19, "ULTIMATE FINISH"},
    {29, 342, 140, 170, 19, "FINISH BURST"}, {30, 336, 160, 176, 19, "POWER CHARGE"},
    {31, 352, 180, 160, 19, "QUICK BURST"}, {32, 352, 200, 160, 19, "SUPER CANCEL"},
    {34, 336, 220, 176, 19, "SPIRIT BREAK"}, {35, 0, 200, 160, 19, "POWER BREAK"},
};

const std::uint32_t kStyleColours[4] = {
    Argb(255, 255, 255, 255),  // large digits
    Argb(255, 255, 255, 255),  // 1: plain
    Argb(255, 255, 230, 120),  // 2: the running timer
    Argb(255, 255, 110, 70),   // 3: the last seconds, follow-ups, spirit
};

// A digit with a dark outline (shadow drawn around it).
void Digit(Canvas& c, hud::Fonts& fonts, int size, int x, int y, int w, int h, int digit, std::uint32_t colour) {
  const std::string text(1, static_cast<char>('0' + digit));
  TextPainter& font = fonts.Get(size);
  const int left = x + (w - font.Measure(text)) / 2;
  const int top = y + (h - font.height()) / 2;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) font.Draw(c, left + dx, top + dy, text, Argb(255, 0, 0, 0));
  font.Draw(c, left, top, text, colour);
}

void AddNumberSheet(DemoSet& set) {
  hud::Fonts fonts;
  if (!fonts.ok()) return set.Fail("no font for the number sheet");
  Canvas c(512, 256);
  for (int v = 0; v < 10; ++v) Digit(c, fonts, 54, 50 * (v % 5), 55 * (v / 5), 50, 55, v, kStyleColours[0]);
  for (int style = 1; style <= 3; ++style)
    for (int v = 0; v < 10; ++v) Digit(c, fonts, 28, 25 * v, 80 + 30 * style, 25, 29, v, kStyleColours[style]);

  for (const Label& l : kLabels)
    hud::FitText(c, fonts, l.x, l.y, l.width, l.height, l.text, Argb(255, 255, 255, 255), 18,
                 l.width < 24 ? Align::kCentre : Align::kLeft);
  // The colon (kind 26): two dots, the lower one alone being the decimal point (kind 36).
  hud::Disc(c, 504, 45, 2.5, Argb(255, 255, 255, 255));
  hud::Disc(c, 504, 55, 2.5, Argb(255, 255, 255, 255));
  set.AddObj("obj/tex_sys05.bmt", ToBmt(c));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("number_sheet", AddNumberSheet);

}  // namespace demo
