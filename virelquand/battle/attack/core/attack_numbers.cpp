/*
 * Puts every set's rows into one table sorted by number, built on first use. Numbers are looked up
 * in it by binary search. A test span, while non-empty, replaces the table for both the listing
 * and the lookup.
 */
#include "virelquand/battle/attack/core/attack_numbers.h"

#include <algorithm>
#include <vector>

namespace vq3 {

namespace {

// Every set's rows in one list, ascending, made once.
const std::vector<AttackNumberRow>& GameTable() {
  // A function-local static, built once on the first call; C++ makes that first initialisation
  // thread-safe.
  static const std::vector<AttackNumberRow> table = [] {
    std::vector<AttackNumberRow> rows;
    for (auto set : {GeneralAttackRows, AttackSet11Rows, AttackSet12Rows, AttackSet13Rows, AttackSet14Rows,
                     AttackSet16Rows, AttackSet17Rows, AttackSet18Rows, AttackSet19Rows, AttackSet20Rows,
                     AttackSet21Rows, AttackSet22Rows, AttackSet23Rows})
      for (const AttackNumberRow& row : set()) rows.push_back(row);
    // std::sort is not stable, so if two sets listed the same number, which row lookup finds would
    // not be fixed.
    std::sort(rows.begin(), rows.end(),
              [](const AttackNumberRow& a, const AttackNumberRow& b) { return a.number < b.number; });
    return rows;
  }();
  return table;
}

// A non-owning view: the test's rows must outlive their use here.
std::span<const AttackNumberRow> g_testRows;

}  // namespace

std::span<const AttackNumberRow> AttackNumberTable() {
  if (!g_testRows.empty()) return g_testRows;
  return GameTable();
}

const AttackNumberRow* FindAttackNumber(int number) {
  const std::span<const AttackNumberRow> rows = AttackNumberTable();
  // lower_bound needs the rows ascending; looking up 1808 stops at the first row numbered 1808 or
  // more.
  auto it = std::lower_bound(rows.begin(), rows.end(), number,
                             [](const AttackNumberRow& row, int n) { return row.number < n; });
  // A row is returned even when its make pointer is null.
  return it != rows.end() && it->number == number ? &*it : nullptr;
}

void SetAttackRowsForTest(std::span<const AttackNumberRow> rows) { g_testRows = rows; }

}  // namespace vq3
