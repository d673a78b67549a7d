/*
 * Attacks 1401 to 1404. Each Create runs Begin and turns a failure into E_POINTER. Update moves by
 * velocity or follows a point, then runs LifeStep or Step. Every smoke, spark or blade is emitted
 * only while hold and reHitWait are both 0. 1402 and 1403 refresh their position from the followed
 * point after the life step, so each emission uses the previous step's point.
 */
#include "virelquand4/battle/attack/classes/attack_set4.h"

#include "virelquand4/battle/attack/classes/attack_common.h"

namespace vq4 {

using attack::AddEffect;

// ---- 1401 ------------------------------------------------------------------

HRESULT CAttack1401::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // The ground wave's effect lives exactly the duration, with no extra frames.
  return AddEffect(*this, key, 1406, position, nullptr, params.duration, params.radius);
}

HRESULT CAttack1401::SetVector(const float* vector) {
  if (vector) velocity = attack::Vec(vector);
  return 0;
}

HRESULT CAttack1401::Update() {
  if (hold == 0) {
    position += velocity;
    if (frame % 3 == 0 && reHitWait == 0 && FrameBelow(params.duration)) {
      // Puffs are pinned at height 3 whatever the wave's y.
      const D3DXVECTOR3 at(position.x, 3.0f, position.z);
      // age runs from 0 toward 1 over the duration, so the puff size falls from 2 toward 1 times
      // the radius. At frame 15 of 30 with radius 4, the size is 1.5 * 4 = 6.
      const float age = static_cast<float>(frame) / static_cast<float>(params.duration);
      if (FAILED(AddEffect(*this, -1, 178, at, nullptr, 20, (2.0f - age) * params.radius))) return E_FAIL;
    }
  }
  // true deletes the key's effects when the attack ends, and 10 extra frames follow.
  return attack::LifeStep(*this, 10, true);
}

// ---- 1402 ------------------------------------------------------------------

HRESULT CAttack1402::Create(CManageEffect* effects, int attackKey, const AttackParams* block,
                            const float* followedPoint) {
  if (FAILED(Begin(effects, attackKey, block, followedPoint))) return E_POINTER;
  followed = followedPoint;
  return 0;
}

HRESULT CAttack1402::Update() {
  // Sparks at the last step's point, because the position is read from followed only after Step.
  if (hold == 0 && reHitWait == 0 && FAILED(attack::Spark(*this, 178, position))) return E_FAIL;
  const int result = Step();
  position = attack::Vec(followed);
  return result;
}

// ---- 1403 ------------------------------------------------------------------

HRESULT CAttack1403::Create(CManageEffect* effects, int attackKey, const AttackParams* block,
                            const float* followedPoint, const float* ownerRotation) {
  // Either a null rotation or a failed Begin gives E_POINTER.
  if (!ownerRotation || FAILED(Begin(effects, attackKey, block, followedPoint))) return E_POINTER;
  followed = followedPoint;
  rotation = attack::Vec(ownerRotation);
  return 0;
}

HRESULT CAttack1403::Update() {
  if (hold == 0 && reHitWait == 0) {
    if (FAILED(attack::Spark(*this, 178, position))) return E_FAIL;
    // Every fourth frame before the duration, while the spark above fires on every eligible step.
    if (frame % 4 == 0 && FrameBelow(params.duration)) {
      // At the owner's point, which outlives the attack; turned once.
      const D3DXVECTOR3 blade(rotation.x - 40.0f, rotation.y, rotation.z);
      // The blade takes the owner's rotation with x reduced by 40 and goes under key 0 with a life
      // of 14.
      if (FAILED(AddEffect(*this, 0, 1408, followed, blade, 14, 1.0f))) return E_FAIL;
    }
  }
  const HRESULT result = attack::LifeStep(*this, 10, false);
  // Refreshed after LifeStep, as in 1402.
  position = attack::Vec(followed);
  return result;
}

// ---- 1404 ------------------------------------------------------------------

HRESULT CAttack1404::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  return FAILED(Begin(effects, attackKey, block, point)) ? E_POINTER : 0;
}

HRESULT CAttack1404::SetVector(const float* vector) {
  if (vector) velocity = attack::Vec(vector);
  return 0;
}

HRESULT CAttack1404::Update() {
  if (hold == 0) {
    // Moves even while reHitWait holds the smoke back.
    position += velocity;
    // The smoke is three times the radius and fires on every unheld step with no re-hit wait.
    if (reHitWait == 0 && FAILED(AddEffect(*this, -1, 178, position, nullptr, 20, params.radius * 3.0f)))
      return E_FAIL;
  }
  // Plain Step, so no extra frames.
  return Step();
}

}  // namespace vq4
