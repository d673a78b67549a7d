#pragma once
// The round call at the start of a round (101: a word, the round's digit,
// then two more words, with sweeping bars) and the banners of the battle's
// turning points (102 to 105: one row of the banner sheet). Screen quads cut
// out of sheet textures, stretched, slid and faded by the frame.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 101.
class CEffect0101 : public vq4::CPartEffect {
 public:
  CEffect0101();
  // n: the number the digit plane shows (1 for the sheet's first cell).
  HRESULT Create(CManageD3D* environment, int n);
  HRESULT Update() override;
  HRESULT Draw() override;

  int GetDigitIndex() const { return digitIndex_; }

 private:
  void UpdateBar();
  void UpdateWords();

  CD3DSquare* word_ = nullptr;    // A: the first, then the second word
  CD3DSquare* second_ = nullptr;  // B: the last word
  CD3DSquare* digit_ = nullptr;   // C
  CD3DSquare* bar_ = nullptr;     // D
  int digitIndex_ = 0;
};

// Numbers 102 to 105: rows 0 to 3 (row 3 shows the sheet's rows 1 and 2
// together).
class CEffect0102 : public vq4::CPartEffect {
 public:
  CEffect0102();
  // E_INVALIDARG for a row outside 0 to 3.
  HRESULT Create(CManageD3D* environment, int row);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* banner_ = nullptr;
};

// The round call's stretch envelope of phase q (0 to 1) on a base size:
// rising (q < 0.2) the plane arrives squashed flat and tall, falling
// (q > 0.8) it leaves stretched wide; the weight w is 1 in between.
struct Stretch {
  float weight;
  float width, height;
};
Stretch StretchEnvelope(float q, float baseWidth, float baseHeight);

}  // namespace vq4
