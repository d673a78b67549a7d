#pragma once
// Impact meshes: ring bursts thrown back toward the attacker when a blow is
// blocked or clashes (129, 148, 149), ray bursts of a heavy hit (170),
// rings rising from the ground (155), a pillar of light falling onto a ring
// (156) and a swirl (180). Textured meshes that grow, turn, scroll their
// texture and fade. All keyless.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 129: two red ring meshes and a spark, 6 units back along the blow.
// n is handed on by the number table and not used.
class CEffect0129 : public vq4::CPartEffect {
 public:
  CEffect0129();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, float unusedN, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* meshes_[2] = {};
  CD3DSquare* spark_ = nullptr;
};

// Number 148: one cyan ring mesh, 5 units back along the blow.
class CEffect0148 : public vq4::CPartEffect {
 public:
  CEffect0148();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, float unusedN, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* mesh_ = nullptr;
};

// Number 149: two orange ring meshes, each at its own roll.
class CEffect0149 : public vq4::CPartEffect {
 public:
  CEffect0149();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, float unusedN, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* meshes_[2] = {};
};

// Number 170: a ray burst made only with detail; without it the effect
// lives its lifetime and draws nothing. k picks the quarter of the texture.
class CEffect0170 : public vq4::CPartEffect {
 public:
  CEffect0170();
  HRESULT Create(CManageD3D* environment, const float* position, const float* direction, int life, int k);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float offset_ = 0.0f;  // 0.25 k
  CD3DModelObj* mesh_ = nullptr;
};

// Number 155: five rings rising from the ground one after another, each a
// mesh and a flat disc.
class CEffect0155 : public vq4::CPartEffect {
 public:
  static constexpr int kRings = 5;
  CEffect0155();
  HRESULT Create(CManageD3D* environment, const float* position, float x, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* meshes_[kRings] = {};
  CD3DSquare* discs_[kRings] = {};
};

// Number 156: a pillar of light falling onto a turning ring.
class CEffect0156 : public vq4::CPartEffect {
 public:
  CEffect0156();
  HRESULT Create(CManageD3D* environment, const float* position, float x, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* pillar_ = nullptr;
  CD3DSquare* ring_ = nullptr;
};

// Number 180: a swirl turned by a direction and an optional extra turn.
class CEffect0180 : public vq4::CPartEffect {
 public:
  CEffect0180();
  // The key is not kept: the effect is keyless.
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, const float* direction,
                 const float* extraTurn, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* mesh_ = nullptr;
};

}  // namespace vq4
