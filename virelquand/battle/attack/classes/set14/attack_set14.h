#pragma once
// The attacks of character set 14: flames that give the victim status bit
// 32. A flame drifting along the facing at height 5 (1401), flames riding on
// a hand (1402, 1403) and a drifting flame scattering sparks (1404). Each
// goes inactive when its time is over, deleting its key's effects, and is
// deleted 10 frames later.
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// Drifts from the point at height 5; speed 0.04 × knockHorizontal.
class CAttack1401 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

// Rides on a body point, sparking on every unheld live step.
class CAttack1402 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
};

// Rides on a body point: sparks with the decorations on and a flare turned
// by the fighter's angles every fourth frame.
class CAttack1403 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
  const float* GetValue() override { return FollowedPoint(); }

  D3DXVECTOR3 flareAngles{0.0f, 0.0f, 0.0f};  // the flare's turn, as last given

 private:
  static constexpr int kAngles = 0;  // the target slot of the fighter's angles
};

// Drifts from the point (speed 0.1 × knockHorizontal, which its hits then
// do not carry), scattering sparks around itself.
class CAttack1404 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

}  // namespace vq3
