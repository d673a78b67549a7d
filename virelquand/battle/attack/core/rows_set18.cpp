// The attacks of character set 18: bolts, placed pillars and spheres, and
// the summons (1808 to 1810, 1813 to 1816).
#include "virelquand/battle/attack/classes/set18/attack_set18.h"
#include "virelquand/battle/attack/classes/summon/attack_summons.h"
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

// Each row ties an attack number to the class with the same digits and to that class's name
// string. It also lists, from attack_arg, the kinds of argument the class is built with. The rows
// run in ascending order from 1801 to 1818, and every one is kWithEffects. 1811 is the only row
// here that takes a Point, and it lists the Point before its Offset.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack1801, kWithEffects, Offset, Angles>(1801, "CAttack1801"),
    BuiltAttackRow<CAttack1802, kWithEffects, Offset>(1802, "CAttack1802"),
    BuiltAttackRow<CAttack1803, kWithEffects, Offset>(1803, "CAttack1803"),
    BuiltAttackRow<CAttack1804, kWithEffects, Offset>(1804, "CAttack1804"),
    BuiltAttackRow<CAttack1805, kWithEffects, Offset>(1805, "CAttack1805"),
    BuiltAttackRow<CAttack1806, kWithEffects, Offset>(1806, "CAttack1806"),
    BuiltAttackRow<CAttack1807, kWithEffects, Offset>(1807, "CAttack1807"),
    BuiltAttackRow<CAttack1808, kWithEffects, Offset, Angles>(1808, "CAttack1808"),
    BuiltAttackRow<CAttack1809, kWithEffects, Offset, Angles>(1809, "CAttack1809"),
    BuiltAttackRow<CAttack1810, kWithEffects, Offset>(1810, "CAttack1810"),
    BuiltAttackRow<CAttack1811, kWithEffects, Point, Offset>(1811, "CAttack1811"),
    BuiltAttackRow<CAttack1812, kWithEffects, Offset, Angles>(1812, "CAttack1812"),
    BuiltAttackRow<CAttack1813, kWithEffects, Offset, Angles>(1813, "CAttack1813"),
    BuiltAttackRow<CAttack1814, kWithEffects, Offset, Angles>(1814, "CAttack1814"),
    BuiltAttackRow<CAttack1815, kWithEffects, Offset, Angles>(1815, "CAttack1815"),
    BuiltAttackRow<CAttack1816, kWithEffects, Offset, Angles>(1816, "CAttack1816"),
    BuiltAttackRow<CAttack1817, kWithEffects, Offset>(1817, "CAttack1817"),
    BuiltAttackRow<CAttack1818, kWithEffects, Offset>(1818, "CAttack1818"),
};

}  // namespace

// The span covers the whole array, so its size is the row count, 18 here. Because the array has
// static storage, the span stays valid for as long as the program runs.
std::span<const AttackNumberRow> AttackSet18Rows() { return kRows; }

}  // namespace vq3
