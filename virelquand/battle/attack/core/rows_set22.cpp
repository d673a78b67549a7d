// The attacks of character set 22.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Offset>(2201, "CAttack2201"),
    OpenAttackRow<kWithEffects, Offset>(2202, "CAttack2202"),
    OpenAttackRow<kWithEffects, Offset, Angles>(2203, "CAttack2203"),
    OpenAttackRow<kWithEffects, Point>(2204, "CAttack2204"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet22Rows() { return kRows; }

}  // namespace vq3
