// The attacks of character set 17.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, OffsetPointer, Angles>(1701, "CAttack1701"),
    OpenAttackRow<kWithEffects, OffsetPointer>(1702, "CAttack1702"),
    OpenAttackRow<kWithEffects, Offset>(1703, "CAttack1703"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1704, "CAttack1704"),
    OpenAttackRow<kWithEffects, Point>(1705, "CAttack1705"),
    OpenAttackRow<kWithEffects, Point>(1706, "CAttack1706"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet17Rows() { return kRows; }

}  // namespace vq3
