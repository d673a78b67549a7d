// The game's table of attack numbers: all 81 numbers with the inputs their
// classes' Create receives; the numbers in no row; and the numbers whose
// classes are still to be built, which answer as numbers in no row
// (kOpenNumbers: a class that lands takes its number out of the list).
#include "virelquand/battle/attack/core/attack_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/virelquand/battle/attack/attack_sets_late_support.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"

using namespace vq3;

namespace {

// Returns every integer from first to last, both ends included, so Range(1101, 1107) yields the 7
// numbers 1101 to 1107; first greater than last yields an empty vector.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// Concatenates the parts in the order given and keeps duplicates, so the position of each number
// in the result follows its position in the braces.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The order here must match the table's row order, since the first test compares the two position
// by position; the group sizes add up as 3 + 7 + 1 + 7 + 4 + 5 + 6 + 18 + 14 + 2 + 4 + 4 + 6 = 81.
const std::vector<int> kAllNumbers = Join({
    {1, 2, 100},
    Range(1101, 1107),
    {1201},
    Range(1301, 1307),
    Range(1401, 1404),
    Range(1601, 1605),
    Range(1701, 1706),
    Range(1801, 1818),
    Range(1901, 1914),
    {2001, 2002},
    Range(2101, 2104),
    Range(2201, 2204),
    Range(2301, 2306),
});

// Holds the same 81 numbers as kAllNumbers, so kOpenNumbers comes out empty; its order differs
// ({2001, 2002} before 1801), and that order is the one BuiltNumbersMakeTheirClasses adds in and
// expects back from the list.
const std::vector<int> kBuiltNumbers = Join({
    {1, 2, 100},
    Range(1101, 1107),
    {1201},
    Range(1301, 1307),
    Range(1401, 1404),
    Range(1601, 1605),
    Range(1701, 1706),
    {2001, 2002},
    Range(1801, 1818),
    Range(1901, 1914),
    Range(2101, 2104),
    Range(2201, 2204),
    Range(2301, 2306),
});

// The numbers whose classes are not built yet.
const std::vector<int> kOpenNumbers = [] {
  // Keeps kAllNumbers' order, which is also the table order, because
  // OpenRowsAreExactlyTheListedOnes compares the two vectors element by element.
  std::vector<int> open;
  for (int n : kAllNumbers)
    if (std::find(kBuiltNumbers.begin(), kBuiltNumbers.end(), n) == kBuiltNumbers.end()) open.push_back(n);
  return open;
}();

// Each row's class name must be "CAttack" plus the number padded to four digits: 1 gives
// "CAttack0001", 1101 gives "CAttack1101".
TEST(AttackNumbersTest, TheTableHoldsExactlyTheEditionsNumbersInOrder) {
  const auto table = AttackNumberTable();
  ASSERT_EQ(kAllNumbers.size(), 81u);
  ASSERT_EQ(table.size(), kAllNumbers.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].number, kAllNumbers[i]) << i;
    // 16 bytes hold "CAttack", four digits and the terminator with room left; snprintf would
    // truncate anything longer.
    char name[16];
    std::snprintf(name, sizeof name, "CAttack%04d", kAllNumbers[i]);
    EXPECT_STREQ(table[i].className, name);
  }
}

// A row counts as open exactly when it has no make function; the numbers are gathered in table
// order.
TEST(AttackNumbersTest, OpenRowsAreExactlyTheListedOnes) {
  std::vector<int> open;
  for (const AttackNumberRow& row : AttackNumberTable())
    if (!row.make) open.push_back(row.number);
  EXPECT_EQ(open, kOpenNumbers);
}

// inputs is the text the row's describe function must return for that number.
struct InputCase {
  int number;
  const char* inputs;
};

// One row of each shape of the table.
const InputCase kInputCases[] = {
    {1, "key, params, point"},
    {2, "key, params, offset"},
    {100, "effects, key, params, point"},
    {1101, "effects, key, params, point, offset"},
    {1104, "effects, key, params, point, angles"},
    {1106, "effects, key, params, offset, angles"},
    {1201, "key, params, offset"},
    {1301, "effects, key, params, point, offset, angles"},
    {1604, "effects, key, params, offset"},
    {1701, "effects, key, params, offset pointer, angles"},
    {1702, "effects, key, params, offset pointer"},
    {1705, "effects, key, params, point"},
    {1811, "effects, key, params, point, offset"},
    {1901, "effects, key, params, offset, marker"},
    {1906, "effects, key, params, offset, marker"},
    {2001, "key, params, point"},
    {2002, "key, params, offset"},
    {2104, "effects, key, params, offset, angles"},
    {2204, "effects, key, params, point"},
    {2306, "effects, key, params, point, angles"},
};

class InputTable : public testing::TestWithParam<InputCase> {};

TEST_P(InputTable, CreateReceivesWhatTheRowNames) {
  const InputCase& c = GetParam();
  const AttackNumberRow* row = FindAttackNumber(c.number);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->describe, nullptr);
  EXPECT_EQ(row->describe(), c.inputs);
}

// Makes one test per entry of kInputCases.
INSTANTIATE_TEST_SUITE_P(Rows, InputTable, testing::ValuesIn(kInputCases));

class GameAttackTable : public vq3::test::AttackFixture {
 protected:
  // The exact line Add logs on a refused number, with the number in decimal and a trailing
  // newline, as Has matches it whole.
  static std::string Refused(int n) {
    return "攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = " + std::to_string(n) + "）\n";
  }
};

// The numbers sit just outside each range of the table, plus zero, negatives and a large value; a
// refused Add with step 3 still moves both running keys on by 3, writes the number into the block,
// logs once and adds no attack.
TEST_F(GameAttackTable, NumbersInNoRowFailWithTheirNumber) {
  const std::vector<int> unknown = Join({{0, -1, -1101, 3, 99, 101, 1100, 1108, 1200, 1202, 1300, 1308, 1400, 1405,
                                          1600, 1606, 1700, 1707, 1800, 1819, 1900, 1915, 2000, 2003, 2100, 2105,
                                          2200, 2205, 2300, 2307, 100000}});
  for (int n : unknown) {
    ASSERT_EQ(FindAttackNumber(n), nullptr) << n;
    // A fresh block each time, since Add writes the number into it.
    AttackParams block = Block(10);
    const int before = attacks_.GetRunningKey();
    EXPECT_EQ(attacks_.Add(3, n, &block, nullptr, {0, 0, 0}, nullptr), E_FAIL) << n;
    EXPECT_EQ(attacks_.GetRunningKey(), before + 3);
    EXPECT_EQ(effects_.runningKey, before + 3);
    EXPECT_EQ(block.attackId, n);
    EXPECT_TRUE(log_.Has(Refused(n), 1)) << n;
  }
  EXPECT_EQ(attacks_.GetHead(), nullptr);
}

TEST_F(GameAttackTable, OpenNumbersAnswerAsNumbersInNoRow) {
  for (int n : kOpenNumbers) {
    AttackParams block = Block(10);
    block.wordList = std::make_unique<AttackWordList>(AttackWordList{1, 2});
    // The word list is set on the block before Add, to show that a refusal frees it instead of
    // leaving it with the caller.
    EXPECT_EQ(attacks_.Add(1, n, &block, nullptr, {0, 0, 0}, nullptr), E_FAIL) << n;
    EXPECT_TRUE(log_.Has(Refused(n), 1)) << n;
    // The list is freed, never handed back.
    EXPECT_EQ(block.wordList, nullptr) << n;
  }
  EXPECT_EQ(attacks_.GetHead(), nullptr);
}

TEST_F(GameAttackTable, BuiltNumbersMakeTheirClasses) {
  // Every effect the classes of all the sets add is there to be made (both
  // sets' recording rows, one row per number, ascending); the summons find
  // their meshes.
  static const std::vector<EffectNumberRow> rows = [] {
    // The recording rows go in first, so a number both lists share keeps its recording row; the
    // set rows fill the gaps, and the sort makes the list ascending.
    std::vector<EffectNumberRow> all(std::begin(vq3::test::kSetRecordingRows), std::end(vq3::test::kSetRecordingRows));
    for (const EffectNumberRow& row : vq3::test::SetEffectRows()) {
      if (std::none_of(all.begin(), all.end(), [&](const EffectNumberRow& r) { return r.number == row.number; })) {
        all.push_back(row);
      }
    }
    std::sort(all.begin(), all.end(), [](const EffectNumberRow& a, const EffectNumberRow& b) { return a.number < b.number; });
    return all;
  }();
  // Installed before any Add, so the classes find the effects they make during Create.
  SetEffectRowsForTest(rows);
  vq3::test::SummonMeshes meshes;
  const float point[3] = {1, 2, 3};
  // Added in kBuiltNumbers order; the walk below expects that same order, so each Add must append
  // at the tail.
  for (int n : kBuiltNumbers) {
    AttackParams block = Block(10);
    EXPECT_EQ(attacks_.Add(1, n, &block, point, {4, 5, 6}, nullptr), S_OK) << n;
  }
  std::vector<int> ids;
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) ids.push_back(a->params.attackId);
  EXPECT_EQ(ids, kBuiltNumbers);
  // No log line may have been shown by any of the 81 adds.
  EXPECT_TRUE(log_.Shown().empty());
}

}  // namespace
