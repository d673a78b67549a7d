#pragma once
// The attacks of character set 16: shots, a growing orb, bombs and a homing
// spark. A shot from behind the hand that flies until it strikes the ground
// (1601), an orb that stops and grows at its first hit (1602), bombs thrown
// with gravity that bounce and explode when their fuse has run down or the
// script sets them off (1603, 1605), and a spark scattered around the
// offset that flies to the target the script gives it (1604).
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// The shot; mode 2 (reactionFlags not 0) knocks up at 60 degrees.
class CAttack1601 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  int mode = 1;
};

// The orb: after its first hit it stops, triples its radius and hits at
// level 2; after its ninth it knocks down.
class CAttack1602 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
};

// A thrown bomb. Its fuse is the base's hold counter (a held attack's frame
// counter stands still): it flies while the fuse runs, and explodes, live,
// when the fuse is down to 1 and it has not gone off yet. The first bounce
// cuts the fuse to 40. A hit stop's hold sets the fuse to 1 and so sets the
// bomb off at its next step.
class CBomb : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  HRESULT Update() override;
  // Sets it off at once (the argument is not read); the fuse keeps running,
  // so it flies on while that lasts.
  HRESULT SetDuration(int frames) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};

 protected:
  CBomb(unsigned int fuse, float throwSpeed, float gravity) : fuse_(fuse), throwSpeed_(throwSpeed), gravity_(gravity) {}

 private:
  HRESULT Explode();

  unsigned int fuse_;
  float throwSpeed_;
  float gravity_;
};

class CAttack1603 : public CBomb {
 public:
  CAttack1603() : CBomb(1000, 2.5f, 0.15f) {}
};

class CAttack1605 : public CBomb {
 public:
  CAttack1605() : CBomb(60, 3.0f, 0.1f) {}
};

// The spark: it waits at its scattered start until SetTarget gives it a
// point, then reaches that point in 20 frames and stays on it.
class CAttack1604 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  // The point is kept and read every step (the caller keeps it alive); a
  // null one is refused (1) and the target kept.
  HRESULT SetTarget(const float* point) override;

 private:
  static constexpr int kTarget = 0;  // the target slot
};

}  // namespace vq3
