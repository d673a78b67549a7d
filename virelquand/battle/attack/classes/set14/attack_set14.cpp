/*
 * Creates and steps the set-14 flames. Each Create starts the base with Begin, returns E_FAIL if
 * that fails and gives the hits victim flags 32. Each Update works in one order: it adds its
 * sparks or flares first, then asks the shared end pattern whether to be deleted (a result of 1),
 * and only then moves. 1401 and 1404 move by a velocity fixed in Create; 1402 and 1403 take
 * FollowStep instead.
 */
#include "virelquand/battle/attack/classes/set14/attack_set14.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

using attack::Trunc;

namespace {

constexpr int kVictimFlags = 32;
constexpr int kLinger = 10;
constexpr int kFlame = 1401;

// While the flame lives and the step is not held it sparks.
bool Sparking(const CAttack& a) { return attack::Unheld(a) && a.FrameBelow(a.params.duration); }

// The end: inactive and the key's effects gone when the time is over;
// deleted 10 frames later.
int Ending(CAttack& a) { return attack::EndPattern(a, kLinger, true); }

}  // namespace

// ---- 1401 ----

HRESULT CAttack1401::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  params.victimFlags = kVictimFlags;
  position = attack::Vec(point);
  // The height is fixed at 5, whatever the point's y.
  position.y = 5.0f;
  // The drift is (0, 0, -0.04 × knockHorizontal) turned by the fighter's angles; knockHorizontal
  // 25 gives a z component of -1.0 before turning.
  velocity = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -0.04f * params.knockHorizontal), attack::FighterAngles(angles));
  // The fire follows the flame.
  LendPoint(params.duration);
  // The fire lasts the whole duration at the truncated radius. Its result is Create's result, so a
  // failed effect fails the flame.
  return attack::AddEffectBasic(*this, 0, 1406, position, params.duration, Trunc(params.radius));
}

HRESULT CAttack1401::Update() {
  if (attack::Decorations() && frame % 3 == 0 && Sparking(*this)) {
    // fade falls from 2 at frame 0 to 1 at the duration, so the sparks shrink. With radius 10, the
    // size is 20 at first and 15 at half time.
    const float fade = 2.0f - static_cast<float>(frame) / static_cast<float>(params.duration);
    const D3DXVECTOR3 at(position.x, 3.0f, position.z);
    // Decoration: its result is not looked at.
    attack::AddEffectBasic(*this, -1, kFlame, at, 20, Trunc(fade * params.radius));
  }
  if (Ending(*this) == 1) return 1;
  // Any end result other than 1 lets the flame move on this step.
  position += velocity;
  return 0;
}

// ---- 1402 ----

HRESULT CAttack1402::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float*) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  params.victimFlags = kVictimFlags;
  Follow(point);
  // Taken once in Create as well, so the position is set before the first Update.
  attack::FollowStep(*this);
  return 0;
}

HRESULT CAttack1402::Update() {
  if (Sparking(*this)) attack::Spark(*this, position);
  if (Ending(*this) == 1) return 1;
  attack::FollowStep(*this);
  return 0;
}

// ---- 1403 ----

HRESULT CAttack1403::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  params.victimFlags = kVictimFlags;
  // The angles pointer is kept in slot kAngles and read again for every flare, so the caller's
  // angles must outlive the flame.
  KeepTarget(kAngles, angles);
  Follow(point);
  attack::FollowStep(*this);
  return 0;
}

HRESULT CAttack1403::Update() {
  if (Sparking(*this)) {
    // Decorations: their results are not looked at.
    if (attack::Decorations()) {
      // This is drawn from the runtime random and not the battle table; a non-negative draw gives
      // a size of 10 to 14.
      const int size = attack::RuntimeRandom() % 5 + 10;
      attack::AddEffectBasic(*this, 0, kFlame, position, 20, size);
    }
    if (frame % 4 == 0) {
      flareAngles = attack::FighterAngles(Target(kAngles));
      // The flare uses the fighter's x angle less 30 degrees.
      flareAngles.x -= 30.0f;
      // The flare follows the flame's position for its 20 frames.
      LendPoint(20);
      attack::AddEffectWithColour(*this, 0, 1408, position, flareAngles, 20, 1, nullptr);
    }
  }
  if (Ending(*this) == 1) return 1;
  attack::FollowStep(*this);
  return 0;
}

// ---- 1404 ----

HRESULT CAttack1404::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  params.victimFlags = kVictimFlags;
  position = attack::Vec(point);
  velocity = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -0.1f * params.knockHorizontal), attack::FighterAngles(angles));
  // Cleared only after the velocity has read it.
  params.knockHorizontal = 0.0f;
  return 0;
}

HRESULT CAttack1404::Update() {
  if (Sparking(*this)) {
    // Drawn in this order; the last places x, the first z.
    const int r1 = attack::RuntimeRandom();
    const int r2 = attack::RuntimeRandom();
    const int r3 = attack::RuntimeRandom();
    const D3DXVECTOR3 at = position + D3DXVECTOR3(static_cast<float>(r3 % 9 - 4), static_cast<float>(r2 % 7 - 5),
                                                  static_cast<float>(r1 % 9 - 4));
    // Radius 4 gives a spark size of 10.
    attack::AddEffectBasic(*this, -1, kFlame, at, 20, Trunc(params.radius * 2.5f));
  }
  if (Ending(*this) == 1) return 1;
  position += velocity;
  return 0;
}

}  // namespace vq3
