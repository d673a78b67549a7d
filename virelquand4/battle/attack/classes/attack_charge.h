#pragma once
// The charged shot (1313): gathers while the script triggers it, turning
// toward its target, and on release waits for a time that grows with the
// charge, then flies faster and faster until it lands.
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

class CAttack1313 : public CAttack {
 public:
  enum Mode { kCharging, kReleased };

  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 const float* ownerRotation);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
  // While charging: -1 releases the shot, any other n grows the charge.
  HRESULT Trigger(int n) override;

  Mode mode = kCharging;
  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};  // a copy of the owner's, then aimed
  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};

 private:
  void Release();
  HRESULT Grow(int n);
  void TurnToTarget();
  HRESULT Launch();
};

}  // namespace vq4
