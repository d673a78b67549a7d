// The effects of character set 15.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Vector, Param1>(1501, "CEffect1501"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Vector2>(1502, "CEffect1502"),
    OpenRow<kKeyRunningUnkept, Param1, Side>(1503, "CEffect1503"),
    OpenRow<kKeyRunning, Param1, Side>(1504, "CEffect1504"),
    OpenRow<kKeyRunningUnkept, Param1, Param2, Side>(1505, "CEffect1505"),
    OpenRow<kKeyRunningUnkept, Param1, Side>(1506, "CEffect1506"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet15Rows() { return kRows; }

}  // namespace vq3
