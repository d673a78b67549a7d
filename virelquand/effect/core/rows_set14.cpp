// The effects of character set 14.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set14/effect_set14.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 1401 is keyed by the step argument, the rest by the running key. 1408 receives both vectors;
// 1410 receives vector2 without the first vector. Args are listed in the order each Create takes
// them.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1401, kKeyStep, Position, Param1, Param2>(1401, "CEffect1401"),
    BuiltRow<CEffect1402, kKeyRunning, Position, Vector, Param1, Param2>(1402, "CEffect1402"),
    BuiltRow<CEffect1403, kKeyRunning, Position, Param1, Param2>(1403, "CEffect1403"),
    BuiltRow<CEffect1404, kKeyRunning, Position, Param1, Param2>(1404, "CEffect1404"),
    BuiltRow<CEffect1405, kKeyRunning, Position, Param1, Param2>(1405, "CEffect1405"),
    BuiltRow<CEffect1406, kKeyRunning, Position, Param1, Param2>(1406, "CEffect1406"),
    BuiltRow<CEffect1407, kKeyRunning, Position, Param1, Param2>(1407, "CEffect1407"),
    BuiltRow<CEffect1408, kKeyRunning, Position, Vector, Vector2, Param1, Param2>(1408, "CEffect1408"),
    BuiltRow<CEffect1409, kKeyRunning, Position, Param1, Param2>(1409, "CEffect1409"),
    BuiltRow<CEffect1410, kKeyRunning, Position, Vector2, Param1, Param2>(1410, "CEffect1410"),
};

}  // namespace

// The set 14 family's list, ascending.
std::span<const EffectNumberRow> EffectSet14Rows() { return kRows; }

}  // namespace vq3
