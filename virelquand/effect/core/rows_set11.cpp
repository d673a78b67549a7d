// The effects of character set 11.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyStep, Position, Param1, Param2>(1101, "CEffect1101"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1102, "CEffect1102"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1103, "CEffect1103"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1104, "CEffect1104"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1105, "CEffect1105"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1106, "CEffect1106"),
    OpenRow<kKeyStep, Position>(1107, "CEffect1107"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1108, "CEffect1108"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1109, "CEffect1109"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1110, "CEffect1110"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1111, "CEffect1111"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet11Rows() { return kRows; }

}  // namespace vq3
