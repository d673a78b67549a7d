// The attacks of character set 13.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/set13/attack_set13.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// 1301 and 1305 take Point, Offset and Angles. The other five take Offset and Angles without
// Point, and all seven are built with kWithEffects.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1301, kWithEffects, Point, Offset, Angles>(1301, "CAttack1301"),
    BuiltAttackRow<CAttack1302, kWithEffects, Offset, Angles>(1302, "CAttack1302"),
    BuiltAttackRow<CAttack1303, kWithEffects, Offset, Angles>(1303, "CAttack1303"),
    BuiltAttackRow<CAttack1304, kWithEffects, Offset, Angles>(1304, "CAttack1304"),
    BuiltAttackRow<CAttack1305, kWithEffects, Point, Offset, Angles>(1305, "CAttack1305"),
    BuiltAttackRow<CAttack1306, kWithEffects, Offset, Angles>(1306, "CAttack1306"),
    BuiltAttackRow<CAttack1307, kWithEffects, Offset, Angles>(1307, "CAttack1307"),
};

}  // namespace

// The span views a static array, so callers may keep it for the whole run.
std::span<const AttackNumberRow> AttackSet13Rows() { return kRows; }

}  // namespace vq3
