// The effects of character set 20.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Param1, Param2>(2001, "CEffect2001"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(2002, "CEffect2002"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(2003, "CEffect2003"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(2004, "CEffect2004"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(2005, "CEffect2005"),
    OpenRow<kKeyRunning, Param1, Side>(2006, "CEffect2006"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(2007, "CEffect2007"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(2008, "CEffect2008"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Side>(2009, "CEffect2009"),
    OpenRow<kKeyRunning, Position, Vector, Param1>(2010, "CEffect2010"),
    OpenRow<kKeyNone>(2011, "CEffect2011"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(2012, "CEffect2012"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet20Rows() { return kRows; }

}  // namespace vq3
