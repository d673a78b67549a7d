#pragma once
// The cut-in of a super move (510): a fighter's picture slides in across a
// band that opens from its middle line and scrolls sideways, then slides on
// and fades. The picture sheet holds the side-1 picture in its upper half and
// the side-0 picture in its lower half.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// The picture of cut-in k.
inline constexpr char kCutInFormat[] = "obj/tex_cutin%02d.bmt";

class CEffectCutIn : public vq4::CPartEffect {
 public:
  CEffectCutIn();
  // picture: k of "obj/tex_cutin%02d.bmt"; colour of the band (null: white);
  // side 0 enters from the right, any other side from the left.
  HRESULT Create(CManageD3D* environment, int picture, const float* colour, int side);
  HRESULT Update() override;
  HRESULT Draw() override;

  int GetSide() const { return side_; }

 private:
  CD3DSquare* band_ = nullptr;
  CD3DSquare* picture_ = nullptr;
  int side_ = 0;
  float screenWidth_ = 0.0f;
  float screenHeight_ = 0.0f;
};

}  // namespace vq4
