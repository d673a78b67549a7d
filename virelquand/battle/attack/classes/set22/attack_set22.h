#pragma once
// The attacks of set 22: a sphere the script steers and grows (2201), a
// fountain of sparks (2202), a fountain of swelling meshes (2203) and a ball
// that rides the hand until it is thrown, falls and explodes (2204).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

class CAttack2201 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  // The growth a step, as a float's bits.
  HRESULT SetValue(int bits) override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }
  float Growth() const { return growth_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
  float growth_ = 0.0f;
};

class CAttack2202 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
};

class CAttack2203 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  const D3DXVECTOR3& Rotation() const { return rotation_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
};

class CAttack2204 : public CAttack {
 public:
  static constexpr float kFirstSize = 3.0f;
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;
  // The throw: the ball leaves the hand with this velocity, inactive until
  // it explodes on the ground.
  HRESULT SetVector(const float* vector) override;
  float Size() const { return size_; }
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
  float size_ = kFirstSize;
};

}  // namespace vq3
