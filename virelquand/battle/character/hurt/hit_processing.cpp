// Hit processing ("命中処理"): the attacker's side of the frame's meetings.
// Its attacks that met something (marked by both hurt judgements and the
// clash test) give the hit result of the running move, the turn to the
// opponent, the attacker's hit stop, gauge B and the attack's bonus; while
// the stop runs, both fighters' current attacks and this fighter's effects
// stand still.
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/hurt/hurt_tables.h"
#include "virelquand/battle/character/hurt/reaction_script.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

constexpr int kClash = 6;
constexpr unsigned kParryStop = 23;      // the parried move of the running key
constexpr unsigned kOldParryStop = 22;   // a parried move of an older key
constexpr unsigned kClashStop = 20;

}  // namespace

HRESULT CCharacter::ProcessHit(CCharacter* opponent, CManageAttack* attacks, CManageAttack* opponentAttacks,
                               CManageEffect* effects) {
  if (attacks != nullptr && opponent != nullptr) {
    int previousKey = -1;
    bool first = true;
    bool clash = false;
    for (CAttack* a = attacks->GetHead(); a; a = a->next) {
      const int value = a->hitFlag;
      // Of several attacks of one key only the first speaks.
      if (value == 0 || a->key == previousKey) continue;
      const int level = HitLevel(a->params.level);
      const bool parried = value == kHurtParry;
      if (a->key == key) {
        hitResult = value >= kHurtGuardBreak && value <= kHurtGaugeGuard ? 1 : 2;
        framesSinceHit = 0;
        TurnToward(&opponent->position, 180.0f);
        if (commandMode == 2) commandMode = 0;
        const int w = a->params.hitStop;
        const int stop = parried ? static_cast<int>(kParryStop) : 2 * level + 10;
        if (w == 0 || (w < 0 && parried)) {
          slowCounter = 0;
          stopCounter = static_cast<unsigned>(stop);
          animate = 0;
        } else if (w > 0) {
          // A slow-down longer than the whole stop leaves no stop: the unsigned
          // counter would otherwise wrap and freeze the body for good.
          slowCounter = static_cast<unsigned>(w);
          stopCounter = w < stop ? static_cast<unsigned>(stop - w) : 0u;
          animate = 1;
        } else {
          // No hit stop.
          slowCounter = 0;
          stopCounter = 0;
          animate = 1;
        }
      } else if (parried) {
        slowCounter = 0;
        stopCounter = kOldParryStop;
        animate = 0;
      }
      if (value == kClash) clash = true;
      if (first) {
        if (value != kHurtParry && value != kClash && gaugeGainEnable && gaugeB <= gaugeBMax) {
          float g = value == kHurtHit ? 1.0f : 0.334f;
          g *= opponent->gaugeScaleCopy;
          // An attack that follows no point (a projectile) gains less, its guard least.
          if (a->GetValue() == nullptr) g *= value == kHurtGuard ? 0.2f : 0.8f;
          if (computerLevel == 3) g *= 1.5f;
          AddGauge(TruncatedInt(vq::kGaugeGain[level] * g));
        }
        const int bonus = a->params.bonusVariable;
        if (a->params.bonusAmount != 0 && bonus >= 0 && bonus < kVariables)
          variables[bonus] = static_cast<std::int16_t>(variables[bonus] + a->params.bonusAmount);
      }
      power = 1.0f;
      gaugeRule2 = parried ? 1 : 0;
      first = false;
      previousKey = a->key;
    }
    if (clash) {
      slowCounter = 0;
      stopCounter = kClashStop;
      animate = 0;
    }
  }
  if (stopCounter > 0 && slowCounter == 0) {
    if (attacks != nullptr && FAILED(attacks->Hold(key))) return E_FAIL;
    if (opponentAttacks != nullptr && opponent != nullptr && FAILED(opponentAttacks->Hold(opponent->key)))
      return E_FAIL;
    if (effects != nullptr && FAILED(effects->Hold(key))) return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
