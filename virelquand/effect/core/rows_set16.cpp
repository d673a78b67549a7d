// The effects of character set 16.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set16/effect_set16.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 1601, 1602, 1604 and 1606 are keyed by the step argument, the others by the running key. 1605
// receives param2 but no param1. Vector2 rows and vector rows are separate; no row takes both.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1601, kKeyStep, Position, Param1, Param2>(1601, "CEffect1601"),
    BuiltRow<CEffect1602, kKeyStep, Position, Param1, Param2>(1602, "CEffect1602"),
    BuiltRow<CEffect1603, kKeyRunning, Position, Vector2, Param1, Param2>(1603, "CEffect1603"),
    BuiltRow<CEffect1604, kKeyStep, Position, Param1, Param2>(1604, "CEffect1604"),
    BuiltRow<CEffect1605, kKeyRunning, Position, Param2>(1605, "CEffect1605"),
    BuiltRow<CEffect1606, kKeyStep, Position, Param1, Param2>(1606, "CEffect1606"),
    BuiltRow<CEffect1607, kKeyRunning, Position, Vector2, Param1, Param2>(1607, "CEffect1607"),
    BuiltRow<CEffect1608, kKeyRunning, Position, Vector2, Param1, Param2>(1608, "CEffect1608"),
    BuiltRow<CEffect1609, kKeyRunning, Position, Vector2, Param1, Param2>(1609, "CEffect1609"),
    BuiltRow<CEffect1610, kKeyRunning, Position, Vector2, Param1, Param2>(1610, "CEffect1610"),
    BuiltRow<CEffect1611, kKeyRunning, Position, Vector2, Param1, Param2>(1611, "CEffect1611"),
    BuiltRow<CEffect1612, kKeyRunning, Position, Vector, Param1, Param2>(1612, "CEffect1612"),
    BuiltRow<CEffect1613, kKeyRunning, Position, Vector, Param1, Param2>(1613, "CEffect1613"),
    BuiltRow<CEffect1614, kKeyRunning, Position, Vector, Param1, Param2>(1614, "CEffect1614"),
    BuiltRow<CEffect1615, kKeyRunning, Position, Vector, Param1, Param2>(1615, "CEffect1615"),
    BuiltRow<CEffect1616, kKeyRunning, Position, Vector2, Param1, Param2>(1616, "CEffect1616"),
};

}  // namespace

// The set 16 family's list, ascending.
std::span<const EffectNumberRow> EffectSet16Rows() { return kRows; }

}  // namespace vq3
