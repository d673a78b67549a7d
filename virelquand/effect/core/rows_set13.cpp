// The effects of character set 13.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Param1, Param2>(1301, "CEffect1301"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1302, "CEffect1302"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1303, "CEffect1303"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1304, "CEffect1304"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1305, "CEffect1305"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1306, "CEffect1306"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1307, "CEffect1307"),
    OpenRow<kKeyRunning, Position>(1308, "CEffect1308"),
    OpenRow<kKeyRunning, Position, Vector, Param1>(1309, "CEffect1309"),
    OpenRow<kKeyRunning, Position, Vector, Param1>(1310, "CEffect1310"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet13Rows() { return kRows; }

}  // namespace vq3
