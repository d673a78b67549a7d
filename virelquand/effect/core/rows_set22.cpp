// The effects of character set 22.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set22/effect_set22.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Each row ties an effect number to the class it builds, the owner key kind and the effect_arg
// kinds listed after it, in order. All six here use kKeyRunning. 2203 lists Vector2 and a Colour,
// 2204 lists Vector and a Colour, and the rest list only Vector, Param1 and Param2.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect2201, kKeyRunning, Position, Vector, Param1, Param2>(2201, "CEffect2201"),
    BuiltRow<CEffect2202, kKeyRunning, Position, Vector, Param1, Param2>(2202, "CEffect2202"),
    BuiltRow<CEffect2203, kKeyRunning, Position, Vector2, Param1, Param2, Colour>(2203, "CEffect2203"),
    BuiltRow<CEffect2204, kKeyRunning, Position, Vector, Param1, Param2, Colour>(2204, "CEffect2204"),
    BuiltRow<CEffect2205, kKeyRunning, Position, Vector, Param1, Param2>(2205, "CEffect2205"),
    BuiltRow<CEffect2206, kKeyRunning, Position, Vector, Param1, Param2>(2206, "CEffect2206"),
};

}  // namespace

// The span views the namespace-scope array, so it stays valid for the whole run of the program.
std::span<const EffectNumberRow> EffectSet22Rows() { return kRows; }

}  // namespace vq3
