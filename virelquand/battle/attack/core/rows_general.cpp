// The general attack numbers: the body-bound sphere, the fixed sphere and the
// dust emitter.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/plain/attack_plain.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack0001, kNoEffects, Point>(1, "CAttack0001"),
    BuiltAttackRow<CAttack0002, kNoEffects, Offset>(2, "CAttack0002"),
    BuiltAttackRow<CAttack0100, kWithEffects, Point>(100, "CAttack0100"),
};

}  // namespace

std::span<const AttackNumberRow> GeneralAttackRows() { return kRows; }

}  // namespace vq3
