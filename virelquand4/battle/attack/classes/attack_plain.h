#pragma once
// The attacks that add no effects: a sphere that follows a point of its
// owner (1), a stationary sphere (2), and a delayed stationary trap (1201).
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// Follows the point (read each step, before the life step); ends at its
// duration.
class CAttack0001 : public CAttack {
 public:
  HRESULT Create(int attackKey, const AttackParams* block, const float* followedPoint);
  HRESULT Update() override;
  const float* GetValue() override { return followed; }
};

// Stays where it was made; ends at its duration.
class CAttack0002 : public CAttack {
 public:
  HRESULT Create(int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
};

// Stays where it was made, held and harmless for its first 30 steps; after
// its fifth hit the victim's hit-state word becomes 3.
class CAttack1201 : public CAttack {
 public:
  HRESULT Create(int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
};

}  // namespace vq4
