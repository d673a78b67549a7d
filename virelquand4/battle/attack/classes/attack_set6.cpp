/*
 * Attacks 1601 to 1603, each built from the owner's rotation. Create returns E_POINTER on a null
 * rotation or a failed Begin. 1601 and 1602 turn kForward by that rotation to get a starting speed
 * of 5 or 2. 1603 starts unturned and runs a fuse on hold: it flies under gravity while hold is
 * above 0 and goes off at 1. Every Update ends in LifeStep with 5 extra frames and the key's
 * effects left in place.
 */
#include "virelquand4/battle/attack/classes/attack_set6.h"

#include "virelquand4/battle/attack/classes/attack_common.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

using attack::AddEffect;

namespace {
const D3DXVECTOR3 kForward(0.0f, 0.0f, -1.0f);
}

// ---- 1601 ------------------------------------------------------------------

HRESULT CAttack1601::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            const float* ownerRotation) {
  if (!ownerRotation || FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // Speed 5 along the turned forward direction; SetVector may replace it.
  velocity = attack::Turned(kForward, attack::Vec(ownerRotation)) * 5.0f;
  return 0;
}

HRESULT CAttack1601::SetVector(const float* vector) {
  if (vector) velocity = attack::Vec(vector);
  return 0;
}

HRESULT CAttack1601::Update() {
  // Only an active shot above the ground moves; once it lands at y 0 the test stays false.
  if (hold == 0 && active && position.y > 0.0f) {
    position += velocity;
    if (position.y <= 0.0f) {
      // Clamped before Land, so a move that would end at y -3 lands exactly on the ground.
      position.y = 0.0f;
      if (FAILED(attack::Land(*this, 2.0f))) return E_FAIL;
    }
  }
  return attack::LifeStep(*this, 5, false);
}

// ---- 1602 ------------------------------------------------------------------

HRESULT CAttack1602::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            const float* ownerRotation) {
  if (!ownerRotation || FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // Speed 2; this class has no SetVector to change it.
  velocity = attack::Turned(kForward, attack::Vec(ownerRotation)) * 2.0f;
  return 0;
}

HRESULT CAttack1602::Update() {
  // Once, in the step after the first hit (the hit count stays 1 until the
  // next hit, and the radius must not grow again meanwhile).
  if (hitCount >= 1 && !widened_) {
    widened_ = true;
    params.level = 2;
    // For example, radius 4 becomes 12, and a guardDamage of 20 becomes 5 two lines below.
    params.radius *= 3.0f;
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    params.slowDown = 0.03f;
    params.guardDamage *= 0.25f;
  }
  // From the ninth hit on, every step rewrites knockBackY to -60 and hitState to 3.
  if (hitCount >= 9) {
    params.knockBackY = -60.0f;
    params.hitState = 3;
  }
  if (hold == 0) position += velocity;
  return attack::LifeStep(*this, 5, false);
}

// ---- 1603 ------------------------------------------------------------------

HRESULT CAttack1603::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            const float* ownerRotation) {
  if (!ownerRotation || FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  rotation = attack::Vec(ownerRotation);
  // Left unturned until SetVector builds the thrown velocity from the rotation.
  velocity = kForward;
  active = 0;
  // The hold doubles as a fuse of kFuse (1000) steps, and the charge stays inactive until GoOff.
  hold = kFuse;
  return 0;
}

HRESULT CAttack1603::SetVector(const float* vector) {
  if (!vector) return 0;
  // Only vector[1] is used, as the x angle alongside the owner's y and z angles, at speed 2.5.
  velocity = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -2.5f), D3DXVECTOR3(vector[1], rotation.y, rotation.z));
  return 0;
}

HRESULT CAttack1603::Fly() {
  position += velocity;
  // Gravity of 0.15 per step is applied after the move.
  velocity.y -= 0.15f;
  if (position.y >= 0.0f) return 0;
  position.y = 0.0f;
  // A fall faster than 1 per step bounces back: -2 becomes 2, then 1 after the halving. Slower
  // falls stop vertically.
  velocity.y = velocity.y <= -1.0f ? -velocity.y : 0.0f;
  velocity *= 0.5f;
  // The first bounce cuts a longer fuse to 40; a later bounce never raises it again.
  if (hold > kBouncedFuse) hold = kBouncedFuse;
  return AddEffect(*this, 0, 140, position, nullptr, 16, 30.0f);
}

HRESULT CAttack1603::GoOff() {
  if (FAILED(attack::PlaySound(*this, battle_sound::kCharge))) return E_FAIL;
  // Clears the key's effects before the blast effect 120 is added under key 0.
  effectManager->DeleteByKey(key);
  if (FAILED(AddEffect(*this, 0, 120, position, rotation, 0, 0.0f))) return E_FAIL;
  active = 1;
  // Zero ends the flight, because Update flies only while hold is above 0.
  hold = 0;
  return 0;
}

HRESULT CAttack1603::Update() {
  // The fuse is the hold: the charge flies while it runs.
  if (hold > 0 && FAILED(Fly())) return E_FAIL;
  // Goes off in the update where hold reads 1, before the life step; the active test keeps a
  // second blast from firing.
  if (hold == 1 && !active && FAILED(GoOff())) return E_FAIL;
  return attack::LifeStep(*this, 5, false);
}

}  // namespace vq4
