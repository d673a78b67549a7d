// The attacks of character set 23.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Angles>(2301, "CAttack2301"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(2302, "CAttack2302"),
    OpenAttackRow<kWithEffects, Offset, Angles>(2303, "CAttack2303"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(2304, "CAttack2304"),
    OpenAttackRow<kWithEffects, Offset, Angles>(2305, "CAttack2305"),
    OpenAttackRow<kWithEffects, Point, Angles>(2306, "CAttack2306"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet23Rows() { return kRows; }

}  // namespace vq3
