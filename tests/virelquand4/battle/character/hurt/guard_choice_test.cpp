// How a fighter answers an attack: the player's guards by input and training
// settings, and the computer's guards with the exact random-table draws of
// each decision (the table's first value is never drawn: a draw advances the
// position first).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/random_table.h"
#include "virelquand4/battle/character/hurt/guard_choice.h"

using namespace vq4;

namespace {

// One row of the table: setup edits the Standing() situation, draws lists the values the computer
// may take in order, and the remaining fields are the expected GuardAnswer, with randomDraws
// checked both in the answer and against the table's final position.
struct GuardCase {
  const char* name;
  std::function<void(GuardSituation&)> setup;
  std::vector<WORD> draws;  // the table values after the unused first one
  int result;
  int inputWord;
  DWORD actionFlags;
  int airGuardFailure;
  int randomDraws;
};

// A fighter standing in action 1 with a full guard gauge, no input, and a
// level-1 attack that hits on the floor and in the air.
GuardSituation Standing() {
  GuardSituation s;
  s.controlType = 0;
  s.currentAction = 1;
  s.actionFlags = 0x1;
  s.attackFlags = 0x3;
  s.level = 1;
  s.guard = 10000.0f;
  s.computerLevel = 1;
  return s;
}

// Returns a setup that switches the fighter to computer control at the given level; rows pair it
// with further edits through All.
auto Computer(int level) {
  return [level](GuardSituation& s) {
    s.controlType = 1;
    s.computerLevel = level;
  };
}

// Applies each setup in argument order through a fold expression, so a later edit of the same
// field wins; the setups are captured by value, so temporary lambdas may be passed.
template <class... F>
std::function<void(GuardSituation&)> All(F... f) {
  return [=](GuardSituation& s) { (f(s), ...); };
}

const GuardCase kCases[] = {
    // Player input.
    {"NoBackNoGuard", [](GuardSituation&) {}, {}, 1, 0, 0x1, 0, 0},
    {"BackGuardsStanding", [](GuardSituation& s) { s.inputWord = 0x4; }, {}, 3, 0x4, 0x1, 0, 0},
    {"DownBackGuardsCrouching", [](GuardSituation& s) { s.inputWord = 0x6; }, {}, 3, 0x2, 0x2, 0, 0},
    {"CrouchingGuardRefused",
     [](GuardSituation& s) {
       // Unlike DownBackGuardsCrouching, where input 0x6 is answered with input 0x2 and crouching
       // flags 0x2, this attack refuses the crouching guard, so the hit stays (result 1) and the
       // input is left as pressed.
       s.inputWord = 0x6;
       s.attackFlags = 0x21;
     },
     {}, 1, 0x6, 0x1, 0, 0},
    {"StandingGuardRefused",
     [](GuardSituation& s) {
       s.inputWord = 0x4;
       s.attackFlags = 0x11;
     },
     {}, 1, 0x4, 0x1, 0, 0},
    {"StandSettingCrouchesWhereStandingIsRefused",
     [](GuardSituation& s) {
       // With both training settings and no input, the guard is taken anyway; since standing is
       // refused, the answer rewrites the input to 0x2 and the flags to the crouching 0x2.
       s.guardSetting = 1;
       s.standSetting = 1;
       s.attackFlags = 0x11;
     },
     {}, 3, 0x2, 0x2, 0, 0},
    {"StandSettingStandsWhereBothAreAllowed",
     [](GuardSituation& s) {
       // The stand setting overrides down-back on a crouching fighter: the answer clears the input
       // to 0x0 and restores the standing flag 0x1.
       s.guardSetting = 1;
       s.standSetting = 1;
       s.inputWord = 0x6;
       s.actionFlags = 0x2;
     },
     {}, 3, 0x0, 0x1, 0, 0},
    {"GuardInTheAir",
     [](GuardSituation& s) {
       s.y = 10.0f;
       s.inputWord = 0x4;
       s.actionFlags = 0x4;
     },
     {}, 3, 0x4, 0x4, 0, 0},
    {"AirGuardForbidden",
     [](GuardSituation& s) {
       // Height alone makes the fighter airborne here (its flags stay 0x1); against this attack
       // the guard fails with airGuardFailure set.
       s.y = 10.0f;
       s.inputWord = 0x4;
       s.attackFlags = 0x42;
     },
     {}, 1, 0x4, 0x1, 1, 0},
    {"AirborneFlagCountsAsAir",
     [](GuardSituation& s) {
       // At y 0 the airborne flag 0x4 is enough to count as in the air, so the air-guard refusal
       // applies.
       s.actionFlags = 0x4;
       s.inputWord = 0x4;
       s.attackFlags = 0x41;
     },
     {}, 1, 0x4, 0x4, 1, 0},
    {"UnguardableIsNotGuarded",
     [](GuardSituation& s) {
       s.inputWord = 0x4;
       s.attackFlags = 0x71;
     },
     {}, 1, 0x4, 0x1, 0, 0},
    {"EmptyGaugeDoesNotGuard",
     [](GuardSituation& s) {
       s.inputWord = 0x4;
       s.guard = 0.0f;
     },
     {}, 1, 0x4, 0x1, 0, 0},
    {"NotFromAnAttack",
     [](GuardSituation& s) {
       // Action 5 is absent from the list in GuardActions, so even a held back gives no guard.
       s.inputWord = 0x4;
       s.currentAction = 5;
     },
     {}, 1, 0x4, 0x1, 0, 0},
    {"FreshBackJustGuards",
     [](GuardSituation& s) {
       s.inputWord = 0x4;
       s.freshBack = 1;
     },
     {}, 4, 0x4, 0x1, 0, 0},
    {"FreshBackInTheAirJustGuardsWithoutDirection",
     [](GuardSituation& s) {
       // A just guard in the air takes no crouch rewrite: the input stays 0x6 and the flags 0x1.
       s.inputWord = 0x6;
       s.freshBack = 1;
       s.y = 5.0f;
     },
     {}, 4, 0x6, 0x1, 0, 0},
    {"FreshBackJustGuardsTheUnguardable",
     [](GuardSituation& s) {
       s.freshBack = 1;
       s.attackFlags = 0x71;
     },
     {}, 4, 0x0, 0x1, 0, 0},
    {"RefusedJustGuardTriesNoOtherGuard",
     [](GuardSituation& s) {
       // A refused just guard ends at a plain hit (result 1) rather than falling back to a
       // standing guard (result 3).
       s.inputWord = 0x6;
       s.freshBack = 1;
       s.attackFlags = 0x21;
     },
     {}, 1, 0x6, 0x1, 0, 0},
    {"NoJustGuardInAction7",
     [](GuardSituation& s) {
       // Action 7 permits a guard but not a just guard, so fresh back gives result 3 instead of 4.
       s.inputWord = 0x4;
       s.freshBack = 1;
       s.currentAction = 7;
     },
     {}, 3, 0x4, 0x1, 0, 0},
    {"TrainingJustGuard", [](GuardSituation& s) { s.guardSetting = 3; }, {}, 4, 0x0, 0x1, 0, 0},
    {"Button4SpiritGuards",
     [](GuardSituation& s) {
       // With spirit, button-4 input gives a spirit guard (5); the next row shows that without
       // spirit the same input only guards (3).
       s.inputWord = 0x84;
       s.spirit = 100.0f;
     },
     {}, 5, 0x84, 0x1, 0, 0},
    {"Button4WithoutSpiritGuards", [](GuardSituation& s) { s.inputWord = 0x84; }, {}, 3, 0x84, 0x1, 0, 0},
    {"SpiritGuardInTheAirTakesAnything",
     [](GuardSituation& s) {
       // A spirit guard in the air is kept against the air-guard refusal 0x42 that ends
       // AirGuardForbidden in a hit.
       s.inputWord = 0x84;
       s.spirit = 100.0f;
       s.y = 8.0f;
       s.attackFlags = 0x42;
     },
     {}, 5, 0x84, 0x1, 0, 0},
    {"TrainingSpiritGuard", [](GuardSituation& s) { s.guardSetting = 2; }, {}, 5, 0x0, 0x1, 0, 0},
    // Computer play: 1 whether to defend, 2 guard, 3 spirit guard, 4 just guard.
    {"ComputerDoesNotDefend", Computer(1), {50}, 1, 0x0, 0x1, 0, 1},
    {"ComputerGuardsAndNeverJustGuardsAtLevel1", Computer(1), {49, 0}, 3, 0x0, 0x1, 0, 2},
    {"ComputerCrouchesWhereStandingIsRefused",
     All(Computer(1), [](GuardSituation& s) { s.attackFlags = 0x11; }), {0, 99}, 3, 0x2, 0x2, 0, 2},
    {"ComputerSpiritGuardsAHeavyAttack",
     All(Computer(3),
         [](GuardSituation& s) {
           // At computer level 3 against a level-3 attack, the draws are defend 0, spirit guard 29
           // and just guard 99; the next row shows that 30 misses the spirit guard, so the cut for
           // this pairing lies between 29 and 30.
           s.level = 3;
           s.spirit = 100.0f;
         }),
     {0, 29, 99}, 5, 0x0, 0x1, 0, 3},
    {"ComputerSpiritGuardMissed",
     All(Computer(3),
         [](GuardSituation& s) {
           s.level = 3;
           s.spirit = 100.0f;
         }),
     {0, 30, 99}, 3, 0x0, 0x1, 0, 3},
    {"ComputerDrawsNoSpiritGuardForALightAttack",
     All(Computer(3), [](GuardSituation& s) { s.spirit = 100.0f; }), {0, 99}, 3, 0x0, 0x1, 0, 2},
    {"ComputerJustGuards", Computer(3), {0, 84}, 4, 0x0, 0x1, 0, 2},
    {"ComputerJustGuardMissed", Computer(3), {0, 85}, 3, 0x0, 0x1, 0, 2},
    {"ComputerLevel2AttackNeedsASecondDraw",
     All(Computer(3), [](GuardSituation& s) { s.level = 2; }), {0, 0, 1}, 3, 0x0, 0x1, 0, 3},
    {"ComputerLevel2AttackSecondDrawHits",
     All(Computer(3), [](GuardSituation& s) { s.level = 2; }), {0, 0, 4}, 4, 0x0, 0x1, 0, 3},
    {"ComputerAlreadyGuardingSkipsTheFirstDraw",
     All(Computer(1), [](GuardSituation& s) { s.currentAction = 25; }), {99}, 3, 0x0, 0x1, 0, 1},
    {"ComputerInAction7OnlyGuards",
     All(Computer(3),
         [](GuardSituation& s) {
           // Action 7 takes a single defend draw and ends in a plain guard, with no spirit or
           // just-guard draw, despite spirit and a level-3 attack.
           s.currentAction = 7;
           s.spirit = 100.0f;
           s.level = 3;
         }),
     {0}, 3, 0x0, 0x1, 0, 1},
    {"ComputerSpiritGuardsInTheAir",
     All(Computer(3),
         [](GuardSituation& s) {
           // In the air against 0x42 the spirit draw decides: 74 gives a spirit guard, while 75 in
           // the next row fails with airGuardFailure set.
           s.y = 10.0f;
           s.attackFlags = 0x42;
           s.spirit = 100.0f;
         }),
     {0, 74, 99}, 5, 0x0, 0x1, 0, 3},
    {"ComputerFailsInTheAir",
     All(Computer(3),
         [](GuardSituation& s) {
           s.y = 10.0f;
           s.attackFlags = 0x42;
           s.spirit = 100.0f;
         }),
     {0, 75, 99}, 1, 0x0, 0x1, 1, 3},
    {"ComputerJustGuardInTheAirKeepsTheHit",
     All(Computer(3),
         [](GuardSituation& s) {
           // Without spirit there is no spirit draw: defend 0, then just guard 0, and still the
           // hit stands, with no air-guard failure recorded.
           s.y = 10.0f;
           s.attackFlags = 0x42;
         }),
     {0, 0}, 1, 0x0, 0x1, 0, 2},
    {"ComputerJustGuardsTheUnguardable",
     All(Computer(3), [](GuardSituation& s) { s.attackFlags = 0x71; }), {0, 0}, 4, 0x0, 0x1, 0, 2},
    {"ComputerAfterAnEarlierGuardOnlyReconsiders",
     All(Computer(3),
         [](GuardSituation& s) {
           // A guard carried from an earlier decision is kept without any draw.
           s.earlierResult = 3;
           s.result = 3;
         }),
     {}, 3, 0x0, 0x1, 0, 0},
    {"ComputerWithAnEmptyGaugeDrawsNothing",
     All(Computer(3),
         [](GuardSituation& s) {
           // The same carried guard on an empty gauge drops to a hit, still with no draw.
           s.earlierResult = 3;
           s.result = 3;
           s.guard = 0.0f;
         }),
     {}, 1, 0x0, 0x1, 0, 0},
    {"OtherControlDropsAGuardAgainstNoAirGuard",
     [](GuardSituation& s) {
       // Control type 2 draws nothing: an incoming result 3 is turned into a hit in the air
       // against 0x42, with airGuardFailure left at 0.
       s.controlType = 2;
       s.result = 3;
       s.y = 4.0f;
       s.attackFlags = 0x42;
     },
     {}, 1, 0x0, 0x1, 0, 0},
    {"OtherControlKeepsAGuard",
     [](GuardSituation& s) {
       s.controlType = 2;
       s.result = 3;
     },
     {}, 3, 0x0, 0x1, 0, 0},
};

TEST(GuardChoice, Table) {
  for (const GuardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The leading 0xFFFF fills the position that is never drawn, because a draw advances the
    // position before reading.
    std::vector<WORD> values = {0xFFFF};
    values.insert(values.end(), c.draws.begin(), c.draws.end());
    values.push_back(0xFFFF);  // a draw past the case's shows as a wrong count
    vq::test::RandomTable table(values);
    // Each case starts from Standing() so that its setup names only what differs.
    GuardSituation s = Standing();
    c.setup(s);
    const GuardAnswer a = ChooseGuard(s);
    EXPECT_EQ(a.result, c.result);
    EXPECT_EQ(a.inputWord, c.inputWord);
    EXPECT_EQ(a.actionFlags, c.actionFlags);
    EXPECT_EQ(a.airGuardFailure, c.airGuardFailure);
    EXPECT_EQ(a.randomDraws, c.randomDraws);
    // Since each draw advances the position once, the position equals the number of draws; a draw
    // that reaches the trailing 0xFFFF leaves the count one too high.
    EXPECT_EQ(static_cast<int>(table.Position()), c.randomDraws);
  }
}

// Scans actions 0 to 179 and requires exactly this set to allow a guard.
TEST(GuardChoice, GuardActions) {
  std::vector<int> allowed;
  for (int a = 0; a < 180; ++a)
    if (MayGuardFrom(a)) allowed.push_back(a);
  const std::vector<int> expected = {1,  2,  3,  4,  7,  9,  13, 14, 15, 16, 22, 23, 24,
                                     25, 26, 27, 28, 36, 38, 39, 40, 41, 42};
  EXPECT_EQ(allowed, expected);
}

}  // namespace
