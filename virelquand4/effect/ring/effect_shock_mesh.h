#pragma once
// Shock meshes and beams a move or an impact leaves in space: an expanding
// shock (134), a flattened dome (191), a widening cone (146, with its
// attack's key) and a beam that turns from blue toward red (147).
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 134: the shock mesh turned by a rotation and an optional extra
// turn, growing by x over the given lifetime.
class CEffect0134 : public vq4::CPartEffect {
 public:
  CEffect0134();
  // The key is not kept: the effect is keyless.
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, const float* rotation,
                 const float* extraRotation, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  HRESULT CreateMesh(CManageD3D* environment, const char* file, const float* position, const float* rotation,
                     const float* extraRotation, int life, float x);

  float size_ = 0.0f;  // x
  CD3DModelObj* mesh_ = nullptr;
};

// Number 191: as 134 with a dome that flattens along its depth.
class CEffect0191 : public CEffect0134 {
 public:
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, const float* rotation,
                 const float* extraRotation, int life, float x);
  HRESULT Update() override;
};

// Number 146: a cone that widens while it keeps its height, scrolling.
class CEffect0146 : public vq4::CPartEffect {
 public:
  CEffect0146();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, const float* rotation, int life,
                 float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;          // s
  float scrollStart_ = 0.0f;   // u0
  CD3DModelObj* cone_ = nullptr;
};

// Number 147: a blue beam along the blow that turns red as far as n lets it.
class CEffect0147 : public vq4::CPartEffect {
 public:
  CEffect0147();
  HRESULT Create(CManageD3D* environment, const float* position, const float* rotation, float n, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float redness_ = 0.0f;  // k
  CD3DModelObj* beam_ = nullptr;
};

}  // namespace vq4
