#pragma once
// Heavier bursts: a spinning shock mesh with sparks for the strong hits
// (113, 120), a ray burst (131) and the dust puff of a landing (145).
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 113: with detail two shock meshes turned along the blow; a burst, a
// warm star (detail) and a spark, over 36 frames.
class CEffect0113 : public vq4::CPartEffect {
 public:
  CEffect0113();
  HRESULT Create(CManageD3D* environment, const float* position, const float* vector);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* shock_ = nullptr;  // M1 (detail)
  CD3DModelObj* swirl_ = nullptr;  // M2 (detail)
  CD3DSquare* burst_ = nullptr;    // A
  CD3DSquare* star_ = nullptr;     // B (detail)
  CD3DSquare* spark_ = nullptr;    // C
};

// Number 120: a shock mesh along the blow, sparks, stars and a ring (some
// with detail), over 24 frames; the bursts last the first 18.
class CEffect0120 : public vq4::CPartEffect {
 public:
  CEffect0120();
  HRESULT Create(CManageD3D* environment, const float* position, const float* vector);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* shock_ = nullptr;  // M
  CD3DSquare* burst_ = nullptr;    // A
  CD3DSquare* star1_ = nullptr;    // B (detail)
  CD3DSquare* star2_ = nullptr;    // C (detail)
  CD3DSquare* spark_ = nullptr;    // D
  CD3DSquare* ring_ = nullptr;     // E (detail)
  CD3DSquare* glow_ = nullptr;     // F (detail)
};

// Number 131: a blue-white glow, ring and core sized by x, and with detail
// eight flickering rays.
class CEffect0131 : public vq4::CPartEffect {
 public:
  static constexpr int kRays = 8;
  CEffect0131();
  HRESULT Create(CManageD3D* environment, const float* position, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;            // s
  CD3DSquare* glow_ = nullptr;   // A
  CD3DSquare* ring_ = nullptr;   // B
  CD3DSquare* core_ = nullptr;   // C
  CD3DSquare* rays_[kRays] = {};  // ray0 to ray7 (detail)
};

// Number 145: a dust puff just above the ground, whiter on field 2; carries
// its attack's key.
class CEffect0145 : public vq4::CPartEffect {
 public:
  CEffect0145();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float x, int field,
                 int depthTest);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  int depthTest_ = 1;
  CD3DSquare* dust_ = nullptr;  // A
};

}  // namespace vq4
