// The effects of character set 18.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set18/effect_set18.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 1811, 1812 and 1815 are keyed by the step argument, the rest by the running key. 1804, 1810,
// 1814 and 1815 receive the caller's colour pointer as passed, null when Add got none.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1801, kKeyRunning, Position, Param1, Param2>(1801, "CEffect1801"),
    BuiltRow<CEffect1802, kKeyRunning, Position, Param1, Param2>(1802, "CEffect1802"),
    BuiltRow<CEffect1803, kKeyRunning, Position, Param1, Param2>(1803, "CEffect1803"),
    BuiltRow<CEffect1804, kKeyRunning, Position, Param1, Param2, Vector2, Colour>(1804, "CEffect1804"),
    BuiltRow<CEffect1805, kKeyRunning, Position, Param1, Param2>(1805, "CEffect1805"),
    BuiltRow<CEffect1806, kKeyRunning, Position, Param1, Param2>(1806, "CEffect1806"),
    BuiltRow<CEffect1807, kKeyRunning, Position, Param1, Param2>(1807, "CEffect1807"),
    BuiltRow<CEffect1808, kKeyRunning, Position, Param1, Param2>(1808, "CEffect1808"),
    BuiltRow<CEffect1809, kKeyRunning, Position, Param1, Param2>(1809, "CEffect1809"),
    BuiltRow<CEffect1810, kKeyRunning, Position, Param1, Param2, Colour>(1810, "CEffect1810"),
    BuiltRow<CEffect1811, kKeyStep, Position, Param1, Param2>(1811, "CEffect1811"),
    BuiltRow<CEffect1812, kKeyStep, Position, Param1, Param2>(1812, "CEffect1812"),
    BuiltRow<CEffect1813, kKeyRunning, Position, Param1, Param2>(1813, "CEffect1813"),
    BuiltRow<CEffect1814, kKeyRunning, Position, Vector, Param1, Param2, Colour>(1814, "CEffect1814"),
    BuiltRow<CEffect1815, kKeyStep, Position, Param1, Param2, Colour>(1815, "CEffect1815"),
    BuiltRow<CEffect1816, kKeyRunning, Position, Param1, Param2>(1816, "CEffect1816"),
};

}  // namespace

// The set 18 family's list, ascending.
std::span<const EffectNumberRow> EffectSet18Rows() { return kRows; }

}  // namespace vq3
