#pragma once
// The attack parameter block: the 25 words an action script fills for each
// attack, which the attack takes over as its hit data and the hurt judgement,
// hit processing and the clash test read. Word 21, the word list, is owned by
// one object at a time: the block that holds it, then the attack that takes
// it over; it is moved, never copied.
#include <cstdint>
#include <memory>
#include <vector>

namespace vq3 {

// A list of script words for the victim (a throw): the first word counts the
// words that follow.
using AttackWordList = std::vector<std::int16_t>;

// The plain words of the block, in word order (21 is the word list, below).
struct AttackWords {
  int attackId = 0;                // 0: written by CManageAttack::Add
  int kind = 0;                    // 1: the clash test and the hurt judgement skip some kinds
  int duration = 0;                // 2: frames during which the attack is live
  float radius = 0.0f;             // 3: hit sphere radius, world units
  int rehitInterval = 0;           // 4: frames between two hits; -1 one hit, then the attack ends
  int level = 0;                   // 5: level code; its last digit is the strength
  float hitProration = 0.0f;       // 6: per-hit proration of the combo damage
  float firstHitProration = 0.0f;  // 7: taken off on the first hit of a combo
  int damage = 0;                  // 8
  int chipDamage = 0;              // 9: through a guard
  int guardDamagePercent = 0;      // 10: of the guard value a guarded hit costs
  int maxHits = 0;                 // 11: hits after which the attack ends
  int hitStop = 0;                 // 12: negative gives none
  float knockAngle = 0.0f;         // 13: degrees
  float knockHorizontal = 0.0f;    // 14
  float knockVertical = 0.0f;      // 15
  int reactionFlags = 0;           // 16
  int victimFlags = 0;             // 17: status flags added to the victim
  int hitEffectId = 0;             // 18
  int shake = 0;                   // 19: camera shake of a hit
  int hitSound = 0;                // 20
  int juggleWeight = 0;            // 22
  int bonusVariable = 0;           // 23: the attacker's script variable a hit raises (0 to 4)
  int bonusAmount = 0;             // 24: by how much
};

struct AttackParams : AttackWords {
  // 21: null when the attack has none.
  std::unique_ptr<AttackWordList> wordList;
};

// The defaults of a newly constructed attack (before Create takes its block).
AttackWords DefaultAttackWords();

// Word 6 from the script's proration word v and level code: v × 0.01 for
// v > 0; for v = 0 the proration of the level code's last digit (the hit
// levels' table, 0 from 6 on; a negative code has no entry: 0); 0 for v < 0.
float ScriptProration(int v, int level);
// Word 22: the level code's last digit (negative for a negative code).
int ScriptJuggleWeight(int level);
// Word 8: the damage word, or the damage received when it is negative.
int ScriptDamage(int word, int damageReceived);

// Takes the block over: the plain words are copied and the word list moves
// from `from` (which holds none afterwards); a list `to` held is freed.
void TakeAttackParams(AttackParams* from, AttackParams* to);

}  // namespace vq3
