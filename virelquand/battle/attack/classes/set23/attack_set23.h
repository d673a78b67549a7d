#pragma once
// The attacks of set 23: a slash that curves to one side (2301), shots from
// behind the hand that fall to the ground (2302, 2304 scattered and pulled
// down), a fast straight shot (2303), a bolt that homes for three frames
// (2305, the bolt of set 18) and a shard that falls along the facing (2306).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/classes/set18/attack_set18.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

class CAttack2301 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
  // Arms the slash's flashes (the frames are not read).
  HRESULT SetDuration(int frames) override;
  float Side() const { return side_; }
  float ArcLength() const { return arcLength_; }
  bool Shot() const { return shot_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  D3DXVECTOR3 arc_{0, 0, 0};
  float range_ = 10.0f;
  float arcLength_ = 1.0f;
  float side_ = 1.0f;
  bool shot_ = false;
};

// Flies from behind the hand until it lands (2302); 2304 scattered and
// pulled down.
class CAttack2302 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  HRESULT Update() override;
  // A streak (2302) at the shot, turned by the angles.
  HRESULT SetRotation(const float* angles) override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 protected:
  // The flight angles from the fighter's and the knock words (cleared).
  D3DXVECTOR3 FlightAngles(const float* angles);
  void Launch(const D3DXVECTOR3& flight, float speed);
  // One step of flight; the landing's sound (none: -1) and the pull down.
  HRESULT Fly(int landingSound, float gravity);

  D3DXVECTOR3 velocity_{0, 0, 0};
};

class CAttack2303 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
};

class CAttack2304 : public CAttack2302 {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
  HRESULT Update() override;
};

// The bolt of set 18, scattered in every direction, homing only in its
// frames 6 to 8; it bursts where it goes below the ground.
class CAttack2305 : public CBoltAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetTarget(const float* point) override;
};

class CAttack2306 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const float* point,
                 const float* angles);
  HRESULT Update() override;
  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  D3DXVECTOR3 velocity_{0, 0, 0};
};

}  // namespace vq3
