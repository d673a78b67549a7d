// The attacks of character set 16.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/set16/attack_set16.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// 1604 takes Offset alone. The other four take Point, Offset and Angles, and every row is built
// with kWithEffects.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1601, kWithEffects, Point, Offset, Angles>(1601, "CAttack1601"),
    BuiltAttackRow<CAttack1602, kWithEffects, Point, Offset, Angles>(1602, "CAttack1602"),
    BuiltAttackRow<CAttack1603, kWithEffects, Point, Offset, Angles>(1603, "CAttack1603"),
    BuiltAttackRow<CAttack1604, kWithEffects, Offset>(1604, "CAttack1604"),
    BuiltAttackRow<CAttack1605, kWithEffects, Point, Offset, Angles>(1605, "CAttack1605"),
};

}  // namespace

// The span views a static array, so it remains valid for the program's life.
std::span<const AttackNumberRow> AttackSet16Rows() { return kRows; }

}  // namespace vq3
