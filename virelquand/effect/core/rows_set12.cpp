// The effects of character set 12.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Param1>(1201, "CEffect1201"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(1202, "CEffect1202"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet12Rows() { return kRows; }

}  // namespace vq3
