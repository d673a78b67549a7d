// The attacks of character set 23: the curving slash, the shots, the bolt
// and the falling shard.
#include "virelquand/battle/attack/classes/set23/attack_set23.h"
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack2301, kWithEffects, Point, Angles>(2301, "CAttack2301"),
    BuiltAttackRow<CAttack2302, kWithEffects, Point, Offset, Angles>(2302, "CAttack2302"),
    BuiltAttackRow<CAttack2303, kWithEffects, Offset, Angles>(2303, "CAttack2303"),
    BuiltAttackRow<CAttack2304, kWithEffects, Point, Offset, Angles>(2304, "CAttack2304"),
    BuiltAttackRow<CAttack2305, kWithEffects, Offset, Angles>(2305, "CAttack2305"),
    BuiltAttackRow<CAttack2306, kWithEffects, Point, Angles>(2306, "CAttack2306"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet23Rows() { return kRows; }

}  // namespace vq3
