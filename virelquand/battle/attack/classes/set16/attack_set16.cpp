/*
 * Creates and steps set 16's shot, orb, bombs and spark. Create places each attack with
 * PointOrOffset, or with a table scatter around the offset for 1604, and takes any velocity from
 * the fighter's angles. Update moves the attack and returns 1 when it should be deleted. CBomb
 * keeps its fuse in the base's hold counter, and its Explode is reached either from Update when
 * the fuse is down to 1 or at once from SetDuration. 1604 only waits in place until SetTarget has
 * kept a point.
 */
#include "virelquand/battle/attack/classes/set16/attack_set16.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

using attack::Trunc;

namespace {

constexpr int kLinger = 5;
constexpr int kBombPicture = 1605;
// The bomb's picture lives this long unless the bomb's key ends it.
constexpr int kBombPictureLife = 1000;
constexpr int kExplosionSound = battle_sound::kBomb;
constexpr unsigned int kBouncedFuse = 40;

// Ground dust at the attack's position, used for the shot's landing and for each bounce of a bomb.
HRESULT Strike(CAttack& a) { return attack::LandingDust(a, 0, a.position, 16, 30); }

}  // namespace

// ---- 1601 ----

HRESULT CAttack1601::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  mode = params.reactionFlags != 0 ? 2 : 1;
  D3DXVECTOR3 flight = attack::FighterAngles(angles);
  if (params.knockVertical != 0.0f) flight.x = params.knockVertical;
  // The flight runs along the fighter's angles, with the pitch replaced by knockVertical when that
  // is non-zero, at 5 units a step.
  velocity = attack::FlightVelocity(flight, 1.0f) * 5.0f;
  // It starts behind the hand.
  position -= velocity;
  // knockVertical is used twice: first to steer the flight, then replaced by the hit's knock, 0
  // for mode 1 and 60 for mode 2.
  params.knockVertical = mode == 1 ? 0.0f : 60.0f;
  return 0;
}

HRESULT CAttack1601::Update() {
  if (attack::EndPattern(*this, kLinger, false) == 1) return 1;
  // The end is checked first. The shot flies only while active, and landing clears active, so it
  // strikes the ground only once.
  if (active && attack::FlyToGround(*this, velocity) == attack::Flight::kLanded) {
    active = 0;
    if (FAILED(Strike(*this))) return E_FAIL;
  }
  return 0;
}

// ---- 1602 ----

HRESULT CAttack1602::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  velocity = attack::FlightVelocity(attack::FighterAngles(angles), 1.0f) * 2.0f;
  return 0;
}

HRESULT CAttack1602::Update() {
  if (attack::EndPattern(*this, kLinger, false) == 1) return 1;
  // Runs on the step after the first hit. A radius of 4 becomes 12, and the effect is drawn at
  // size 48.
  if (attack::JustAfterHit(*this, 1)) {
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    params.radius *= 3.0f;
    params.level = 2;
    params.hitProration = 0.03f;
    if (FAILED(attack::AddEffectWithColour(*this, 0, 1601, position, nullptr, 52, Trunc(params.radius * 4.0f),
                                           nullptr)))
      return E_FAIL;
  }
  if (attack::JustAfterHit(*this, 9)) {
    params.knockVertical = -60.0f;
    params.reactionFlags = 3;
  }
  position += velocity;
  // Effects go on until 10 frames past the duration while unheld: a small one every 4th frame
  // before any hit, a larger and longer one every 10th frame after.
  if (attack::Unheld(*this) && FrameBelow(static_cast<long long>(params.duration) + 10)) {
    HRESULT added = 0;
    if (hitCount == 0 && frame % 4 == 0)
      added = attack::AddEffectBasic(*this, 0, 1602, position, 10, Trunc(params.radius));
    else if (hitCount != 0 && frame % 10 == 0)
      added = attack::AddEffectBasic(*this, 0, 1602, position, 25, Trunc(params.radius * 2.5f));
    if (FAILED(added)) return E_FAIL;
  }
  return 0;
}

// ---- 1603 and 1605 ----

HRESULT CBomb::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                      const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  active = 0;
  // The fuse is 1000 for 1603 and 60 for 1605.
  hold = fuse_;
  // knockHorizontal is the throw's pitch; its hits do not carry it.
  const D3DXVECTOR3 flight = attack::WithPitch(attack::FighterAngles(angles), params.knockHorizontal);
  params.knockHorizontal = 0.0f;
  velocity = attack::FlightVelocity(flight, throwSpeed_);
  // The picture follows the bomb until its key ends it.
  LendPoint(kBombPictureLife);
  // The picture's result is Create's result.
  return attack::AddEffectBasic(*this, 0, kBombPicture, position, 1, 2);
}

// Plays the sound, deletes the key's effects (the bomb picture among them) and adds effects 117
// and 118. Any failure returns E_FAIL before the bomb goes live.
HRESULT CBomb::Explode() {
  if (FAILED(attack::PlaySound(*this, kExplosionSound))) return E_FAIL;
  attack::DeleteKeyEffects(*this);
  if (FAILED(attack::AddEffectBasic(*this, 0, 117, position, 1, 1))) return E_FAIL;
  if (FAILED(attack::AddEffectBasic(*this, 0, 118, position, 1, 1))) return E_FAIL;
  active = 1;
  return 0;
}

HRESULT CBomb::SetDuration(int) { return Explode(); }

HRESULT CBomb::Update() {
  if (hold == 1 && !active) {
    if (FAILED(Explode())) return E_FAIL;
    // With hold at 0, this branch and the flight below no longer run, so the bomb does not explode
    // again here.
    hold = 0;
  }
  // Counts the fuse down while it runs.
  if (Step() == 1) active = 0;
  // The bomb is deleted once its frame passes duration + 5.
  if (FrameAbove(static_cast<long long>(params.duration) + kLinger)) return 1;
  if (hold != 0) {
    position += velocity;
    velocity.y -= gravity_;
    if (position.y < 0.0f) {
      position.y = 0.0f;
      // A fall slower than 1 stops, and a faster one bounces back up; then the whole velocity
      // halves. A y of -3 becomes +1.5, and x and z halve as well.
      velocity.y = velocity.y > -1.0f ? 0.0f : -velocity.y;
      velocity *= 0.5f;
      if (FAILED(Strike(*this))) return E_FAIL;
      // Only a fuse above 40 is cut, so later bounces leave a shorter fuse as it is.
      if (hold > kBouncedFuse) hold = kBouncedFuse;
    }
  }
  return 0;
}

// ---- 1604 ----

HRESULT CAttack1604::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Where a hit sphere starts is gameplay: drawn from the battle's random
  // table (in this order; the last places x), so replays and both peers
  // agree.
  const int r1 = attack::TableRandom();
  const int r2 = attack::TableRandom();
  const int r3 = attack::TableRandom();
  position = offset + D3DXVECTOR3(static_cast<float>(r3 % 40 - 20), static_cast<float>(r2 % 40 - 20),
                                  static_cast<float>(r1 % 40 - 20));
  return 0;
}

HRESULT CAttack1604::SetTarget(const float* point) {
  if (!point) return 1;
  KeepTarget(kTarget, point);
  // The reticle follows the spark.
  LendPoint(28);
  return attack::AddEffectWithColour(*this, 0, 1606, position, nullptr, 28, 50, nullptr);
}

HRESULT CAttack1604::Update() {
  // A Step result of 1 ends the spark at once: it goes inactive, its key's effects are deleted and
  // it asks for deletion.
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  const float* target = Target(kTarget);
  if (!target) return 0;
  // It arrives at frame 20 and stays on the target after.
  if (FrameAbove(20))
    position = D3DXVECTOR3(target);
  else
    position += (D3DXVECTOR3(target) - position) / static_cast<float>(21 - static_cast<int>(frame));
  return 0;
}

}  // namespace vq3
