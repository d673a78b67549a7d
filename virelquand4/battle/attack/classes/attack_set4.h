#pragma once
// The fourth fighter's attacks: a sliding ground wave (1401), smoke on a
// point (1402), smoke and blades on a point (1403) and a smoking bolt (1404).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// Travels by its velocity over a ground wave, puffing smoke that shrinks as
// it ages; deletes its key's effects at its end and lives 10 steps more.
class CAttack1401 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

// Follows the point (after the life step), smoking while it may hit.
class CAttack1402 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* followedPoint);
  HRESULT Update() override;
  const float* GetValue() override { return followed; }
};

// As 1402, and every fourth step a blade along the owner's rotation; lives
// 10 steps past its duration.
class CAttack1403 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* followedPoint,
                 const float* ownerRotation);
  HRESULT Update() override;
  const float* GetValue() override { return followed; }

  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};  // a copy of the owner's
};

// Travels by its velocity, smoking while it may hit; ends at its duration.
class CAttack1404 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

}  // namespace vq4
