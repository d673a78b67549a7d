/*
 * Creates and steps set 17's spheres and shards. 1701 and 1702 compute their position afresh from
 * the frame on every step rather than adding to it. 1703 waits inactive, growing, until SetVector
 * releases it and restarts its frame count. 1704 draws its pitch and turn from the battle table in
 * Create, and is cut short on landing by setting its frame to the duration. 1705 and 1706 share
 * one Update and differ only in how fast they swell and whether they glow.
 */
#include "virelquand/battle/attack/classes/set17/attack_set17.h"

#include <cmath>

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

using attack::Trunc;

namespace {

constexpr int kLinger = 10;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// ---- 1701 ----

HRESULT CAttack1701::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* offset,
                            const float*) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  centre = attack::Vec(offset);
  // Only y is taken here; x and z are set from the spiral on each Update.
  position.y = centre.y;
  startAngle = params.knockAngle;
  size = params.knockHorizontal;
  params.knockAngle = 0.0f;
  params.knockHorizontal = 0.0f;
  return 0;
}

HRESULT CAttack1701::Update() {
  if (attack::EndPattern(*this, kLinger, false) == 1) return 1;
  const float t = static_cast<float>(frame) / 15.0f;
  const double a = 2.0 * kPi * (t + startAngle / 360.0f);
  position.x = centre.x + t * size * static_cast<float>(std::cos(a));
  // t counts turns. With startAngle 90 at frame 15, t is 1 and the angle is 2π × 1.25, so the
  // sphere sits size units along +z.
  position.z = centre.z + t * size * static_cast<float>(std::sin(a));
  return 0;
}

// ---- 1702 ----

HRESULT CAttack1702::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  start = attack::Vec(offset);
  position = start;
  riseSpeed = 0.1f * params.knockAngle;
  params.knockAngle = 0.0f;
  return 0;
}

HRESULT CAttack1702::Update() {
  if (attack::EndPattern(*this, kLinger, false) == 1) return 1;
  // knockAngle 5 gives 0.5 a frame, so the sphere is 10 above its start at frame 20.
  position.y = start.y + static_cast<float>(frame) * riseSpeed;
  return 0;
}

// ---- 1703 ----

HRESULT CAttack1703::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  active = 0;
  // Kept so that the growth per step does not compound on the grown radius.
  baseRadius = params.radius;
  return 0;
}

HRESULT CAttack1703::SetVector(const float* vector) {
  if (!vector) return 0;
  velocity = D3DXVECTOR3(vector);
  // A vector with y of 0 or more only steers. A negative y releases the ball, and y is zeroed so
  // it then moves flat.
  if (velocity.y >= 0.0f) return 0;
  // Released: it hits from now on, for longer the longer it was charged.
  active = 1;
  velocity.y = 0.0f;
  if (params.knockVertical != 0.0f)
    params.duration = 1;
  else
    params.duration = frame < 21 ? 15 : static_cast<int>(frame) - 5;
  // Reset so the new duration counts from the release.
  frame = 0;
  const int size = Trunc(params.radius) * 10;
  if (FAILED(attack::AddEffectBasic(*this, 1, 1702, position, 20, size))) return E_FAIL;
  const int flashes = attack::Decorations() ? 3 : 1;
  for (int i = 0; i < flashes; ++i)
    if (FAILED(attack::AddEffectBasic(*this, 1, 1703, position, 20, size))) return E_FAIL;
  return 0;
}

HRESULT CAttack1703::Update() {
  if (!active) {
    // While charging, a trail is added only on odd unheld frames, and only when the ball moves.
    if (attack::Unheld(*this) && frame % 2 == 1 && velocity != D3DXVECTOR3(0.0f, 0.0f, 0.0f) &&
        FAILED(attack::AddEffectBasic(*this, 1, 1701, position, 20, Trunc(params.radius) * 10)))
      return E_FAIL;
  } else if (frame % 8 == 1 &&
             FAILED(attack::AddEffectBasic(*this, 0, 1702, position, 20, Trunc(params.radius) * 5))) {
    return E_FAIL;
  }
  if (Step() == 1) {
    active = 0;
    return 1;
  }
  position += velocity;
  // A duration of 0 or less has ended above, before this division.
  if (!active) params.radius += baseRadius / static_cast<float>(params.duration) * 0.25f;
  return 0;
}

// ---- 1704 ----

HRESULT CAttack1704::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  rotation = attack::FighterAngles(angles);
  // The range of the pitch's draw comes from the script; a range of 0 draws
  // as 1 (every draw still taken, so the table stays in step).
  const int n = Trunc(params.knockHorizontal);
  const int range = n != 0 ? n : 1;
  float speed = 0.0f;
  // The upward branch takes 2 table draws (pitch and turn); the other takes 4 (x, z, pitch and
  // turn).
  if (params.knockAngle > 0.0f) {
    rotation.x = static_cast<float>(90 - attack::TableRandom() % range);
    speed = -0.1f * params.knockAngle;
  } else {
    position.x += static_cast<float>(attack::TableRandom() % 9 - 4);
    position.z += static_cast<float>(attack::TableRandom() % 9 - 4);
    rotation.x = static_cast<float>(attack::TableRandom() % range - 90);
    speed = 0.1f * params.knockAngle;
  }
  // The turn is offset by -25 to 24 for non-negative draws.
  rotation.y += static_cast<float>(attack::TableRandom() % 50 - 25);
  velocity = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, speed), rotation);
  params.knockAngle = 0.0f;
  params.knockHorizontal = 0.0f;
  return 0;
}

HRESULT CAttack1704::Update() {
  if (FrameBelow(params.duration) && position.y <= 0.0f) {
    // Landed: its live time is over at once.
    position.y = 0.0f;
    if (FAILED(attack::PlaySound(*this, battle_sound::kShardLanding))) return E_FAIL;
    if (FAILED(attack::AddEffectBasic(*this, 0, 1708, position, 20, 8))) return E_FAIL;
    if (attack::Decorations() && FAILED(attack::LandingDust(*this, 0, position, 20, 72))) return E_FAIL;
    // With the frame at the duration, FrameBelow fails from now on, so there is no second landing
    // and no further trail.
    frame = static_cast<unsigned int>(params.duration);
  }
  // A trail is added every 10th frame, starting at frame 1, while the shard is live.
  if (attack::Unheld(*this) && frame % 10 == 1 && FrameBelow(params.duration)) {
    // The trail follows the shard's place and turn for its 15 frames.
    LendPoint(15);
    if (FAILED(attack::AddEffectWithColour(*this, 0, 1707, position, rotation, 15, 5, nullptr))) return E_FAIL;
  }
  if (attack::EndPattern(*this, 20, false) == 1) return 1;
  position += velocity;
  return 0;
}

// ---- 1705 and 1706 ----

HRESULT CAttack1705::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::Vec(point);
  return 0;
}

HRESULT CAttack1705::Update() {
  const bool held = !attack::Unheld(*this);
  // Step runs on held steps too, and a result of 1 deletes the sphere; only unheld steps swell.
  if (Step() == 1) return 1;
  if (held) return 0;
  params.radius += swell_;
  // Only 1705 glows: every sixth frame until 5 frames before the end, at size radius × 5, so
  // radius 2.5 gives 12.
  if (glows_ && frame % 6 == 0 && FrameBelow(static_cast<long long>(params.duration) - 5) &&
      FAILED(attack::AddEffectWithColour(*this, 0, 1711, position, nullptr, 20, Trunc(params.radius * 5.0f), nullptr)))
    return E_FAIL;
  return 0;
}

}  // namespace vq3
