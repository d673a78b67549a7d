/*
 * Turns the operand words that follow an attack opcode into an AttackParams block, reading them
 * strictly in script order. The opcode chooses which extra groups are read (point, knock,
 * placement, list), and that is why the groups are read in a fixed order.
 */
#include "virelquand/battle/attack/core/attack_script.h"

#include <cstdint>

namespace vq3 {

// The first word is a flag. When the flag is not 0, the list follows and is stored behind a count
// in slot 0. For example, the words 1, 5, 7, 99 give {2, 5, 7}.
std::unique_ptr<AttackWordList> ReadWordList(ScriptWordSource& words) {
  if (words.Read() == 0) return nullptr;
  auto list = std::make_unique<AttackWordList>();
  // One more slot than the word limit, so that the count slot fits without the list growing.
  list->reserve(kWordListMax + 1);
  list->push_back(0);
  // After 299 stored words the loop stops without reading another word, so any 99 that comes after
  // them stays unread in the source.
  while (static_cast<int>(list->size()) - 1 < kWordListMax) {
    const int word = words.Read();
    if (word == kWordListEnd) break;
    list->push_back(static_cast<std::int16_t>(word));
  }
  (*list)[0] = static_cast<std::int16_t>(list->size() - 1);
  return list;
}

bool IsAttackAddOpcode(int opcode) { return opcode == 110 || opcode == 116 || opcode == 120 || opcode == 121; }

// The base block is 13 words. Opcode 110 adds a point and a list, 116 adds a point and 4 knock
// words (18 in all), 120 adds 3 placement words and a list, and 121 adds 4 knock words and then 3
// placement words (20 in all).
AttackAddOperands ReadAttackAdd(int opcode, ScriptWordSource& words, int damageReceived) {
  AttackAddOperands o;
  AttackParams& p = o.params;
  o.step = words.Read();
  o.number = words.Read();
  p.kind = words.Read();
  // A duration word of 0 still gives 1 frame.
  p.duration = words.Read() + 1;
  // The radius word is in tenths, so 25 becomes 2.5.
  p.radius = static_cast<float>(words.Read() * 0.1);
  p.rehitInterval = words.Read();
  p.level = words.Read();
  p.juggleWeight = ScriptJuggleWeight(p.level);
  // Reads the proration word and scales it by the level that was just read.
  p.hitProration = ScriptProration(words.Read(), p.level);
  p.hitEffectId = words.Read();
  p.shake = words.Read();
  p.hitSound = words.Read();
  p.damage = ScriptDamage(words.Read(), damageReceived);
  p.hitStop = words.Read();
  p.guardDamagePercent = 100;
  p.maxHits = 9999;
  if (opcode == 110 || opcode == 116) o.point = words.Read();
  if (opcode == 116 || opcode == 121) {
    p.knockAngle = static_cast<float>(words.Read());
    p.knockHorizontal = static_cast<float>(words.Read());
    p.knockVertical = static_cast<float>(words.Read());
    p.reactionFlags = words.Read();
  }
  if (opcode == 120 || opcode == 121) {
    o.angle = words.Read();
    o.distance = words.Read();
    o.height = words.Read();
  }
  // The word list is read last, so it follows any point or placement words.
  if (opcode == 110 || opcode == 120) p.wordList = ReadWordList(words);
  return o;
}

AttackParams ReadSetParams(ScriptWordSource& words, int damageReceived) {
  AttackParams p;
  p.kind = words.Read();
  p.rehitInterval = words.Read();
  p.level = words.Read();
  p.juggleWeight = ScriptJuggleWeight(p.level);
  // The flag word is always consumed. A percent word follows only when the flag is above 0, so 80
  // gives 0.8. Otherwise hitProration keeps its default.
  if (words.Read() > 0) p.hitProration = static_cast<float>(words.Read() * 0.01);
  p.hitEffectId = words.Read();
  p.shake = words.Read();
  p.hitSound = words.Read();
  p.damage = ScriptDamage(words.Read(), damageReceived);
  p.guardDamagePercent = 100;
  p.maxHits = 9999;
  p.hitStop = words.Read();
  p.knockAngle = static_cast<float>(words.Read());
  p.knockHorizontal = static_cast<float>(words.Read());
  p.knockVertical = static_cast<float>(words.Read());
  p.reactionFlags = words.Read();
  return p;
}

}  // namespace vq3
