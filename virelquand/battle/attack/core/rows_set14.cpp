// The attacks of character set 14.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Angles>(1401, "CAttack1401"),
    OpenAttackRow<kWithEffects, Point, Angles>(1402, "CAttack1402"),
    OpenAttackRow<kWithEffects, Point, Angles>(1403, "CAttack1403"),
    OpenAttackRow<kWithEffects, Point, Angles>(1404, "CAttack1404"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet14Rows() { return kRows; }

}  // namespace vq3
