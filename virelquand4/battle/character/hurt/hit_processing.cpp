// Hit processing ("命中処理", battle step 6), the attacker's side of a hit:
// what its attacks connected with this step, the turn toward the victim, the
// hit stop of both fighters and the gauges a connecting attack fills.
#include <algorithm>

#include "virelquand4/battle/attack/attack_clash.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/hurt/guard_choice.h"

namespace vq4 {

namespace {

constexpr int kJustGuardPause = 23;

}  // namespace

HRESULT CCharacter::ProcessHit(CManageSystem* ctx, CCharacter* opponent) {
  CManageAttack* own = ctx ? ctx->GetAttackManager(playerIndex) : nullptr;
  if (own == nullptr || opponent == nullptr) return S_OK;

  bool first = true;
  bool anyBefore = false;
  int previousKey = 0;
  for (CAttack* a = own->GetHead(); a; a = a->next) {
    const int mark = a->hitMark;
    if (mark == 0) continue;
    // Attacks that share a key connected together: the first speaks for them.
    if (anyBefore && a->key == previousKey) continue;
    anyBefore = true;
    previousKey = a->key;

    const bool justGuarded = mark == kOutcomeJustGuard;
    if (a->key == attackKey) {
      attackResult = (mark >= kOutcomeGuardBreak && mark <= kOutcomeSpiritGuard) ? 1 : 2;
      TurnToward(&opponent->position, 180.0f);
      if (cancelState == 2) cancelState = 0;
      // The level is cut as the hurt judgement cuts it (above 5 acts as 5).
      const int level = std::clamp(a->params.level, 0, 5);
      const int pause = justGuarded ? kJustGuardPause : level * 2 + 10;
      const int delay = a->params.hitStopDelay;
      if (delay == 0 || (justGuarded && delay < 0)) {
        pauseCounter = pause;
        updateEnabled = 0;
        prePauseDelay = 0;
      } else if (delay < 0) {
        updateEnabled = 1;  // no hit stop
      } else {
        pauseCounter = pause - delay;
        prePauseDelay = delay;
        updateEnabled = 1;
      }
    } else if (justGuarded) {
      pauseCounter = kJustGuardPause;
      updateEnabled = 0;
      prePauseDelay = 0;
    }

    if (first) {
      first = false;
      if (mark != kOutcomeJustGuard && mark != kClashMark && gaugeGain != 0) {
        float g = (mark == kOutcomeHit ? 1.0f : 0.333f) * opponent->motionFactorCopy;
        // An attack that follows no point gains less, a guarded one least.
        if (a->GetValue() == nullptr) g *= mark == kOutcomeGuard ? 0.2f : 0.8f;
        AddHeat(g * a->params.gaugeValue * -0.5f);
        if (spirit <= spiritCap) AddSpirit(a->params.gaugeValue * g * (computerLevel == 3 ? 1.5f : 1.0f));
      }
    }
    attackSlowdown = 1.0f;
    justGuard = justGuarded ? 1 : 0;
  }

  if (pauseCounter > 0 && prePauseDelay == 0) {
    if (FAILED(own->Hold(attackKey))) return E_FAIL;
    CManageAttack* theirs = ctx->GetAttackManager(opponent->playerIndex);
    if (theirs != nullptr && FAILED(theirs->Hold(opponent->attackKey))) return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4
