// The attacks of character set 17.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/set17/attack_set17.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// 1701 and 1702 use OffsetPointer where the other rows use Offset, and 1701 also takes Angles.
// 1705 and 1706 take Point only.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1701, kWithEffects, OffsetPointer, Angles>(1701, "CAttack1701"),
    BuiltAttackRow<CAttack1702, kWithEffects, OffsetPointer>(1702, "CAttack1702"),
    BuiltAttackRow<CAttack1703, kWithEffects, Offset>(1703, "CAttack1703"),
    BuiltAttackRow<CAttack1704, kWithEffects, Offset, Angles>(1704, "CAttack1704"),
    BuiltAttackRow<CAttack1705, kWithEffects, Point>(1705, "CAttack1705"),
    BuiltAttackRow<CAttack1706, kWithEffects, Point>(1706, "CAttack1706"),
};

}  // namespace

// The table has static storage, so the returned span may be kept.
std::span<const AttackNumberRow> AttackSet17Rows() { return kRows; }

}  // namespace vq3
