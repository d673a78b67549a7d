// The attacks of character set 11.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Offset>(1101, "CAttack1101"),
    OpenAttackRow<kWithEffects, Point>(1102, "CAttack1102"),
    OpenAttackRow<kWithEffects, Point>(1103, "CAttack1103"),
    OpenAttackRow<kWithEffects, Point, Angles>(1104, "CAttack1104"),
    OpenAttackRow<kWithEffects, Point, Angles>(1105, "CAttack1105"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1106, "CAttack1106"),
    OpenAttackRow<kWithEffects, Point>(1107, "CAttack1107"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet11Rows() { return kRows; }

}  // namespace vq3
