/*
 * Drives an orb that the script lays and then sets. CreateOrb adds its picture under the orb's key
 * at trail_, and each Update copies position into trail_ so the picture follows. While the orb is
 * neither active nor set, Update calls Lay, which drifts it by its velocity, steers it by its
 * target slots and may turn it into a trap. Once it is set, through a subclass's SetDuration or
 * through Trap, or once it is active, Settled spirals it out from start_ while hold is 0 and calls
 * HoldEnds when hold is 1. Step returning 1 ends it and deletes its keyed effects.
 */
#include "virelquand/battle/attack/classes/set19/attack_orbs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float Horizontal(D3DXVECTOR3 v) {
  v.y = 0.0f;
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// The heading of (dx, dz) about the y axis in degrees, as atan2 gives it.
float Heading(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return std::atan2(to.z - from.z, to.x - from.x) * kDegrees;
}

}  // namespace

HRESULT COrbAttack::CreateOrb(CManageEffect* effectManager, int attackKey, AttackParams* block,
                              const D3DXVECTOR3& offset, int marker) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = trail_ = offset;
  if (kind_.colour) {
    // The orb's picture and mark follow the trail point under the orb's key.
    if (FAILED(attack::AddEffectWithColour(*this, key, 1901, trail_, nullptr, params.duration,
                                           attack::Trunc(params.radius), kind_.colour)))
      return E_FAIL;
    // The mark goes on only for a marked kind given a marker below 2.
    if (kind_.marked && marker < 2 && FAILED(attack::AddEffectBasic(*this, key, 1915, trail_, marker, 0)))
      return E_FAIL;
  }
  active = 0;
  return 0;
}

HRESULT COrbAttack::SetVector(const float* vector) {
  if (vector) velocity_ = D3DXVECTOR3(vector);
  return 0;
}

HRESULT COrbAttack::SetTarget(const float* point) {
  if (!point) return 1;
  // Target 3 first, then 2, then 1.
  const int slot = !Target(2) ? 2 : !Target(1) ? 1 : 0;
  KeepTarget(slot, point);
  return 0;
}

HRESULT COrbAttack::SetOpponent(const int* word) {
  if (!word) return 1;
  KeepOpponent(word);
  return 0;
}

HRESULT COrbAttack::SetLink(const int* word) {
  if (!word) return 1;
  KeepLink(word);
  return 0;
}

void COrbAttack::Settle(int duration) {
  start_ = position;
  params.duration = duration;
  frame = 0;
  // Zeroing the velocity stops the drift, and set_ stops Update from laying the orb again.
  velocity_ = D3DXVECTOR3(0, 0, 0);
  set_ = true;
}

HRESULT COrbAttack::SetFlash() {
  if (kind_.colour) {
    if (FAILED(attack::AddEffectWithColour(*this, -1, 1903, position, nullptr, 0, 25, kind_.setColour)))
      return E_FAIL;
    if (FAILED(attack::AddEffectWithColour(*this, -1, 1914, position, nullptr, 0, 24, kind_.setColour)))
      return E_FAIL;
  }
  return attack::PlaySound(*this, battle_sound::kOrbFlash);
}

HRESULT COrbAttack::Arm(int sound) {
  active = 1;
  // A failed sound returns E_FAIL with the orb already armed.
  if (FAILED(attack::PlaySound(*this, sound))) return E_FAIL;
  if (LinkBit2()) params.kind = 0;
  return 0;
}

HRESULT COrbAttack::HoldEnds() { return Arm(battle_sound::kBlast); }

HRESULT COrbAttack::LayingFlash() {
  if (!kind_.colour) return 0;
  const bool aimed = OrbTarget(1) != nullptr;
  return attack::AddEffectWithColour(*this, -1, aimed ? 1903 : 1914, position, nullptr, 0, aimed ? 15 : 12,
                                     kind_.setColour);
}

HRESULT COrbAttack::Trap() {
  // The orb sets itself where it stands.
  Settle(kind_.trapDuration);
  params.maxHits = 3;
  hold = kind_.trapHold;
  return SetFlash();
}

HRESULT COrbAttack::Lay(bool unheld) {
  position += velocity_;
  trail_ = position;

  if (const float* t1 = OrbTarget(1)) {
    // Glides towards target 1 until it is within 4.
    D3DXVECTOR3 d = attack::Vec(t1) - position;
    d.y = 0.0f;
    if (Horizontal(d) > 4.0f) {
      // Moves 2 % of the flat distance each step, capped at the kind's approach. A target 100 away
      // gives 2, cut to 0.4 when the approach is 0.4.
      d *= 0.02f;
      const float length = Horizontal(d);
      if (length > kind_.approach) d *= kind_.approach / length;
      position += d;
    }
  } else if (OrbTarget(2) && OrbTarget(3)) {
    // Turns about target 2 towards target 3, a degree a step at most.
    const D3DXVECTOR3 centre = attack::Vec(OrbTarget(2));
    const D3DXVECTOR3 aim = attack::Vec(OrbTarget(3));
    if (Horizontal(aim - position) > 10.0f) {
      // The heading difference is folded into -90 to 90 by steps of 180, clamped to one degree and
      // turned into radians. The position is then rotated about target 2 by that angle.
      float turn = Heading(centre, aim) - Heading(centre, position);
      while (turn > 90.0f) turn -= 180.0f;
      while (turn < -90.0f) turn += 180.0f;
      turn = std::clamp(turn, -1.0f, 1.0f) / kDegrees;
      const float dx = position.x - centre.x, dz = position.z - centre.z;
      position.x = centre.x + dx * std::cos(turn) - dz * std::sin(turn);
      position.z = centre.z + dx * std::sin(turn) + dz * std::cos(turn);
    }
  }

  if (OpponentWord()) {
    // Near target 2 with the opponent open, standing still; or at the end
    // of its laying time: the orb sets itself as a trap.
    const float* t2 = OrbTarget(2);
    const bool still = velocity_ == D3DXVECTOR3(0, 0, 0);
    const bool near = t2 && !OrbTarget(1) && Length(attack::Vec(t2) - position) < 8.0f;
    // Due one frame before the duration, so with duration 60 the trap is set at frame 59. Both
    // tests run only when an opponent word is kept.
    const bool due = static_cast<long long>(frame) + 1 >= params.duration;
    if (((still && *OpponentWord() != 0 && near) || due) && FAILED(Trap())) return E_FAIL;
  }

  // A trap sets set_, so the laying flash is skipped on that step.
  if (!set_ && unheld && frame % 25 == 2 && FAILED(LayingFlash())) return E_FAIL;
  return 0;
}

HRESULT COrbAttack::Settled() {
  if (hold == 0) {
    // The spiral turns 10 degrees a frame, half a turn further when the knock angle is nonzero,
    // and its reach grows radius * 0.08 a frame from 4. Radius 25 at frame 10 gives reach 24 at
    // 100 degrees and a trail effect of size 12.
    const float yaw = static_cast<float>(frame) * 10.0f + (params.knockAngle != 0.0f ? 180.0f : 0.0f);
    const float reach = static_cast<float>(frame) * params.radius * 0.08f + 4.0f;
    position = start_ + attack::Turned(D3DXVECTOR3(0.0f, 0.0f, reach), D3DXVECTOR3(0.0f, yaw, 0.0f));
    if (FAILED(attack::AddEffectBasic(*this, -1, 1401, position, 20, static_cast<int>(frame / 4) + 10)))
      return E_FAIL;
  } else if (hold == 1) {
    return HoldEnds();
  }
  return 0;
}

HRESULT COrbAttack::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // A Trap inside Lay sets set_, so Settled already runs on the same step.
  if (!active && !set_ && FAILED(Lay(unheld))) return E_FAIL;
  if ((set_ || active) && FAILED(Settled())) return E_FAIL;
  trail_ = position;
  return 0;
}

}  // namespace vq3
