/*
 * Steps the set 21 shots. Each Create places the shot and sets flight_, a facing with a pitch, and
 * velocity_ along it. Each Update moves the shot through attack::FlyToGround and branches on the
 * result. On landing the shot goes inactive, plays the blast and raises dust; while flying and
 * unheld it leaves smoke through Smoke. When Step answers 1 the shot goes inactive and loses its
 * keyed effects, but Update runs on until the frame passes a margin after params.duration.
 */
#include "virelquand/battle/attack/classes/set21/attack_set21.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

constexpr int kSmoke = 2105;

// The smoke follows the shot past a deletion by key (it takes the running
// key, not the shot's): the shot's memory is lent for its life.
HRESULT Smoke(CAttack& a, const D3DXVECTOR3& flight, int life, int size) {
  a.LendPoint(life);
  return attack::AddEffect(a, 0, kSmoke, a.position, flight, flight, life, size, nullptr);
}

}  // namespace

// ---- 2101, 2102 ----

HRESULT CFallingShot::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                             const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  // Pitch -45 from the fighter's facing, with a speed of 3 along it.
  flight_ = attack::WithPitch(attack::FighterAngles(angles), -45.0f);
  velocity_ = attack::FlightVelocity(flight_, 3.0f);
  // The ball follows the shot under its key.
  return attack::AddEffectWithColour(*this, 0, 2101, position, flight_, params.duration, 0, nullptr);
}

HRESULT CFallingShot::Trail(int smokeSize) {
  // Sparks on frames 1, 3, 5 and so on; smoke with a life of 10 on frames 1, 9, 17 and so on.
  if (frame % 2 == 1) attack::Spark(*this, position);
  if (frame % 8 == 1 && FAILED(Smoke(*this, flight_, 10, smokeSize))) return E_FAIL;
  return 0;
}

HRESULT CAttack2101::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
  }
  // The return comes after the Step branch, so once Step answers 1 the shot still flies and can
  // land until the frame passes duration + 10.
  if (FrameAbove(static_cast<long long>(params.duration) + 10)) return 1;
  const attack::Flight flight = attack::FlyToGround(*this, velocity_);
  if (flight == attack::Flight::kLanded) {
    active = 0;
    if (FAILED(attack::PlaySound(*this, battle_sound::kBlast))) return E_FAIL;
    if (FAILED(attack::LandingDust(*this, 0, position, 16, 30))) return E_FAIL;
  } else if (flight == attack::Flight::kFlying && unheld && FAILED(Trail(5))) {
    return E_FAIL;
  }
  return 0;
}

HRESULT CAttack2102::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
  }
  if (FrameAbove(static_cast<long long>(params.duration) + 10)) return 1;
  const attack::Flight flight = attack::FlyToGround(*this, velocity_);
  if (flight == attack::Flight::kLanded) {
    // The burst: a larger sphere with the explosion's hit data for 15 frames.
    rehitWait = 0;
    params.knockHorizontal = 10.0f;
    params.duration = static_cast<int>(frame) + 15;
    params.knockVertical = 60.0f;
    // The radius grows before the dust and burst effects read it: radius 4 becomes 7, which gives
    // dust size 35 and burst size 10.
    params.radius *= 1.75f;
    params.hitSound = battle_sound::kBlastHit;
    params.hitProration = 0.35f;
    params.kind = 1;
    params.reactionFlags = 0;
    if (FAILED(attack::PlaySound(*this, battle_sound::kBlast))) return E_FAIL;
    if (FAILED(attack::LandingDust(*this, -1, position, 16, attack::Trunc(params.radius * 5.0f)))) return E_FAIL;
    if (FAILED(attack::AddEffectBasic(*this, -1, 2102, position, 30, attack::Trunc(params.radius * 1.5f))))
      return E_FAIL;
  } else if (flight == attack::Flight::kFlying && unheld && FAILED(Trail(7))) {
    return E_FAIL;
  }
  return 0;
}

// ---- 2103 ----

HRESULT CAttack2103::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Drawn a, b, then x and the pitch.
  const int a = attack::TableRandom();
  const int b = attack::TableRandom();
  const int x = attack::TableRandom() % 15 - 7;
  position = attack::Vec(point) +
             D3DXVECTOR3(static_cast<float>(x), static_cast<float>(b % 20 - 10), static_cast<float>(a % 15 - 7));
  // Pitch from -30 to -59, with a speed of 3.5.
  const int drop = attack::TableRandom() % 30;
  flight_ = attack::WithPitch(attack::FighterAngles(angles), static_cast<float>(-30 - drop));
  velocity_ = attack::FlightVelocity(flight_, 3.5f);
  return 0;
}

HRESULT CAttack2103::SetTarget(const float* point) {
  if (!point) return 1;
  // Aiming replaces the velocity with 3 a step towards the point but leaves flight_ alone, so the
  // smoke keeps the first heading.
  velocity_ = attack::Direction(position, attack::Vec(point)) * 3.0f;
  return 0;
}

HRESULT CAttack2103::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
  }
  if (FrameAbove(static_cast<long long>(params.duration) + 20)) return 1;
  const attack::Flight flight = attack::FlyToGround(*this, velocity_);
  if (flight == attack::Flight::kLanded) {
    active = 0;
    // After landing it lasts 20 more frames plus the 20-frame margin, so landing at frame 30 ends
    // it past frame 70.
    params.duration = static_cast<int>(frame) + 20;
    if (FAILED(attack::PlaySound(*this, battle_sound::kBlast))) return E_FAIL;
    if (FAILED(attack::LandingDust(*this, -1, position, 16, 30))) return E_FAIL;
  } else if (flight == attack::Flight::kFlying && unheld && frame % 5 == 1) {
    // Smoke every 5 frames, with a life of 7 to 10.
    const int life = attack::RuntimeRandom() % 4 + 7;
    if (FAILED(Smoke(*this, flight_, life, 3))) return E_FAIL;
  }
  return 0;
}

}  // namespace vq3
