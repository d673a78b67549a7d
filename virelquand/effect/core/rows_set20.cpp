// The effects of character set 20.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set20/effect_set20.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// 2011 takes no key and no arguments: its Create gets only the environment and its owner key is 0.
// 2006 receives no position and takes side, as does 2009 after its params. The other rows take the
// running key.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect2001, kKeyRunning, Position, Param1, Param2>(2001, "CEffect2001"),
    BuiltRow<CEffect2002, kKeyRunning, Position, Param1, Param2>(2002, "CEffect2002"),
    BuiltRow<CEffect2003, kKeyRunning, Position, Param1, Param2>(2003, "CEffect2003"),
    BuiltRow<CEffect2004, kKeyRunning, Position, Vector2, Param1, Param2>(2004, "CEffect2004"),
    BuiltRow<CEffect2005, kKeyRunning, Position, Vector2, Param1, Param2>(2005, "CEffect2005"),
    BuiltRow<CEffect2006, kKeyRunning, Param1, Side>(2006, "CEffect2006"),
    BuiltRow<CEffect2007, kKeyRunning, Position, Vector, Param1, Param2>(2007, "CEffect2007"),
    BuiltRow<CEffect2008, kKeyRunning, Position, Param1, Param2>(2008, "CEffect2008"),
    BuiltRow<CEffect2009, kKeyRunning, Position, Param1, Param2, Side>(2009, "CEffect2009"),
    BuiltRow<CEffect2010, kKeyRunning, Position, Vector, Param1>(2010, "CEffect2010"),
    BuiltRow<CEffect2011, kKeyNone>(2011, "CEffect2011"),
    BuiltRow<CEffect2012, kKeyRunning, Position, Param1, Param2>(2012, "CEffect2012"),
};

}  // namespace

// The set 20 family's list, ascending.
std::span<const EffectNumberRow> EffectSet20Rows() { return kRows; }

}  // namespace vq3
