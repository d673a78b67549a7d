#pragma once
// Flat lights: a ring on the ground (140, with its attack's key), single
// glows (136, 137), a cross flash (192) and three rings that close in on a
// point (521).
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 140: a ring lying flat on the ground, growing by x.
class CEffect0140 : public vq4::CPartEffect {
 public:
  CEffect0140();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* ring_ = nullptr;
};

// Number 136: a grey glow.
class CEffect0136 : public vq4::CPartEffect {
 public:
  CEffect0136();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  HRESULT CreateGlow(CManageD3D* environment, const float* position, const vq4::Colour4& colour);
  CD3DSquare* glow_ = nullptr;
};

// Number 137: as 136, orange.
class CEffect0137 : public CEffect0136 {
 public:
  HRESULT Create(CManageD3D* environment, const float* position);
};

// Number 192: two glows crossed at 45 and -45 degrees whose arms lengthen.
class CEffect0192 : public vq4::CPartEffect {
 public:
  CEffect0192();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* arms_[2] = {};
};

// Number 521: three rings that contract onto the point one after another,
// whitening as they close.
class CEffect0521 : public vq4::CPartEffect {
 public:
  static constexpr int kRings = 3;
  CEffect0521();
  // colour: the rings' red, green and blue (null: white).
  HRESULT Create(CManageD3D* environment, const float* position, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float colour_[3] = {1.0f, 1.0f, 1.0f};
  CD3DSquare* rings_[kRings] = {};
};

}  // namespace vq4
