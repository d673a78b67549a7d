// The system effects 1 to 165 (fades, hit sparks, glows, smoke, the trail).
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/system/effect_auras.h"
#include "virelquand/effect/system/effect_glows.h"
#include "virelquand/effect/system/effect_hit_sparks.h"
#include "virelquand/effect/system/effect_rings.h"
#include "virelquand/effect/system/effect_shock_meshes.h"
#include "virelquand/effect/system/effect_sprays.h"
#include "virelquand/effect/system/effect_title.h"
#include "virelquand/effect/trail/effect_trail.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Numbers rise through the table but leave gaps, such as 119, 123, 124, 144 and 153; NothingRow
// keeps 110 and 158 as numbers with no class. Some classes serve two numbers and differ only in
// the kinds passed. 102 and 103 share CEffect0102 with Int<0> and Int<1>. 134 and 135 share
// CEffect0134 with Vector and Vector2. 139 and 145 share CEffect0145 with Int<0> and Int<1>. Rows
// 1 to 103 use kKeyNone and rows from 111 on use kKeyRunning. 126, 127, 132 and 143 alone carry
// kEffectFlagExtra. 138 lists no kinds, and 160 is CEffectTrail.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect0001, kKeyNone>(1, "CEffect0001"),
    BuiltRow<CEffect0010, kKeyNone, Param1, Param2>(10, "CEffect0010"),
    BuiltRow<CEffect0011, kKeyNone, Param1, Param2>(11, "CEffect0011"),
    BuiltRow<CEffect0101, kKeyNone, Param1>(101, "CEffect0101"),
    BuiltRow<CEffect0102, kKeyNone, Int<0>>(102, "CEffect0102"),
    BuiltRow<CEffect0102, kKeyNone, Int<1>>(103, "CEffect0102"),
    NothingRow(110),
    BuiltRow<CEffect0111, kKeyRunning, Position>(111, "CEffect0111"),
    BuiltRow<CEffect0112, kKeyRunning, Position>(112, "CEffect0112"),
    BuiltRow<CEffect0113, kKeyRunning, Position>(113, "CEffect0113"),
    BuiltRow<CEffect0114, kKeyRunning, Position>(114, "CEffect0114"),
    BuiltRow<CEffect0115, kKeyRunning, Position>(115, "CEffect0115"),
    BuiltRow<CEffect0116, kKeyRunning, Position>(116, "CEffect0116"),
    BuiltRow<CEffect0117, kKeyRunning, Position>(117, "CEffect0117"),
    BuiltRow<CEffect0118, kKeyRunning, Position>(118, "CEffect0118"),
    BuiltRow<CEffect0120, kKeyRunning, Position, Param2, Side>(120, "CEffect0120"),
    BuiltRow<CEffect0121, kKeyRunning, Position, Param2, Side>(121, "CEffect0121"),
    BuiltRow<CEffect0122, kKeyRunning, Position, Param2, Side>(122, "CEffect0122"),
    BuiltRow<CEffect0125, kKeyRunning, Position>(125, "CEffect0125"),
    BuiltRow<CEffect0126, kKeyRunning, Position>(126, "CEffect0126", kEffectFlagExtra),
    BuiltRow<CEffect0127, kKeyRunning, Position>(127, "CEffect0127", kEffectFlagExtra),
    BuiltRow<CEffect0128, kKeyRunning, Position>(128, "CEffect0128"),
    BuiltRow<CEffect0129, kKeyRunning, Position>(129, "CEffect0129"),
    BuiltRow<CEffect0130, kKeyRunning, Position, Vector, Param1, Param2>(130, "CEffect0130"),
    BuiltRow<CEffect0131, kKeyRunning, Position, Param1, Param2>(131, "CEffect0131"),
    BuiltRow<CEffect0132, kKeyRunning, Position>(132, "CEffect0132", kEffectFlagExtra),
    BuiltRow<CEffect0133, kKeyRunning, Position>(133, "CEffect0133"),
    BuiltRow<CEffect0134, kKeyRunning, Position, Vector, Param1, Param2>(134, "CEffect0134"),
    BuiltRow<CEffect0134, kKeyRunning, Position, Vector2, Param1, Param2>(135, "CEffect0134"),
    BuiltRow<CEffect0136, kKeyRunning, Position, Param1>(136, "CEffect0136"),
    BuiltRow<CEffect0137, kKeyRunning, Position>(137, "CEffect0137"),
    BuiltRow<CEffect0138, kKeyRunning>(138, "CEffect0138"),
    BuiltRow<CEffect0145, kKeyRunning, Position, Param1, Param2, Int<0>>(139, "CEffect0145"),
    BuiltRow<CEffect0140, kKeyRunning, Position, Param1, Param2>(140, "CEffect0140"),
    BuiltRow<CEffect0141, kKeyRunning, Position, Colour, Param1, Param2>(141, "CEffect0141"),
    BuiltRow<CEffect0142, kKeyRunning, Position, Vector, Param1, Param2>(142, "CEffect0142"),
    BuiltRow<CEffect0143, kKeyRunning, Position>(143, "CEffect0143", kEffectFlagExtra),
    BuiltRow<CEffect0145, kKeyRunning, Position, Param1, Param2, Int<1>>(145, "CEffect0145"),
    BuiltRow<CEffect0146, kKeyRunning, Position, Vector2, Colour, Param1, Param2>(146, "CEffect0146"),
    BuiltRow<CEffect0147, kKeyRunning, Position, Vector, Param1, Param2>(147, "CEffect0147"),
    BuiltRow<CEffect0148, kKeyRunning, Position, Vector, Param1, Param2>(148, "CEffect0148"),
    BuiltRow<CEffect0149, kKeyRunning, Position, Vector, Param1, Param2>(149, "CEffect0149"),
    BuiltRow<CEffect0150, kKeyRunning, Position>(150, "CEffect0150"),
    BuiltRow<CEffect0151, kKeyRunning, Position, Colour>(151, "CEffect0151"),
    BuiltRow<CEffect0152, kKeyRunning, Position>(152, "CEffect0152"),
    BuiltRow<CEffect0154, kKeyRunning, Position>(154, "CEffect0154"),
    BuiltRow<CEffect0155, kKeyRunning, Position, Param1, Param2, Colour>(155, "CEffect0155"),
    BuiltRow<CEffect0156, kKeyRunning, Position, Param1, Param2, Colour>(156, "CEffect0156"),
    BuiltRow<CEffect0157, kKeyRunning, Position>(157, "CEffect0157"),
    NothingRow(158),
    BuiltRow<CEffect0159, kKeyRunning, Position>(159, "CEffect0159"),
    BuiltRow<CEffectTrail, kKeyRunning, Position, Vector, Param1, Param2, Colour>(160, "CEffectTrail"),
    BuiltRow<CEffect0161, kKeyRunning, Position>(161, "CEffect0161"),
    BuiltRow<CEffect0162, kKeyRunning, Position>(162, "CEffect0162"),
    BuiltRow<CEffect0163, kKeyRunning, Position, Param1, Param2, Colour>(163, "CEffect0163"),
    BuiltRow<CEffect0164, kKeyRunning, Position>(164, "CEffect0164"),
    BuiltRow<CEffect0165, kKeyRunning, Position>(165, "CEffect0165"),
};

}  // namespace

// The name string in a row is the class name, not the number's own name. So 139 reports
// CEffect0145, and 103 and 135 report the same name as their partners. A lookup by name therefore
// cannot tell those numbers apart.
std::span<const EffectNumberRow> SystemEffectRows() { return kRows; }

}  // namespace vq3
