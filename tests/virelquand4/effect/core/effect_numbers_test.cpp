/*
 * Checks the effect manager's number table against an expected list of number, class name,
 * argument description and gate flag. The list must match row for row, in rising order, with each
 * row reachable through FindEffectNumber and each row able to build its class. A sweep over many
 * numbers then checks Add's answers for unlisted and gated numbers without any log. Last, the
 * argument converters are checked on negative, truncated, out-of-range, NaN, defaulted and null
 * inputs.
 */
#include "virelquand4/effect/core/effect_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "virelquand4/effect/core/manage_effect.h"

using namespace vq4;

namespace {

// One expected row: arguments must equal the row's describe() text, and gate is the flag bit the
// number needs, 0 when none.
struct ExpectedRow {
  int number;
  const char* className;
  const char* arguments;
  DWORD gate;
};

// Every number the manager accepts, its class, what Create receives after
// the environment, and its gate.
const ExpectedRow kExpected[] = {
    {10, "CEffect0010", "n, p", 0},
    {11, "CEffect0011", "n, p", 0},
    {101, "CEffect0101", "n", 0},
    {102, "CEffect0102", "0", 0},
    {103, "CEffect0102", "1", 0},
    {104, "CEffect0102", "2", 0},
    {105, "CEffect0102", "3", 0},
    {111, "CEffect0111", "position", 0},
    {112, "CEffect0112", "position", 0},
    {113, "CEffect0113", "position, vector", 0},
    {114, "CEffect0114", "position, 0.0", 0},
    {115, "CEffect0115", "position, 0.0", 0},
    {116, "CEffect0116", "position, vector, 0.0, m", 0},
    {117, "CEffect0114", "position, 90.0", 0},
    {118, "CEffect0115", "position, 90.0", 0},
    {119, "CEffect0116", "position, vector, 90.0, m", 0},
    {120, "CEffect0120", "position, vector", 0},
    {121, "CEffect0121", "position", 0},
    {129, "CEffect0129", "position, vector, n as a float, x", 0},
    {131, "CEffect0131", "position, x", 0},
    {133, "CEffect0133", "position", 0},
    {134, "CEffect0134", "key, position, vector, q, n, x", 0},
    {136, "CEffect0136", "position", 0},
    {137, "CEffect0137", "position", 0},
    {138, "CEffect0138", "nothing", 0},
    {140, "CEffect0140", "key, position, n, x", 0},
    {145, "CEffect0145", "key, position, n, x, field number, 1", 0},
    {146, "CEffect0146", "key, position, vector, n, x", 0},
    {147, "CEffect0147", "position, vector, n as a float, x", 0},
    {148, "CEffect0148", "position, vector, n as a float, x", 0},
    {149, "CEffect0149", "position, vector, n as a float, x", 0},
    {150, "CEffect0150", "position", 0},
    {151, "CEffect0151", "position, p", 0},
    {152, "CEffect0152", "position, colour (0, 0.5, 1, 1)", 0},
    {153, "CEffect0153", "position", 0},
    {154, "CEffect0152", "position, colour (0.25, 1, 0, 1)", 0},
    {155, "CEffect0155", "position, x, p", 0},
    {156, "CEffect0156", "position, x, p", 0},
    {157, "CEffect0152", "position, colour (1, 0.5, 0, 1)", 0},
    {159, "CEffect0152", "position, colour (1, 1, 0.25, 1)", 0},
    {160, "CEffectTrail", "key, n, x truncated, p, 1", 0},
    {165, "CEffect0152", "position, colour (1, 0, 0, 1)", 0},
    {166, "CEffect0166", "position, colour (1, 0, 0, 1)", 0},
    {167, "CEffect0166", "position, colour (0, 0.5, 1, 1)", 0},
    {170, "CEffect0170", "position, vector, n, x truncated", 0},
    {171, "CEffect0171", "position, x", 0},
    {172, "CEffect0172", "position, x", 0},
    {173, "CEffect0173", "position", 0},
    {174, "CEffectTrail", "key, n, x truncated, p, 2", 0},
    {175, "CEffect0175", "position, x, m", 0x8},
    {176, "CEffect0176", "position, x, m", 0x8},
    {177, "CEffect0177", "position, x, m", 0x8},
    {178, "CEffect0178", "key, position, n, x", 0},
    {179, "CEffect0179", "position, x", 0},
    {180, "CEffect0180", "key, position, vector, q, n, x", 0},
    {181, "CEffect0181", "key, position, vector, q, n, x, field number", 0},
    {182, "CEffect0182", "key, position, n, x, field number, -1.0", 0},
    {183, "CEffect0182", "key, position, n, x, field number, 1.0", 0},
    {184, "CEffect0184", "key, position, n, x", 0},
    {185, "CEffect0182", "key, position, n, x, field number, 0.0", 0},
    {190, "CEffect0190", "position, vector, n", 0},
    {191, "CEffect0191", "key, position, vector, q, n, x", 0},
    {192, "CEffect0192", "position", 0},
    {200, "CEffect0200", "position, vector, p", 0},
    {500, "CEffectScreenQuad", "n, or 20 when n is 0, colour (0, 0, 0, 0.7)", 0},
    {501, "CEffectScreenQuad", "45, colour (0, 0, 0, 0.85)", 0},
    {502, "CEffectScreenQuad", "n, p", 0},
    {503, "CEffect0503", "n, p", 0},
    {505, "CEffect0505", "n, p", 0},
    {506, "CEffect0506", "n, p", 0},
    {507, "CEffect0507", "n, p", 0},
    {510, "CEffectCutIn", "n, p, m", 0x4},
    {520, "CEffect0520", "key, vector, p, m", 0},
    {521, "CEffect0521", "position, p", 0},
    {601, "CEffect0601", "position, n, p", 0},
    {602, "CEffect0602", "position, n, p", 0},
    {603, "CEffect0603", "position", 0},
    {1101, "CEffect1101", "key, position, n, x", 0},
    {1102, "CEffect1102", "key, position, n, x", 0},
    {1103, "CEffect1103", "key, position, n, x", 0},
    {1106, "CEffect1106", "key, position, vector, n, x", 0},
    {1112, "CEffect1112", "key, position, n, x, p", 0},
    {1113, "CEffect1113", "key, position, vector, n, x", 0},
    {1114, "CEffect1114", "key, position, n, x", 0},
    {1201, "CEffect1201", "key, position, n", 0},
    {1202, "CEffect1202", "key, position", 0},
    {1301, "CEffect1301", "key, position, n, x, 1", 0},
    {1302, "CEffect1302", "key, position, vector, n, x truncated", 0},
    {1303, "CEffect1301", "key, position, n, x, 0", 0},
    {1304, "CEffect1304", "key, position, vector, n", 0},
    {1306, "CEffect1306", "key, position, vector, n, x", 0},
    {1308, "CEffect1308", "key, position", 0},
    {1311, "CEffect1311", "key, position, vector, n", 0},
    {1312, "CEffect1312", "key, position, vector, n", 0},
    {1313, "CEffect1313", "key, position, vector, n, x truncated", 0},
    {1402, "CEffect1402", "key, position, n, x", 0},
    {1403, "CEffect1403", "key, position, n, x", 0},
    {1404, "CEffect1404", "key, position, n, x", 0},
    {1406, "CEffect1406", "key, position, n, x", 0},
    {1407, "CEffect1407", "key, position, n, x", 0},
    {1408, "CEffect1408", "key, position, vector, q, n, x", 0},
    {1411, "CEffect1411", "key, position, n, x", 0},
    {1501, "CEffect1501", "key, position, vector, n", 0},
    {1502, "CEffect1502", "key, position, vector, n, x, q", 0},
};

// Returns a non-null address that stays the same between calls, for tests that only need Create to
// get a non-null environment.
CManageD3D* TestEnvironment() {
  static int anchor;
  return reinterpret_cast<CManageD3D*>(&anchor);
}

TEST(EffectNumbers, TableMatchesEveryRow) {
  auto table = EffectNumberTable();
  // The sizes must agree before indexing, since table[i] and kExpected[i] are read side by side.
  ASSERT_EQ(table.size(), std::size(kExpected));
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kExpected[i].number);
    EXPECT_EQ(table[i].number, kExpected[i].number);
    EXPECT_STREQ(table[i].className, kExpected[i].className);
    EXPECT_EQ(table[i].describe(), kExpected[i].arguments);
    EXPECT_EQ(table[i].gate, kExpected[i].gate);
    // Lookup must return the address of the table's own row, not an equal row held elsewhere.
    EXPECT_EQ(FindEffectNumber(kExpected[i].number), &table[i]);
    if (i > 0) {
      // Numbers must rise strictly, so a duplicate or an out-of-order row fails here.
      EXPECT_LT(table[i - 1].number, table[i].number);
    }
  }
}

// Every listed number has its class.
TEST(EffectNumbers, EveryRowIsBuilt) {
  // A row without a make function would list a number the manager cannot build.
  for (const EffectNumberRow& row : EffectNumberTable()) EXPECT_NE(row.make, nullptr) << row.number;
}

// Every number from -50 to 1600 and a few far ones: unlisted numbers answer
// 1 without a log, gated ones 0 without their bit, 0 gives 0.
TEST(EffectNumbers, UnlistedAndGatedAnswers) {
  vq::test::LogCapture log;
  std::set<int> listed;
  for (const ExpectedRow& row : kExpected) listed.insert(row.number);

  // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  std::vector<int> numbers = {-2147483647 - 1, -100000, 1503, 9999, 2147483647};
  for (int n = -50; n <= 1600; ++n) numbers.push_back(n);
  for (int number : numbers) {
    SCOPED_TRACE(number);
    bool isListed = listed.count(number) != 0;
    bool gatedBlood = number >= 175 && number <= 177;
    bool gatedCutIn = number == 510;

    CManageEffect plain;
    // A fresh manager is created for each number with 0 flags, so no gate bit is set.
    ASSERT_EQ(plain.Create(TestEnvironment(), 0), 0);
    HRESULT expected = 1;
    // For example, 1503 is unlisted and answers 1, 176 is gated and answers 0, and 0 itself
    // answers 0.
    if (number == 0 || gatedBlood || gatedCutIn) expected = 0;
    // Listed ungated numbers would build a real effect, so their tests live with their classes.
    if (isListed && !gatedBlood && !gatedCutIn) continue;  // built: the class's own tests
    EXPECT_EQ(plain.Add(0, number, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), expected);
    EXPECT_EQ(plain.GetHead(), nullptr);
  }
  // None of these answers may write anything to the log.
  EXPECT_EQ(log.Count(), 0u);
}

TEST(EffectNumbers, GateOnlyOnTheGatedNumbers) {
  for (const EffectNumberRow& row : EffectNumberTable()) {
    DWORD expected = 0;
    // Only 175 to 177 need the blood flag and only 510 the cut-in flag; every other row must carry
    // 0.
    if (row.number >= 175 && row.number <= 177) expected = kEffectFlagBlood;
    if (row.number == 510) expected = kEffectFlagCutIn;
    EXPECT_EQ(row.gate, expected) << row.number;
  }
}

TEST(EffectArguments, Conversions) {
  using namespace effect_arg;
  EffectAddArgs a;
  a.n = -7;
  a.x = -2.9f;
  EXPECT_EQ(NAsFloat::Get(a), -7.0f);
  // Truncation goes toward zero, so -2.9 becomes -2 and 2.9 becomes 2.
  EXPECT_EQ(XTruncated::Get(a), -2);
  a.x = 2.9f;
  EXPECT_EQ(XTruncated::Get(a), 2);
  a.x = 3.0e9f;
  // 3.0e9, NaN and -2147483648.0 all give INT32_MIN: the first two cannot be held by an int32, and
  // the last is exactly INT32_MIN.
  EXPECT_EQ(XTruncated::Get(a), std::numeric_limits<std::int32_t>::min());
  a.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(XTruncated::Get(a), std::numeric_limits<std::int32_t>::min());
  a.x = -2147483648.0f;
  EXPECT_EQ(XTruncated::Get(a), std::numeric_limits<std::int32_t>::min());
  // NOr<20> keeps any nonzero n, even a negative one, and gives 20 only when n is 0.
  EXPECT_EQ(NOr<20>::Get(a), -7);
  a.n = 0;
  EXPECT_EQ(NOr<20>::Get(a), 20);
  EXPECT_EQ(Float<-1.0f>::Get(a), -1.0f);
  EXPECT_EQ(Int<3>::Get(a), 3);
  g_effectFieldNumber = 6;
  EXPECT_EQ(FieldNumber::Get(a), 6);
  // The global is set back to 0 so later tests do not read 6.
  g_effectFieldNumber = 0;
  const float* colour = Colour<0.0f, 0.0f, 0.0f, 0.85f>::Get(a);
  EXPECT_EQ(colour[3], 0.85f);
  // Position::Get passes a null pointer on unchanged.
  EXPECT_EQ(static_cast<const float*>(Position::Get(a)), nullptr);  // a null vector stays null
  D3DVECTOR v{1, 2, 3};
  a.vector = &v;
  const float* asFloats = Vector::Get(a);
  EXPECT_EQ(asFloats[2], 3.0f);
}

}  // namespace
