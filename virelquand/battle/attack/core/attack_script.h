#pragma once
// How the attack opcodes of the action script read their operands into a
// parameter block: the four that add an attack (110, 116, 120, 121), the one
// that sets the parameters of a key's attacks (150), and the word list. The
// interpreter hands its word source; the opcodes place and add the attack.
#include <memory>

#include "virelquand/battle/attack/core/attack_params.h"

namespace vq3 {

// The next script word, sign-extended from 16 bits.
class ScriptWordSource {
 public:
  virtual int Read() = 0;

 protected:
  ~ScriptWordSource() = default;
};

// A word list ends at this word (not stored) or after kWordListMax words.
inline constexpr int kWordListEnd = 99;
inline constexpr int kWordListMax = 299;

// The operands of an attack-adding opcode.
struct AttackAddOperands {
  int step = 0;
  int number = 0;
  AttackParams params;
  int point = -1;  // 110, 116: the point index (-1 for 120, 121)
  // 120, 121: the start, `distance` ahead turned by the facing plus `angle`,
  // raised by `height`.
  int angle = 0;
  int distance = 0;
  int height = 0;
};

bool IsAttackAddOpcode(int opcode);
// The operands of opcode 110, 116, 120 or 121, read after the opcode word.
// damageReceived stands for a negative damage word.
AttackAddOperands ReadAttackAdd(int opcode, ScriptWordSource& words, int damageReceived);
// Opcode 150's block (13 words, 14 when its proration flag is above 0).
AttackParams ReadSetParams(ScriptWordSource& words, int damageReceived);
// The list flag and, when it is not 0, the list: the words up to a 99 (not
// stored) or kWordListMax of them, behind their count. Null for flag 0.
std::unique_ptr<AttackWordList> ReadWordList(ScriptWordSource& words);

}  // namespace vq3
