// The attacks of character set 19: the laid orbs and the shots, markers and
// spheres around them.
#include "virelquand/battle/attack/classes/set19/attack_orbs.h"
#include "virelquand/battle/attack/classes/set19/attack_set19.h"
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// The rows run from 1901 to 1914 and all use kWithEffects. 1901, 1902, 1905 and 1906 take a Marker
// after their Offset. 1903, 1904 and 1912 to 1914 take Angles instead. The rest take only an
// Offset.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1901, kWithEffects, Offset, Marker>(1901, "CAttack1901"),
    BuiltAttackRow<CAttack1902, kWithEffects, Offset, Marker>(1902, "CAttack1902"),
    BuiltAttackRow<CAttack1903, kWithEffects, Offset, Angles>(1903, "CAttack1903"),
    BuiltAttackRow<CAttack1904, kWithEffects, Offset, Angles>(1904, "CAttack1904"),
    BuiltAttackRow<CAttack1905, kWithEffects, Offset, Marker>(1905, "CAttack1905"),
    BuiltAttackRow<CAttack1906, kWithEffects, Offset, Marker>(1906, "CAttack1906"),
    BuiltAttackRow<CAttack1907, kWithEffects, Offset>(1907, "CAttack1907"),
    BuiltAttackRow<CAttack1908, kWithEffects, Offset>(1908, "CAttack1908"),
    BuiltAttackRow<CAttack1909, kWithEffects, Offset>(1909, "CAttack1909"),
    BuiltAttackRow<CAttack1910, kWithEffects, Offset>(1910, "CAttack1910"),
    BuiltAttackRow<CAttack1911, kWithEffects, Offset>(1911, "CAttack1911"),
    BuiltAttackRow<CAttack1912, kWithEffects, Offset, Angles>(1912, "CAttack1912"),
    BuiltAttackRow<CAttack1913, kWithEffects, Offset, Angles>(1913, "CAttack1913"),
    BuiltAttackRow<CAttack1914, kWithEffects, Offset, Angles>(1914, "CAttack1914"),
};

}  // namespace

// The span covers all 14 rows of the static array and stays valid for the program's lifetime.
std::span<const AttackNumberRow> AttackSet19Rows() { return kRows; }

}  // namespace vq3
