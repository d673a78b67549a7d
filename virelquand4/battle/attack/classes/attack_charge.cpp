/*
 * Implements the charged shot 1313. It is created inactive in charging mode, and each Trigger with
 * a count moves its position along a turned offset, adds two effects and lengthens the duration.
 * Trigger -1 releases it: it becomes active, restarts its frame and gets a hold that grows with
 * the charge. Update turns it toward its target while charging. After release it launches its
 * flight effects as the hold reaches 1, then accelerates while above ground and lands at y 0.
 * LifeStep ends it 10 frames after its duration and deletes its key's effects.
 */
#include "virelquand4/battle/attack/classes/attack_charge.h"

#include <algorithm>
#include <cmath>

#include "virelquand4/battle/attack/classes/attack_common.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

using attack::AddEffect;

namespace {
// The base velocity, half a unit along -z, turned by the shot's rotation.
const D3DXVECTOR3 kSlowStep(0.0f, 0.0f, -0.5f);
}

HRESULT CAttack1313::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            const float* ownerRotation) {
  // Every failure, including a null rotation or a failing Begin, is reported as E_POINTER.
  if (!ownerRotation || FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  rotation = attack::Vec(ownerRotation);
  velocity = attack::Turned(kSlowStep, rotation);
  target = nullptr;
  // Inactive while charging, so the gathering shot neither hits nor clashes.
  active = 0;
  mode = kCharging;
  return 0;
}

HRESULT CAttack1313::SetTarget(const float* point) {
  target = point;
  return 0;
}

HRESULT CAttack1313::Trigger(int n) {
  // Triggers after the release are ignored.
  if (mode != kCharging) return 0;
  if (n == -1) {
    Release();
    return 0;
  }
  return Grow(n);
}

void CAttack1313::Release() {
  mode = kReleased;
  active = 1;
  frame = 0;
  // A short charge would give a negative wait, which the step never counts
  // down to 0: the shot would stand for good. It leaves at once instead.
  hold = std::max(0, 2 * params.duration - 80);
  params.duration = hold / 5 + 40;
}

HRESULT CAttack1313::Grow(int n) {
  // Example: n = 5 gives 360 degrees and a radius of 7, so the offset is (7, 2, 3.75) before
  // turning.
  const float a = D3DXToRadian(static_cast<float>(36 * n + 180));
  const float r = 0.6f * static_cast<float>(n) + 4.0f;
  const D3DXVECTOR3 offset(std::cos(a) * r, std::sin(a) * r + 2.0f, 0.75f * static_cast<float>(n));
  position += attack::Turned(offset, rotation);
  // Key 0 keeps this 10-frame flash out of the shot's own key deletions.
  if (FAILED(AddEffect(*this, 0, 1303, position, rotation, 10, 15.0f))) return E_FAIL;
  // 1313 follows the position and the turning rotation; it dies with the key.
  if (FAILED(AddEffect(*this, key, 1313, position, rotation, params.duration + 10, 0.0f))) return E_FAIL;
  // The charge lengthens the duration by n each time; Release reads it to size the hold.
  params.duration += n;
  return 0;
}

void CAttack1313::TurnToTarget() {
  const D3DXVECTOR3 way = attack::Vec(target) - position;
  const D3DXVECTOR3 aim = attack::AimAngles(way);
  rotation.x = aim.x;
  rotation.y = aim.y;
  // The roll gains 30 degrees on each call, and the velocity is turned again to the new rotation.
  rotation.z += 30.0f;
  velocity = attack::Turned(kSlowStep, rotation);
}

HRESULT CAttack1313::Launch() {
  // Clears the charge effects before the flight effects start. Both flight effects are added under
  // the attack's key, so LifeStep deletes them at the end.
  effectManager->DeleteByKey(key);
  if (FAILED(AddEffect(*this, key, 1302, position, rotation, params.duration + hold, 0.0f))) return E_FAIL;
  return AddEffect(*this, key, 1306, position, rotation, params.duration, 1.0f);
}

HRESULT CAttack1313::Update() {
  if (mode == kCharging) {
    // A hold from Hold stops the turning for that step.
    if (hold == 0 && target) TurnToTarget();
  } else {
    // Tested before LifeStep's Step counts the hold down, so this runs on the last held step.
    if (hold == 1 && reHitWait == 0 && FAILED(Launch())) return E_FAIL;
    if (hold == 0 && position.y > 0.0f) {
      const int wasActive = active;
      position += velocity;
      // Speeds up 5% each step; after 10 steps the speed is about 1.63 times the start.
      velocity *= 1.05f;
      // Lands only once, as it first crosses the ground while still active; Land then makes it
      // inactive.
      if (wasActive && position.y <= 0.0f && FAILED(attack::Land(*this, 2.0f))) return E_FAIL;
    }
  }
  return attack::LifeStep(*this, 10, true);
}

}  // namespace vq4
