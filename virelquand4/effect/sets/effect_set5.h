#pragma once
// The fifth fighter's move effects (1501, 1502): solid lit meshes, one
// standing still, one thrown along a ballistic path. Both carry their
// attack's key.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 1501: a mesh that stands where it was made for its lifetime.
class CEffect1501 : public vq4::CPartEffect {
 public:
  CEffect1501();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, const float* rotation, int life);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* mesh_ = nullptr;
};

// Number 1502: a tumbling mesh thrown at speed x under gravity. It ages two
// frames per update, so it lives about half its given lifetime.
class CEffect1502 : public vq4::CPartEffect {
 public:
  CEffect1502();
  // launch: (q x, x, q z) turned by the rotation is the launch velocity
  // (null q: straight up).
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, const float* rotation, int life,
                 float x, const float* launch);
  HRESULT Update() override;
  HRESULT Draw() override;

  const D3DXVECTOR3& GetVelocity() const { return velocity_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  D3DXVECTOR3 velocity_{0, 0, 0};
  CD3DModelObj* mesh_ = nullptr;
};

}  // namespace vq4
