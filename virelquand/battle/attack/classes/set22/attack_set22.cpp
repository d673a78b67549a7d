/*
 * Steps the set 22 attacks: a sphere whose velocity and growth the script sets, two fountains that
 * only scatter pictures, and a ball that follows a point until thrown, then lands and explodes.
 * The fountains end as soon as Step answers 1. The sphere and the ball add their pictures around
 * Step and keep stepping for a margin past params.duration.
 */
#include "virelquand/battle/attack/classes/set22/attack_set22.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Decorations that belong to no attack: the step moves the running key far
// away from any attack's.
constexpr int kNoOwner = 99999;

}  // namespace

// ---- 2201 ----

HRESULT CAttack2201::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  params.victimFlags = 256;
  return 0;
}

HRESULT CAttack2201::SetVector(const float* vector) {
  if (vector) velocity_ = D3DXVECTOR3(vector);
  return 0;
}

HRESULT CAttack2201::SetValue(int bits) {
  // The script passes the growth as a float's bit pattern in an int, and FloatFromBits reads that
  // pattern back as the float.
  growth_ = FloatFromBits(bits);
  return 0;
}

HRESULT CAttack2201::Update() {
  const long long duration = params.duration;
  // Effects are added before Step, so the step that ends the sphere still draws; kind 13 draws
  // none of them.
  if (params.kind != 13 && attack::Unheld(*this)) {
    // Ground decoration on frames 5, 17, 29 and so on until duration + 10, sized at seven times
    // the truncated radius.
    if (attack::Decorations() && frame % 12 == 5 && FrameBelow(duration + 10) &&
        FAILED(attack::AddEffectBasic(*this, 0, 140, attack::GroundPoint(position), 20,
                                      attack::Trunc(params.radius) * 7)))
      return E_FAIL;
    // Glow on odd frames until duration - 7; LendPoint(15) matches the glow's 15-frame life.
    if (frame % 2 == 1 && FrameBelow(duration - 7)) {
      // The glow follows the sphere under the running key.
      LendPoint(15);
      if (FAILED(attack::AddEffectBasic(*this, 0, 2202, position, 15, attack::Trunc(params.radius * 0.7f))))
        return E_FAIL;
    }
  }
  if (Step() == 1) active = 0;
  if (FrameAbove(duration + 10)) return 1;
  // It stands still while it may not hit again.
  if (rehitWait == 0) {
    position += velocity_;
    // The radius grows by 5 × growth each moving step, so a growth of 0.1 adds 0.5 a step and 10
    // over 20 steps.
    params.radius += 5.0f * growth_;
  }
  return 0;
}

// ---- 2202 ----

HRESULT CAttack2202::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  return 0;
}

HRESULT CAttack2202::Update() {
  if (attack::Unheld(*this) && frame % 6 == 1) {
    // Six draws: r3, r2 and r1 give the x, y and z offsets from -25 to 24, and r6, r5 and r4 give
    // the turn from 0 to 359, for non-negative draws.
    const int r1 = attack::RuntimeRandom(), r2 = attack::RuntimeRandom(), r3 = attack::RuntimeRandom();
    const int r4 = attack::RuntimeRandom(), r5 = attack::RuntimeRandom(), r6 = attack::RuntimeRandom();
    const D3DXVECTOR3 at = position + D3DXVECTOR3(static_cast<float>(r3 % 50 - 25), static_cast<float>(r2 % 50 - 25),
                                                  static_cast<float>(r1 % 50 - 25));
    const D3DXVECTOR3 turn(static_cast<float>(r6 % 360), static_cast<float>(r5 % 360), static_cast<float>(r4 % 360));
    // Every 6 frames the three pictures share one spot and one turn.
    if (FAILED(attack::AddEffectWithColour(*this, kNoOwner, 134, at, turn, 20, 4, nullptr))) return E_FAIL;
    if (FAILED(attack::AddEffectWithColour(*this, kNoOwner, 113, at, turn, 20, 4, nullptr))) return E_FAIL;
    if (FAILED(attack::AddEffectWithColour(*this, kNoOwner, 142, at, turn, 30, 80, nullptr))) return E_FAIL;
  }
  if (Step() == 1) {
    active = 0;
    return 1;
  }
  return 0;
}

// ---- 2203 ----

HRESULT CAttack2203::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  rotation_ = attack::FighterAngles(angles);
  // The mesh is tilted 150 on x from the fighter's facing.
  rotation_.x += 150.0f;
  return 0;
}

HRESULT CAttack2203::Update() {
  // Effect 1706 with a life of 15 is added every 5 frames from frame 1 while unheld.
  if (attack::Unheld(*this) && frame % 5 == 1 &&
      FAILED(attack::AddEffect(*this, kNoOwner, 1706, position, rotation_, rotation_, 15, -10, nullptr)))
    return E_FAIL;
  if (Step() == 1) {
    active = 0;
    return 1;
  }
  return 0;
}

// ---- 2204 ----

HRESULT CAttack2204::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // It follows the point until SetVector throws it.
  Follow(point);
  return 0;
}

HRESULT CAttack2204::SetVector(const float* vector) {
  // A null vector leaves it following. A vector stops the following and makes the ball inactive
  // until it lands.
  if (!vector) return 0;
  velocity_ = D3DXVECTOR3(vector);
  Follow(nullptr);
  active = 0;
  return 0;
}

HRESULT CAttack2204::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    active = 0;
    return 1;
  }
  if (!unheld) return 0;
  // The picture grows 0.2 a step from kFirstSize up to the radius, so a radius of 5 is reached
  // after 10 steps. It may overshoot by less than 0.2.
  if (size_ < params.radius) size_ += 0.2f;
  // Only when FollowStep answers false does the ball move by its velocity.
  if (!attack::FollowStep(*this)) {
    position += velocity_;
    // The negated test counts any y not above 0 as landed. The !active test makes the landing run
    // once, since the landing sets active.
    if (!(position.y > 0.0f) && !active) {
      // It lands: the explosion, live where it burst.
      position.y = 0.0f;
      if (FAILED(attack::AddEffectBasic(*this, -1, 1704, position, 40, 50))) return E_FAIL;
      for (int s : {30, 40, 50})
        if (FAILED(attack::AddEffectBasic(*this, -1, 1708, position, s, s))) return E_FAIL;
      if (FAILED(attack::PlaySound(*this, battle_sound::kDrop))) return E_FAIL;
      // Stopped and live at the burst spot, where it stays until Step ends it.
      velocity_ = D3DXVECTOR3(0, 0, 0);
      active = 1;
    }
  }
  // Trail pictures on odd frames until duration + 10, sized by the truncated size_.
  if (frame % 2 == 1 && FrameBelow(static_cast<long long>(params.duration) + 10)) {
    if (FAILED(attack::AddEffectBasic(*this, -1, 1910, position, 6, attack::Trunc(size_)))) return E_FAIL;
    if (FAILED(attack::AddEffectBasic(*this, -1, 2205, position, 10, attack::Trunc(size_)))) return E_FAIL;
  }
  return 0;
}

}  // namespace vq3
