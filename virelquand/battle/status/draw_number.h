#pragma once
// The number drawer of this edition ("数字描画クラス"): decimal numbers and a
// fixed set of word glyphs on the 2D screen from the sheet
// "obj/tex_sys05.bmt", through one screen plane object that is moved, sized
// and given new texture coordinates for every glyph. The caller binds the
// sheet (GetTexture) before drawing.
#include "platform/core/win32_types.h"

namespace vq3 {

class CManageD3D;
class CD3DSquare;

class CDrawNumber {
 public:
  static constexpr int kFirstKind = 10;
  static constexpr int kLastKind = 36;

  // A glyph's rectangle on the sheet, in texels from its top-left corner.
  struct Glyph {
    float u0, v0, width, height;
  };

  // No environment and no plane: nothing is drawn until Create.
  CDrawNumber();
  ~CDrawNumber();
  CDrawNumber(const CDrawNumber&) = delete;
  CDrawNumber& operator=(const CDrawNumber&) = delete;

  HRESULT Create(CManageD3D* environment);
  // The sheet's texture number into *texture; E_FAIL (shown) before Create.
  HRESULT GetTexture(int* texture) const;
  // |value| in `digits` cells (0: as many as it has); style 0 large digits,
  // n > 0 the small digits of row n; centred 0: the field starts at the
  // position, else it is centred on it.
  HRESULT DrawNumber(int value, int digits, int style, const float* position, float alpha, float scale, int centred);
  // The word glyph of a kind 10 to 36; E_INVALIDARG (shown) for any other.
  HRESULT DrawChar(int kind, const float* position, float alpha, float scale, int centred);

  // The glyph of a kind 10 to 36; false for any other.
  static bool GlyphOf(int kind, Glyph* glyph);
  CD3DSquare* GetSquare() const { return square; }

 private:
  CManageD3D* environment;
  CD3DSquare* square;
  int texture;
};

}  // namespace vq3
