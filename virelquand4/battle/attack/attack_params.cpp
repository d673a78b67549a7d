/*
 * Builds the parameter block from an attack opcode's nine values and fills the remaining words
 * from per-level tables and fixed defaults. CopyAttackParams copies a block word by word into an
 * attack's own, keeping the target's word list pointer.
 */
#include "virelquand4/battle/attack/attack_params.h"

#include <cstdio>

#include "common/core/hit_levels.h"
#include "common/core/log.h"

namespace vq4 {

// The level check below then also keeps every table lookup inside its table.
static_assert(vq::kHitLevelTableSize == kAttackLevelCount);

HRESULT BuildAttackParams(std::span<const std::int16_t, kAttackScriptValueCount> values, AttackParams* out) {
  const int level = values[3];
  // Checked before anything is written, so on refusal `*out` is untouched.
  if (level < 0 || level >= kAttackLevelCount) {
    char text[160];
    std::snprintf(text, sizeof text, "攻撃パラメータ：生成：攻撃レベルが範囲外です（レベル = %d）\n", level);
    WriteLog(0, 1, text);
    return E_INVALIDARG;
  }
  AttackParams p;
  // Widening through a signed 32-bit value sign-extends, so a script value of -1 becomes
  // 0xFFFFFFFF rather than 0xFFFF.
  p.flags = static_cast<DWORD>(static_cast<std::int32_t>(values[0]));
  // Example: a script duration of 20 gives 21, so Step returns 0 for frames 0 through 20.
  p.duration = values[1] + 1;
  // The script gives tenths; example: 15 becomes a radius of 1.5.
  p.radius = static_cast<float>(values[2] * 0.1);
  p.level = level;
  p.effectFlags = static_cast<DWORD>(static_cast<std::int32_t>(values[4]));
  p.hitEffect = values[5];
  p.hitSound = values[6];
  p.damage = values[7];
  p.hitStopDelay = values[8];
  p.clashLevel = level;
  p.counterValue = level;
  // An attack without damage gets no slow-down, whatever its level.
  p.slowDown = p.damage != 0 ? vq::kHitProration[level] : 0.0f;
  p.firstHitSlowDown = 0.0f;
  p.chipDamage = 0;
  p.guardDamage = vq::kGuardWear[level];
  p.unused15 = 0;
  p.knockBackAngle = 0.0f;
  p.knockBackX = 0.0f;
  p.knockBackY = 0.0f;
  p.hitState = 0;
  // Levels 4 and up shake the screen with 2; lower levels do not.
  p.screenShake = level < 4 ? 0 : 2;
  p.gaugeValue = vq::kGaugeGain[level];
  p.maxHits = 9999;
  // The defaults end the attack at its first hit; the 9999 hit limit then never matters.
  p.reHitInterval = -1;
  p.colourBits = 0;
  p.wordList = nullptr;
  // A throw gets stance 0 after it lands, and every other attack gets -1 for none.
  p.stance = (p.flags & 0x8) ? 0 : -1;
  *out = p;
  return 0;
}

void CopyAttackParams(const AttackParams& from, AttackParams* to) {
  // Saved before the copy and put back after it, so the attack never takes over another block's
  // word list.
  const AttackWordList* own = to->wordList;
  to->flags = from.flags;
  to->duration = from.duration;
  to->radius = from.radius;
  to->level = from.level;
  to->damage = from.damage;
  to->hitEffect = from.hitEffect;
  to->hitSound = from.hitSound;
  to->effectFlags = from.effectFlags;
  to->hitStopDelay = from.hitStopDelay;
  to->clashLevel = from.clashLevel;
  to->counterValue = from.counterValue;
  to->slowDown = from.slowDown;
  to->firstHitSlowDown = from.firstHitSlowDown;
  to->chipDamage = from.chipDamage;
  to->guardDamage = from.guardDamage;
  to->unused15 = from.unused15;
  to->knockBackAngle = from.knockBackAngle;
  to->knockBackX = from.knockBackX;
  to->knockBackY = from.knockBackY;
  to->hitState = from.hitState;
  to->screenShake = from.screenShake;
  to->gaugeValue = from.gaugeValue;
  to->maxHits = from.maxHits;
  to->reHitInterval = from.reHitInterval;
  to->colourBits = from.colourBits;
  to->wordList = own;
  to->stance = from.stance;
}

}  // namespace vq4
