// The effects of character set 23.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set23/effect_set23.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Each row ties an effect number to its class, the owner key kind (kKeyRunning for all five) and
// the effect_arg kinds that follow, in order. 2304 adds a Colour, and 2305 lists Vector2 in place
// of Vector.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect2301, kKeyRunning, Position, Vector, Param1, Param2>(2301, "CEffect2301"),
    BuiltRow<CEffect2302, kKeyRunning, Position, Vector, Param1, Param2>(2302, "CEffect2302"),
    BuiltRow<CEffect2303, kKeyRunning, Position, Vector, Param1, Param2>(2303, "CEffect2303"),
    BuiltRow<CEffect2304, kKeyRunning, Position, Vector, Param1, Param2, Colour>(2304, "CEffect2304"),
    BuiltRow<CEffect2305, kKeyRunning, Position, Vector2, Param1, Param2, Colour>(2305, "CEffect2305"),
};

}  // namespace

// The span refers to the static array, so callers may keep it as long as they like.
std::span<const EffectNumberRow> EffectSet23Rows() { return kRows; }

}  // namespace vq3
