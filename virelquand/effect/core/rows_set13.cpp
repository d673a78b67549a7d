// The effects of character set 13.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set13/effect_set13.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Every row takes the running key and none is gated. 1302 and 1304 to 1306 add the vector, 1309
// and 1310 the vector with param1 only, and 1308 receives just the position.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1301, kKeyRunning, Position, Param1, Param2>(1301, "CEffect1301"),
    BuiltRow<CEffect1302, kKeyRunning, Position, Vector, Param1, Param2>(1302, "CEffect1302"),
    BuiltRow<CEffect1303, kKeyRunning, Position, Param1, Param2>(1303, "CEffect1303"),
    BuiltRow<CEffect1304, kKeyRunning, Position, Vector, Param1, Param2>(1304, "CEffect1304"),
    BuiltRow<CEffect1305, kKeyRunning, Position, Vector, Param1, Param2>(1305, "CEffect1305"),
    BuiltRow<CEffect1306, kKeyRunning, Position, Vector, Param1, Param2>(1306, "CEffect1306"),
    BuiltRow<CEffect1307, kKeyRunning, Position, Param1, Param2>(1307, "CEffect1307"),
    BuiltRow<CEffect1308, kKeyRunning, Position>(1308, "CEffect1308"),
    BuiltRow<CEffect1309, kKeyRunning, Position, Vector, Param1>(1309, "CEffect1309"),
    BuiltRow<CEffect1310, kKeyRunning, Position, Vector, Param1>(1310, "CEffect1310"),
};

}  // namespace

// The set 13 family's list, ascending.
std::span<const EffectNumberRow> EffectSet13Rows() { return kRows; }

}  // namespace vq3
