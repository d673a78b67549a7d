// The attacks of character set 12.
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/classes/plain/attack_plain.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1201, kNoEffects, Offset>(1201, "CAttack1201"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet12Rows() { return kRows; }

}  // namespace vq3
