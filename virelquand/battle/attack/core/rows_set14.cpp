// The attacks of character set 14.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/set14/attack_set14.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// All four numbers share one shape: kWithEffects with Point and Angles, and no Offset.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1401, kWithEffects, Point, Angles>(1401, "CAttack1401"),
    BuiltAttackRow<CAttack1402, kWithEffects, Point, Angles>(1402, "CAttack1402"),
    BuiltAttackRow<CAttack1403, kWithEffects, Point, Angles>(1403, "CAttack1403"),
    BuiltAttackRow<CAttack1404, kWithEffects, Point, Angles>(1404, "CAttack1404"),
};

}  // namespace

// The returned span refers to static storage and never dangles.
std::span<const AttackNumberRow> AttackSet14Rows() { return kRows; }

}  // namespace vq3
