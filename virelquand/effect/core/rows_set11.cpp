// The effects of character set 11.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set11/effect_set11.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 1101, 1106, 1107 and 1108 take the step argument as key and owner key: Add(5, 1101, ...) gives
// owner key 5 whatever runningKey is. The rest take the running key after the step. No row is
// gated; 1107 receives only the position.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1101, kKeyStep, Position, Param1, Param2>(1101, "CEffect1101"),
    BuiltRow<CEffect1102, kKeyRunning, Position, Param1, Param2>(1102, "CEffect1102"),
    BuiltRow<CEffect1103, kKeyRunning, Position, Param1, Param2>(1103, "CEffect1103"),
    BuiltRow<CEffect1104, kKeyRunning, Position, Param1, Param2>(1104, "CEffect1104"),
    BuiltRow<CEffect1105, kKeyRunning, Position, Param1, Param2>(1105, "CEffect1105"),
    BuiltRow<CEffect1106, kKeyStep, Position, Vector, Param1, Param2>(1106, "CEffect1106"),
    BuiltRow<CEffect1107, kKeyStep, Position>(1107, "CEffect1107"),
    BuiltRow<CEffect1108, kKeyStep, Position, Param1, Param2>(1108, "CEffect1108"),
    BuiltRow<CEffect1109, kKeyRunning, Position, Param1, Param2>(1109, "CEffect1109"),
    BuiltRow<CEffect1110, kKeyRunning, Position, Param1, Param2>(1110, "CEffect1110"),
    BuiltRow<CEffect1111, kKeyRunning, Position, Param1, Param2>(1111, "CEffect1111"),
};

}  // namespace

// The set 11 family's list, ascending.
std::span<const EffectNumberRow> EffectSet11Rows() { return kRows; }

}  // namespace vq3
