#pragma once
// The attacks of character set 11: shock waves and bursts. A wave the
// script steers, grows and re-arms (1101), a burst left at the fist (1102)
// or flying back along the facing (1106), spheres that ride on a body point
// spraying sparks (1103, 1107), and emitters that never hit (1104, 1105).
// Most give the victim status bit 16; the waves go inactive when their time
// is over and linger 40 frames while their effects fade.
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// The steerable shock wave.
class CAttack1101 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset);
  HRESULT Update() override;
  // Moves it by the vector every step.
  HRESULT SetVector(const float* vector) override;
  // A new live time of n frames from now, passed on to its effects.
  HRESULT SetDuration(int frames) override;
  // Growth (a float's bits): the radius grows by 4 × growth a step.
  HRESULT SetValue(int bits) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  float growth = 0.0f;
};

// A burst left where the point was.
class CAttack1102 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;
};

// A sphere on a body point spraying sparks (1103; 1107 with its own spark
// and victim flag).
class CAttack1103 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;
  const float* GetValue() override { return FollowedPoint(); }

 protected:
  int spark_ = 1103;
  int victimFlags_ = 16;
};

class CAttack1107 : public CAttack1103 {
 public:
  CAttack1107() {
    spark_ = 1109;
    victimFlags_ = 256;
  }
};

// An emitter on a body point that never hits: flames turned by the
// fighter's angles every third frame (param2 15; 1105: 30).
class CAttack1104 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
  const float* GetValue() override { return FollowedPoint(); }

 protected:
  static constexpr int kAngles = 0;  // the target slot of the fighter's angles
  int size_ = 15;
};

class CAttack1105 : public CAttack1104 {
 public:
  CAttack1105() { size_ = 30; }
};

// A burst flying from the offset backwards along the facing, 0.35 a frame.
class CAttack1106 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 start{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
};

}  // namespace vq3
