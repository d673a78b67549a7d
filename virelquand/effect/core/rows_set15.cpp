// The effects of character set 15.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set15/effect_set15.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 1503, 1505 and 1506 receive the running key but get owner key 0, so their own key cannot reach
// them; 1504 keeps it. 1502 receives vector2 after the two params.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1501, kKeyRunning, Position, Vector, Param1>(1501, "CEffect1501"),
    BuiltRow<CEffect1502, kKeyRunning, Position, Vector, Param1, Param2, Vector2>(1502, "CEffect1502"),
    BuiltRow<CEffect1503, kKeyRunningUnkept, Param1, Side>(1503, "CEffect1503"),
    BuiltRow<CEffect1504, kKeyRunning, Param1, Side>(1504, "CEffect1504"),
    BuiltRow<CEffect1505, kKeyRunningUnkept, Param1, Param2, Side>(1505, "CEffect1505"),
    BuiltRow<CEffect1506, kKeyRunningUnkept, Param1, Side>(1506, "CEffect1506"),
};

}  // namespace

// The set 15 family's list.
std::span<const EffectNumberRow> EffectSet15Rows() { return kRows; }

}  // namespace vq3
