#pragma once
// The volley (1307): twenty bolts gather around the caster, each turned at
// random by the random table, then fire one after the other through a hit
// sphere that stays where the volley was made.
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

class CAttack1307 : public CAttack {
 public:
  static constexpr int kCount = 20;
  enum Mode { kGathering, kFiring };

  // Draws 21 values of the random table (E_FAIL without one).
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  // Fires at once, whatever the value: frame 0, duration 10 per bolt.
  HRESULT SetDuration(int n) override;

  int count = kCount;
  Mode mode = kGathering;
  D3DXVECTOR3 points[kCount] = {};      // where each bolt is
  D3DXVECTOR3 rotations[kCount] = {};   // how each bolt is turned
  D3DXVECTOR3 directions[kCount] = {};  // each bolt's step

 private:
  HRESULT Gather();
  HRESULT Fire();
};

}  // namespace vq4
