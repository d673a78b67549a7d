/*
 * Attacks 1101 to 1109 that drive the effect manager. Create runs Begin, turns a failure into
 * E_POINTER, and often adds one long-lived effect under the attack's key. Update adds short
 * effects under key -1 on frame-modulo schedules, most of them only while hold is 0 and the frame
 * is below the duration plus 5. It then calls LifeStep or Step. Any failing AddEffect or Spark
 * makes Update return E_FAIL before the life step runs.
 */
#include "virelquand4/battle/attack/classes/attack_set1.h"

#include "virelquand4/battle/attack/classes/attack_common.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

using attack::AddEffect;
using attack::GroundPoint;

// ---- 1101 ------------------------------------------------------------------

HRESULT CAttack1101::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // Reset, so the whirl stands still and does not grow until SetVector and SetValue give it motion
  // and growth.
  velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  growth = 0.0f;
  // The whirl follows the attack's own position and dies with its key.
  return AddEffect(*this, key, 1101, position, nullptr, params.duration + 15, params.radius);
}

HRESULT CAttack1101::Update() {
  if (hold == 0) {
    // Movement, emission and growth happen only while hold is 0; the life step below runs either
    // way.
    position += velocity;
    if (FrameBelow(static_cast<long long>(params.duration) + 5)) {
      // The three schedules are disjoint. %10 == 1 means %5 == 1, %15 == 8 means %5 == 3, and the
      // spark's %5 == 4 is neither, so no two of them fire on the same frame.
      if (frame % 10 == 1) {
        // 1112 follows the position it is given and is not of this key.
        LendPoint(20);
        if (FAILED(AddEffect(*this, -1, 1112, position, nullptr, 20, params.radius))) return E_FAIL;
        // Effect 146 sits at the ground point, so it stays under the whirl whatever the whirl's
        // height.
        if (FAILED(AddEffect(*this, -1, 146, GroundPoint(position), nullptr, 20, params.radius))) return E_FAIL;
      }
      if (frame % 15 == 8 &&
          FAILED(AddEffect(*this, -1, 140, GroundPoint(position), nullptr, 30, params.radius * 8.0f)))
        return E_FAIL;
      if (frame % 5 == 4) {
        D3DXVECTOR3 turn;
        // Three random angles of 0 to 359 degrees turn a point lying radius + 1 out along z. The
        // spark lands somewhere just outside the whirl; for radius 4 it is 5 units from the
        // centre.
        turn.x = static_cast<float>(vq4::RandMod(360));
        turn.y = static_cast<float>(vq4::RandMod(360));
        turn.z = static_cast<float>(vq4::RandMod(360));
        const D3DXVECTOR3 at = position + attack::Turned(D3DXVECTOR3(0.0f, 0.0f, params.radius + 1.0f), turn);
        if (FAILED(attack::Spark(*this, 1103, at))) return E_FAIL;
      }
    }
    // Grows on every unheld step, also after the emission window closes; growth 0.5 adds 2 to the
    // radius per step.
    params.radius += growth * 4.0f;
  }
  // 40 extra frames, and the key's effects are left in place.
  return attack::LifeStep(*this, 40, false);
}

HRESULT CAttack1101::SetVector(const float* vector) {
  // A null vector leaves the velocity unchanged and still returns 0.
  if (vector) velocity = attack::Vec(vector);
  return 0;
}

HRESULT CAttack1101::SetDuration(int n) {
  params.duration = n;
  // Resetting the frame count and the re-hit wait makes the new duration count from now; the key's
  // effects get the same n.
  frame = 0;
  reHitWait = 0;
  active = 1;
  effectManager->SetDuration(key, n);
  return 0;
}

HRESULT CAttack1101::SetValue(float value) {
  growth = value;
  // The growth is kept locally for Update and is also handed to the key's effects through
  // FloatBits.
  effectManager->SetValue(key, vq4::FloatBits(value));
  return 0;
}

// ---- 1102 ------------------------------------------------------------------

HRESULT CAttack1102::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  return AddEffect(*this, key, 1102, position, nullptr, params.duration + 30, params.radius);
}

HRESULT CAttack1102::Update() {
  // Runs on frames 1, 11, 21 and so on, while not held and before duration + 5.
  if (hold == 0 && frame % 10 == 1 && FrameBelow(static_cast<long long>(params.duration) + 5)) {
    // A negative size asks 1112 to stay where it is made.
    const D3DXVECTOR3 at(position.x, static_cast<float>(5 + vq::Rand() % 20), position.z);
    // The height is 5 + Rand() % 20, so 5 to 24. The size is -1.2 times the radius; for radius 5
    // it is -6.
    if (FAILED(AddEffect(*this, -1, 1112, at, nullptr, 20, params.radius * -1.2f))) return E_FAIL;
  }
  return attack::LifeStep(*this, 30, false);
}

// ---- 1103 ------------------------------------------------------------------

HRESULT CAttack1103::Create(CManageEffect* effects, int attackKey, const AttackParams* block,
                            const float* followedPoint) {
  if (FAILED(Begin(effects, attackKey, block, followedPoint))) return E_POINTER;
  // Kept for Update, which copies it into position after each step.
  followed = followedPoint;
  return 0;
}

HRESULT CAttack1103::Update() {
  // The spark uses the previous step's point, because position is refreshed from followed only
  // after Step.
  if (hold == 0 && FAILED(attack::Spark(*this, 1103, position))) return E_FAIL;
  const int result = Step();
  position = attack::Vec(followed);
  return result;
}

// ---- 1105 and 1108 -----------------------------------------------------------

HRESULT CAttack1105::Create(CManageEffect* effects, int attackKey, const AttackParams* block,
                            const float* followedPoint, const float* ownerRotation) {
  // Checked before Begin, so a missing rotation leaves the attack unstarted.
  if (!ownerRotation) return E_POINTER;
  if (FAILED(Begin(effects, attackKey, block, followedPoint))) return E_POINTER;
  followed = followedPoint;
  rotation = attack::Vec(ownerRotation);
  // Nothing in this class sets active back to 1.
  active = 0;
  return 0;
}

HRESULT CAttack1105::Update() {
  position = attack::Vec(followed);
  // Fires on frames 0, 3, 6 and so on, while not held and with no re-hit wait. The number and life
  // come from the constructor: 1106 for 20 frames, or 1113 for 10.
  if (hold == 0 && frame % 3 == 0 && reHitWait == 0) {
    // At the owner's point, which outlives the attack; the direction is
    // read once.
    if (FAILED(AddEffect(*this, -1, effectNumber_, followed, rotation, effectLife_, params.radius))) return E_FAIL;
  }
  return Step();
}

// ---- 1109 ------------------------------------------------------------------

HRESULT CAttack1109::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(effects, attackKey, block, point))) return E_POINTER;
  // Effect 1114 under this key lasts 15 frames past the duration.
  return AddEffect(*this, key, 1114, position, nullptr, params.duration + 15, params.radius);
}

HRESULT CAttack1109::Update() {
  // Passed as the colour of the 1112 puffs.
  static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (hold == 0 && FrameBelow(static_cast<long long>(params.duration) + 5)) {
    // The %3 == 1, %4 == 1 and %15 == 1 schedules all fire together on frame 1, and then every 60
    // frames (61, 121 and so on).
    if (frame % 3 == 1) {
      LendPoint(20);
      if (FAILED(AddEffect(*this, -1, 1112, position, nullptr, 20, params.radius * 1.2f, kBlack))) return E_FAIL;
    }
    if (frame % 4 == 1 && FAILED(AddEffect(*this, -1, 146, GroundPoint(position), nullptr, 20, params.radius)))
      return E_FAIL;
    if (frame % 15 == 1 &&
        FAILED(AddEffect(*this, -1, 140, GroundPoint(position), nullptr, 30, params.radius * 8.0f)))
      return E_FAIL;
  }
  // 40 extra frames, and the key's effects are left in place.
  return attack::LifeStep(*this, 40, false);
}

}  // namespace vq4
