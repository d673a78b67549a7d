// The attacks of character set 11.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/set11/attack_set11.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// Every row here is built with kWithEffects. Of the seven, only 1101 takes both Point and Offset,
// while 1106 alone takes Offset and Angles without Point.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1101, kWithEffects, Point, Offset>(1101, "CAttack1101"),
    BuiltAttackRow<CAttack1102, kWithEffects, Point>(1102, "CAttack1102"),
    BuiltAttackRow<CAttack1103, kWithEffects, Point>(1103, "CAttack1103"),
    BuiltAttackRow<CAttack1104, kWithEffects, Point, Angles>(1104, "CAttack1104"),
    BuiltAttackRow<CAttack1105, kWithEffects, Point, Angles>(1105, "CAttack1105"),
    BuiltAttackRow<CAttack1106, kWithEffects, Offset, Angles>(1106, "CAttack1106"),
    BuiltAttackRow<CAttack1107, kWithEffects, Point>(1107, "CAttack1107"),
};

}  // namespace

// The table lives in static storage, so the span stays valid for the whole run.
std::span<const AttackNumberRow> AttackSet11Rows() { return kRows; }

}  // namespace vq3
