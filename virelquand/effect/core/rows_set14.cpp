// The effects of character set 14.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyStep, Position, Param1, Param2>(1401, "CEffect1401"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1402, "CEffect1402"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1403, "CEffect1403"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1404, "CEffect1404"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1405, "CEffect1405"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1406, "CEffect1406"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1407, "CEffect1407"),
    OpenRow<kKeyRunning, Position, Vector, Vector2, Param1, Param2>(1408, "CEffect1408"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1409, "CEffect1409"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1410, "CEffect1410"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet14Rows() { return kRows; }

}  // namespace vq3
