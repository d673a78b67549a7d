// The system effects 1 to 165 (fades, hit sparks, glows, smoke, the trail).
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyNone>(1, "CEffect0001"),
    OpenRow<kKeyNone, Param1, Param2>(10, "CEffect0010"),
    OpenRow<kKeyNone, Param1, Param2>(11, "CEffect0011"),
    OpenRow<kKeyNone, Param1>(101, "CEffect0101"),
    OpenRow<kKeyNone, Int<0>>(102, "CEffect0102"),
    OpenRow<kKeyNone, Int<1>>(103, "CEffect0102"),
    NothingRow(110),
    OpenRow<kKeyRunning, Position>(111, "CEffect0111"),
    OpenRow<kKeyRunning, Position>(112, "CEffect0112"),
    OpenRow<kKeyRunning, Position>(113, "CEffect0113"),
    OpenRow<kKeyRunning, Position>(114, "CEffect0114"),
    OpenRow<kKeyRunning, Position>(115, "CEffect0115"),
    OpenRow<kKeyRunning, Position>(116, "CEffect0116"),
    OpenRow<kKeyRunning, Position>(117, "CEffect0117"),
    OpenRow<kKeyRunning, Position>(118, "CEffect0118"),
    OpenRow<kKeyRunning, Position, Param2, Side>(120, "CEffect0120"),
    OpenRow<kKeyRunning, Position, Param2, Side>(121, "CEffect0121"),
    OpenRow<kKeyRunning, Position, Param2, Side>(122, "CEffect0122"),
    OpenRow<kKeyRunning, Position>(125, "CEffect0125"),
    OpenRow<kKeyRunning, Position>(126, "CEffect0126", kEffectFlagExtra),
    OpenRow<kKeyRunning, Position>(127, "CEffect0127", kEffectFlagExtra),
    OpenRow<kKeyRunning, Position>(128, "CEffect0128"),
    OpenRow<kKeyRunning, Position>(129, "CEffect0129"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(130, "CEffect0130"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(131, "CEffect0131"),
    OpenRow<kKeyRunning, Position>(132, "CEffect0132", kEffectFlagExtra),
    OpenRow<kKeyRunning, Position>(133, "CEffect0133"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(134, "CEffect0134"),
    OpenRow<kKeyRunning, Position, Vector2, Param1, Param2>(135, "CEffect0134"),
    OpenRow<kKeyRunning, Position, Param1>(136, "CEffect0136"),
    OpenRow<kKeyRunning, Position>(137, "CEffect0137"),
    OpenRow<kKeyRunning>(138, "CEffect0138"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Int<0>>(139, "CEffect0145"),
    OpenRow<kKeyRunning, Position, Param1, Param2>(140, "CEffect0140"),
    OpenRow<kKeyRunning, Position, Colour, Param1, Param2>(141, "CEffect0141"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(142, "CEffect0142"),
    OpenRow<kKeyRunning, Position>(143, "CEffect0143", kEffectFlagExtra),
    OpenRow<kKeyRunning, Position, Param1, Param2, Int<1>>(145, "CEffect0145"),
    OpenRow<kKeyRunning, Position, Vector2, Colour, Param1, Param2>(146, "CEffect0146"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(147, "CEffect0147"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(148, "CEffect0148"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2>(149, "CEffect0149"),
    OpenRow<kKeyRunning, Position>(150, "CEffect0150"),
    OpenRow<kKeyRunning, Position, Colour>(151, "CEffect0151"),
    OpenRow<kKeyRunning, Position>(152, "CEffect0152"),
    OpenRow<kKeyRunning, Position>(154, "CEffect0154"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Colour>(155, "CEffect0155"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Colour>(156, "CEffect0156"),
    OpenRow<kKeyRunning, Position>(157, "CEffect0157"),
    NothingRow(158),
    OpenRow<kKeyRunning, Position>(159, "CEffect0159"),
    OpenRow<kKeyRunning, Position, Vector, Param1, Param2, Colour>(160, "CEffectTrail"),
    OpenRow<kKeyRunning, Position>(161, "CEffect0161"),
    OpenRow<kKeyRunning, Position>(162, "CEffect0162"),
    OpenRow<kKeyRunning, Position, Param1, Param2, Colour>(163, "CEffect0163"),
    OpenRow<kKeyRunning, Position>(164, "CEffect0164"),
    OpenRow<kKeyRunning, Position>(165, "CEffect0165"),
};

}  // namespace

std::span<const EffectNumberRow> SystemEffectRows() { return kRows; }

}  // namespace vq3
