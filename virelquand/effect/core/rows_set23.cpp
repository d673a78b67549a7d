// The effects of character set 23.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2301, "CEffect2301"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2302, "CEffect2302"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2303, "CEffect2303"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Colour>(2304, "CEffect2304"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2, Colour>(2305, "CEffect2305"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet23Rows() { return kRows; }

}  // namespace vq3
