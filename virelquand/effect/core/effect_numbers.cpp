/*
 * Merges every effect family's rows into one table sorted by number, built once on first use, and
 * finds numbers in it by binary search. A test can swap in its own rows. Those rows must already
 * be ascending, because the lookup assumes a sorted table.
 */
#include "virelquand/effect/core/effect_numbers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vq3 {

namespace effect_arg {

// %g keeps short values short: {1, 0.5, 0, 1} gives "colour 1, 0.5, 0, 1".
std::string DescribeColour(const float rgba[4]) {
  char text[96];
  std::snprintf(text, sizeof text, "colour %g, %g, %g, %g", static_cast<double>(rgba[0]), static_cast<double>(rgba[1]),
                static_cast<double>(rgba[2]), static_cast<double>(rgba[3]));
  return text;
}

}  // namespace effect_arg

namespace {

// Every family's rows in one list, ascending, made once.
const std::vector<EffectNumberRow>& GameTable() {
  static const std::vector<EffectNumberRow> table = [] {
    std::vector<EffectNumberRow> rows;
    for (auto family : {SystemEffectRows, ScreenEffectRows, FieldEffectRows, EffectSet11Rows, EffectSet12Rows,
                        EffectSet13Rows, EffectSet14Rows, EffectSet15Rows, EffectSet16Rows, EffectSet17Rows,
                        EffectSet18Rows, EffectSet19Rows, EffectSet20Rows, EffectSet21Rows, EffectSet22Rows,
                        EffectSet23Rows})
      for (const EffectNumberRow& row : family()) rows.push_back(row);
    // std::sort is not stable, so rows that share a number come out in no fixed order.
    std::sort(rows.begin(), rows.end(),
              [](const EffectNumberRow& a, const EffectNumberRow& b) { return a.number < b.number; });
    return rows;
  }();
  return table;
}

std::span<const EffectNumberRow> g_testRows;

}  // namespace

std::span<const EffectNumberRow> EffectNumberTable() {
  // An empty span brings back the game table. The span does not own the test rows, so the caller
  // has to keep them alive.
  if (!g_testRows.empty()) return g_testRows;
  return GameTable();
}

const EffectNumberRow* FindEffectNumber(int number) {
  const std::span<const EffectNumberRow> rows = EffectNumberTable();
  auto it = std::lower_bound(rows.begin(), rows.end(), number,
                             [](const EffectNumberRow& row, int n) { return row.number < n; });
  // lower_bound stops at the first row not below the number; if that row has a different number,
  // or there is none, the result is null.
  return it != rows.end() && it->number == number ? &*it : nullptr;
}

void SetEffectRowsForTest(std::span<const EffectNumberRow> rows) { g_testRows = rows; }

}  // namespace vq3
