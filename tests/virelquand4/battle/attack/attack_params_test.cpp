/*
 * Checks that BuildAttackParams turns a script's nine values into a full attack block and refuses
 * levels outside its tables, and that CopyAttackParams copies a block. A table of script cases
 * drives one parameterized test that checks every word. Each case lists the words that follow from
 * the values and the level. Words that never vary (maxHits 9999, reHitInterval -1, the zeros) are
 * checked against constants. Words packs a whole block into a tuple so two blocks compare in one
 * assertion.
 */
#include "virelquand4/battle/attack/attack_params.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/log_capture.h"

using namespace vq4;

namespace {

using Values = std::array<std::int16_t, kAttackScriptValueCount>;

// Every word of a block, to compare two blocks whole.
auto Words(const AttackParams& p) {
  // The tuple holds every field, so tuple equality compares whole blocks, and on failure gtest
  // prints both tuples.
  return std::make_tuple(p.flags, p.duration, p.radius, p.level, p.damage, p.hitEffect, p.hitSound, p.effectFlags,
                         p.hitStopDelay, p.clashLevel, p.counterValue, p.slowDown, p.firstHitSlowDown, p.chipDamage,
                         p.guardDamage, p.unused15, p.knockBackAngle, p.knockBackX, p.knockBackY, p.hitState,
                         p.screenShake, p.gaugeValue, p.maxHits, p.reHitInterval, p.colourBits, p.wordList, p.stance);
}

struct ScriptCase {
  const char* name;
  Values values;  // value 1 to value 9 in stream order
  // The block's words as the hurt judgement reads them.
  DWORD flags;
  int duration;
  float radius;
  int level;
  int damage;
  int hitEffect;
  int hitSound;
  DWORD effectFlags;
  int hitStopDelay;
  float slowDown;
  float guardDamage;
  int screenShake;
  float gaugeValue;
  int stance;
};

// Worked example from Level1Punch: value 2 of 9 becomes duration 10 (value plus one), and value 3
// of 25 becomes radius 2.5 (tenths). NegativeDuration gives -1 + 1 = 0 and a radius of 0.1.
// slowDown, guardDamage and gaugeValue follow the level, and slowDown is 0 when damage is 0.
// screenShake is 2 from level 4 up, and stance is 0 only with flags 0x8, otherwise -1.
const ScriptCase kScriptCases[] = {
    // flags dur radius lv eff.flags hit effect hit sound damage delay
    {"Level1Punch", {0x3, 9, 25, 1, 0x8, 111, 30, 500, 0}, 0x3, 10, 2.5f, 1, 500, 111, 30, 0x8, 0, 0.1f, 100.0f, 0,
     150.0f, -1},
    {"Level2", {0x3, 0, 10, 2, 0x10, 112, 31, 800, 2}, 0x3, 1, 1.0f, 2, 800, 112, 31, 0x10, 2, 0.03f, 500.0f, 0,
     75.0f, -1},
    {"Level3", {0x1, 4, 5, 3, 0, 0, 0, 900, -1}, 0x1, 5, 0.5f, 3, 900, 0, 0, 0, -1, 0.06f, 1000.0f, 0, 300.0f, -1},
    {"Level4ShakesTheScreen", {0x3, 20, 30, 4, 0, 0, 0, 1200, 0}, 0x3, 21, 3.0f, 4, 1200, 0, 0, 0, 0, 0.09f, 1700.0f,
     2, 450.0f, -1},
    {"Level5", {0x3, 20, 30, 5, 0, 0, 0, 1500, 0}, 0x3, 21, 3.0f, 5, 1500, 0, 0, 0, 0, 0.12f, 4000.0f, 2, 600.0f,
     -1},
    {"NoDamageNoSlowDown", {0x3, 9, 25, 3, 0, 0, 0, 0, 0}, 0x3, 10, 2.5f, 3, 0, 0, 0, 0, 0, 0.0f, 1000.0f, 0,
     300.0f, -1},
    {"Level0", {0x3, 9, 25, 0, 0, 0, 0, 100, 0}, 0x3, 10, 2.5f, 0, 100, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0.0f, -1},
    {"ThrowTakesStance0", {0x8, 1, 40, 1, 0, 0, 0, 700, 0}, 0x8, 2, 4.0f, 1, 700, 0, 0, 0, 0, 0.1f, 100.0f, 0,
     150.0f, 0},
    // Levels 6 to 10 are in the tables, as zeros, and shake the screen.
    {"Level10", {0x3, 9, 25, 10, 0, 0, 0, 100, 0}, 0x3, 10, 2.5f, 10, 100, 0, 0, 0, 0, 0.0f, 0.0f, 2, 0.0f, -1},
    // A negative duration word: the attack ends at its first step.
    {"NegativeDuration", {0x800, -1, 1, 1, 0, 0, 0, 1, 0}, 0x800, 0, 0.1f, 1, 1, 0, 0, 0, 0, 0.1f, 100.0f, 0,
     150.0f, -1},
};

// Makes gtest print a failing case by its name rather than as the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptWordsTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptWordsTest, FillEveryWordOfTheBlock) {
  const ScriptCase& c = GetParam();
  AttackParams p;
  // ASSERT stops the case here, so the field checks never read a block that was not built.
  ASSERT_EQ(BuildAttackParams(c.values, &p), 0);
  EXPECT_EQ(p.flags, c.flags);
  EXPECT_EQ(p.duration, c.duration);
  EXPECT_FLOAT_EQ(p.radius, c.radius);
  EXPECT_EQ(p.level, c.level);
  EXPECT_EQ(p.damage, c.damage);
  EXPECT_EQ(p.hitEffect, c.hitEffect);
  EXPECT_EQ(p.hitSound, c.hitSound);
  EXPECT_EQ(p.effectFlags, c.effectFlags);
  EXPECT_EQ(p.hitStopDelay, c.hitStopDelay);
  // clashLevel and counterValue have no column of their own; both must equal the script level.
  EXPECT_EQ(p.clashLevel, c.level);
  EXPECT_EQ(p.counterValue, c.level);
  EXPECT_FLOAT_EQ(p.slowDown, c.slowDown);
  // From here, words that no script value sets are checked against fixed values.
  EXPECT_EQ(p.firstHitSlowDown, 0.0f);
  EXPECT_EQ(p.chipDamage, 0);
  EXPECT_FLOAT_EQ(p.guardDamage, c.guardDamage);
  EXPECT_EQ(p.unused15, 0);
  EXPECT_EQ(p.knockBackAngle, 0.0f);
  EXPECT_EQ(p.knockBackX, 0.0f);
  EXPECT_EQ(p.knockBackY, 0.0f);
  EXPECT_EQ(p.hitState, 0);
  EXPECT_EQ(p.screenShake, c.screenShake);
  EXPECT_FLOAT_EQ(p.gaugeValue, c.gaugeValue);
  EXPECT_EQ(p.maxHits, 9999);
  EXPECT_EQ(p.reHitInterval, -1);
  EXPECT_EQ(p.colourBits, 0);
  EXPECT_EQ(p.wordList, nullptr);
  EXPECT_EQ(p.stance, c.stance);
}

// The generator names each instance after its case, so these names must be unique and may use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptWordsTest, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(AttackParams, LevelOutsideTheTablesIsRefusedWithALogLine) {
  // 11 is one past the top level of 10, -1 is one below 0, and 32767 is the largest int16 value.
  for (std::int16_t level : {std::int16_t{11}, std::int16_t{-1}, std::int16_t{32767}}) {
    // A fresh capture on each pass means the size check sees only this level's line.
    vq::test::LogCapture log;
    AttackParams p;
    p.damage = 1234;  // untouched by a refusal
    const Values values = {0x3, 9, 25, level, 0, 0, 0, 500, 0};
    EXPECT_EQ(BuildAttackParams(values, &p), E_INVALIDARG) << level;
    EXPECT_EQ(p.damage, 1234);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].show, 0);
    // The message ends with the level in decimal, including the sign for -1, and a newline.
    EXPECT_EQ(log.Lines()[0].text,
              "攻撃パラメータ：生成：攻撃レベルが範囲外です（レベル = " + std::to_string(level) + "）\n");
  }
}

TEST(AttackParams, CopyTakesEveryWordButTheWordList) {
  // wordList is pointer-sized, so sharing or keeping it is a pointer choice, not a copy of the
  // list.
  static_assert(sizeof(AttackParams::wordList) == sizeof(void*));
  AttackWordList mine = {1, 5};
  AttackWordList theirs = {2, 7, 8};
  // Every word gets its own value, so a word copied into the wrong slot or left out shows up in
  // the comparison.
  AttackParams from;
  from.flags = 0x803;
  from.duration = 1;
  from.radius = 2.5f;
  from.level = 3;
  from.damage = 4;
  from.hitEffect = 5;
  from.hitSound = 6;
  from.effectFlags = 7;
  from.hitStopDelay = 8;
  from.clashLevel = 9;
  from.counterValue = 10;
  from.slowDown = 11.5f;
  from.firstHitSlowDown = 12.5f;
  from.chipDamage = 13;
  from.guardDamage = 14.5f;
  from.unused15 = 15;
  from.knockBackAngle = 16.5f;
  from.knockBackX = 17.5f;
  from.knockBackY = 18.5f;
  from.hitState = 19;
  from.screenShake = 20;
  from.gaugeValue = 21.5f;
  from.maxHits = 22;
  from.reHitInterval = 23;
  from.colourBits = 24;
  from.wordList = &theirs;
  from.stance = 26;
  AttackParams to;
  to.wordList = &mine;
  CopyAttackParams(from, &to);
  // The expected block is the source with its list pointer swapped for the target's, so all other
  // words must match the source exactly.
  AttackParams expected = from;
  expected.wordList = &mine;  // the target keeps its own list
  EXPECT_EQ(Words(to), Words(expected));
}

}  // namespace
