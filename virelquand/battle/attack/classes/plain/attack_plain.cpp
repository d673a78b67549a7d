/*
 * Creates and steps the plain attacks. Each Create calls Begin and returns E_FAIL if it fails,
 * then either follows a body point or takes the offset as its position. Each Update calls Step
 * once. Every class but 1201 returns 1 when Step reports 1, and the followers then call
 * FollowStep. 2001 and 2002 run their base Create first and only then overwrite the victim flags.
 */
#include "virelquand/battle/attack/classes/plain/attack_plain.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Written by 2001 and 2002 only after their base Create has succeeded.
constexpr int kVictimFlagsFixed = 128;

}  // namespace

HRESULT CAttack0001::Create(int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(attackKey, block))) return E_FAIL;
  // The position stays (0, 0, 0) until the first step copies the point.
  Follow(point);
  return 0;
}

HRESULT CAttack0001::Update() {
  if (Step() == 1) return 1;
  attack::FollowStep(*this);
  return 0;
}

HRESULT CAttack0002::Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset) {
  if (FAILED(Begin(attackKey, block))) return E_FAIL;
  position = offset;
  return 0;
}

HRESULT CAttack0002::Update() { return Step() == 1 ? 1 : 0; }

HRESULT CAttack0100::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  Follow(point);
  attack::FollowStep(*this);
  active = 0;
  return 0;
}

HRESULT CAttack0100::Update() {
  if (attack::Unheld(*this)) {
    // For example, a radius of 1.5 picks 139, while exactly 1.0 picks 145.
    const int number = params.radius > 1.0f ? 139 : 145;
    // Drawn in this order: the size first, then the lifetime.
    const int size = attack::Trunc(static_cast<float>(attack::RuntimeRandom() % 10 + 5) * params.radius);
    // For non-negative draws, life is 10 to 19 and size is Trunc of (5 to 14) × radius, so 7 to 21
    // at radius 1.5.
    const int life = attack::RuntimeRandom() % 10 + 10;
    if (FAILED(attack::AddEffectWithColour(*this, -1, number, position, nullptr, life, size, nullptr))) return E_FAIL;
  }
  if (Step() == 1) return 1;
  attack::FollowStep(*this);
  return 0;
}

HRESULT CAttack1201::Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset) {
  if (FAILED(Begin(attackKey, block))) return E_FAIL;
  position = offset;
  hold = kWait;
  active = 0;
  return 0;
}

HRESULT CAttack1201::Update() {
  // Once unheld it hits. Step reporting 1 only clears active, and Update still returns 0.
  if (attack::Unheld(*this)) active = 1;
  if (Step() == 1) active = 0;
  if (attack::JustAfterHit(*this, 5)) params.reactionFlags = 3;
  return 0;
}

HRESULT CAttack2001::Create(int attackKey, AttackParams* block, const float* point) {
  if (FAILED(CAttack0001::Create(attackKey, block, point))) return E_FAIL;
  params.victimFlags = kVictimFlagsFixed;
  attack::FollowStep(*this);
  return 0;
}

HRESULT CAttack2002::Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset) {
  if (FAILED(CAttack0002::Create(attackKey, block, offset))) return E_FAIL;
  params.victimFlags = kVictimFlagsFixed;
  return 0;
}

}  // namespace vq3
