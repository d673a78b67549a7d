/*
 * Defines a new attack's default words, the conversions of script words into block words, and the
 * hand-over of a block. Only the word list changes owner in that hand-over; the plain words are
 * copied.
 */
#include "virelquand/battle/attack/core/attack_params.h"

#include "common/core/hit_levels.h"

namespace vq3 {

AttackWords DefaultAttackWords() {
  AttackWords w;
  w.kind = 1;
  w.rehitInterval = -1;
  w.hitProration = 1.0f;
  w.guardDamagePercent = 100;
  w.maxHits = 9999;
  w.hitEffectId = 111;
  return w;
}

float ScriptProration(int v, int level) {
  // The multiply is done in double, then narrowed: a v of 80 gives 0.8.
  if (v > 0) return static_cast<float>(v * 0.01);
  if (v < 0) return 0.0f;
  // The remainder of a negative code is negative: no entry of the table.
  const int digit = level % 10;
  // A level of 23 reads entry 3; a level of -7 gives -7 and so 0.
  return digit >= 0 ? vq::kHitProration[digit] : 0.0f;
}

// C++ keeps the sign of the dividend: -15 gives -5.
int ScriptJuggleWeight(int level) { return level % 10; }

int ScriptDamage(int word, int damageReceived) { return word < 0 ? damageReceived : word; }

void TakeAttackParams(AttackParams* from, AttackParams* to) {
  // The copy goes through the base, leaving wordList out. The move then leaves from's list null
  // and frees any list to held.
  static_cast<AttackWords&>(*to) = static_cast<const AttackWords&>(*from);
  to->wordList = std::move(from->wordList);
}

}  // namespace vq3
