// The field effects 601 to 642 (weather and field objects).
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/field/field_objects.h"
#include "virelquand/effect/field/field_particles.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Every row is gated by kEffectFlagField and keyed by the running key. The Int and FixedColour
// arguments are fixed here, so Add supplies only the position, plus the vector for 601, 611 and
// 612. 611 and 612 share CEffectSandDust and 621 and 622 share CEffect0621; each pair differs only
// in its colour. Rows stay ascending by number, as the family lists are.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffectSnow, kKeyRunning, Position, Vector, Int<8>, Int<1000>>(601, "CEffectSnow", kEffectFlagField),
    BuiltRow<CEffectSandDust, kKeyRunning, Position, Vector, Int<12>, Int<10>, FixedColour<1.0f,0.8f,0.6f,0.5f>>(611, "CEffectSandDust", kEffectFlagField),
    BuiltRow<CEffectSandDust, kKeyRunning, Position, Vector, Int<12>, Int<10>, FixedColour<1.0f,0.5f,0.2f,0.5f>>(612, "CEffectSandDust", kEffectFlagField),
    BuiltRow<CEffect0621, kKeyRunning, Position, Int<10>, Int<10>, FixedColour<1.0f,0.8f,0.6f,0.5f>>(621, "CEffect0621", kEffectFlagField),
    BuiltRow<CEffect0621, kKeyRunning, Position, Int<10>, Int<10>, FixedColour<1.0f,0.5f,0.2f,0.5f>>(622, "CEffect0621", kEffectFlagField),
    BuiltRow<CEffect0631, kKeyRunning, Position, Int<5>, Int<90>, FixedColour<1.0f,1.0f,1.0f,1.0f>>(631, "CEffect0631", kEffectFlagField),
    BuiltRow<CEffect0641, kKeyRunning, Position, Int<80>, Int<100>, FixedColour<1.0f,1.0f,1.0f,1.0f>>(641, "CEffect0641", kEffectFlagField),
    BuiltRow<CEffect0642, kKeyRunning, Position>(642, "CEffect0642", kEffectFlagField),
};

}  // namespace

// The whole array as this family's list for the combined table.
std::span<const EffectNumberRow> FieldEffectRows() { return kRows; }

}  // namespace vq3
