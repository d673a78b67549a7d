#pragma once
// The attacks of set 19 around the orbs (attack_orbs.h): a shot that ends at
// its hit (1903), a scattered shot that backs off and dashes at its target
// (1904), a sliding ball (1909), rising and placed markers (1910, 1911), a
// sphere whose third hit throws (1912) and two spheres with pictures of
// their own (1913 drifting round a scattered spot, 1914 flying in).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

class CAttack1903 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

 private:
  D3DXVECTOR3 ahead_{0, 0, 0};
};

class CAttack1904 : public CAttack {
 public:
  static constexpr unsigned int kDash = 30;
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  // Keeps the pointer and a copy of the point (read when the pointer is
  // dropped).
  HRESULT SetTarget(const float* point) override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
  D3DXVECTOR3 kept_{0, 0, 0};
  bool aimed_ = false;
};

class CAttack1909 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
};

// A marker at the offset (1910) or a point (SetTarget) rising 0.2 a step.
class CAttack1910 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

class CAttack1911 : public CAttack {
 public:
  static constexpr unsigned int kWait = 10;
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

class CAttack1912 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

class CAttack1913 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  const D3DXVECTOR3& Centre() const { return centre_; }
  const D3DXVECTOR3& Direction() const { return direction_; }
  float Climb() const { return climb_; }

 private:
  void DrawClimb();
  void Place();

  D3DXVECTOR3 centre_{0, 0, 0};
  D3DXVECTOR3 direction_{0, 0, 0};
  float distance_ = 0.0f;
  float climb_ = 0.0f;
};

class CAttack1914 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

 private:
  D3DXVECTOR3 point_{0, 0, 0};
  D3DXVECTOR3 outward_{0, 0, 0};
  D3DXVECTOR3 angles_{0, 0, 0};
};

}  // namespace vq3
