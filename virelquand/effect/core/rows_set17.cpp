// The effects of character set 17.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Param1, Param2>(1701, "CEffect1701"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1702, "CEffect1702"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1703, "CEffect1703"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1704, "CEffect1704"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Vector2>(1705, "CEffect1705"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Vector2>(1706, "CEffect1706"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1707, "CEffect1707"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1708, "CEffect1708"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1709, "CEffect1709"),
    OpenRow<kKeyRunning, Position>(1710, "CEffect1710"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1711, "CEffect1711"),
    OpenRow<kKeyRunning, Param1, Param2>(1712, "CEffect1712"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet17Rows() { return kRows; }

}  // namespace vq3
