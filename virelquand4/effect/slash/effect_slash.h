#pragma once
// Slash streaks: flat quads of light along the line of a blow, each with its
// back face. 190: two flashes that grow along the blow; 200: a streak of
// light that sweeps once across its quad (only with detail). Keyless and
// additive.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 190: a flash and a ring 3 units ahead along the blow.
class CEffect0190 : public vq4::CPartEffect {
 public:
  CEffect0190();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, int life);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* front_ = nullptr;  // A
  CD3DSquare* back_ = nullptr;   // B
};

// Number 200: a streak in the colour (white when null) lightened by a random
// d, as wide as 4 (d + 1) and living 30 (d + 1) steps. Without detail it
// makes nothing, lives 30 steps and draws nothing.
class CEffect0200 : public vq4::CPartEffect {
 public:
  CEffect0200();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

  float Width() const { return width_; }

 private:
  vq4::Colour4 colour_;
  float width_ = 0.0f;  // w
  CD3DSquare* front_ = nullptr;
  CD3DSquare* back_ = nullptr;
};

}  // namespace vq4
