// The attacks of character set 21.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(2101, "CAttack2101"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(2102, "CAttack2102"),
    OpenAttackRow<kWithEffects, Point, Angles>(2103, "CAttack2103"),
    OpenAttackRow<kWithEffects, Offset, Angles>(2104, "CAttack2104"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet21Rows() { return kRows; }

}  // namespace vq3
