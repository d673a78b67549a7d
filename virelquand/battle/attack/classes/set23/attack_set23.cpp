/*
 * Builds and steps the attacks of set 23. Each Create places its attack and sets its motion. Each
 * Update runs once a frame and returns 1 when the attack is over, E_FAIL when an effect or sound
 * fails, and 0 otherwise. 2304 reuses 2302's FlightAngles, Launch and Fly with its own scatter,
 * speed, gravity and landing sound. 2305 builds on CBoltAttack's CreateBolt and Fly. Several
 * Create methods read a hit-stop, knock or angle word from the params and zero it once it is used.
 */
#include "virelquand/battle/attack/classes/set23/attack_set23.h"

#include <algorithm>

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Colour handed to CreateBolt for every 2305 bolt.
const float kRose[4] = {1.0f, 0.5f, 0.5f, 1.0f};

}  // namespace

// ---- 2301 ----

HRESULT CAttack2301::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::Vec(point);
  rotation_ = attack::FighterAngles(angles);
  // The arc's steps divide by its length: a duration below 1 would give no
  // arc at all (a division by zero), so the arc is at least one frame long.
  arcLength_ = std::max(static_cast<float>(params.duration), 1.0f);
  // Doubled after arcLength_ is taken, so z reaches -4 after arcLength_ frames, which is half the
  // new duration: a duration of 10 gives 10 arc frames and a life of 20 plus the 10-frame tail.
  params.duration *= 2;
  // A positive hit stop flips the curve to side -1 and is zeroed here.
  if (params.hitStop > 0) {
    side_ = -1.0f;
    params.hitStop = 0;
  }
  // Side 1 lowers the start by 1, side -1 by 3.
  position.y -= 2.0f - side_;
  // The slash follows the position; it takes the running key, so the
  // attack's memory is lent for its life.
  LendPoint(params.duration);
  // The slash effect under the attack's key lasts the doubled duration; the side goes in as an
  // integer.
  if (FAILED(attack::AddEffectBasic(*this, key, 2301, position, params.duration, attack::Trunc(side_))))
    return E_FAIL;
  active = 0;
  return 0;
}

// The frame count is ignored; any call arms the flashes that Update plays.
HRESULT CAttack2301::SetDuration(int) {
  shot_ = true;
  return 0;
}

HRESULT CAttack2301::Update() {
  const bool unheld = attack::Unheld(*this);
  // On the end step the hit sphere goes off and the key's effects are deleted, but the frame still
  // runs to the end.
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
  }
  const long long duration = params.duration;
  // The life ends ten frames past the doubled duration; the hit sphere comes on once the frame
  // passes a third of it.
  if (FrameAbove(duration + 10)) return 1;
  if (FrameAbove(duration / 3)) active = 1;
  // Whirl sound every 15 frames while unheld.
  if (unheld && frame % 15 == 1 && FAILED(attack::PlaySound(*this, battle_sound::kSlashWhirl))) return E_FAIL;
  // Flashes need shot_, the middle third of the life and frame % 15 equal to 2 × (duration % 4);
  // the doubled duration is even, so for a non-negative one that target is 0 or 4.
  if (shot_ && unheld && FrameAbove(duration / 3) && FrameBelow(2 * duration / 3) &&
      static_cast<long long>(frame % 15) == 2 * (duration % 4)) {
    // Effect 111 for one frame, then sound kSlashFlash plus RuntimeRandom() % 2.
    if (FAILED(attack::AddEffectBasic(*this, -1, 111, position, 1, 1))) return E_FAIL;
    if (FAILED(attack::PlaySound(*this, battle_sound::kSlashFlash + attack::RuntimeRandom() % 2))) return E_FAIL;
  }
  // Along the arc x = ((z + 2)² - 4) × side, z going from 0 to -4.
  D3DXVECTOR3 next = arc_;
  // z moves 4 / arcLength_ a frame: with arcLength_ 10 that is -0.4, so z is -4 after 10 frames; x
  // is 0 at z 0, -4 × side at z -2 and 0 again at z -4.
  next.z -= 4.0f / arcLength_;
  next.x = ((next.z + 2.0f) * (next.z + 2.0f) - 4.0f) * side_;
  D3DXVECTOR3 step = next - arc_;
  // Halving z weights the sideways part of the step; its direction is then scaled by range_ × 0.2,
  // which is 2 with the default range_ of 10.
  step.z *= 0.5f;
  step = attack::Direction(D3DXVECTOR3(0, 0, 0), step) * (range_ * 0.2f);
  // The step is in the fighter's frame; turning it by rotation_ moves the world position.
  position += attack::Turned(step, rotation_);
  arc_ = next;
  return 0;
}

// ---- 2302, 2304 ----

D3DXVECTOR3 CAttack2302::FlightAngles(const float* angles) {
  D3DXVECTOR3 flight = attack::FighterAngles(angles);
  // A nonzero knockVertical replaces the x angle and a nonzero knockHorizontal adds to the y
  // angle; each is zeroed once used.
  if (params.knockVertical != 0.0f) {
    flight.x = params.knockVertical;
    params.knockVertical = 0.0f;
  }
  if (params.knockHorizontal != 0.0f) {
    flight.y += params.knockHorizontal;
    params.knockHorizontal = 0.0f;
  }
  return flight;
}

void CAttack2302::Launch(const D3DXVECTOR3& flight, float speed) {
  // Stepping back by one velocity means the first Fly brings the shot to the launch point.
  velocity_ = attack::FlightVelocity(flight, 1.0f) * speed;
  // From behind the hand.
  position -= velocity_;
}

HRESULT CAttack2302::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  Launch(FlightAngles(angles), 5.0f);
  return 0;
}

HRESULT CAttack2302::Fly(int landingSound, float gravity) {
  // Once the shot is inactive or on or below the ground, nothing moves, so a landed shot stays put
  // until its life ends.
  if (!(position.y > 0.0f) || !active) return 0;
  position += velocity_;
  // Still above the ground: gravity lowers the y speed; 2302 passes 0 and flies straight.
  if (position.y > 0.0f) {
    velocity_.y -= gravity;
    return 0;
  }
  // Landing clamps the shot to the ground, turns the hit sphere off, raises dust and plays
  // landingSound; the guard above keeps this to one time.
  active = 0;
  position.y = 0.0f;
  if (FAILED(attack::LandingDust(*this, 0, position, 16, 30))) return E_FAIL;
  return attack::PlaySound(*this, landingSound);
}

HRESULT CAttack2302::Update() {
  if (Step() == 1) active = 0;
  // The life ends five frames past the duration.
  if (FrameAbove(static_cast<long long>(params.duration) + 5)) return 1;
  return Fly(-1, 0.0f);
}

HRESULT CAttack2302::SetRotation(const float* angles) {
  // A null angle list adds nothing and still returns 0.
  if (!angles) return 0;
  const D3DXVECTOR3 at = position;
  return attack::AddEffectWithColour(*this, -1, 2302, at, angles, 4, 1, nullptr);
}

HRESULT CAttack2304::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  D3DXVECTOR3 flight = FlightAngles(angles);
  // For non-negative TableRandom() values the x angle shifts by -2.0 to 2.0 in steps of 0.1 and
  // the y angle by -20 to 20.
  flight.x += 0.1f * static_cast<float>(attack::TableRandom() % 41 - 20);
  flight.y += static_cast<float>(attack::TableRandom() % 41 - 20);
  // Faster than 2302 (11 against 5), and its Update pulls it down by 0.392 a frame.
  Launch(flight, 11.0f);
  return 0;
}

HRESULT CAttack2304::Update() {
  if (Step() == 1) active = 0;
  if (FrameAbove(static_cast<long long>(params.duration) + 5)) return 1;
  return Fly(battle_sound::kChipGuard, 0.392f);
}

// ---- 2303 ----

HRESULT CAttack2303::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Speed 9; the start is one step back so the first active step lands on the offset.
  velocity_ = attack::FlightVelocity(attack::FighterAngles(angles), 9.0f);
  position = offset - velocity_;
  return 0;
}

HRESULT CAttack2303::Update() {
  // The end step finishes at once, with no tail as in 2302.
  if (Step() == 1) {
    active = 0;
    return 1;
  }
  // It moves only while active, and with no ground check it flies straight on.
  if (active) position += velocity_;
  return 0;
}

// ---- 2305 ----

HRESULT CAttack2305::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float*) {
  // Speed 0.2 × s with s from 10 to 24 gives 2.0 to 4.8; each angle is 0 to 359, so the bolts
  // scatter in every direction.
  const int s = attack::TableRandom() % 15 + 10;
  const float x = static_cast<float>(attack::TableRandom() % 360);
  const float y = static_cast<float>(attack::TableRandom() % 360);
  const float z = static_cast<float>(attack::TableRandom() % 360);
  return CreateBolt(effectManager, attackKey, block, offset,
                    attack::FlightVelocity(D3DXVECTOR3(x, y, z), 0.2f * static_cast<float>(s)), kRose);
}

HRESULT CAttack2305::SetTarget(const float* point) {
  KeepTarget(0, point);
  return 0;
}

HRESULT CAttack2305::Update() {
  if (Step() == 1) active = 0;
  // A spent bolt deletes its key's effects before it ends.
  if (Spent()) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // Clamping y to 0 makes both branches false from the next frame; a bolt sitting at exactly 0
  // neither bursts nor flies.
  if (position.y < 0.0f) {
    // Below the ground: it bursts there, once.
    position.y = 0.0f;
    active = 0;
    if (FAILED(attack::PlaySound(*this, battle_sound::kShardLanding))) return E_FAIL;
    if (FAILED(attack::AddEffectBasic(*this, 0, 1708, position, 20, 8))) return E_FAIL;
    // Dust only when Decorations() is on.
    if (attack::Decorations() && FAILED(attack::LandingDust(*this, 0, position, 20, 72))) return E_FAIL;
  } else if (position.y > 0.0f) {
    Fly();
    // Each of frames 6 to 8 halves the velocity and adds twice Direction toward AimedAt(); outside
    // them, or with no aim, the bolt only flies.
    if (frame >= 6 && frame <= 8 && AimedAt())
      velocity_ = velocity_ * 0.5f + attack::Direction(position, attack::Vec(AimedAt())) * 2.0f;
  }
  return 0;
}

// ---- 2306 ----

HRESULT CAttack2306::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::Vec(point);
  rotation_ = attack::FighterAngles(angles);
  // knockAngle tilts the x angle and is zeroed; the velocity follows the tilted angles at speed 5.
  rotation_.x += params.knockAngle;
  params.knockAngle = 0.0f;
  velocity_ = attack::FlightVelocity(rotation_, 5.0f);
  return 0;
}

HRESULT CAttack2306::Update() {
  const bool unheld = attack::Unheld(*this);
  const long long duration = params.duration;
  // Reaching the ground before the duration: clamp, sound and bursts, with an extra burst and dust
  // when Decorations() is on.
  if (FrameBelow(duration) && !(position.y > 0.0f)) {
    position.y = 0.0f;
    if (FAILED(attack::PlaySound(*this, battle_sound::kShardLanding))) return E_FAIL;
    if (FAILED(attack::AddEffectBasic(*this, 0, 1708, position, 30, 20))) return E_FAIL;
    if (attack::Decorations()) {
      if (FAILED(attack::AddEffectBasic(*this, 0, 1708, position, 20, 15))) return E_FAIL;
      if (FAILED(attack::LandingDust(*this, 0, position, 20, 180))) return E_FAIL;
    }
    // Jumping the frame to the duration closes both FrameBelow(duration) checks, so the landing
    // runs once and the shard effect stops; the life then ends 20 frames later.
    frame = static_cast<unsigned int>(params.duration);
  }
  // While before the duration and unheld, a 10-frame shard effect is added every frame at the
  // current position and rotation.
  if (unheld && FrameBelow(duration)) {
    // The shard follows the position and the rotation under the running key.
    LendPoint(10);
    if (FAILED(attack::AddEffectWithColour(*this, 0, 1707, position, rotation_, 10, 5, nullptr))) return E_FAIL;
  }
  if (Step() == 1) active = 0;
  if (FrameAbove(duration + 20)) return 1;
  // The position moves every frame, also after landing and through the tail.
  position += velocity_;
  return 0;
}

}  // namespace vq3
