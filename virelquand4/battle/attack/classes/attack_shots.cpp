/*
 * Shot attacks 1301 to 1312. Create mostly just runs Begin; 1302 also needs a rotation and adds
 * its effects at once. The other bolts add their key's effects when SetVector supplies a velocity,
 * and aim holds that velocity's direction angles. Update moves by velocity while hold is 0,
 * landing or stopping as each class decides. Every Update ends in LifeStep with 10 extra frames
 * and the key's effects deleted.
 */
#include "virelquand4/battle/attack/classes/attack_shots.h"

#include "virelquand4/battle/attack/classes/attack_common.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

using attack::AddEffect;

namespace {
// Zero angles for the glow 1306, which is not turned.
const D3DXVECTOR3 kNoTurn(0.0f, 0.0f, 0.0f);
}

// ---- 1301 and 1308 -----------------------------------------------------------

HRESULT CAttack1301::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  return FAILED(Begin(effects, attackKey, block, point)) ? E_POINTER : 0;
}

HRESULT CAttack1301::SetVector(const float* vector) {
  if (!vector) return 0;
  velocity = attack::Vec(vector);
  aim = attack::AimAngles(velocity);
  // Sizes come from look_, so 1308 gets larger effects from the same code.
  if (FAILED(AddEffect(*this, key, 1302, position, aim, params.duration, look_.bolt))) return E_FAIL;
  if (FAILED(AddEffect(*this, key, 1306, position, kNoTurn, params.duration, look_.glow))) return E_FAIL;
  return attack::ShotFlash(*this, aim, look_.flashOffset, look_.flash);
}

HRESULT CAttack1301::Update() {
  if (hold == 0 && position.y > 0.0f) {
    // Land needs the shot to have been active before this move; an inactive shot still stops at
    // the ground, but without Land.
    const int wasActive = active;
    position += velocity;
    if (wasActive && position.y <= 0.0f && FAILED(attack::Land(*this, look_.landing))) return E_FAIL;
  }
  return attack::LifeStep(*this, 10, true);
}

// ---- 1302 ------------------------------------------------------------------

HRESULT CAttack1302::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            const float* rotation) {
  if (!rotation || FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // The pitch is fixed at 90 degrees with the owner's y and z angles, and the velocity is (0, 0,
  // -2) turned that way.
  direction = D3DXVECTOR3(90.0f, rotation[1], rotation[2]);
  velocity = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -2.0f), direction);
  // The tail starts 4 steps behind, at position - 4 * velocity, and Update moves it by the same
  // velocity.
  tail = position - velocity * 4.0f;
  // The tail's bolt follows the tail and is not of this key.
  LendPoint(params.duration);
  if (FAILED(AddEffect(*this, 0, 1302, tail, direction, params.duration, 1.0f))) return E_FAIL;
  return AddEffect(*this, 0, 140, position, nullptr, 16, 30.0f);
}

HRESULT CAttack1302::Update() {
  // Rises only while below height 10; the step that reaches 10 makes the bolt inactive, and the
  // test then stops further moves.
  if (hold == 0 && position.y < 10.0f) {
    position += velocity;
    tail += velocity;
    if (position.y >= 10.0f) active = 0;
  }
  return attack::LifeStep(*this, 10, true);
}

// ---- 1309 to 1311 ------------------------------------------------------------

HRESULT CAttack1309::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                            int variantNumber) {
  if (FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  variant = variantNumber;
  return 0;
}

HRESULT CAttack1309::SetVector(const float* vector) {
  // Ignored from frame 2 on, so only the first two frames can aim the bolt.
  if (!vector || frame >= 2) return 0;
  aimedVector = attack::Vec(vector);
  velocity = aimedVector;
  aim = attack::AimAngles(velocity);
  return AddEffect(*this, key, 1311, position, aim, params.duration, 1.0f);
}

HRESULT CAttack1309::SetTarget(const float* point) {
  target = point;
  return 0;
}

HRESULT CAttack1309::TurnToTarget() {
  // The unit vector toward the target times 2, so the homing speed is 2 whatever the earlier speed
  // was.
  D3DXVECTOR3 way = attack::Vec(target) - position;
  D3DXVec3Normalize(&way, &way);
  velocity = way * 2.0f;
  // When the bolt heads downward, the knock-back's y flips and the hit state becomes 1.
  if (velocity.y < 0.0f) {
    params.hitState = 1;
    params.knockBackY = -params.knockBackY;
  }
  active = 1;
  reHitWait = 2;
  // Variant 3 ends the 0.95 slowdown in Update and makes it land.
  variant = 3;
  aim = attack::AimAngles(velocity);
  // The old key effects are deleted before the homing bolt, glow and flash are added at fixed
  // sizes.
  effectManager->DeleteByKey(key);
  if (FAILED(AddEffect(*this, key, 1302, position, aim, params.duration, 2.0f))) return E_FAIL;
  if (FAILED(AddEffect(*this, key, 1306, position, kNoTurn, params.duration, 1.5f))) return E_FAIL;
  return attack::ShotFlash(*this, aim, 8.0f, 4.0f);
}

HRESULT CAttack1309::Update() {
  if (hold == 0) {
    // Turns at most once: only variant 2 at frame 22 with a target set qualifies, and TurnToTarget
    // moves it to variant 3.
    if (variant == 2 && frame == 22 && target && FAILED(TurnToTarget())) return E_FAIL;
    if (position.y > 0.0f) {
      const int wasActive = active;
      position += velocity;
      // Per step, variant 0 speeds up 5% (speed 2 becomes 2.1), while variants 1 and 2 slow 5% (2
      // becomes 1.9).
      if (variant == 0) velocity *= 1.05f;
      if (variant == 1 || variant == 2) velocity *= 0.95f;
      // Only variant 3 lands, and only if it was active before this move.
      if (variant == 3 && wasActive && position.y <= 0.0f && FAILED(attack::Land(*this, 3.0f))) return E_FAIL;
    }
  }
  return attack::LifeStep(*this, 10, true);
}

// ---- 1312 ------------------------------------------------------------------

HRESULT CAttack1312::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  return FAILED(Begin(effects, attackKey, block, point)) ? E_POINTER : 0;
}

HRESULT CAttack1312::SetVector(const float* vector) {
  if (!vector) return 0;
  velocity = attack::Vec(vector);
  aim = attack::AimAngles(velocity);
  return AddEffect(*this, key, 1304, position, aim, params.duration, 1.0f);
}

HRESULT CAttack1312::Update() {
  if (hold == 0) {
    position += velocity;
    // Rings and flashes stop 15 frames before the duration; the bolt keeps moving.
    if (FrameBelow(static_cast<long long>(params.duration) - 15)) {
      // Rings fire on frames 3, 10, 17 and so on, under this key, each living 14 to 20 frames.
      if (frame % 7 == 3 && FAILED(AddEffect(*this, key, 1312, position, aim, 14 + vq::Rand() % 7, 1.0f)))
        return E_FAIL;
      // Flashes fire on frames 3, 7, 11 and so on; on frames 3, 31, 59 and so on, both fire
      // together.
      if (frame % 4 == 3 && FAILED(attack::ShotFlash(*this, aim, 8.0f, 5.0f))) return E_FAIL;
    }
  }
  return attack::LifeStep(*this, 10, true);
}

}  // namespace vq4
