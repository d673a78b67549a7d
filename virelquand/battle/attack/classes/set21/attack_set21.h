#pragma once
// The shots of set 21 (its summon, 2104, is in classes/summon): shots at a
// pitch of -45 that land (2101) or burst into a larger sphere with new hit
// data (2102), and a scattered shot that flies along the facing or at its
// target (2103).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// The Create of 2101 and 2102: from the point or the offset, 3 a step at a
// pitch of -45, with the ball (2101) following it.
class CFallingShot : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 protected:
  // The smoke (2105) every 8 frames and sparks on odd frames while it flies.
  HRESULT Trail(int smokeSize);

  D3DXVECTOR3 velocity_{0, 0, 0};
  D3DXVECTOR3 flight_{0, 0, 0};
};

class CAttack2101 : public CFallingShot {
 public:
  HRESULT Update() override;
};

class CAttack2102 : public CFallingShot {
 public:
  HRESULT Update() override;
};

class CAttack2103 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
  D3DXVECTOR3 flight_{0, 0, 0};
};

}  // namespace vq3
