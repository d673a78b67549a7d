/*
 * Holds the demo cast table and the painting helpers the mode screens share. ScreenFighterOf maps
 * any integer onto the 13-entry table, so callers may pass raw indices. Shade and Gradient derive
 * colours from ARGB values, and PaintFigure stacks Fill blocks sized from the figure's height.
 * CentredText places text using the block font's advance of 4 cells per letter, and NumberedName
 * formats the numbered file names.
 */
#include "demo/earlier/screen_art.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace demo::earlier {

namespace {

const ScreenFighter kFighters[kScreenFighters] = {
    {"ARDEN", 0xFFD04030u, 0xFFF0C060u}, {"BRISA", 0xFF3070D0u, 0xFFA0D0FFu}, {"CORVO", 0xFF404048u, 0xFFC03030u},
    {"DALIA", 0xFFC050A0u, 0xFFFFD0F0u}, {"ESKER", 0xFF30A050u, 0xFFD0F080u}, {"FENN", 0xFFE08020u, 0xFF603010u},
    {"GARRO", 0xFF806040u, 0xFFE0C090u}, {"HELKA", 0xFF60C0C0u, 0xFFFFFFFFu}, {"IVER", 0xFF7050C0u, 0xFFE0D060u},
    {"KAIRA", 0xFFD0D040u, 0xFF304080u}, {"LUMEN", 0xFFF0F0F0u, 0xFF80A0FFu}, {"MIREK", 0xFF503020u, 0xFF40C0F0u},
    {"NOVA", 0xFF202080u, 0xFFF05050u},
};

}  // namespace

// The double modulo also wraps negative numbers: c = -1 gives ((-1 % 13) + 13) % 13 = 12, the last
// fighter.
const ScreenFighter& ScreenFighterOf(int c) { return kFighters[((c % kScreenFighters) + kScreenFighters) % kScreenFighters]; }

// Each colour channel is multiplied, clamped at 255 and truncated, so f above 1 brightens only up
// to full. For example, 0xFF806040 at 0.5 gives 0xFF403020.
std::uint32_t Shade(std::uint32_t argb, double f) {
  auto channel = [&](int shift) {
    const double v = ((argb >> shift) & 0xFF) * f;
    return static_cast<std::uint32_t>(v > 255.0 ? 255.0 : v) << shift;
  };
  return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// Band i covers rows y + h*i/steps up to y + h*(i+1)/steps, so the integer bands tile exactly h
// rows with no gaps. Every channel, alpha included, moves by i/(steps-1), so the first band is
// exactly `top` and the last is exactly `bottom`. For example, h 64 with 8 steps gives bands 8
// rows tall.
void Gradient(Sheet& sheet, int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom, int steps) {
  for (int i = 0; i < steps; ++i) {
    const int y0 = y + h * i / steps;
    const int y1 = y + h * (i + 1) / steps;
    auto mix = [&](int shift) {
      const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      return static_cast<std::uint32_t>(a + (b - a) * i / (steps - 1)) << shift;
    };
    sheet.Fill(x, y0, w, y1 - y0, mix(24) | mix(16) | mix(8) | mix(0));
  }
}

// The figure is 16 blocks tall and 10 wide around cx: head rows 0 to 2, body 3 to 8, belt 9, legs
// 10 to 15. The legs end at feetY only when height is a multiple of 16. For example, height 64
// gives u = 4, while heights under 16 give u = 0 and draw nothing.
void PaintFigure(Sheet& sheet, int c, int cx, int feetY, int height) {
  const ScreenFighter& f = ScreenFighterOf(c);
  const int u = height / 16;  // a block
  const int top = feetY - height;
  const std::uint32_t skin = 0xFFF0C8A0u;
  // Head, hair, body, arms, legs.
  sheet.Fill(cx - 2 * u, top, 4 * u, 3 * u, skin);
  sheet.Fill(cx - 2 * u, top, 4 * u, u, f.accent);
  sheet.Fill(cx - 3 * u, top + 3 * u, 6 * u, 6 * u, f.colour);
  sheet.Fill(cx - 5 * u, top + 3 * u, 2 * u, 5 * u, Shade(f.colour, 0.8));
  sheet.Fill(cx + 3 * u, top + 3 * u, 2 * u, 5 * u, Shade(f.colour, 0.8));
  sheet.Fill(cx - 5 * u, top + 8 * u, 2 * u, u, skin);
  sheet.Fill(cx + 3 * u, top + 8 * u, 2 * u, u, skin);
  sheet.Fill(cx - 3 * u, top + 9 * u, 6 * u, u, f.accent);
  sheet.Fill(cx - 3 * u, top + 10 * u, 2 * u, 6 * u, Shade(f.colour, 0.5));
  sheet.Fill(cx + u, top + 10 * u, 2 * u, 6 * u, Shade(f.colour, 0.5));
}

// Each glyph is 3 cells wide plus a 1-cell gap, and the last gap is dropped from the width. For
// example, "A" at cell 4 is 12 wide, so in a 64-wide box it starts 26 texels in. Text wider than
// the box starts left of x.
void CentredText(Sheet& sheet, int x, int y, int w, int h, const char* text, int cell, std::uint32_t argb) {
  const int length = static_cast<int>(std::strlen(text));
  const int width = length * 4 * cell - cell;
  sheet.Text(x + (w - width) / 2, y + (h - 5 * cell) / 2, text, cell, argb);
}

// Results longer than 63 characters are cut short by snprintf.
std::string NumberedName(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace demo::earlier
