// The attacks of character set 21: the falling and bursting shots, and the
// summon of set 21's figure (2104).
#include "virelquand/battle/attack/classes/set21/attack_set21.h"
#include "virelquand/battle/attack/classes/summon/attack_summons.h"
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack2101, kWithEffects, Point, Offset, Angles>(2101, "CAttack2101"),
    BuiltAttackRow<CAttack2102, kWithEffects, Point, Offset, Angles>(2102, "CAttack2102"),
    BuiltAttackRow<CAttack2103, kWithEffects, Point, Angles>(2103, "CAttack2103"),
    BuiltAttackRow<CAttack2104, kWithEffects, Offset, Angles>(2104, "CAttack2104"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet21Rows() { return kRows; }

}  // namespace vq3
