#pragma once
// The title logo (1), the screen fades every mode starts and ends with (10,
// 11) and the banners of a round's start (101) and of a two-line caption
// (102, 103): pictures on the 800 x 600 logical screen.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The logo of "obj/tex_sys29.bmt": a slit runs across its first row, the
// whole logo shrinks in, doubles additively and settles, then fades (180
// frames).
class CEffect0001 : public CPartEffect {
 public:
  CEffect0001();
  HRESULT Create(CManageD3D* environment);
  HRESULT Draw() override;

 private:
  CD3DSquare* logo_ = nullptr;
};

// A full-screen quad of the colour packed as 0xRRGGBB (components / 256):
// 10 starts covered and clears, 11 starts clear and fills, over param1 frames.
class CEffectFade : public CPartEffect {
 public:
  HRESULT Create(CManageD3D* environment, int duration, int packedColour);

 protected:
  CD3DSquare* quad_ = nullptr;
};

class CEffect0010 : public CEffectFade {
 public:
  CEffect0010();
  HRESULT Draw() override;
};

class CEffect0011 : public CEffectFade {
 public:
  CEffect0011();
  HRESULT Draw() override;
};

// The round banner: rings, sweeping lines, the captions and the round's
// digit (param1 = round number, 1 for the first) over 200 frames.
class CEffect0101 : public CPartEffect {
 public:
  CEffect0101();
  HRESULT Create(CManageD3D* environment, int round);
  HRESULT Draw() override;

 private:
  int picture_ = 0;  // G = round - 1
  CD3DSquare* caption_ = nullptr;  // A
  CD3DSquare* line_ = nullptr;     // B
  CD3DSquare* ring_ = nullptr;     // C
};

// One caption row of "obj/tex_sys09.bmt" (variant 0: the first, 1: the
// second) that opens vertically and closes horizontally (120 frames).
class CEffect0102 : public CPartEffect {
 public:
  CEffect0102();
  HRESULT Create(CManageD3D* environment, int variant);
  HRESULT Draw() override;

 private:
  int variant_ = 0;
  CD3DSquare* caption_ = nullptr;
};

}  // namespace vq3
