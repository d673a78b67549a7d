#pragma once
// The attacks of set 18 that have no figure of their own (the summons are in
// classes/summon): bolts with a trail that home on a target or are aimed at
// it once (1801, 1812), pillars and columns placed on the ground (1802 to
// 1806), spheres that spray decoration (1807, 1817, 1818) and the sphere the
// script moves and re-arms (1811).
//
// Targets: the bolts keep the point they are given (CAttack::KeepTarget) and
// read it every step; the placed classes copy it.
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// A bolt with a trail (effect 1814 between the bolt and a point 2 below it)
// that flies until it reaches the ground; it is live for its duration and
// goes, with its key's effects, once 1.3 times its duration is over. Its
// target starts as its own position; SetTarget keeps the point given (a
// null one as well: no target).
class CBoltAttack : public CAttack {
 public:
  // The point the bolt aims at (own position until a target is given).
  const float* AimedAt() const { return Target(0); }
  const D3DXVECTOR3& Velocity() const { return velocity_; }
  const D3DXVECTOR3& TrailPoint() const { return trail_; }

 protected:
  // Placed at the offset with its trail bolt of this colour.
  HRESULT CreateBolt(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                     const D3DXVECTOR3& velocity, const float* colour);
  // frame > duration × 1.3: the end of the bolt and its effects.
  bool Spent() const;
  // The position moved by the velocity, the trail point after it.
  void Fly();
  // On or below the ground: no longer live, its live frames over.
  void Grounded();

  D3DXVECTOR3 velocity_{0, 0, 0};
  D3DXVECTOR3 trail_{0, 0, 0};
};

// The scattered bolt that homes on its target.
class CAttack1801 : public CBoltAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

// A pillar that rises 8 a frame from 10 below a scattered spot.
class CAttack1802 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  const D3DXVECTOR3& Base() const { return base_; }

 private:
  D3DXVECTOR3 base_{0, 0, 0};
};

// Placed 10 above its target, live after a 25-step wait.
class CAttack1803 : public CAttack {
 public:
  static constexpr unsigned int kWait = 25;
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

// A column that rises from its target, live once unheld when its level is
// not 0.
class CAttack1804 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;

 private:
  D3DXVECTOR3 base_{0, 0, 0};
};

// A scattered glow that flies at 5 a step to its target; it never hits.
class CAttack1805 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
  const D3DXVECTOR3& Goal() const { return goal_; }

 private:
  D3DXVECTOR3 goal_{0, 0, 0};
};

// A flame column that rises from its target.
class CAttack1806 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;

 private:
  D3DXVECTOR3 base_{0, 0, 0};
};

// A sphere left at the offset (the Create of 1807, 1817 and 1818).
class CFixedSphere18 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);

 protected:
  // reactionFlags 4 for the last 3 frames.
  void MarkLastFrames();
};

// Flashes on the ground every tenth frame, sparks with decorations.
class CAttack1807 : public CFixedSphere18 {
 public:
  HRESULT Update() override;
};

// The sphere the script moves and re-arms through SetTarget, with its slash
// arc (1811) following it.
class CAttack1811 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  HRESULT SetTarget(const float* point) override;
  HRESULT SetDuration(int frames) override;
  HRESULT SetValue(int bits) override;
  int StoredValue() const { return value_; }

 private:
  int value_ = 0;  // kept, never read
};

// The bolt aimed once at its target, 1.25 a step.
class CAttack1812 : public CBoltAttack {
 public:
  static constexpr float kSpeed = 1.25f;
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

// The plain sphere whose last 3 frames carry reactionFlags 4.
class CAttack1817 : public CFixedSphere18 {
 public:
  HRESULT Update() override;
};

// Discs and flashes around a fixed sphere.
class CAttack1818 : public CFixedSphere18 {
 public:
  HRESULT Update() override;
};

}  // namespace vq3
