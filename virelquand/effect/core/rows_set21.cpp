// The effects of character set 21.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set21/effect_set21.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Every row takes the running key. 2107 passes a fixed four-float colour built here; 2104 passes
// the caller's colour. 2105 and 2106 take both vectors.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect2101, kKeyRunning, Position, Vector, Param1, Param2>(2101, "CEffect2101"),
    BuiltRow<CEffect2102, kKeyRunning, Position, Param1, Param2>(2102, "CEffect2102"),
    BuiltRow<CEffect2103, kKeyRunning, Position, Vector2, Param1, Param2>(2103, "CEffect2103"),
    BuiltRow<CEffect2104, kKeyRunning, Position, Param1, Param2, Vector2, Colour>(2104, "CEffect2104"),
    BuiltRow<CEffect2105, kKeyRunning, Position, Vector, Vector2, Param1, Param2>(2105, "CEffect2105"),
    BuiltRow<CEffect2106, kKeyRunning, Position, Vector, Vector2, Param1, Param2>(2106, "CEffect2106"),
    BuiltRow<CEffect2107, kKeyRunning, Position, Vector, Param1, Param2, FixedColour<1.0f,1.0f,1.0f,1.0f>>(2107, "CEffect2107"),
};

}  // namespace

// The set 21 family's list, ascending.
std::span<const EffectNumberRow> EffectSet21Rows() { return kRows; }

}  // namespace vq3
