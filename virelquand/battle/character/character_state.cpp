// The small operations every character step shares: entering an action,
// resetting the script, colour and expression, turning, the two gauges and
// the two scales, the standby test, the round's end and the next round, and
// the point table read from the bone mesh.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/core/log.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace vq3 {

namespace {

// Degrees per radian.
constexpr float kDegrees = 57.2957795f;  // 180 / pi
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void LogIgnoredAction(int action) {
  // snprintf cuts the message to 160 bytes including its terminator.
  char text[160];
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の変更：範囲外の行動を無視しました（ActionModeID = %d）。\n",
                action);
  WriteLog(0, 1, text);
}

}  // namespace

// Enters action next: it loads that action's script into the stream, resets the per-action state
// and marks the action used.
HRESULT CCharacter::ChangeAction(int next, CManageCamera* camera, CManageEffect* effects, CManageEffect* screenEffects,
                                 CManageGameSystem* gameSystem, const void*, int scaleReset) {
  // An action number indexes the scripts and the used flags.
  if (static_cast<unsigned>(next) >= static_cast<unsigned>(kActionCount)) {
    LogIgnoredAction(next);
    return S_OK;
  }
  // The automatic actions wait for both blocking countdowns.
  if (next >= 43 && next <= 45 && (blockA > 0 || blockB > 0)) return S_OK;

  // When a parry cancel is refused for lack of gauge P or attribute bit 31, S_OK is still returned
  // and the action stays as it was.
  if (action == 20 && next >= 61) {
    // A super cancel out of a parry costs gauge P and freezes both fighters.
    if (gaugeP < 6000.0f || (static_cast<std::uint32_t>(attributes) & 0x80000000u) == 0) return S_OK;
    // The sound and effects need all three managers, but the cost and the freeze apply without
    // them.
    if (effects != nullptr && screenEffects != nullptr && gameSystem != nullptr) {
      gameSystem->PlaySe(battle_sound::kSuperCancel);
      screenEffects->AddBasic(9999, 500, nullptr, 20, 1);
      const float* body = &PointFor(kBodyPoint)->x;
      effects->AddBasic(9999, 159, body, 20, 1);
      effects->AddBasic(9999, 136, body, 20, 1);
    }
    superFreeze = 20;
    // ProcessAction's hit stop then holds the script for 20 frames.
    stopCounter = 20;
    spendDisplay[kSpend263] = 120;
    gaugeP -= 6000.0f;
    actionDamageScale = 0.7f;
  } else if (scaleReset) {
    actionDamageScale = 1.0f;
  }

  // Mask 3 enables hurt ranges of both kind 0 and kind 1.
  if (next < 13 || next >= 61) hurtMask = 3;
  gaugeRule2 = 0;
  action = next;
  stream.Clear();
  // An action without a script leaves the stream empty.
  if (static_cast<std::size_t>(next) < scripts.size()) {
    const std::vector<std::int16_t>& script = scripts[static_cast<std::size_t>(next)];
    stream.Write(script.data(), static_cast<int>(script.size()));
  }
  commandMode = next >= 2 && next <= 5 ? 0 : 1;
  // Only the low four status bits end with the action; higher ones persist.
  statusFlags &= ~0xFu;
  tint = 0;
  hitReactionEnable = 1;
  gaugeGainEnable = 1;
  SetColor(kWhite);
  used[next] = 1;
  cancelWindow9 = 0;
  cancelWindow8 = 0;
  flag182 = 0;
  if (next >= 61) {
    // After a parry cancel, superFreeze is 20, so animate is left as ProcessAction's hit stop set
    // it.
    if (superFreeze == 0) animate = 1;
    SetExpression(0);
  } else {
    airActions = 0;
    power = 1.0f;
  }
  if (fixedCameraFlag && camera != nullptr) {
    camera->followFlag = 0;
    fixedCameraFlag = 0;
  }
  return S_OK;
}

HRESULT CCharacter::ResetScript() {
  stream.Clear();
  waitCounter = 0;
  stopCounter = 0;
  hitResult = 0;
  action = 0;
  // Clearing the used flags lets class 2 and higher commands enter any action again.
  std::memset(used, 0, sizeof used);
  commandMode = 0;
  for (HurtRange& h : hurtRanges) h.hit = 0;
  return S_OK;
}

HRESULT CCharacter::SetColor(const float* rgba) {
  if (!mesh) return 1;
  mesh->SetColor(rgba);
  return S_OK;
}

HRESULT CCharacter::SetExpression(int n) {
  if (!mesh) return 1;
  // Four faces in a 2 x 2 texture.
  char face[32];
  std::snprintf(face, sizeof face, "tex_chrf%02d0.bmt", TextureNumber());
  // Faces 0 to 3 fill a 2 x 2 grid: n = 3 gives offset (0.5, 0.5) and n = 2 gives (0.5, 0).
  const float offset[2] = {static_cast<float>(n / 2) * 0.5f, static_cast<float>(n % 2) * 0.5f};
  mesh->ScrollTexture(face, offset);
  return S_OK;
}

HRESULT CCharacter::SetPosition(const D3DXVECTOR3* p) {
  position = *p;
  positionChanged = 1;
  return S_OK;
}

HRESULT CCharacter::TurnToward(const D3DXVECTOR3* point, float limit) {
  const float dx = point->x - position.x;
  const float dz = point->z - position.z;
  // Turn still needed toward the point, in degrees. A point straight along +x gives atan2 0, so a
  // target yaw of 270. From yaw 260, t is 10, which a limit of 5 cuts to 5.
  float t = 270.0f - std::atan2(dz, dx) * kDegrees - rotation.y;
  WrapAngle(&t);
  if (t > limit) t = limit;
  if (t < -limit) t = -limit;
  rotation.y += t;
  // The velocity is kept in the character's frame: turning it back keeps its
  // direction in the world.
  const D3DXVECTOR3 back(0.0f, -t, 0.0f);
  D3DXVECTOR3 turned;
  RotateVector(&turned, &velocity, &back);
  velocity = turned;
  rotationFrames = 0;
  rotationChanged = 1;
  return S_OK;
}

HRESULT CCharacter::AddGauge(int n) {
  // Clamped to [0, gaugeBMax].
  gaugeB += n;
  if (gaugeB > gaugeBMax) gaugeB = gaugeBMax;
  if (gaugeB < 0) gaugeB = 0;
  // Only spends larger than 800 are shown, for 120 frames; any other change clears the display.
  if (n < -800) {
    gaugeBSpend.amount = static_cast<float>(n);
    gaugeBSpend.frames = 120;
  } else {
    gaugeBSpend = SpendDisplay{};
  }
  return S_OK;
}

HRESULT CCharacter::AddGaugeP(float v) {
  if (v > 0.0f) {
    // Flashes for each multiple of 2000 up to 10000 that the gain crosses: 1900 + 300 crosses
    // 2000.
    for (float level = 2000.0f; level <= 10000.0f; level += 2000.0f) {
      if (gaugeP < level && gaugeP + v >= level) levelUpFlash = 20;
    }
  }
  gaugeP += v;
  // There is no lower clamp, so gauge P can go below zero.
  if (gaugeP > gaugePMax) gaugeP = gaugePMax;
  gaugePSpent -= v;
  if (v <= -500.0f) {
    gaugePSpend.amount = -v;
    gaugePSpend.frames = 120;
  }
  return S_OK;
}

HRESULT CCharacter::AddComboScale(float v, float limit) {
  comboScale += v;
  if (comboScale > limit) comboScale = limit;
  // The lower bound is applied last, so a limit below 0.2 still yields 0.2.
  if (comboScale < 0.2f) comboScale = 0.2f;
  return S_OK;
}

HRESULT CCharacter::AddGaugeScale(float v) {
  gaugeScale += v;
  if (gaugeScale > 1.0f) gaugeScale = 1.0f;
  if (gaugeScale < 0.3f) gaugeScale = 0.3f;
  return S_OK;
}

int CCharacter::FindMotion(const char* name) const {
  for (std::size_t i = 0; i < motions.size(); ++i)
    if (motions[i].name == name) return static_cast<int>(i);
  // An unknown name returns 0, the same as the first motion.
  return 0;
}

int CCharacter::CheckStandby() {
  // Standby is action 22 in command mode 0 with both blocking countdowns done; it arms the
  // automatic action PreStep uses.
  if (action != 22 || commandMode != 0 || blockA > 0 || blockB > 0) return 0;
  autoAction = 1;
  return 1;
}

HRESULT CCharacter::EndRound(int won) {
  stats.summedMaxVitality += maxLife;
  stats.summedRemainingVitality += life;
  stats.lastMaxVitality = maxLife;
  stats.lastRemainingVitality = life;
  if (won) ++stats.roundsWon;
  if (stats.comboCount > stats.bestComboCount) stats.bestComboCount = stats.comboCount;
  if (stats.comboDamage > stats.bestComboDamage) stats.bestComboDamage = stats.comboDamage;
  powerUp = 0;
  tint = 0;
  SetColor(kWhite);
  return S_OK;
}

HRESULT CCharacter::StartNextRound() {
  // Only a fighter in action 29 or 30 has its script replaced; the stats reset applies in any
  // case.
  if (action == 30 || action == 29) {
    const int from = action;
    ResetScript();
    // Action 99's script without its last word, then on to action 25 or 24.
    if (scripts.size() > 99 && !scripts[99].empty()) {
      const std::vector<std::int16_t>& script = scripts[99];
      // The size minus one drops the last word of action 99's script.
      stream.Write(script.data(), static_cast<int>(script.size()) - 1);
    }
    const std::int16_t tail[2] = {2, static_cast<std::int16_t>(from == 30 ? 25 : 24)};
    stream.Write(tail, 2);
  }
  stats.comboCount = 0;
  stats.comboDamage = 0;
  if (characterNumber == 6) {
    // Raised by 2 and capped at 6: 5 becomes 6.
    variables[2] = static_cast<std::int16_t>(variables[2] + 2 > 6 ? 6 : variables[2] + 2);
  }
  return S_OK;
}

HRESULT CCharacter::RefillForRound() {
  // Each of life and guard rises by 100, capped at its maximum.
  life = life + 100 > maxLife ? maxLife : life + 100;
  guardValue = guardValue + 100 > kGuardFull ? kGuardFull : guardValue + 100;
  return S_OK;
}

HRESULT CCharacter::PlayDefeatVoice(CManageGameSystem* gameSystem) {
  const int voice = TextureNumber() * battle_voice::kPerSet + battle_voice::kDefeat;
  if (gameSystem != nullptr && FAILED(gameSystem->PlayVoice(voice))) return E_FAIL;
  // The cooldown grows only when the voice did not fail, or when there is no game system.
  voiceCooldown += 1000;
  return S_OK;
}

void CCharacter::UpdatePoints() {
  if (!mesh || mesh->GetBoneCount() <= 0) return;
  const int bones = mesh->GetBoneCount();
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Point k follows bone k, or bone 0 for points past the mesh's bone count. Each point is the
    // bone's joint turned by the fighter's rotation plus its position.
    const int bone = static_cast<int>(k) < bones ? static_cast<int>(k) : 0;
    D3DXVECTOR3 turned;
    RotateVector(&turned, &mesh->GetBoneState(bone).joint, &rotation);
    points[k] = position + turned;
  }
}

void CCharacter::UpdateBodyPoint() {
  if (!mesh || points.size() <= static_cast<std::size_t>(kBodyPoint)) return;
  const int bone = mesh->GetBoneCount() > kBodyPoint ? kBodyPoint : 0;
  D3DXVECTOR3 turned;
  RotateVector(&turned, &mesh->GetBoneState(bone).joint, &rotation);
  points[kBodyPoint] = position + turned;
}

D3DXVECTOR3* CCharacter::PointFor(int q) {
  // Before creation there is no point table: the position stands in.
  if (points.size() <= static_cast<std::size_t>(kBodyPoint)) return &position;
  int k = kBodyPoint;
  // Queries 100 and 101 map to the file's grab points. Other numbers inside the table are used as
  // given, and anything else falls back to the body point.
  if (q == 100)
    k = grabPointA;
  else if (q == 101)
    k = grabPointB;
  else if (static_cast<unsigned>(q) < points.size())
    k = q;
  return &points[static_cast<std::size_t>(k)];
}

float CCharacter::LifeRatio() const {
  // A maximum life of zero or less gives a ratio of 0.
  return maxLife > 0 ? static_cast<float>(life) / static_cast<float>(maxLife) : 0.0f;
}

}  // namespace vq3
