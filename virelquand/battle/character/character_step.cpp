// The first character step of every battle frame: the bookkeeping of
// counters, gauges, status looks, fades and the hit stop, then the action
// script's words until an opcode ends the frame.
#include <cstdio>

#include "common/core/log.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/action_opcodes.h"
#include "virelquand/battle/character/battle_links.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

const char kNullOpponent[] = "キャラクタークラス：行動の処理：キャラクターオブジェクトにNULLを指定しました。\n";
const char kNullAttacks[] = "キャラクタークラス：行動の処理：攻撃管理クラスオブジェクトにNULLを指定しました。\n";
const char kNullEffects[] = "キャラクタークラス：行動の処理：エフェクト管理クラスオブジェクトにNULLを指定しました。\n";
const char kNullSystemEffects[] =
    "キャラクタークラス：行動の処理：システムエフェクト管理クラスオブジェクトにNULLを指定しました。\n";
const char kExtraFailed[] = "キャラクタークラス：行動の処理：各キャラクター毎の更新に失敗しました。\n";

constexpr DWORD kBit2 = 0x4;

int CountDown(int value) { return value > 0 ? value - 1 : value; }

}  // namespace

HRESULT CCharacter::ProcessAction(CManageGameSystem* gameSystem, CCharacter* opponent, CManageAttack* attacks,
                                  CManageEffect* effects, CManageEffect* backgroundEffects,
                                  CManageEffect* systemEffects, CManageCamera* camera, CManageCamera* fixedCamera,
                                  CManageField** field) {
  // 1. Frame counter and the command action.
  ++frameCounter;
  commandAction = 0;

  // 2. The gauges' maximums follow the life left.
  const float ratio = LifeRatio();
  if (gaugeMode == 1)
    gaugeBMax = 12000;
  else if (gaugeMode == 4)
    gaugeBMax = 8000;
  else
    gaugeBMax = static_cast<int>((1.5f - 0.5f * ratio) * 8000.0f);
  if (gaugeB > gaugeBMax) gaugeB = gaugeBMax;
  gaugePMax = static_cast<float>(static_cast<int>((1.2f - 0.2f * ratio) * 10000.0f));
  if (gaugeP > gaugePMax) gaugeP = gaugePMax;

  // 3. The status look; later rules win. rand() is the runtime's, not the table.
  tint = 0;
  const bool powered = (powerUp != 0 || gaugeMode == 3) && alpha >= 1.0f;
  auto colourOf = [this](int tinted, float r, float g, float b) {
    tint = tinted;
    const float rgba[4] = {r, g, b, 1.0f};
    SetColor(rgba);
  };
  // A decorative effect at a random point of the body.
  auto sparkle = [&](int every, int number, int frames, int mode) {
    if (frameCounter % every != 0 || (options & 1) == 0 || effects == nullptr) return;
    const int last = weapons.empty() ? static_cast<int>(points.size()) - 1 : weapons[0].bone;
    const int r = last > 0 ? 1 + vq::Rand() % last : kBodyPoint;
    effects->AddBasic(-1, number, &PointFor(r)->x, frames, mode);
  };
  if (powered) colourOf(1, statusColour[0] * 0.5f, statusColour[1] * 0.5f, statusColour[2] * 0.5f);
  if (statusFlags & 0x1) {
    const float g = static_cast<float>(guardValue) * 0.000075f;
    colourOf(1, 0.75f - g, 0.0f, g);
  }
  if (statusFlags & 0x8) colourOf(1, 0.5f, 1.0f, 1.0f);
  if (statusFlags & 0x2) colourOf(1, 1.0f, 1.0f, 1.0f);
  if (statusFlags & 0x4) colourOf(1, 1.0f, 1.0f, 0.0f);
  if (statusFlags & 0x100) {
    colourOf(1, 1.0f, 0.8f, 0.6f);
  } else if (statusFlags & 0x10) {
    sparkle(3, 1105, 30, 5);
    colourOf(0, 0.5f, 0.25f, 0.25f);
  }
  if (statusFlags & 0x20) {
    sparkle(3, 1401, 20, 8);
    colourOf(1, 1.0f, 0.25f, 0.0f);
  }
  if (statusFlags & 0x40) colourOf(0, 0.0f, 0.0f, 0.0f);
  if (statusFlags & 0x80) {
    sparkle(5, 2008, 20, 10);
    colourOf(1, 1.0f, 0.0f, 0.0f);
  }
  if (powered && frameCounter % 5 == 0 && (options & 1) != 0 && effects != nullptr) {
    const int mode = 10 + vq::Rand() % 15;
    effects->AddWithColour(-1, 141, &PointFor(kBodyPoint)->x, nullptr, 15, mode, statusColour);
  }

  // 4. Countdowns.
  superFreeze = CountDown(superFreeze);
  if (hitStopRequest > 0) --hitStopRequest;
  invulnerable = CountDown(invulnerable);

  // 5. Weapon fades.
  for (CharacterWeapon& w : weapons) {
    if (w.alphaSpeed == 0.0f) continue;
    w.alpha += w.alphaSpeed;
    if (w.alpha < 0.0f) {
      w.alpha = 0.0f;
      w.alphaSpeed = 0.0f;
    } else if (w.alpha > 1.0f) {
      w.alpha = 1.0f;
      w.alphaSpeed = 0.0f;
    }
  }

  // 6. Body fade.
  if (alphaSpeed != 0.0f) {
    alpha += alphaSpeed;
    if (alpha > 1.0f) {
      alpha = 1.0f;
      alphaSpeed = 0.0f;
    } else if (alpha < 0.0f) {
      alpha = 0.0f;
      alphaSpeed = 0.0f;
    }
    if (mesh) mesh->SetAlpha(alpha);
  }

  // 7. Darkening: two backdrop effects while the counter is 1000 or more.
  if (darkening >= 1000) {
    const D3DXVECTOR3& other = opponent != nullptr ? opponent->position : position;
    darkeningMidpoint = (position + other) * 0.5f;
    darkeningAngles = rotation + darkeningVector;
    if (backgroundEffects != nullptr) {
      for (int i = 0; i < 2; ++i) {
        if (FAILED(backgroundEffects->AddWithColour(99999, 200, &darkeningMidpoint.x, &darkeningAngles.x, 0, 0,
                                                    darkeningColour)))
          return E_FAIL;
      }
    }
    if (darkening > 1000) darkening = darkening - 33 < 1000 ? 1000 : darkening - 33;
  } else if (darkening >= 1) {
    darkening = darkening - 33 < 0 ? 0 : darkening - 33;
  }

  // 8. Cancel windows; frames since the last hit.
  cancelWindow9 = CountDown(cancelWindow9);
  if (commandMode == 0) cancelWindow8 = CountDown(cancelWindow8);
  ++framesSinceHit;

  // 9. Hit stop: the slow-down first (the motion goes on), then the stop.
  if (stopCounter > 0) {
    if (slowCounter > 0) {
      --slowCounter;
      return S_OK;
    }
    animate = 0;
    --stopCounter;
    if (stopCounter > 0) return S_OK;
    animate = 1;
  }

  // 10. What the rest of the step needs.
  if (opponent == nullptr) {
    WriteLog(1, 1, kNullOpponent);
    return E_POINTER;
  }
  if (kAttackManagerRequired && attacks == nullptr) {
    WriteLog(1, 1, kNullAttacks);
    return E_POINTER;
  }
  if (effects == nullptr) {
    WriteLog(1, 1, kNullEffects);
    return E_POINTER;
  }
  if (systemEffects == nullptr) {
    WriteLog(1, 1, kNullSystemEffects);
    return E_POINTER;
  }

  // 11. Guard rule A comes back once the opponent is no longer in a combo.
  if (guardRuleA == 0 && action < 61) {
    if ((opponent->attributes & kBit2) == 0) guardRuleA = 1;
    guardRuleB = 0;
  }

  // 12. The character class's own step.
  if (FAILED(UpdateExtra(opponent, attacks, effects, systemEffects))) {
    WriteLog(1, 1, kExtraFailed);
    return E_FAIL;
  }

  // 13. Training refills life.
  if (training && regenPause == 0 && (attributes & kBit2) == 0) {
    life += static_cast<int>(static_cast<float>(maxLife) * 0.02f);
    if (life > maxLife) life = maxLife;
  }

  // 14. Power-up regeneration.
  if ((powerUp != 0 || gaugeMode == 3) && life > 0 && superFreeze == 0 && (attributes & kBit2) == 0 &&
      (action < 14 || action > 19)) {
    life -= static_cast<int>(static_cast<float>(maxLife) * -0.0004f);
    if (life > maxLife) life = maxLife;
  }

  // 15. Gauge P's passive gain, less the fuller it is.
  if (gaugePPassive && opponent->powerUp == 0) {
    if (gaugeP < gaugePMax && superFreeze == 0 && (attributes & kBit2) == 0) {
      float gain = (2.0f - ratio) * 3.3333333f;
      if (computerLevel == 3) gain *= 1.5f;
      const float fill = gaugePMax > 0.0f ? gaugeP / gaugePMax : 1.0f;
      if (fill < 0.4f) {
        gain *= 1.2f;  // below 0.2 and below 0.4 alike
      } else if (fill >= 0.8f) {
        gain *= 0.7f;
      } else if (fill >= 0.6f) {
        gain *= 0.9f;
      }
      AddGaugeP(gain);
    }
    if (gaugePBonus && gaugeGainEnable && gaugeP < gaugePMax && superFreeze == 0 &&
        (opponent->attributes & kBit2) == 0)
      AddGaugeP(200.0f);
  }

  // 16. Gauge B's gain.
  if (gaugeGainEnable && gaugeB < gaugeBMax && superFreeze == 0) {
    if (gaugeMode == 1 || gaugeMode == 4) {
      if ((opponent->attributes & kBit2) == 0) AddGauge(160);
    } else if (gaugeMode == 2 || gaugeMode == 3) {
      if ((attributes & kBit2) == 0) AddGauge(5);
    }
  }

  // 17. The power-up runs out.
  if (powerUp != 0) {
    powerUpTimer = CountDown(powerUpTimer);
    if (powerUpTimer <= 0) {
      powerUp = 0;
      tint = 0;
      const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      SetColor(white);
    }
  }

  // 18. Holding button 4 in actions 14 to 16 drains gauge B.
  if (action >= 14 && action <= 16 && (lastInput & 0x80) != 0) AddGauge(-8);

  // 19. The attack-idle timer returns to rest once no attack runs.
  if (attackIdle < kIdle) {
    if (attackIdle > 0)
      --attackIdle;
    else if (!AnyAttackActive(attacks))
      attackIdle = kIdle;
  }

  // 20. A wait of opcode 12.
  if (waitCounter > 0) {
    --waitCounter;
    return S_OK;
  }

  // 21. The blocking countdowns.
  blockA = CountDown(blockA);
  if (blockB > 0) --blockB;
  if (thirdCountdown > 0 && --thirdCountdown == 0) thirdFlag = 0;

  // The script, until an opcode ends the frame.
  ActionLinks links;
  links.gameSystem = gameSystem;
  links.opponent = opponent;
  links.attacks = attacks;
  links.effects = effects;
  links.backgroundEffects = backgroundEffects;
  links.systemEffects = systemEffects;
  links.camera = camera;
  links.fixedCamera = fixedCamera;
  links.field = field;
  ActionRun run(*this, links);
  for (;;) {
    const int opcode = run.Read();
    if (const ActionOpcode* row = FindActionOpcode(opcode)) {
      int operands[kMaxOperands] = {};
      const int count = row->operands > 0 ? row->operands : 0;
      for (int i = 0; i < count; ++i) operands[i] = run.Read();
      run.BeginOpcode(opcode, 1 + count);
      const ActionResult result = row->handler(run, operands);
      if (result == ActionResult::kEndStep) return S_OK;
      if (result == ActionResult::kFail) return E_FAIL;
    }
    // Any other number is read and ignored.
    if (run.OverBudget()) {
      char text[160];
      std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：スクリプトが終わりません（ActionModeID = %d）。\n",
                    action);
      WriteLog(0, 1, text);
      return S_OK;
    }
  }
}

}  // namespace vq3
