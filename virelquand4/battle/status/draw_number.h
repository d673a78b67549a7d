#pragma once
// Draws numbers and fixed word labels on the logical screen from the sprite
// sheet "obj/tex_sys05.bmt" through one screen plane object that is moved,
// sized and given new texture coordinates for every glyph.
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageD3D;
class CD3DSquare;

class CDrawNumber {
 public:
  static constexpr int kFirstKind = 10;
  static constexpr int kLastKind = 36;

  CDrawNumber();
  ~CDrawNumber();
  CDrawNumber(const CDrawNumber&) = delete;
  CDrawNumber& operator=(const CDrawNumber&) = delete;

  HRESULT Create(CManageD3D* environment);
  void Release();
  // Draws |value| in up to digitCount digits (0: as many as it has). style 0
  // draws large digits, style n > 0 the small digits of row n.
  HRESULT DrawNumber(int value, int digitCount, int style, const float* position, float alpha, float scale,
                     int centred);
  // Draws the word label of a kind 10 to 36.
  HRESULT DrawChar(int kind, const float* position, float alpha, float scale, int centred);

  // The texel rectangle (x, y, width, height) of a label kind on the sheet;
  // false for a kind outside 10 to 36.
  static bool LabelRegion(int kind, int region[4]);

  CD3DSquare* GetSquare() const { return square; }

 private:
  CManageD3D* environment;
  CD3DSquare* square;
};

}  // namespace vq4
