#pragma once
// Where both editions' number drawers put the digits of a number on their
// sheet (512 x 256 texels): large digits 50 x 55 in two rows of five, small
// digits 25 x 29 in one row per style at texel row 80 + 30 x style; digit k
// (0 the least significant) of a field of c cells, the cells overlapping by a
// fifth. No sign is drawn, no leading zero, and digits beyond the field are
// dropped.
namespace vq {

struct NumberGlyph {
  int digit;
  float uv[4];  // left, top, right, bottom
  float x, y;   // the cell's centre
};

struct NumberLayout {
  float cellWidth;
  float cellHeight;
  int count;  // glyphs to draw, the least significant first
  NumberGlyph glyphs[10];
};

// style 0 (or below) large digits, n > 0 the small digits of row n;
// digitCount 0 (or below) as many cells as the number has digits; centred 0:
// the field starts at the position (and sits 10 x scale lower), else it is
// centred on it.
NumberLayout LayOutNumber(int value, int digitCount, int style, float x, float y, float scale, int centred);

}  // namespace vq
