// The screen effects: 200 and 500 to 510 (quads, flashes, the cut-in).
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyRunning, Position, Vector, Colour>(200, "CEffect0200", kEffectFlagExtra),
    OpenRow<kKeyNone, Param1Or<20>, FixedColour<0.0f,0.0f,0.0f,0.7f>>(500, "CEffectScreenQuad"),
    OpenRow<kKeyNone, Int<45>, FixedColour<0.0f,0.0f,0.0f,0.85f>>(501, "CEffectScreenQuad"),
    OpenRow<kKeyNone, Param1, Colour>(502, "CEffectScreenQuad"),
    OpenRow<kKeyNone, Param1, Colour>(503, "CEffect0503"),
    OpenRow<kKeyNone, Param1, Colour>(505, "CEffect0505"),
    OpenRow<kKeyNone, Param1, Colour>(506, "CEffect0506"),
    OpenRow<kKeyNone, Param1, Colour>(507, "CEffect0507"),
    OpenRow<kKeyNone, Param1, Colour>(508, "CEffect0508"),
    OpenRow<kKeyNone, Param1, Side>(510, "CEffectCutIn", kEffectFlagCutIn),
};

}  // namespace

std::span<const EffectNumberRow> ScreenEffectRows() { return kRows; }

}  // namespace vq3
