#pragma once
// The first fighter's attacks: a growing, travelling whirl (1101), a
// standing burst (1102), a spark trail on a point (1103), two harmless
// emitters on a point (1105, 1108) and a dark standing pillar (1109).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// Travels by its velocity and grows by its growth; whirl, rings and sparks
// around it; lives 40 steps past its duration so its effects can finish.
class CAttack1101 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  HRESULT SetDuration(int n) override;
  HRESULT SetValue(float value) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  float growth = 0.0f;
};

// Stands; a burst and rising dark puffs; lives 30 steps past its duration.
class CAttack1102 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
};

// Follows the point (after the life step) and sparks every step.
class CAttack1103 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* followedPoint);
  HRESULT Update() override;
  const float* GetValue() override { return followed; }
};

// Never hits: follows the point (before the life step) and every third step
// shows `effectNumber` there along the owner's rotation. 1105 shows effect
// 1106 for 20 steps, 1108 effect 1113 for 10.
class CAttack1105 : public CAttack {
 public:
  CAttack1105() : CAttack1105(1106, 20) {}
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* followedPoint,
                 const float* rotation);
  HRESULT Update() override;
  const float* GetValue() override { return followed; }

  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};  // a copy of the owner's

 protected:
  CAttack1105(int effectNumber, int effectLife) : effectNumber_(effectNumber), effectLife_(effectLife) {}

 private:
  int effectNumber_;
  int effectLife_;
};

class CAttack1108 : public CAttack1105 {
 public:
  CAttack1108() : CAttack1105(1113, 10) {}
};

// Stands; a pillar with dark meshes, cones and rings; lives 40 steps past
// its duration.
class CAttack1109 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
};

}  // namespace vq4
