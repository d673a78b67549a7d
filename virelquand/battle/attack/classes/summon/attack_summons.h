#pragma once
// The summons: figures that fight beside their summoner. 1808 raises its
// weapon and throws it down, where it bursts (2104 the same with another
// figure); 1809, 1813 and 1814 strike with the weapon in hand (1809 with a
// follow-up after a hit); 1810 is placed beyond its target and charges back
// through it; 1815 and 1816 only stand and move.
#include "virelquand/battle/attack/classes/summon/summon_attack.h"

namespace vq3 {

// The figure of set 18 and its weapon; the bones its classes read.
namespace summon {
constexpr const char* kFigure18 = "obj/mod_eff142.bmd";
constexpr const char* kWeapon18 = "obj/mod_eff143.nmd";
constexpr const char* kFigure21 = "obj/mod_chr10.bmd";
constexpr const char* kWeapon21 = "obj/mod_eff201.nmd";
constexpr int kHand = 41;      // the weapon sits here
constexpr int kBlade = 42;     // the hit sphere of the strikes
constexpr int kBladeTip = 43;  // the trail's far point
constexpr int kHand21 = 50;
}  // namespace summon

// A summon that holds its weapon at a bone until a frame, then throws it:
// the weapon flies by a step turned by the figure's angles, live, and
// bursts once it is no higher than 3.
class CThrowSummon : public CSummonAttack {
 protected:
  HRESULT Throw(unsigned int heldUntil, int hand, const D3DXVECTOR3& flight);
};

// Raises the weapon; after frame 35 the weapon flies down and forward as the
// hit sphere and bursts where it meets height 3.
class CAttack1808 : public CThrowSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

// The strikes with the weapon in hand: weapon at the hand, trail from the
// blade's tip to the hand, hit sphere on the blade.
class CStrikeSummon : public CSummonAttack {
 protected:
  // The figure moved by `step` turned by its angles, then put on its bones.
  void Stride(const D3DXVECTOR3& step);
  // The weapon at the hand, the trail points at the blade's tip and the
  // hand, the hit sphere on the blade.
  void PutOnBones();
  // Live from `from` (when not live yet) with sound 36, until `to`.
  HRESULT Window(unsigned int from, unsigned int to);
  // Set once a hit was seen.
  int latch_ = 0;
};

// Three swings; a hit in the first carries it into a rising follow-up
// unless the summoner's state word has bit 2.
class CAttack1809 : public CStrikeSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetLink(const int* word) override;
  int HitLatch() const { return latch_; }
};

// Placed 25 beyond its target, facing back, and charging through it; a hit
// turns its second blow into the follow-up with new hit data.
class CAttack1810 : public CStrikeSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
  const D3DXVECTOR3& Start() const { return start_; }
  const D3DXVECTOR3& Charge() const { return charge_; }
  int HitLatch() const { return latch_; }

 private:
  D3DXVECTOR3 start_{0, 0, 0};
  D3DXVECTOR3 charge_{0, 0, 0};
  bool placed_ = false;
};

// One swing while walking on.
class CAttack1813 : public CStrikeSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

// One rising swing from a crouch.
class CAttack1814 : public CStrikeSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

// The figure alone, never live: 1815 changes its motion at frame 30, 1816
// calls at 20 and moves at 40.
class CAttack1815 : public CSummonAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

class CAttack1816 : public CSummonAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

// The figure of set 21: fades in slowly, holds its weapon at bone 50 until
// frame 145, then throws it down to burst as 1808's does.
class CAttack2104 : public CThrowSummon {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
};

}  // namespace vq3
