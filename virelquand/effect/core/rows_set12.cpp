// The effects of character set 12.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set12/effect_set12.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Both rows take the running key; 1201 receives no param2.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1201, kKeyRunning, Position, Param1>(1201, "CEffect1201"),
    BuiltRow<CEffect1202, kKeyRunning, Position, Param1, Param2>(1202, "CEffect1202"),
};

}  // namespace

// The set 12 family's list.
std::span<const EffectNumberRow> EffectSet12Rows() { return kRows; }

}  // namespace vq3
