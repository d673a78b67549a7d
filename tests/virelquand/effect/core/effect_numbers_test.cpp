// The game's table of effect numbers: all 210 numbers with their key rules,
// gates and Create arguments as the families list them, every one with its
// class; and the numbers in no table.
#include "virelquand/effect/core/effect_numbers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/log_capture.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

// Builds the inclusive run first..last, so Range(111, 118) gives the 8 numbers 111 to 118; first >
// last gives an empty vector.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// Appends the parts in the order given, keeping duplicates and never sorting, so kAllNumbers keeps
// the exact order of its lists.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Every number of the edition.
const std::vector<int> kAllNumbers = Join({
    {1, 10, 11, 101, 102, 103, 110},
    Range(111, 118),
    {120, 121, 122},
    Range(125, 143),
    Range(145, 152),
    Range(154, 165),
    {200, 500, 501, 502, 503, 505, 506, 507, 508, 510},
    {601, 611, 612, 621, 622, 631, 641, 642},
    Range(1101, 1111), Range(1201, 1202), Range(1301, 1310), Range(1401, 1410), Range(1501, 1506),
    Range(1601, 1616), Range(1701, 1712), Range(1801, 1816), Range(1901, 1922), Range(2001, 2012),
    Range(2101, 2107), Range(2201, 2206), Range(2301, 2305),
});

// Compares position by position, so the table must list the numbers in this very order, not merely
// the same set; the lists add up to 7 + 8 + 3 + 19 + 8 + 12 + 10 + 8 + 135 = 210.
TEST(EffectNumbersTest, TheTableHoldsExactlyTheEditionsNumbersInOrder) {
  const auto table = EffectNumberTable();
  ASSERT_EQ(table.size(), 210u);
  ASSERT_EQ(kAllNumbers.size(), 210u);
  // Both sizes are asserted first, so indexing kAllNumbers here stays in range; the streamed i
  // names the failing position.
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].number, kAllNumbers[i]) << i;
}

// Every row of the table creates its class: 110 and 158 create nothing by
// design, and no number answers as unbuilt.
TEST(EffectNumbersTest, EveryRowHasItsClass) {
  for (const EffectNumberRow& row : EffectNumberTable()) {
    // Only these two rows may have kKeyNothingCreated and a null make; their describe and
    // className are not checked.
    if (row.number == 110 || row.number == 158) {
      EXPECT_EQ(row.keyRule, kKeyNothingCreated) << row.number;
      EXPECT_EQ(row.make, nullptr) << row.number;
      continue;
    }
    // Every other row needs a factory, a describe function and a non-empty class name.
    EXPECT_NE(row.keyRule, kKeyNothingCreated) << row.number;
    EXPECT_NE(row.make, nullptr) << row.number;
    EXPECT_NE(row.describe, nullptr) << row.number;
    EXPECT_STRNE(row.className, "") << row.number;
  }
}

TEST(EffectNumbersTest, KeyRulesFollowTheFamilies) {
  // 12 listed numbers plus the 22 of 1901 to 1922; the size check catches a listed number that
  // overlaps the range.
  const std::set<int> stepKeys = [] {
    std::set<int> s = {1101, 1106, 1107, 1108, 1401, 1601, 1602, 1604, 1606, 1811, 1812, 1815};
    for (int n = 1901; n <= 1922; ++n) s.insert(n);
    return s;
  }();
  ASSERT_EQ(stepKeys.size(), 34u);
  const std::set<int> keyless = {1, 10, 11, 101, 102, 103, 500, 501, 502, 503, 505, 506, 507, 508, 510, 2011};
  const std::set<int> unkept = {1503, 1505, 1506};
  for (const EffectNumberRow& row : EffectNumberTable()) {
    EffectKeyRule expected = kKeyRunning;
    // The chain gives the first matching set priority, and a number in none of the sets expects
    // kKeyRunning.
    if (row.number == 110 || row.number == 158) expected = kKeyNothingCreated;
    else if (stepKeys.count(row.number)) expected = kKeyStep;
    else if (keyless.count(row.number)) expected = kKeyNone;
    else if (unkept.count(row.number)) expected = kKeyRunningUnkept;
    EXPECT_EQ(row.keyRule, expected) << row.number;
  }
}

TEST(EffectNumbersTest, GatesFollowTheirBits) {
  for (const EffectNumberRow& row : EffectNumberTable()) {
    DWORD expected = 0;
    // Every field number in the table (601 to 642) expects only the field bit; any number not
    // listed expects a gate of 0.
    if (row.number == 126 || row.number == 127 || row.number == 132 || row.number == 143 || row.number == 200)
      expected = kEffectFlagExtra;
    else if (row.number >= 601 && row.number <= 642)
      expected = kEffectFlagField;
    else if (row.number == 510)
      expected = kEffectFlagCutIn;
    EXPECT_EQ(row.gate, expected) << row.number;
  }
}

// className is the class a number creates, so 102 and 103 share CEffect0102 and differ only in the
// fixed 0 or 1 that describe reports; 139 and 145 do the same with CEffect0145.
struct ArgumentCase {
  int number;
  const char* className;
  const char* arguments;
};

// Rows whose arguments the factory builds or reorders.
const ArgumentCase kArgumentCases[] = {
    {1, "CEffect0001", "none"},
    {10, "CEffect0010", "param1, param2"},
    {102, "CEffect0102", "0"},
    {103, "CEffect0102", "1"},
    {135, "CEffect0134", "key, position, vector2, param1, param2"},
    {138, "CEffect0138", "key"},
    {139, "CEffect0145", "key, position, param1, param2, 0"},
    {141, "CEffect0141", "key, position, colour, param1, param2"},
    {145, "CEffect0145", "key, position, param1, param2, 1"},
    {160, "CEffectTrail", "key, position, vector, param1, param2, colour"},
    {500, "CEffectScreenQuad", "param1, or 20 when 0, colour 0, 0, 0, 0.7"},
    {501, "CEffectScreenQuad", "45, colour 0, 0, 0, 0.85"},
    {510, "CEffectCutIn", "param1, side"},
    {601, "CEffectSnow", "key, position, vector, 8, 1000"},
    {612, "CEffectSandDust", "key, position, vector, 12, 10, colour 1, 0.5, 0.2, 0.5"},
    {631, "CEffect0631", "key, position, 5, 90, colour 1, 1, 1, 1"},
    {1408, "CEffect1408", "key, position, vector, vector2, param1, param2"},
    {1502, "CEffect1502", "key, position, vector, param1, param2, vector2"},
    {1505, "CEffect1505", "key, param1, param2, side"},
    {1903, "CEffect1903", "key, position, param2, colour"},
    {2011, "CEffect2011", "none"},
    {2107, "CEffect2107", "key, position, vector, param1, param2, colour 1, 1, 1, 1"},
};

class ArgumentTable : public testing::TestWithParam<ArgumentCase> {};

// describe is asserted non-null before it is called, so a row without one fails here instead of
// crashing.
TEST_P(ArgumentTable, CreateReceivesWhatTheRowNames) {
  const ArgumentCase& c = GetParam();
  const EffectNumberRow* row = FindEffectNumber(c.number);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->className, c.className);
  ASSERT_NE(row->describe, nullptr);
  EXPECT_EQ(row->describe(), c.arguments);
}

// One test instance per entry of kArgumentCases.
INSTANTIATE_TEST_SUITE_P(Rows, ArgumentTable, testing::ValuesIn(kArgumentCases));

class GameTableTest : public testing::Test {
 protected:
  // The manager is built with all sixteen low flag bits set, so a failure in these tests comes
  // from the number lookup.
  void SetUp() override { ASSERT_EQ(manager_.Create(&environment_, &system_, 0xFFFF), S_OK); }
  CManageD3D environment_;
  CManageGameSystem system_;
  CManageEffect manager_;
  vq::test::LogCapture log_;
};

TEST_F(GameTableTest, NumbersInNoTableFailWithTheirNumber) {
  // Covers zero, negatives, the gaps between table ranges (119, 123, 124, 144, 153, 504, 509, 602)
  // and numbers past either end.
  const std::vector<int> unknown =
      Join({{0, -1, -1101, 119, 123, 124, 144, 153, 504, 509, 602, 1112, 2306, 100000}, Range(2, 9), Range(12, 100),
            Range(104, 109), Range(166, 199)});
  for (int n : unknown) {
    ASSERT_EQ(FindEffectNumber(n), nullptr) << n;
    // The running key moves by the step even when the number is refused: each attempt with step 3
    // must leave it 3 higher.
    const int before = manager_.runningKey;
    EXPECT_EQ(manager_.AddBasic(3, n, nullptr, 1, 1), E_FAIL) << n;
    EXPECT_EQ(manager_.runningKey, before + 3);
    // The failure line carries the refused number in decimal.
    EXPECT_TRUE(log_.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                             std::to_string(n) + "）\n",
                         1))
        << n;
  }
  // No refused number leaves an effect behind in the list.
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(GameTableTest, OneHundredTenAndOneHundredFiftyEightCreateNothing) {
  for (int n : {110, 158}) {
    // Both numbers report success yet add nothing to the list.
    EXPECT_EQ(manager_.AddBasic(1, n, nullptr, 1, 1), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
  // Two adds with step 1 move the key from 0 to 2 even though nothing was created.
  EXPECT_EQ(manager_.runningKey, 2);
  // Nothing is logged, since creating nothing is not a failure.
  EXPECT_EQ(log_.Count(), 0u);
}

}  // namespace
