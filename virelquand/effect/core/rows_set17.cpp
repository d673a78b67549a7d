// The effects of character set 17.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set17/effect_set17.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Every row takes the running key and none is gated. 1712 receives no position and 1710 nothing
// but the position; 1705 and 1706 take vector2 after the params.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1701, kKeyRunning, Position, Param1, Param2>(1701, "CEffect1701"),
    BuiltRow<CEffect1702, kKeyRunning, Position, Param1, Param2>(1702, "CEffect1702"),
    BuiltRow<CEffect1703, kKeyRunning, Position, Param1, Param2>(1703, "CEffect1703"),
    BuiltRow<CEffect1704, kKeyRunning, Position, Param1, Param2>(1704, "CEffect1704"),
    BuiltRow<CEffect1705, kKeyRunning, Position, Param1, Param2, Vector2>(1705, "CEffect1705"),
    BuiltRow<CEffect1706, kKeyRunning, Position, Vector, Param1, Param2, Vector2>(1706, "CEffect1706"),
    BuiltRow<CEffect1707, kKeyRunning, Position, Vector, Param1, Param2>(1707, "CEffect1707"),
    BuiltRow<CEffect1708, kKeyRunning, Position, Param1, Param2>(1708, "CEffect1708"),
    BuiltRow<CEffect1709, kKeyRunning, Position, Param1, Param2>(1709, "CEffect1709"),
    BuiltRow<CEffect1710, kKeyRunning, Position>(1710, "CEffect1710"),
    BuiltRow<CEffect1711, kKeyRunning, Position, Param1, Param2>(1711, "CEffect1711"),
    BuiltRow<CEffect1712, kKeyRunning, Param1, Param2>(1712, "CEffect1712"),
};

}  // namespace

// The set 17 family's list, ascending.
std::span<const EffectNumberRow> EffectSet17Rows() { return kRows; }

}  // namespace vq3
