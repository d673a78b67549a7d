/*
 * Creates and steps the set-11 attacks. Each Create calls Begin with the effect manager, returns
 * E_FAIL if it fails, and places the attack. The waves and bursts then lend their point and add
 * their picture under the attack's key. For 1101 and the 1104 emitters, Step reporting 1 only
 * clears active, and Update returns 1 once the frame passes duration plus the linger. 1102 and
 * 1106 leave their ending to EndPattern with the 40-frame linger. The wave's SetDuration and
 * SetValue are also passed to the effect manager under its key, so its picture changes along with
 * it.
 */
#include "virelquand/battle/attack/classes/set11/attack_set11.h"

#include "virelquand/battle/attack/core/attack_helpers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

using attack::Trunc;

namespace {

// Frames the waves linger, inactive, after their live time (their effects
// fade meanwhile); the emitters linger 20.
constexpr int kWaveLinger = 40;
constexpr int kEmitterLinger = 20;

// The burst (1102) and the flying burst (1106) add the same picture with the
// attack key as step; it follows the attack's position for `duration` frames.
HRESULT AddBurst(CAttack& a) {
  a.LendPoint(a.params.duration);
  return attack::AddEffectBasic(a, a.key, 1102, a.position, a.params.duration, Trunc(a.params.radius));
}

}  // namespace

// ---- 1101 ----

HRESULT CAttack1101::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Velocity and growth start at zero, so the wave stands still and keeps its size until SetVector
  // or SetValue is called.
  position = attack::PointOrOffset(point, offset);
  velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  growth = 0.0f;
  params.victimFlags = 16;
  // The wave's picture follows its position and carries its key.
  LendPoint(params.duration + kWaveLinger);
  // The picture gets duration frames while the point is lent for duration + 40, for example 60 and
  // 100.
  return attack::AddEffectBasic(*this, key, 1101, position, params.duration, Trunc(params.radius));
}

HRESULT CAttack1101::Update() {
  // Dust comes on frames 8, 23, 38 and so on, while the frame is below duration + 10, only with
  // decorations on and the wave unheld.
  if (attack::Decorations() && attack::Unheld(*this) && frame % 15 == 8 &&
      FrameBelow(static_cast<long long>(params.duration) + 10)) {
    const D3DXVECTOR3 ground = attack::GroundPoint(position);
    if (FAILED(attack::LandingDust(*this, 0, ground, 30, Trunc(params.radius) * 8))) return E_FAIL;
  }
  if (Step() == 1) active = 0;
  if (FrameAbove(static_cast<long long>(params.duration) + kWaveLinger)) return 1;
  // Held steps move and grow it too.
  position += velocity;
  // A growth of 0.5 adds 2.0 to the radius each step.
  params.radius += 4.0f * growth;
  return 0;
}

HRESULT CAttack1101::SetVector(const float* vector) {
  // A null vector keeps the old velocity.
  if (vector) velocity = D3DXVECTOR3(vector);
  return 0;
}

HRESULT CAttack1101::SetDuration(int frames) {
  // Resetting frame and active re-arms a wave that had gone inactive. Without a manager it still
  // re-arms, but returns E_FAIL.
  frame = 0;
  params.duration = frames;
  active = 1;
  // Its picture now lives frames + 40 more.
  LendPoint(frames + kWaveLinger);
  return effects ? effects->SetDuration(key, frames) : E_FAIL;
}

HRESULT CAttack1101::SetValue(int bits) {
  growth = FloatFromBits(bits);
  return effects ? effects->SetValue(key, bits) : E_FAIL;
}

// ---- 1102 ----

HRESULT CAttack1102::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::Vec(point);
  params.victimFlags = 16;
  return AddBurst(*this);
}

HRESULT CAttack1102::Update() { return attack::EndPattern(*this, kWaveLinger, false); }

// ---- 1103 and 1107 ----

HRESULT CAttack1103::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  Follow(point);
  attack::FollowStep(*this);
  // The constructor has already set 16 for 1103 or 256 for 1107.
  params.victimFlags = victimFlags_;
  return 0;
}

HRESULT CAttack1103::Update() {
  if (attack::Unheld(*this) && (attack::Decorations() || frame % 2 == 0)) {
    // The size is drawn before the lifetime.
    const int size = static_cast<int>(static_cast<unsigned int>(attack::RuntimeRandom()) % (frame / 2u + 3u)) + 4;
    // Both ranges widen with the frame: at frame 10, size is 4 to 11 and life is 10 to 20.
    const int life = static_cast<int>(static_cast<unsigned int>(attack::RuntimeRandom()) % (frame + 1u)) + 10;
    if (FAILED(attack::AddEffectBasic(*this, 0, spark_, position, life, size))) return E_FAIL;
  }
  if (Step() == 1) return 1;
  attack::FollowStep(*this);
  return 0;
}

// ---- 1104 and 1105 ----

HRESULT CAttack1104::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  KeepTarget(kAngles, angles);
  Follow(point);
  attack::FollowStep(*this);
  active = 0;  // never hits
  return 0;
}

HRESULT CAttack1104::Update() {
  // Flames come on every third unheld frame, and only while rehitWait is 0.
  if (attack::Unheld(*this) && frame % 3 == 0 && rehitWait == 0) {
    const int life = attack::RuntimeRandom() % 10 + 15;
    // The flame takes the fighter's angles once, as it is made.
    if (FAILED(attack::AddEffectWithColour(*this, 0, 1106, position, Target(kAngles), life, size_, nullptr)))
      return E_FAIL;
  }
  if (Step() == 1) active = 0;
  if (FrameAbove(static_cast<long long>(params.duration) + kEmitterLinger)) return 1;
  attack::FollowStep(*this);
  return 0;
}

// ---- 1106 ----

HRESULT CAttack1106::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  start = offset;
  position = offset;
  // start keeps the offset, so Update can derive the position from the frame alone.
  direction = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -1.0f), attack::FighterAngles(angles));
  params.victimFlags = 16;
  return AddBurst(*this);
}

HRESULT CAttack1106::Update() {
  if (attack::EndPattern(*this, kWaveLinger, false) == 1) return 1;
  // The position is recomputed, not accumulated: at frame 20 the burst is 7 × direction from
  // start.
  position = start + direction * (static_cast<float>(frame) * 0.35f);
  return 0;
}

}  // namespace vq3
