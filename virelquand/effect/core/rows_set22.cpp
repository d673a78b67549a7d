// The effects of character set 22.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2201, "CEffect2201"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2202, "CEffect2202"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2, Colour>(2203, "CEffect2203"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Colour>(2204, "CEffect2204"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2205, "CEffect2205"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2206, "CEffect2206"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet22Rows() { return kRows; }

}  // namespace vq3
