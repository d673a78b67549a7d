// The effects of character set 21.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2101, "CEffect2101"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(2102, "CEffect2102"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(2103, "CEffect2103"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Vector2, Colour>(2104, "CEffect2104"),
    OpenRow<kKeyRunning, Position, Vector, Vector2, Param1, Param2>(2105, "CEffect2105"),
    OpenRow<kKeyRunning, Position, Vector, Vector2, Param1, Param2>(2106, "CEffect2106"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, FixedColour<1.0f,1.0f,1.0f,1.0f>>(2107, "CEffect2107"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet21Rows() { return kRows; }

}  // namespace vq3
