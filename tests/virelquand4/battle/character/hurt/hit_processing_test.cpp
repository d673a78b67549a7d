// Hit processing on the attacker's side: what it learns of its attack, its
// turn toward the victim, the hit stop by level and delay for both fighters,
// and the heat and spirit a connecting attack brings.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand4/battle/character/hurt/hurt_fixture.h"

namespace fighter_test {
namespace {

struct HitRow {
  const char* name;
  int mark;        // the outcome recorded in the attack
  int delay;       // attack word 8
  bool otherKey;   // the attack is not the attacker's current one
  bool follows;    // the attack follows a point (number 1)
  int computerLevel;
  // Expected:
  int attackResult;
  int pause;
  int prePause;
  int updateEnabled;
  bool held;
  float heat;
  float spirit;
  int level = 2;  // attack word 3
};

// A level-2 attack: hit stop 14, gauge value 75.
const HitRow kRows[] = {
    {"Hit", 1, 0, false, false, 1, 2, 14, 0, 0, true, 2470.0f, 60.0f},
    {"HitOfAFollowingAttack", 1, 0, false, true, 1, 2, 14, 0, 0, true, 2462.5f, 75.0f},
    {"HitAtComputerLevel3", 1, 0, false, false, 3, 2, 14, 0, 0, true, 2470.0f, 90.0f},
    {"Guard", 3, 0, false, false, 1, 1, 14, 0, 0, true, 2500.0f - 0.333f * 0.2f * 75.0f * 0.5f,
     0.333f * 0.2f * 75.0f},
    {"GuardBreak", 2, 0, false, false, 1, 1, 14, 0, 0, true, 2500.0f - 0.333f * 0.8f * 75.0f * 0.5f,
     0.333f * 0.8f * 75.0f},
    {"JustGuardStopsLonger", 4, 0, false, false, 1, 1, 23, 0, 0, true, 2500.0f, 0.0f},
    {"JustGuardIgnoresANegativeDelay", 4, -2, false, false, 1, 1, 23, 0, 0, true, 2500.0f, 0.0f},
    {"ClashCountsAsAHitWithoutGains", 6, 0, false, false, 1, 2, 14, 0, 0, true, 2500.0f, 0.0f},
    {"DelayedHitStop", 1, 4, false, false, 1, 2, 10, 4, 1, false, 2470.0f, 60.0f},
    {"NoHitStop", 1, -1, false, false, 1, 2, 0, 0, 1, false, 2470.0f, 60.0f},
    {"OtherKeyJustGuarded", 4, 0, true, false, 1, 0, 23, 0, 0, false, 2500.0f, 0.0f},
    {"OtherKeyHitOnlyGains", 1, 0, true, false, 1, 0, 0, 0, 1, false, 2470.0f, 60.0f},
    // The level is cut as the hurt judgement cuts it: levels 6 to 10 (gauge
    // value 0) stop as 5. Level 5's gauge value is 600.
    {"LevelFiveStopsTwenty", 1, 0, false, false, 1, 2, 20, 0, 0, true, 2260.0f, 480.0f, 5},
    {"LevelAboveFiveStopsAsFive", 1, 0, false, false, 1, 2, 20, 0, 0, true, 2500.0f, 0.0f, 9},
    {"DelayedLevelTenStopsAsFive", 1, 4, false, false, 1, 2, 16, 4, 1, false, 2500.0f, 0.0f, 10},
    {"LevelZeroStopsTen", 3, 0, false, false, 1, 1, 10, 0, 0, true, 2500.0f, 0.0f, 0},
};

TEST_F(HurtTest, HitProcessingTable) {
  for (const HitRow& row : kRows) {
    SCOPED_TRACE(row.name);
    FreshPair();
    AttackShape shape;
    shape.hitStopDelay = row.delay;
    shape.level = row.level;
    const AttackParams p = Block(shape);
    const float rotation[3] = {0, 0, 0};
    const int number = row.follows ? 1 : 2;
    ASSERT_EQ(attacks_[1].Add(1, number, &p, &opponent_.points[2].world.x, rotation), S_OK);
    CAttack* attack = attacks_[1].GetHead();
    opponent_.attackKey = row.otherKey ? attack->key + 5 : attack->key;
    opponent_.computerLevel = row.computerLevel;
    ASSERT_EQ(attacks_[1].OnHit(attack->key, row.mark), S_OK);

    ASSERT_EQ(opponent_.ProcessHit(&context_, &fighter_), S_OK);
    EXPECT_EQ(opponent_.attackResult, row.attackResult);
    EXPECT_EQ(opponent_.pauseCounter, row.pause);
    EXPECT_EQ(opponent_.prePauseDelay, row.prePause);
    EXPECT_EQ(opponent_.updateEnabled, row.updateEnabled);
    EXPECT_EQ(attack->hold, row.held ? 1 : 0);
    EXPECT_NEAR(opponent_.heat, row.heat, 1e-3);
    EXPECT_NEAR(opponent_.spirit, row.spirit, 1e-3);
    EXPECT_EQ(opponent_.justGuard, row.mark == 4 ? 1 : 0);
    EXPECT_FLOAT_EQ(opponent_.attackSlowdown, 1.0f);
  }
}

TEST_F(HurtTest, AttackerTurnsTowardItsVictimAndLeavesItsCancel) {
  opponent_.rotation.y = 90.0f;
  opponent_.cancelState = 2;
  CAttack* attack = Throw(Block(AttackShape{}));
  ASSERT_EQ(attacks_[1].OnHit(attack->key, 1), S_OK);
  ASSERT_EQ(opponent_.ProcessHit(&context_, &fighter_), S_OK);
  // The victim lies straight along +z from the attacker: facing 180 (or -180).
  EXPECT_FLOAT_EQ(std::fabs(opponent_.rotation.y), 180.0f);
  EXPECT_EQ(opponent_.cancelState, 0);
}

TEST_F(HurtTest, AttacksOfOneKeyGainOnce) {
  const AttackParams p = Block(AttackShape{});
  const float at[3] = {0, 12, -1};
  const float rotation[3] = {0, 0, 0};
  ASSERT_EQ(attacks_[1].Add(1, 2, &p, at, rotation), S_OK);
  ASSERT_EQ(attacks_[1].Add(0, 2, &p, at, rotation), S_OK);
  opponent_.attackKey = attacks_[1].GetRunningKey();
  ASSERT_EQ(attacks_[1].OnHit(opponent_.attackKey, 1), S_OK);
  ASSERT_EQ(opponent_.ProcessHit(&context_, &fighter_), S_OK);
  EXPECT_FLOAT_EQ(opponent_.spirit, 60.0f);
}

TEST_F(HurtTest, NoGainWithoutTheGaugeGainFlag) {
  CAttack* attack = Throw(Block(AttackShape{}));
  opponent_.gaugeGain = 0;
  ASSERT_EQ(attacks_[1].OnHit(attack->key, 1), S_OK);
  ASSERT_EQ(opponent_.ProcessHit(&context_, &fighter_), S_OK);
  EXPECT_FLOAT_EQ(opponent_.spirit, 0.0f);
  EXPECT_FLOAT_EQ(opponent_.heat, 2500.0f);
}

TEST_F(HurtTest, HitStopHoldsTheVictimsAttacksToo) {
  // The victim's own attack of its current key freezes with the attacker's.
  const AttackParams p = Block(AttackShape{});
  const float far[3] = {0, 12, 40};
  const float rotation[3] = {0, 0, 0};
  ASSERT_EQ(attacks_[0].Add(1, 2, &p, far, rotation), S_OK);
  fighter_.attackKey = attacks_[0].GetRunningKey();
  Throw(p);
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(attacks_[0].GetHead()->hold, 1);
  EXPECT_EQ(attacks_[1].GetHead()->hold, 1);
}

}  // namespace
}  // namespace fighter_test
