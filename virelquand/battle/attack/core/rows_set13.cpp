// The attacks of character set 13.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1301, "CAttack1301"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1302, "CAttack1302"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1303, "CAttack1303"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1304, "CAttack1304"),
    OpenAttackRow<kWithEffects, Point, Offset, Angles>(1305, "CAttack1305"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1306, "CAttack1306"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1307, "CAttack1307"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet13Rows() { return kRows; }

}  // namespace vq3
