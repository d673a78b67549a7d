/*
 * Holds the table that ties each effect number to a row naming its class, the arguments it takes
 * and, for a few rows, a flag mask (0x8 on 175 to 177, 0x4 on 510), and looks rows up by number.
 * kRows is kept ascending so FindEffectNumber can binary search it. Several numbers reuse one
 * class and differ only by a fixed argument: 102 to 105 pass Int<0> to Int<3>, and 182, 183 and
 * 185 pass Float<-1>, <1> and <0>. A test can swap in its own rows for lookups only, and the two
 * Describe functions turn argument values into short text.
 */
#include "virelquand4/effect/effect_numbers.h"

#include <algorithm>
#include <cstdio>

#include "virelquand4/effect/effect_screen_quad.h"

namespace effect_arg {

std::string DescribeFloat(float v) {
  // Thirty-two bytes fits the one-decimal text of ordinary effect values; snprintf never writes
  // past the buffer and always ends the text with a zero.
  char text[32];
  // One digit after the point: 90.0f gives "90.0" and -1.0f gives "-1.0".
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  // The buffer is copied into the returned string, so nothing refers to the local array after the
  // return.
  return text;
}

std::string DescribeColour(const float rgba[4]) {
  char text[96];
  // %g drops trailing zeros, so Colour<0, 0.5, 1, 1> reads "colour (0, 0.5, 1, 1)".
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
    OpenRow<N>(101, "CEffect0101"),
    OpenRow<Int<0>>(102, "CEffect0102"),
    OpenRow<Int<1>>(103, "CEffect0102"),
    OpenRow<Int<2>>(104, "CEffect0102"),
    OpenRow<Int<3>>(105, "CEffect0102"),
    OpenRow<Position>(111, "CEffect0111"),
    OpenRow<Position>(112, "CEffect0112"),
    OpenRow<Position, Vector>(113, "CEffect0113"),
    OpenRow<Position, Float<0.0f>>(114, "CEffect0114"),
    OpenRow<Position, Float<0.0f>>(115, "CEffect0115"),
    OpenRow<Position, Vector, Float<0.0f>, M>(116, "CEffect0116"),
    OpenRow<Position, Float<90.0f>>(117, "CEffect0114"),
    OpenRow<Position, Float<90.0f>>(118, "CEffect0115"),
    OpenRow<Position, Vector, Float<90.0f>, M>(119, "CEffect0116"),
    OpenRow<Position, Vector>(120, "CEffect0120"),
    OpenRow<Position>(121, "CEffect0121"),
    OpenRow<Position, Vector, NAsFloat, X>(129, "CEffect0129"),
    OpenRow<Position, X>(131, "CEffect0131"),
    OpenRow<Position>(133, "CEffect0133"),
    OpenRow<Key, Position, Vector, Q, N, X>(134, "CEffect0134"),
    OpenRow<Position>(136, "CEffect0136"),
    OpenRow<Position>(137, "CEffect0137"),
    BuiltRow<CEffect0138>(138, "CEffect0138"),
    OpenRow<Key, Position, N, X>(140, "CEffect0140"),
    OpenRow<Key, Position, N, X, FieldNumber, Int<1>>(145, "CEffect0145"),
    OpenRow<Key, Position, Vector, N, X>(146, "CEffect0146"),
    OpenRow<Position, Vector, NAsFloat, X>(147, "CEffect0147"),
    OpenRow<Position, Vector, NAsFloat, X>(148, "CEffect0148"),
    OpenRow<Position, Vector, NAsFloat, X>(149, "CEffect0149"),
    OpenRow<Position>(150, "CEffect0150"),
    OpenRow<Position, P>(151, "CEffect0151"),
    OpenRow<Position, Colour<0.0f, 0.5f, 1.0f, 1.0f>>(152, "CEffect0152"),
    OpenRow<Position>(153, "CEffect0153"),
    OpenRow<Position, Colour<0.25f, 1.0f, 0.0f, 1.0f>>(154, "CEffect0152"),
    OpenRow<Position, X, P>(155, "CEffect0155"),
    OpenRow<Position, X, P>(156, "CEffect0156"),
    OpenRow<Position, Colour<1.0f, 0.5f, 0.0f, 1.0f>>(157, "CEffect0152"),
    OpenRow<Position, Colour<1.0f, 1.0f, 0.25f, 1.0f>>(159, "CEffect0152"),
    OpenRow<Key, N, XTruncated, P, Int<1>>(160, "CEffectTrail"),
    OpenRow<Position, Colour<1.0f, 0.0f, 0.0f, 1.0f>>(165, "CEffect0152"),
    OpenRow<Position, Colour<1.0f, 0.0f, 0.0f, 1.0f>>(166, "CEffect0166"),
    OpenRow<Position, Colour<0.0f, 0.5f, 1.0f, 1.0f>>(167, "CEffect0166"),
    OpenRow<Position, Vector, N, XTruncated>(170, "CEffect0170"),
    OpenRow<Position, X>(171, "CEffect0171"),
    OpenRow<Position, X>(172, "CEffect0172"),
    OpenRow<Position>(173, "CEffect0173"),
    OpenRow<Key, N, XTruncated, P, Int<2>>(174, "CEffectTrail"),
    OpenRow<Position, X, M>(175, "CEffect0175", 0x8),
    OpenRow<Position, X, M>(176, "CEffect0176", 0x8),
    OpenRow<Position, X, M>(177, "CEffect0177", 0x8),
    OpenRow<Key, Position, N, X>(178, "CEffect0178"),
    OpenRow<Position, X>(179, "CEffect0179"),
    OpenRow<Key, Position, Vector, Q, N, X>(180, "CEffect0180"),
    OpenRow<Key, Position, Vector, Q, N, X, FieldNumber>(181, "CEffect0181"),
    OpenRow<Key, Position, N, X, FieldNumber, Float<-1.0f>>(182, "CEffect0182"),
    OpenRow<Key, Position, N, X, FieldNumber, Float<1.0f>>(183, "CEffect0182"),
    OpenRow<Key, Position, N, X>(184, "CEffect0184"),
    OpenRow<Key, Position, N, X, FieldNumber, Float<0.0f>>(185, "CEffect0182"),
    OpenRow<Position, Vector, N>(190, "CEffect0190"),
    OpenRow<Key, Position, Vector, Q, N, X>(191, "CEffect0191"),
    OpenRow<Position>(192, "CEffect0192"),
    OpenRow<Position, Vector, P>(200, "CEffect0200"),
    BuiltRow<CEffectScreenQuad, NOr<20>, Colour<0.0f, 0.0f, 0.0f, 0.7f>>(500, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, Int<45>, Colour<0.0f, 0.0f, 0.0f, 0.85f>>(501, "CEffectScreenQuad"),
    BuiltRow<CEffectScreenQuad, N, P>(502, "CEffectScreenQuad"),
    BuiltRow<CEffect0503, N, P>(503, "CEffect0503"),
    BuiltRow<CEffect0505, N, P>(505, "CEffect0505"),
    BuiltRow<CEffect0506, N, P>(506, "CEffect0506"),
    BuiltRow<CEffect0507, N, P>(507, "CEffect0507"),
    OpenRow<N, P, M>(510, "CEffectCutIn", 0x4),
    BuiltRow<CEffect0520, Key, Vector, P, M>(520, "CEffect0520"),
    OpenRow<Position, P>(521, "CEffect0521"),
    OpenRow<Position, N, P>(601, "CEffect0601"),
    OpenRow<Position, N, P>(602, "CEffect0602"),
    OpenRow<Position>(603, "CEffect0603"),
    OpenRow<Key, Position, N, X>(1101, "CEffect1101"),
    OpenRow<Key, Position, N, X>(1102, "CEffect1102"),
    OpenRow<Key, Position, N, X>(1103, "CEffect1103"),
    OpenRow<Key, Position, Vector, N, X>(1106, "CEffect1106"),
    OpenRow<Key, Position, N, X, P>(1112, "CEffect1112"),
    OpenRow<Key, Position, Vector, N, X>(1113, "CEffect1113"),
    OpenRow<Key, Position, N, X>(1114, "CEffect1114"),
    OpenRow<Key, Position, N>(1201, "CEffect1201"),
    OpenRow<Key, Position>(1202, "CEffect1202"),
    OpenRow<Key, Position, N, X, Int<1>>(1301, "CEffect1301"),
    OpenRow<Key, Position, Vector, N, XTruncated>(1302, "CEffect1302"),
    OpenRow<Key, Position, N, X, Int<0>>(1303, "CEffect1301"),
    OpenRow<Key, Position, Vector, N>(1304, "CEffect1304"),
    OpenRow<Key, Position, Vector, N, X>(1306, "CEffect1306"),
    OpenRow<Key, Position>(1308, "CEffect1308"),
    OpenRow<Key, Position, Vector, N>(1311, "CEffect1311"),
    OpenRow<Key, Position, Vector, N>(1312, "CEffect1312"),
    OpenRow<Key, Position, Vector, N, XTruncated>(1313, "CEffect1313"),
    OpenRow<Key, Position, N, X>(1402, "CEffect1402"),
    OpenRow<Key, Position, N, X>(1403, "CEffect1403"),
    OpenRow<Key, Position, N, X>(1404, "CEffect1404"),
    OpenRow<Key, Position, N, X>(1406, "CEffect1406"),
    OpenRow<Key, Position, N, X>(1407, "CEffect1407"),
    OpenRow<Key, Position, Vector, Q, N, X>(1408, "CEffect1408"),
    OpenRow<Key, Position, N, X>(1411, "CEffect1411"),
    OpenRow<Key, Position, Vector, N>(1501, "CEffect1501"),
    OpenRow<Key, Position, Vector, N, X, Q>(1502, "CEffect1502"),
};

// Empty unless a test has set rows; while it is empty, every lookup uses kRows.
std::span<const EffectNumberRow> g_testRows;

}  // namespace

// Always the built-in rows, even while test rows are set, since it never reads g_testRows.
std::span<const EffectNumberRow> EffectNumberTable() { return kRows; }

const EffectNumberRow* FindEffectNumber(int number) {
  // An empty test span means no override, so setting an empty span puts lookups back on kRows.
  std::span<const EffectNumberRow> rows = g_testRows.empty() ? std::span<const EffectNumberRow>(kRows) : g_testRows;
  // lower_bound needs the rows ascending by number, for kRows and test rows alike, and stops at
  // the first row whose number is not below the one sought. Looking up 183 lands on CEffect0182's
  // row with Float<1.0f>; looking up 158 lands on 159's row.
  auto row = std::lower_bound(rows.begin(), rows.end(), number,
                              [](const EffectNumberRow& r, int n) { return r.number < n; });
  // A number with no row, like 158 above, or one past the last row, like 2000, gives nullptr. A
  // found row is a pointer into the span, so it stays valid only as long as that storage does.
  return row != rows.end() && row->number == number ? &*row : nullptr;
}

namespace vq {
// Only the span is kept, not the rows: the caller's array must outlive its use here and stay
// sorted ascending, and an empty span ends the override.
void SetEffectRowsForTest(std::span<const EffectNumberRow> rows) { g_testRows = rows; }
}  // namespace vq
