// The summons that throw their weapon: 1808 (set 18's figure) and 2104
// (set 21's).
#include "virelquand/battle/attack/classes/summon/attack_summons.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Height at or below which a thrown weapon stops flying and explodes.
constexpr float kBurstHeight = 3.0f;

}  // namespace

// While frame is at most heldUntil, the weapon sits on the hand bone. After that, each call adds
// flight, turned by the figure's angles, to the position. On the step the height first comes to
// kBurstHeight or below, it returns Explode's result. Later calls return 0 without moving it. For
// example, if the turn leaves y alone, 1808's -1.5 per step from y 6 gives 4.5, then 3.0, and it
// explodes on that second flight step.
HRESULT CThrowSummon::Throw(unsigned int heldUntil, int hand, const D3DXVECTOR3& flight) {
  if (frame <= heldUntil) {
    position = BoneInWorld(hand);
    HoldWeapon(position, hand);
    return 0;
  }
  // The negated test also stops flight for a NaN height.
  if (!(position.y > kBurstHeight)) return 0;
  position += attack::Turned(flight, figureAngles_);
  PutWeapon(position);
  active = 1;
  return position.y > kBurstHeight ? 0 : Explode();
}

// ---- 1808 ----

HRESULT CAttack1808::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  return CreateSummon(effectManager, attackKey, block, offset, angles,
                      {summon::kFigure18, "act01", summon::kWeapon18});
}

HRESULT CAttack1808::Update() {
  // BeginStep's 1 is passed on as this step's 1, so the manager deletes the attack.
  if (BeginStep(Fade::kFigureOnly) == 1) return 1;
  // The motion change and swing sound fire only if frame 29 falls on an unheld step.
  if (unheld_ && frame == 29) {
    Motion("act02");
    if (FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
  }
  if (FAILED(Throw(35, summon::kHand, D3DXVECTOR3(0.0f, -1.5f, -2.0f)))) return E_FAIL;
  // Sparks come on odd frames of unheld steps only, whether held or in flight.
  if (unheld_ && frame % 2 == 1) Sparks();
  PlaceFigure();
  return 0;
}

// ---- 2104 ----

HRESULT CAttack2104::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(CreateSummon(effectManager, attackKey, block, offset, angles,
                          {summon::kFigure21, "act49", summon::kWeapon21})))
    return E_FAIL;
  // Set after CreateSummon, so it overrides whatever knockHorizontal the block carried.
  params.knockHorizontal = 5.0f;
  return 0;
}

HRESULT CAttack2104::Update() {
  if (BeginStep(Fade::kFigureOnlySlow) == 1) return 1;
  if (unheld_) {
    if (frame == 60 || frame == 160) Motion("lu");
    if (frame == 120) Motion("act50");
  }
  // Held until frame 145, then thrown with twice 1808's per-step flight vector.
  if (FAILED(Throw(145, summon::kHand21, D3DXVECTOR3(0.0f, -3.0f, -4.0f)))) return E_FAIL;
  PlaceFigure();
  return 0;
}

}  // namespace vq3
