// The reaction scripts, word by word, with the state the fighter takes with
// them: hits that stagger, knock up or knock down, guards, just guards in
// the air, guard breaks and spirit guards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "virelquand4/battle/character/hurt/reaction_script.h"

using namespace vq4;

namespace {

// The expected word lists below use these constants: kFlow appears in the launch case and kFall in
// the case knocked down from the air. kDir, which Standing stores as the direction, follows each
// word 31.
constexpr int kFall = 13;  // motion indices of "fall_b" and "flow_u"
constexpr int kFlow = 14;
constexpr int kDir = -90;

// One row of the table. setup changes only the fields that differ from Standing(), and the
// remaining members are what BuildReaction must return for that situation.
struct ReactionCase {
  const char* name;
  std::function<void(ReactionSituation&)> setup;
  std::vector<std::int16_t> words;
  const char* motion;
  int currentAction;
  DWORD actionFlags;
  int recovery1;  // -1: not set
};

// A standing fighter hit at level 3 on a point of kind 1.
ReactionSituation Standing() {
  ReactionSituation s;
  s.result = 1;
  s.level = 3;
  s.actionFlags = 0x1;
  s.direction = kDir;
  s.vitality = 5000;
  s.hitPointKind = 1;
  // The motion indices are set here so that the expected script words can be checked against kFall
  // and kFlow instead of bare numbers.
  s.fallMotion = kFall;
  s.flowMotion = kFlow;
  return s;
}

const ReactionCase kCases[] = {
    {"StaggeredOnTheSpot",
     [](ReactionSituation&) {},
     {100, 23, 46, 20, 14, 11, 31, kDir, 24, 18, 10, 17, 11, 57, 15, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "du", 29, 0x11, 17},
    {"StaggeredOnAPointOfAnotherKind",
     [](ReactionSituation& s) { s.hitPointKind = 3; },
     {100, 23, 46, 20, 14, 11, 31, kDir, 24, 18, 10, 17, 11, 57, 15, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "dm", 29, 0x11, 17},
    {"JustGuardInTheAirWithTwoWeapons",
     [](ReactionSituation& s) {
       s.result = 4;
       s.level = 2;
       s.y = 10.0f;
       s.actionFlags = 0x4;
       s.verticalVelocity = -10.0f;
       s.knockBackX = 30.0f;
       // Two weapon alphas. The expected words for this case repeat a group ending in 4, 1, 11
       // once more than the floor just guard's list does.
       s.weaponBaseAlphas = {1.0f, 0.5f};
     },
     {23, 46, 20, 45, 0, 25, 45, 1, -25, 14, 17, 20, 0, 20, 1, 10, 3, 4, 1, 11, 20, 0, 10, 4, 4, 1, 11,
      55, 54, 1, 20, 1, 10, 3, 4, 1, 11, 57, 15, 12, 1, 20, 0, 2, 42, 9999},
     "ag", 28, 0x4, 10},
    {"JustGuardOnTheFloorShortWait",
     [](ReactionSituation& s) {
       s.result = 4;
       s.level = 1;
     },
     {23, 46, 20, 14, 17, 20, 0, 20, 1, 10, 3, 11, 20, 0, 10, 2, 11, 55, 54, 1, 20, 1, 10, 1, 11, 57, 15, 12, 1,
      20, 0, 2, 1, 9999},
     "sg", 28, 0x1, 6},
    {"LaunchedIntoASomersault",
     [](ReactionSituation& s) {
       s.level = 4;
       s.knockBackX = 10.0f;
       s.knockBackY = 70.0f;
       s.attackerLaunch = 1;
       // A negative hit-stop delay. HitStopAndCancel shows this leaves setPause at 0.
       s.hitStopDelay = -1;
     },
     {100, 23, 46, 20, 41, kFlow, 8, 0, 37, 70, 1, 31, kDir, 10, 23, 10, 8, 11, 57, 15, 12, 1, 20, 0, 2, 31, 9999},
     "da", 29, 0x15, 22},
    {"KnockedFlat",
     [](ReactionSituation& s) {
       s.level = 2;
       // A downward knock-back on the floor gives motion "df" and flags 0x14. The same kind of
       // push at a height gives "da" in the next case.
       s.knockBackY = -50.0f;
     },
     {100, 23, 46, 20, 14, 9, 31, kDir, 24, 18, 10, 6, 11, 57, 15, 12, 1, 20, 0, 2, 32, 9999},
     "df", 29, 0x14, 6},
    {"KnockedDownFromTheAir",
     [](ReactionSituation& s) {
       s.level = 1;
       s.y = 20.0f;
       s.knockBackY = -30.0f;
     },
     {100, 23, 46, 20, 14, 7, 41, kFall, 5, 0, 32, -30, 1, 31, kDir, 24, 1, 10, 5, 11, 12, 1, 20, 0, 2, 31, 9999},
     "da", 29, 0x15, 5},
    {"GuardBreak",
     [](ReactionSituation& s) {
       s.result = 2;
       s.knockBackX = 50.0f;
       s.knockBackY = 30.0f;
       // Result 2 with a knock-back in both directions still expects recovery1 to be set to 59,
       // which also appears in the words as 10, 59.
       s.hitPointKind = 2;
     },
     {100, 23, 46, 20, 14, 11, 31, kDir, 5, 60, 10, 59, 11, 57, 15, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "dm", 29, 0x11, 59},
    {"SpiritGuardCrouchingWhileRecovering",
     [](ReactionSituation& s) {
       s.result = 5;
       s.level = 5;
       s.actionFlags = 0x2;
       // Flags 0x2 turn the crouching guard into motion "cg" and current action 26.
       s.recovery2 = 10;
     },
     {23, 46, 20, 14, 15, 31, kDir, 39, 39, 10, 38, 11, 57, 15, 31, kDir, 14, 1, 12, 1, 20, 0, 2, 2, 9999},
     "cg", 26, 0x2, 38},
    {"GuardInTheAirLands",
     [](ReactionSituation& s) {
       s.result = 3;
       s.level = 1;
       // A plain guard at a height of 5: the flags go from 0x1 to 0x5 and the motion is "ag".
       s.y = 5.0f;
     },
     {23, 46, 20, 14, 7, 31, kDir, 34, 1, 10, 9, 11, 57, 15, 12, 1, 20, 0, 2, 42, 9999},
     "ag", 27, 0x5, 9},
    {"LevelZeroGoesStraightToTheEnd",
     [](ReactionSituation& s) { s.level = 0; },
     {100, 23, 46, 20, 14, 5, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "du", 29, 0x11, -1},
    {"StunnedAndLaunchedFliesFurther",
     [](ReactionSituation& s) {
       s.level = 1;
       s.knockBackX = 95.0f;
       s.stunCounter = 2;
       s.stunQueued = 1;
       s.attackerLaunch = 1;
     },
     {100, 23, 46, 20, 14, 7, 28, 31, kDir, 100, 13, 10, 12, 11, 57, 15, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "du", 29, 0x11, 12},
    {"ThrownVictimGetsNoEvade",
     [](ReactionSituation& s) {
       s.level = 1;
       // Flags 0x21 come out as 0x31, just as 0x1 comes out as 0x11 for other hits. The expected
       // words lack the 57, 15 pair that the other hit cases carry after 11.
       s.actionFlags = 0x21;
     },
     {100, 23, 46, 20, 14, 7, 31, kDir, 24, 13, 10, 12, 11, 55, 29, 12, 1, 20, 0, 2, 1, 9999},
     "du", 29, 0x31, 12},
};

TEST(ReactionScript, WordByWord) {
  for (const ReactionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh Standing(), so no case's setup leaks into the next one.
    ReactionSituation s = Standing();
    c.setup(s);
    const Reaction r = BuildReaction(s);
    EXPECT_EQ(r.words, c.words);
    EXPECT_STREQ(r.motion, c.motion);
    EXPECT_EQ(r.currentAction, c.currentAction);
    EXPECT_EQ(r.actionFlags, c.actionFlags);
    // setRecovery1 must be nonzero exactly when the case gives a recovery1 of 0 or more. The
    // level-zero case uses -1, so it expects setRecovery1 to be 0 and skips the value check.
    EXPECT_EQ(r.setRecovery1 != 0, c.recovery1 >= 0);
    if (c.recovery1 >= 0) {
      EXPECT_EQ(r.recovery1, c.recovery1);
    }
  }
}

TEST(ReactionScript, HitStopAndCancel) {
  ReactionSituation s = Standing();
  Reaction r = BuildReaction(s);
  EXPECT_EQ(r.setPause, 1);
  EXPECT_EQ(r.prePauseDelay, 5);
  EXPECT_EQ(r.pauseCounter, 1);
  EXPECT_EQ(r.setCancel, 0);

  // The same standing fighter, now with result 4: the pause is still set, and a cancel with state
  // 1 is added.
  s.result = 4;
  r = BuildReaction(s);
  EXPECT_EQ(r.setPause, 1);
  EXPECT_EQ(r.setCancel, 1);
  EXPECT_EQ(r.cancelState, 1);

  // A negative hit-stop delay: no pause of the victim's own.
  s = Standing();
  s.hitStopDelay = -3;
  r = BuildReaction(s);
  EXPECT_EQ(r.setPause, 0);
}

TEST(ReactionScript, BodyInTheAir) {
  ReactionSituation s = Standing();
  s.y = 30.0f;
  s.verticalVelocity = 50.0f;
  // With the body at a height of 30, an upward speed of 50 comes out as 55.
  EXPECT_FLOAT_EQ(BuildReaction(s).verticalVelocity, 55.0f);
  s.verticalVelocity = -20.0f;
  EXPECT_FLOAT_EQ(BuildReaction(s).verticalVelocity, 40.0f);  // a hit is thrown up at least 40
  s.result = 3;
  EXPECT_FLOAT_EQ(BuildReaction(s).verticalVelocity, 20.0f);  // a guard at least 20
  s.result = 4;
  EXPECT_FLOAT_EQ(BuildReaction(s).verticalVelocity, -20.0f);  // a just guard leaves it
  // With result 1 and a downward knock-back at a height of 30, the fighter falls with a heavy
  // landing and no dust. The same push at height 0 swaps the two.
  s.result = 1;
  s.knockBackY = -20.0f;
  const Reaction fall = BuildReaction(s);
  EXPECT_STREQ(fall.motion, "da");
  EXPECT_EQ(fall.heavyLanding, 1);
  EXPECT_EQ(fall.landingDust, 0);
  s.y = 0.0f;
  const Reaction flat = BuildReaction(s);
  EXPECT_EQ(flat.heavyLanding, 0);
  EXPECT_EQ(flat.landingDust, 1);
}

TEST(ReactionScript, KnockBackRules) {
  struct Row {
    float y;
    float h, v;
    int launch, vitality, result;
    int wantH, wantV;
  };
  // The rows expect the following. In the air, pushes beyond 1000 keep their remainder with its
  // sign, so 2500 gives 500 and -2999 gives -999. On the floor such pushes become 0, while exactly
  // ±1000 stays. A launch at vitality 0 lifts by at least 40, but at vitality 100 it keeps 10.
  // Result 2 gives 0. Values too large for an int also give 0.
  const Row rows[] = {
      {10.0f, 2500.0f, -1500.0f, 0, 100, 1, 500, -500},    // the air keeps the remainders
      {10.0f, -2500.0f, -2999.0f, 0, 100, 1, -500, -999},  // with their signs
      {0.0f, 2500.0f, -1500.0f, 0, 100, 1, 0, 0},          // the floor none
      {0.0f, 1000.0f, -1000.0f, 0, 100, 1, 1000, -1000},   // the limits themselves stay
      {0.0f, 0.0f, 10.0f, 1, 0, 1, 0, 40},                 // a finishing launch lifts at least 40
      {0.0f, 0.0f, 10.0f, 1, 100, 1, 0, 10},
      {0.0f, 0.0f, 50.0f, 0, 100, 2, 0, 0},                // a guard break never lifts
      {0.0f, 3e9f, -3e9f, 0, 100, 1, 0, 0},                // beyond any int
  };
  for (const Row& row : rows) {
    ReactionSituation s = Standing();
    s.y = row.y;
    s.knockBackX = row.h;
    s.knockBackY = row.v;
    s.attackerLaunch = row.launch;
    s.vitality = row.vitality;
    s.result = row.result;
    const Reaction r = BuildReaction(s);
    // The input is streamed on failure so that a failing row can be told apart.
    EXPECT_EQ(r.knockBackX, row.wantH) << row.h;
    EXPECT_EQ(r.knockBackY, row.wantV) << row.v;
  }
}

}  // namespace
