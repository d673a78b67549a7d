// The attacks of character set 16.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1601, "CAttack1601"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1602, "CAttack1602"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1603, "CAttack1603"),
    OpenAttackRow<kWithEffects, Offset>(1604, "CAttack1604"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1605, "CAttack1605"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet16Rows() { return kRows; }

}  // namespace vq3
