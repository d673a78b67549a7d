#pragma once
// The attack parameter block: the 27 words an action script builds for each
// attack, which every attack keeps a copy of and the hurt judgement and the
// clash test read. The block is built and copied field by field; word 25 is
// a pointer-sized view of the attack's own word list, never an owner.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq4 {

// The words of a throw's victim script (its first word counts the rest).
using AttackWordList = std::vector<std::int16_t>;

struct AttackParams {
  DWORD flags = 0;               // 0: attribute flags (0x8 throw)
  int duration = 0;              // 1: frames the attack lives
  float radius = 0.0f;           // 2: hit sphere radius
  int level = 0;                 // 3: 0 to 5 in the data
  int damage = 0;                // 4
  int hitEffect = 0;             // 5: effect number of a hit
  int hitSound = 0;              // 6: sound number of a hit
  DWORD effectFlags = 0;         // 7: sparks, guard effects, colour bits
  int hitStopDelay = 0;          // 8: counted down by the step from the third step on
  int clashLevel = 0;            // 9
  int counterValue = 0;          // 10
  float slowDown = 0.0f;         // 11
  float firstHitSlowDown = 0.0f; // 12
  int chipDamage = 0;            // 13
  float guardDamage = 0.0f;      // 14: guard-gauge damage
  int unused15 = 0;              // 15: not read
  float knockBackAngle = 0.0f;   // 16: degrees
  float knockBackX = 0.0f;       // 17: horizontal knock-back
  float knockBackY = 0.0f;       // 18: vertical knock-back
  int hitState = 0;              // 19: hit-state word given to the victim
  int screenShake = 0;           // 20
  float gaugeValue = 0.0f;       // 21
  int maxHits = 0;               // 22
  int reHitInterval = 0;         // 23: -1 ends the attack at its first hit
  int colourBits = 0;            // 24: colour bits for the victim
  // 25: the victim script of a throw. Owned by the attack that carries the
  // block (CAttack::SetWordList); null when there is none.
  const AttackWordList* wordList = nullptr;
  int stance = 0;                // 26: stance given to the attacker after a throw, -1 none
};

constexpr int kAttackScriptValueCount = 9;
// The level tables have entries 0 to 10 (6 to 10 are 0).
constexpr int kAttackLevelCount = 11;

// Fills the block from the nine values of an attack opcode, in stream order
// (value 1 first). A level outside the tables is refused with a silent log
// line and E_INVALIDARG; the block is then left as it was.
HRESULT BuildAttackParams(std::span<const std::int16_t, kAttackScriptValueCount> values, AttackParams* out);

// Copies every word but the word list, which stays the target's own.
void CopyAttackParams(const AttackParams& from, AttackParams* to);

}  // namespace vq4
