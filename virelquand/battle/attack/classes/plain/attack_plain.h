#pragma once
// The plain attacks: hit spheres without a picture of their own that every
// character's script throws for ordinary blows. A sphere riding on a point
// of the fighter's body (1, and 2001 with a fixed victim flag), a sphere left
// where it was put (2, and 2002), the dust emitter under running feet (100)
// and a sphere that starts after a wait (1201).
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// Rides on a body point: the position is the point's, copied every step.
class CAttack0001 : public CAttack {
 public:
  HRESULT Create(int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;
  const float* GetValue() override { return FollowedPoint(); }
};

// Stays where it was put.
class CAttack0002 : public CAttack {
 public:
  HRESULT Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
};

// The dust emitter: never hits; raises dust (139, or 145 for a radius of
// 1.0 or less) on every unheld step.
class CAttack0100 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;
  const float* GetValue() override { return FollowedPoint(); }
};

// A sphere that waits 30 held steps, then lives its duration and stays,
// inactive, until it is deleted by key; its sixth hit carries reaction
// flags 3.
class CAttack1201 : public CAttack {
 public:
  static constexpr unsigned int kWait = 30;
  HRESULT Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
};

// As 0001, with victim flags 128 and the point copied at once.
class CAttack2001 : public CAttack0001 {
 public:
  HRESULT Create(int attackKey, AttackParams* block, const float* point);
};

// As 0002, with victim flags 128.
class CAttack2002 : public CAttack0002 {
 public:
  HRESULT Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
};

}  // namespace vq3
