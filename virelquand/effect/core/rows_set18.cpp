// The effects of character set 18.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Param1, Param2>(1801, "CEffect1801"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1802, "CEffect1802"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1803, "CEffect1803"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Vector2, Colour>(1804, "CEffect1804"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1805, "CEffect1805"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1806, "CEffect1806"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1807, "CEffect1807"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1808, "CEffect1808"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1809, "CEffect1809"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Colour>(1810, "CEffect1810"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1811, "CEffect1811"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1812, "CEffect1812"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1813, "CEffect1813"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Colour>(1814, "CEffect1814"),
    OpenRow<kKeyStep, Position, Param1, Param2, Colour>(1815, "CEffect1815"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1816, "CEffect1816"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet18Rows() { return kRows; }

}  // namespace vq3
