// The attacks of character set 20.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/plain/attack_plain.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// Both rows use kNoEffects. 2001 takes a Point and 2002 takes an Offset.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack2001, kNoEffects, Point>(2001, "CAttack2001"),
    BuiltAttackRow<CAttack2002, kNoEffects, Offset>(2002, "CAttack2002"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet20Rows() { return kRows; }

}  // namespace vq3
