// The effects of character set 16.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyStep, Position, Param1, Param2>(1601, "CEffect1601"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1602, "CEffect1602"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1603, "CEffect1603"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1604, "CEffect1604"),
    OpenRow<kKeyRunning, Position, Param2>(1605, "CEffect1605"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1606, "CEffect1606"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1607, "CEffect1607"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1608, "CEffect1608"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1609, "CEffect1609"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1610, "CEffect1610"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1611, "CEffect1611"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1612, "CEffect1612"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1613, "CEffect1613"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1614, "CEffect1614"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(1615, "CEffect1615"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(1616, "CEffect1616"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet16Rows() { return kRows; }

}  // namespace vq3
