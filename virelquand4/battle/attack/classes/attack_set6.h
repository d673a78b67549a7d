#pragma once
// The sixth fighter's attacks: a falling shot (1601), a slow wave that
// turns into a multi-hit field on its first hit (1602) and a bouncing
// charge that goes off (1603).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// Flies along the owner's facing at speed 5 while active and above the
// ground, and lands; lives 5 steps past its duration.
class CAttack1601 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 const float* ownerRotation);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

// Moves along the owner's facing at speed 2. After its first hit it stops
// and widens into a level-2 field; after its ninth it throws the victim.
class CAttack1602 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 const float* ownerRotation);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};

 private:
  bool widened_ = false;
};

// Flies under gravity and bounces for up to 1000 steps (40 after its first
// bounce), harmless; then goes off and hits for its duration.
class CAttack1603 : public CAttack {
 public:
  static constexpr int kFuse = 1000;       // steps before it goes off unbounced
  static constexpr int kBouncedFuse = 40;  // the most it waits after a bounce

  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 const float* ownerRotation);
  HRESULT Update() override;
  // Thrown along the owner's facing, pitched by the vector's y.
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};  // a copy of the owner's
  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};

 private:
  HRESULT Fly();
  HRESULT GoOff();
};

}  // namespace vq4
