// The attacks of character set 19.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Offset, Marker>(1901, "CAttack1901"),
    OpenAttackRow<kWithEffects, Offset, Marker>(1902, "CAttack1902"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1903, "CAttack1903"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1904, "CAttack1904"),
    OpenAttackRow<kWithEffects, Offset, Marker>(1905, "CAttack1905"),
    OpenAttackRow<kWithEffects, Offset, Marker>(1906, "CAttack1906"),
    OpenAttackRow<kWithEffects, Offset>(1907, "CAttack1907"),
    OpenAttackRow<kWithEffects, Offset>(1908, "CAttack1908"),
    OpenAttackRow<kWithEffects, Offset>(1909, "CAttack1909"),
    OpenAttackRow<kWithEffects, Offset>(1910, "CAttack1910"),
    OpenAttackRow<kWithEffects, Offset>(1911, "CAttack1911"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1912, "CAttack1912"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1913, "CAttack1913"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1914, "CAttack1914"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet19Rows() { return kRows; }

}  // namespace vq3
