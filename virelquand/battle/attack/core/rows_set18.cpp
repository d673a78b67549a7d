// The attacks of character set 18.
// Flip a row to BuiltAttackRow<CAttackN, ...> (same inputs) when its class
// lands, and include the class's header here.
#include "virelquand/battle/attack/core/attack_numbers.h"

namespace vq3 {

namespace {

using namespace attack_arg;

const AttackNumberRow kRows[] = {
    OpenAttackRow<kWithEffects, Offset, Angles>(1801, "CAttack1801"),
    OpenAttackRow<kWithEffects, Offset>(1802, "CAttack1802"),
    OpenAttackRow<kWithEffects, Offset>(1803, "CAttack1803"),
    OpenAttackRow<kWithEffects, Offset>(1804, "CAttack1804"),
    OpenAttackRow<kWithEffects, Offset>(1805, "CAttack1805"),
    OpenAttackRow<kWithEffects, Offset>(1806, "CAttack1806"),
    OpenAttackRow<kWithEffects, Offset>(1807, "CAttack1807"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1808, "CAttack1808"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1809, "CAttack1809"),
    OpenAttackRow<kWithEffects, Offset>(1810, "CAttack1810"),
    OpenAttackRow<kWithEffects, Point, Offset>(1811, "CAttack1811"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1812, "CAttack1812"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1813, "CAttack1813"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1814, "CAttack1814"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1815, "CAttack1815"),
    OpenAttackRow<kWithEffects, Offset, Angles>(1816, "CAttack1816"),
    OpenAttackRow<kWithEffects, Offset>(1817, "CAttack1817"),
    OpenAttackRow<kWithEffects, Offset>(1818, "CAttack1818"),
};

}  // namespace

std::span<const AttackNumberRow> AttackSet18Rows() { return kRows; }

}  // namespace vq3
