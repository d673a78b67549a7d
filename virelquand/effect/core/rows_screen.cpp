// The screen effects: 200 and 500 to 510 (quads, flashes, the cut-in).
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/screen/effect_screen.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Only 200 (extra) and 510 (cut-in) are gated. 500 to 510 take no key, so their owner key is 0 and
// only the key-0 operations reach them. 500 turns a param1 of 0 into 20; 501 ignores param1 and
// the caller's colour, using 45 and its own.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect0200, kKeyRunning, Position, Vector, Colour>(200, "CEffect0200", kEffectFlagExtra),
    BuiltRow<CEffectScreenQuad, kKeyNone, Param1Or<20>, FixedColour<0.0f,0.0f,0.0f,0.7f>>(500, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, kKeyNone, Int<45>, FixedColour<0.0f,0.0f,0.0f,0.85f>>(501, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, kKeyNone, Param1, Colour>(502, "CEffectScreenQuad"),
    BuiltRow<CEffect0503, kKeyNone, Param1, Colour>(503, "CEffect0503"),
    BuiltRow<CEffect0505, kKeyNone, Param1, Colour>(505, "CEffect0505"),
    BuiltRow<CEffect0506, kKeyNone, Param1, Colour>(506, "CEffect0506"),
    BuiltRow<CEffect0507, kKeyNone, Param1, Colour>(507, "CEffect0507"),
    BuiltRow<CEffect0508, kKeyNone, Param1, Colour>(508, "CEffect0508"),
    BuiltRow<CEffectCutIn, kKeyNone, Param1, Side>(510, "CEffectCutIn", kEffectFlagCutIn),
};

}  // namespace

// The screen family's list, ascending from 200.
std::span<const EffectNumberRow> ScreenEffectRows() { return kRows; }

}  // namespace vq3
