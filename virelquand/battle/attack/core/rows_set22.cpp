// The attacks of character set 22: the steered sphere, the fountains and
// the thrown ball.
#include "virelquand/battle/attack/classes/set22/attack_set22.h"
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack2201, kWithEffects, Offset>(2201, "CAttack2201"),
    BuiltAttackRow<CAttack2202, kWithEffects, Offset>(2202, "CAttack2202"),
    BuiltAttackRow<CAttack2203, kWithEffects, Offset, Angles>(2203, "CAttack2203"),
    BuiltAttackRow<CAttack2204, kWithEffects, Point>(2204, "CAttack2204"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet22Rows() { return kRows; }

}  // namespace vq3
