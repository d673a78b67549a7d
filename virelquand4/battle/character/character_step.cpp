// Action reservations ("行動予約の処理"): the character's per-step bookkeeping
// (gauges, counters, sparks, regeneration, pauses), then its action script.
#include <cstdio>

#include "platform/core/crt_rand.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "common/core/log.h"

namespace vq4 {

namespace {

const char kExtraFailed[] = "キャラクタークラス：行動の処理：各キャラクター毎の更新に失敗しました。\n";

// Float division, so 300 of 400 gives 0.75 rather than the integer 0.
float Ratio(int part, int whole) { return static_cast<float>(part) / static_cast<float>(whole); }

// Moves an alpha by its speed; at either end it stops there and the speed
// becomes 0. True when the speed was running.
bool StepAlpha(float* alpha, float* speed) {
  // A zero speed returns false, so the caller skips the mesh's SetAlpha call.
  if (*speed == 0.0f) return false;
  *alpha += *speed;
  if (*alpha > 1.0f) {
    *alpha = 1.0f;
    *speed = 0.0f;
  } else if (*alpha < 0.0f) {
    *alpha = 0.0f;
    *speed = 0.0f;
  }
  return true;
}

}  // namespace

// The script runs only when the bookkeeping neither failed nor ended the step. A pause, a
// pre-pause delay or a wait ends the step.
HRESULT CCharacter::ProcessAction(CManageSystem* ctx, CCharacter* opponent) {
  int ended = 0;
  const HRESULT hr = RunStepPhase(opponent, &ended);
  if (FAILED(hr) || ended) return hr;
  return RunScript(ctx, opponent);
}

HRESULT CCharacter::RunStepPhase(CCharacter* opponent, int* ended) {
  *ended = 0;
  ++stepCounter;

  // Caps: the spirit gauge grows with the damage taken, the power cap too.
  if (ruleMode == 1) {
    spiritCap = 12000.0f;
  } else if (ruleMode == 4) {
    spiritCap = 8000.0f;
  } else {
    // The cap runs from 8000 at full vitality up to 12000 at none. For example, half vitality
    // gives (1.5 - 0.25) * 8000 = 10000.
    spiritCap = (1.5f - 0.5f * Ratio(vitality, maxVitality)) * 8000.0f;
  }
  if (spirit > spiritCap) spirit = spiritCap;
  // The power cap runs from 10000 at full vitality up to 12000 at none. Power at or above the cap
  // is set to the cap.
  powerCap = (1.2f - 0.2f * Ratio(vitality, maxVitality)) * 10000.0f;
  if (powerCap <= power) power = powerCap;

  if (FAILED(EmitSparks())) return E_FAIL;

  CManageEffect* own = OwnEffects();
  if (sparkCounter1 != 0) {
    // Each of the two spark points gets effect 145 with a random count of 10 to 19 and a size of 5
    // to 14.
    const int points1[2] = {sparkPoint1, sparkPoint2};
    for (int p : points1) {
      const int n = 10 + vq::Rand() % 10;
      const float x = static_cast<float>(5 + vq::Rand() % 10);
      AddEffectTo(own, -1, 145, &points[static_cast<std::size_t>(p)].world, nullptr, n, x);
    }
    --sparkCounter1;
  }
  if (sparkCounter2 != 0) {
    // The centre point's sparks use a count of 10 to 19 and a size of 8 to 22.
    const int n = 10 + vq::Rand() % 10;
    const float x = static_cast<float>(8 + vq::Rand() % 15);
    AddEffectTo(own, -1, 145, &points[static_cast<std::size_t>(centrePoint)].world, nullptr, n, x);
    --sparkCounter2;
  }

  if (lockCounter > 0) --lockCounter;
  if (evadeCounter > 0) --evadeCounter;

  for (CharacterWeapon& w : weapons) StepAlpha(&w.alpha, &w.alphaSpeed);
  if (StepAlpha(&bodyAlpha, &bodyAlphaSpeed) && skin) skin->SetAlpha(bodyAlpha);

  // The light of a move: bright for a while, then fading by 33 a step.
  if (lightCounter >= 1 && lightCounter <= 999) {
    // From 1 to 999 the light fades 33 a step and stops at 0. For example, 40 becomes 7 and then
    // 0.
    lightCounter -= 33;
    if (lightCounter < 0) lightCounter = 0;
  } else if (lightCounter >= 1000) {
    // Without an opponent the midpoint is the character's own position.
    const D3DXVECTOR3 other = opponent ? opponent->position : position;
    lightMidpoint = (position + other) * 0.5f;
    lightVector = lightPosition + rotation;
    for (int i = 0; i < 2; ++i)
      AddEffectTo(BackgroundEffects(), -1, 200, &lightMidpoint, &lightVector, 0, 0.0f, lightColour);
    lightCounter -= 33;
    // Once at 1000 or above, the light never falls below 1000 here: 1066 becomes 1033, then 1000,
    // then stays at 1000. The effect is therefore added twice every step until something else
    // lowers the counter.
    if (lightCounter < 1000) lightCounter = 1000;
  }

  if (permission1 > 0) --permission1;
  if (permission2 > 0 && cancelState == 0) --permission2;

  // The hit stop: after the pre-pause delay the body freezes for the pause.
  if (pauseCounter > 0) {
    if (prePauseDelay > 0) {
      --prePauseDelay;
      *ended = 1;
      return S_OK;
    }
    updateEnabled = 0;
    // With a pause of 3, the steps that see 3 and 2 end early. The step that sees 1 turns updates
    // back on and goes on with the bookkeeping.
    const int was = pauseCounter--;
    if (was != 1) {
      *ended = 1;
      return S_OK;
    }
    updateEnabled = 1;
  }

  if (finish == 0 && currentAction < 71) {
    // A new finish is 1 unless the opponent has action flag 0x10.
    finish = (opponent == nullptr || (opponent->actionFlags & 0x10) == 0) ? 1 : 0;
    finishLock = 0;
  }

  if (FAILED(UpdateExtra())) {
    WriteLog(0, 1, kExtraFailed);
    return E_FAIL;
  }

  // Regeneration: training's refill, and a trickle while powered up.
  if (regeneration != 0 && stepTimers[kTimerRegenerationBlock] == 0 && (actionFlags & 0x10) == 0) {
    // The refill is 2% of the maximum per step, truncated: a maximum of 1000 gives 20.
    vitality += static_cast<int>(static_cast<float>(maxVitality) * 0.02f);
    if (vitality > maxVitality) vitality = maxVitality;
  }
  if ((powerUpMode != 0 || ruleMode == 3) && vitality > 0 && lockCounter == 0 && (actionFlags & 0x10) == 0 &&
      (currentAction < 22 || currentAction > 27)) {
    // The gain truncates to 0 for any maximum below about 3334; for example, 1000 * 0.0003 = 0.3
    // becomes 0.
    vitality += static_cast<int>(static_cast<float>(maxVitality) * 0.0003f);
    if (vitality > maxVitality) vitality = maxVitality;
  }

  const bool opponentPoweredUp = opponent != nullptr && opponent->powerUpMode != 0;
  const bool opponentReeling = opponent != nullptr && (opponent->actionFlags & 0x10) != 0;
  if (powerGainEnabled != 0 && !opponentPoweredUp) {
    if (power < powerCap && lockCounter == 0 && (actionFlags & 0x10) == 0) {
      // The base runs from 3.33 at full vitality to 6.67 at none, and level 3 multiplies it by
      // 1.5. Power bands then scale it: below 4000 by 1.2, from 4000 to 5999 by 1, from 6000 to
      // 7999 by 0.9, and from 8000 by 0.7. The >= 8000 case is tested before >= 6000 so that it
      // wins.
      float gain = (2.0f - Ratio(vitality, maxVitality)) * 3.3333333f;
      if (computerLevel == 3) gain *= 1.5f;
      if (power < 4000.0f) {
        gain *= 1.2f;
      } else if (power >= 8000.0f) {
        gain *= 0.7f;
      } else if (power >= 6000.0f) {
        gain *= 0.9f;
      }
      AddPower(gain);
    }
    if (powerBonus != 0 && gaugeGain != 0 && power < powerCap && lockCounter == 0 && !opponentReeling)
      AddPower(200.0f);
  }

  // Rule modes 1 and 4 give 160 a step unless the opponent has flag 0x10. Modes 2 and 3 give 5 a
  // step unless the character itself has it.
  if ((ruleMode == 1 || ruleMode == 4) && gaugeGain != 0 && spirit < spiritCap && lockCounter == 0 &&
      !opponentReeling) {
    AddSpirit(160.0f);
  } else if ((ruleMode == 2 || ruleMode == 3) && gaugeGain != 0 && spirit < spiritCap && lockCounter == 0 &&
             (actionFlags & 0x10) == 0) {
    AddSpirit(5.0f);
  }

  if (powerUpMode != 0) {
    --powerUpTimer;
    // Power-up ends only when the timer reaches exactly 0, and the body colour goes back to white
    // at the current body alpha.
    if (powerUpTimer == 0) {
      powerUpMode = 0;
      SetMeshColour(1.0f, 1.0f, 1.0f, bodyAlpha);
      if (FAILED(RefreshColour(colourState))) return E_FAIL;
    }
  }

  // Holding button 4 in a spirit guard drains the spirit gauge.
  if (currentAction >= 22 && currentAction <= 24 && (inputWord & 0x80) != 0) AddSpirit(-8.0f);

  // Openness from 1 to 9999 counts down. At 0 it jumps to 10000 once no own attack is active, and
  // values of 10000 or more are left alone.
  if (openness < 10000) {
    if (openness != 0) {
      --openness;
    } else if (!AnyAttackActive(OwnAttacks())) {
      openness = 10000;
    }
  }

  // Heat drifts back to the middle; hot bodies glow.
  if (heat > 2500.0f) {
    // Heat moves 2 a step toward 2500. Above 4500 colour bit 0x200 is set, otherwise it is
    // cleared, and the colour is refreshed only when the bit changes.
    AddHeat(-2.0f);
  } else if (heat < 2500.0f) {
    AddHeat(2.0f);
  }
  if (heat > 4500.0f) {
    if ((colourState & 0x200) == 0 && FAILED(RefreshColour(colourState | 0x200))) return E_FAIL;
  } else if ((colourState & 0x200) != 0 && FAILED(RefreshColour(colourState & ~0x200u))) {
    return E_FAIL;
  }

  if (heatEffectTimer > 0) --heatEffectTimer;

  // A wait ends the step before the recovery counters tick, so they hold still while it lasts.
  if (waitCounter > 0) {
    --waitCounter;
    *ended = 1;
    return S_OK;
  }
  if (recovery1 > 0) --recovery1;
  if (recovery2 > 0) --recovery2;
  return S_OK;
}

HRESULT CCharacter::RunScript(CManageSystem* ctx, CCharacter* opponent) {
  ActionRun run(*this, ctx, opponent);
  for (;;) {
    const int opcode = run.Read();
    const ActionOpcode* row = FindActionOpcode(opcode);
    if (row == nullptr) {
      HandleUnknownOpcode(opcode, currentAction);
      return E_FAIL;
    }
    // Slots beyond the opcode's operand count stay 0 for the handler. The words passed on count
    // the opcode itself plus its operands.
    int operands[kMaxOperands] = {};
    int words = 1;
    for (int i = 0; i < row->operands; ++i) operands[i] = run.Read();
    if (row->operands > 0) words += row->operands;
    run.BeginOpcode(opcode, words);
    switch (row->handler(run, operands)) {
      case ActionResult::kContinue:
        break;
      case ActionResult::kEndStep:
        return S_OK;
      case ActionResult::kFail:
        return E_FAIL;
    }
    if (run.OverBudget()) {
      // A script without an opcode that ends the step would re-read the ring
      // for ever; the step ends here and the script goes on next step.
      char text[160];
      // Output longer than the 160-byte buffer is truncated by snprintf, and the buffer always
      // ends in a terminating zero.
      std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：スクリプトが終わりません（行動 = %d）。\n",
                    currentAction);
      WriteLog(0, 1, text);
      return S_OK;
    }
  }
}

}  // namespace vq4
