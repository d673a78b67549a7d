/*
 * Maps effect numbers to rows that name the class to build, the kinds of argument it takes and the
 * class name as text. kRows is kept in ascending number order, which the binary search in
 * FindEffectNumber relies on. A class can stand under several numbers with different fixed
 * arguments, as CEffect0102 does for 102 to 105, or CEffect1301 does for 1301 (following) and 1303
 * (staying). A test can swap the searched rows with SetEffectRowsForTest, while EffectNumberTable
 * always gives kRows. The two describe helpers turn a float or colour argument into short text.
 */
#include "virelquand4/effect/core/effect_numbers.h"

#include <algorithm>
#include <cstdio>

#include "virelquand4/effect/chara/effect_set1.h"
#include "virelquand4/effect/chara/effect_set2.h"
#include "virelquand4/effect/chara/effect_set3.h"
#include "virelquand4/effect/dust/effect_dust.h"
#include "virelquand4/effect/field/effect_field.h"
#include "virelquand4/effect/flash/effect_hit_flash.h"
#include "virelquand4/effect/impact/effect_impact.h"
#include "virelquand4/effect/ring/effect_glow_ring.h"
#include "virelquand4/effect/ring/effect_shock_mesh.h"
#include "virelquand4/effect/screen/effect_cut_in.h"
#include "virelquand4/effect/screen/effect_round_call.h"
#include "virelquand4/effect/screen/effect_screen_quad.h"
#include "virelquand4/effect/sets/effect_set4.h"
#include "virelquand4/effect/sets/effect_set5.h"
#include "virelquand4/effect/slash/effect_slash.h"
#include "virelquand4/effect/spark/effect_burst.h"
#include "virelquand4/effect/spark/effect_hit_spark.h"
#include "virelquand4/effect/trail/effect_trail.h"

namespace vq4 {

namespace effect_arg {

std::string DescribeFloat(float v) {
  char text[32];
  // Widened to double explicitly, as the variadic call would do anyway.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  // The char array converts to a std::string copy, so the local buffer need not outlive the call.
  return text;
}

// Reads exactly four floats from rgba. Each %g value takes at most about a dozen characters, so
// the whole text stays well under 96 and is not cut: {1, 0.5, 0, 1} gives "colour (1, 0.5, 0, 1)".
std::string DescribeColour(const float rgba[4]) {
  char text[96];
  // %g keeps six significant digits, drops trailing zeros and switches to exponent form for very
  // small or very large values.
  std::snprintf(text, sizeof text, "colour (%g, %g, %g, %g)", static_cast<double>(rgba[0]),
                static_cast<double>(rgba[1]), static_cast<double>(rgba[2]), static_cast<double>(rgba[3]));
  return text;
}

}  // namespace effect_arg

namespace {

using namespace effect_arg;

// Ascending by number. A class that lands turns its OpenRow<Args...> into
// BuiltRow<Class, Args...> with the same arguments.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect0010, N, P>(10, "CEffect0010"),
    BuiltRow<CEffect0011, N, P>(11, "CEffect0011"),
    BuiltRow<CEffect0101, N>(101, "CEffect0101"),
    BuiltRow<CEffect0102, Int<0>>(102, "CEffect0102"),
    BuiltRow<CEffect0102, Int<1>>(103, "CEffect0102"),
    BuiltRow<CEffect0102, Int<2>>(104, "CEffect0102"),
    BuiltRow<CEffect0102, Int<3>>(105, "CEffect0102"),
    BuiltRow<CEffect0111, Position>(111, "CEffect0111"),
    BuiltRow<CEffect0112, Position>(112, "CEffect0112"),
    BuiltRow<CEffect0113, Position, Vector>(113, "CEffect0113"),
    BuiltRow<CEffect0114, Position, Float<0.0f>>(114, "CEffect0114"),
    BuiltRow<CEffect0115, Position, Float<0.0f>>(115, "CEffect0115"),
    BuiltRow<CEffect0116, Position, Vector, Float<0.0f>, M>(116, "CEffect0116"),
    BuiltRow<CEffect0114, Position, Float<90.0f>>(117, "CEffect0114"),
    BuiltRow<CEffect0115, Position, Float<90.0f>>(118, "CEffect0115"),
    BuiltRow<CEffect0116, Position, Vector, Float<90.0f>, M>(119, "CEffect0116"),
    BuiltRow<CEffect0120, Position, Vector>(120, "CEffect0120"),
    BuiltRow<CEffect0121, Position>(121, "CEffect0121"),
    BuiltRow<CEffect0129, Position, Vector, NAsFloat, X>(129, "CEffect0129"),
    BuiltRow<CEffect0131, Position, X>(131, "CEffect0131"),
    BuiltRow<CEffect0133, Position>(133, "CEffect0133"),
    BuiltRow<CEffect0134, Key, Position, Vector, Q, N, X>(134, "CEffect0134"),
    BuiltRow<CEffect0136, Position>(136, "CEffect0136"),
    BuiltRow<CEffect0137, Position>(137, "CEffect0137"),
    BuiltRow<CEffect0138>(138, "CEffect0138"),
    BuiltRow<CEffect0140, Key, Position, N, X>(140, "CEffect0140"),
    BuiltRow<CEffect0145, Key, Position, N, X, FieldNumber, Int<1>>(145, "CEffect0145"),
    BuiltRow<CEffect0146, Key, Position, Vector, N, X>(146, "CEffect0146"),
    BuiltRow<CEffect0147, Position, Vector, NAsFloat, X>(147, "CEffect0147"),
    BuiltRow<CEffect0148, Position, Vector, NAsFloat, X>(148, "CEffect0148"),
    BuiltRow<CEffect0149, Position, Vector, NAsFloat, X>(149, "CEffect0149"),
    BuiltRow<CEffect0150, Position>(150, "CEffect0150"),
    BuiltRow<CEffect0151, Position, P>(151, "CEffect0151"),
    BuiltRow<CEffect0152, Position, Colour<0.0f, 0.5f, 1.0f, 1.0f>>(152, "CEffect0152"),
    BuiltRow<CEffect0153, Position>(153, "CEffect0153"),
    BuiltRow<CEffect0152, Position, Colour<0.25f, 1.0f, 0.0f, 1.0f>>(154, "CEffect0152"),
    BuiltRow<CEffect0155, Position, X, P>(155, "CEffect0155"),
    BuiltRow<CEffect0156, Position, X, P>(156, "CEffect0156"),
    BuiltRow<CEffect0152, Position, Colour<1.0f, 0.5f, 0.0f, 1.0f>>(157, "CEffect0152"),
    BuiltRow<CEffect0152, Position, Colour<1.0f, 1.0f, 0.25f, 1.0f>>(159, "CEffect0152"),
    BuiltRow<CEffectTrail, Key, N, XTruncated, P, Int<1>>(160, "CEffectTrail"),
    BuiltRow<CEffect0152, Position, Colour<1.0f, 0.0f, 0.0f, 1.0f>>(165, "CEffect0152"),
    BuiltRow<CEffect0166, Position, Colour<1.0f, 0.0f, 0.0f, 1.0f>>(166, "CEffect0166"),
    BuiltRow<CEffect0166, Position, Colour<0.0f, 0.5f, 1.0f, 1.0f>>(167, "CEffect0166"),
    BuiltRow<CEffect0170, Position, Vector, N, XTruncated>(170, "CEffect0170"),
    BuiltRow<CEffect0171, Position, X>(171, "CEffect0171"),
    BuiltRow<CEffect0172, Position, X>(172, "CEffect0172"),
    BuiltRow<CEffect0173, Position>(173, "CEffect0173"),
    BuiltRow<CEffectTrail, Key, N, XTruncated, P, Int<2>>(174, "CEffectTrail"),
    BuiltRow<CEffect0175, Position, X, M>(175, "CEffect0175", 0x8),
    BuiltRow<CEffect0176, Position, X, M>(176, "CEffect0176", 0x8),
    BuiltRow<CEffect0177, Position, X, M>(177, "CEffect0177", 0x8),
    BuiltRow<CEffect0178, Key, Position, N, X>(178, "CEffect0178"),
    BuiltRow<CEffect0179, Position, X>(179, "CEffect0179"),
    BuiltRow<CEffect0180, Key, Position, Vector, Q, N, X>(180, "CEffect0180"),
    BuiltRow<CEffect0181, Key, Position, Vector, Q, N, X, FieldNumber>(181, "CEffect0181"),
    BuiltRow<CEffect0182, Key, Position, N, X, FieldNumber, Float<-1.0f>>(182, "CEffect0182"),
    BuiltRow<CEffect0182, Key, Position, N, X, FieldNumber, Float<1.0f>>(183, "CEffect0182"),
    BuiltRow<CEffect0184, Key, Position, N, X>(184, "CEffect0184"),
    BuiltRow<CEffect0182, Key, Position, N, X, FieldNumber, Float<0.0f>>(185, "CEffect0182"),
    BuiltRow<CEffect0190, Position, Vector, N>(190, "CEffect0190"),
    BuiltRow<CEffect0191, Key, Position, Vector, Q, N, X>(191, "CEffect0191"),
    BuiltRow<CEffect0192, Position>(192, "CEffect0192"),
    BuiltRow<CEffect0200, Position, Vector, P>(200, "CEffect0200"),
    BuiltRow<CEffectScreenQuad, NOr<20>, Colour<0.0f, 0.0f, 0.0f, 0.7f>>(500, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, Int<45>, Colour<0.0f, 0.0f, 0.0f, 0.85f>>(501, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, N, P>(502, "CEffectScreenQuad"),
    BuiltRow<CEffect0503, N, P>(503, "CEffect0503"),
    BuiltRow<CEffect0505, N, P>(505, "CEffect0505"),
    BuiltRow<CEffect0506, N, P>(506, "CEffect0506"),
    BuiltRow<CEffect0507, N, P>(507, "CEffect0507"),
    BuiltRow<CEffectCutIn, N, P, M>(510, "CEffectCutIn", 0x4),
    BuiltRow<CEffect0520, Key, Vector, P, M>(520, "CEffect0520"),
    BuiltRow<CEffect0521, Position, P>(521, "CEffect0521"),
    BuiltRow<CEffect0601, Position, N, P>(601, "CEffect0601"),
    BuiltRow<CEffect0602, Position, N, P>(602, "CEffect0602"),
    BuiltRow<CEffect0603, Position>(603, "CEffect0603"),
    BuiltRow<CEffect1101, Key, Position, N, X>(1101, "CEffect1101"),
    BuiltRow<CEffect1102, Key, Position, N, X>(1102, "CEffect1102"),
    BuiltRow<CEffect1103, Key, Position, N, X>(1103, "CEffect1103"),
    BuiltRow<CEffect1106, Key, Position, Vector, N, X>(1106, "CEffect1106"),
    BuiltRow<CEffect1112, Key, Position, N, X, P>(1112, "CEffect1112"),
    BuiltRow<CEffect1113, Key, Position, Vector, N, X>(1113, "CEffect1113"),
    BuiltRow<CEffect1114, Key, Position, N, X>(1114, "CEffect1114"),
    BuiltRow<CEffect1201, Key, Position, N>(1201, "CEffect1201"),
    BuiltRow<CEffect1202, Key, Position>(1202, "CEffect1202"),
    BuiltRow<CEffect1301, Key, Position, N, X, Int<1>>(1301, "CEffect1301"),
    BuiltRow<CEffect1302, Key, Position, Vector, N, XTruncated>(1302, "CEffect1302"),
    BuiltRow<CEffect1301, Key, Position, N, X, Int<0>>(1303, "CEffect1301"),
    BuiltRow<CEffect1304, Key, Position, Vector, N>(1304, "CEffect1304"),
    BuiltRow<CEffect1306, Key, Position, Vector, N, X>(1306, "CEffect1306"),
    BuiltRow<CEffect1308, Key, Position>(1308, "CEffect1308"),
    BuiltRow<CEffect1311, Key, Position, Vector, N>(1311, "CEffect1311"),
    BuiltRow<CEffect1312, Key, Position, Vector, N>(1312, "CEffect1312"),
    BuiltRow<CEffect1313, Key, Position, Vector, N, XTruncated>(1313, "CEffect1313"),
    BuiltRow<CEffect1402, Key, Position, N, X>(1402, "CEffect1402"),
    BuiltRow<CEffect1403, Key, Position, N, X>(1403, "CEffect1403"),
    BuiltRow<CEffect1404, Key, Position, N, X>(1404, "CEffect1404"),
    BuiltRow<CEffect1406, Key, Position, N, X>(1406, "CEffect1406"),
    BuiltRow<CEffect1407, Key, Position, N, X>(1407, "CEffect1407"),
    BuiltRow<CEffect1408, Key, Position, Vector, Q, N, X>(1408, "CEffect1408"),
    BuiltRow<CEffect1411, Key, Position, N, X>(1411, "CEffect1411"),
    BuiltRow<CEffect1501, Key, Position, Vector, N>(1501, "CEffect1501"),
    BuiltRow<CEffect1502, Key, Position, Vector, N, X, Q>(1502, "CEffect1502"),
};

// Empty unless a test has set it; while empty, lookups use kRows. It only views rows owned
// elsewhere.
std::span<const EffectNumberRow> g_testRows;

}  // namespace

// Always the built table, whatever test rows are set.
std::span<const EffectNumberRow> EffectNumberTable() { return kRows; }

// The returned pointer points into whichever rows were searched and stays valid only as long as
// they do.
const EffectNumberRow* FindEffectNumber(int number) {
  // Non-empty test rows replace kRows entirely for the search; the two are never merged.
  std::span<const EffectNumberRow> rows = g_testRows.empty() ? std::span<const EffectNumberRow>(kRows) : g_testRows;
  // Finds the first row whose number is not below the one asked for, which needs the rows sorted
  // ascending by number. If a number is held twice, the first of them is found. Looking up 158 in
  // kRows lands on the row for 159.
  auto row = std::lower_bound(rows.begin(), rows.end(), number,
                              [](const EffectNumberRow& r, int n) { return r.number < n; });
  // A miss gives nullptr: 158 fails the number check, and a number above the last row, such as
  // 2000, reaches end.
  return row != rows.end() && row->number == number ? &*row : nullptr;
}

// The span neither owns nor copies the rows, so they must outlive the lookups that use them, and
// they are not sorted here. Passing an empty span returns lookups to kRows.
void SetEffectRowsForTest(std::span<const EffectNumberRow> rows) { g_testRows = rows; }

}  // namespace vq4
