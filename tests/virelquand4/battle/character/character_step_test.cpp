// The per-step bookkeeping that runs before the script: caps, pauses and
// waits, regeneration and gauge gains, heat, lights and sparks. The script
// counts the steps in which it ran in the script variable.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

using Setter = std::function<void(CCharacter& self, CCharacter& other)>;
using Checker = std::function<void(const CCharacter& self)>;

// One row of the step-phase table. The test at 226 builds a fresh pair, starts the script, applies
// setup, runs the given number of steps and then runs the checker on the first fighter only.
struct PhaseCase {
  const char* name;
  Setter setup;
  int steps;
  Checker check;
};

const PhaseCase kPhaseCases[] = {
    {"SpiritCapRisesAsVitalityFalls",
     [](CCharacter& c, CCharacter&) {
       // Spirit above the cap is cut to it in the same step, so 11000 ends at 10000.
       c.vitality = 5000;
       c.spirit = 11000;
     },
     1, [](const CCharacter& c) {
       EXPECT_FLOAT_EQ(c.spiritCap, 10000.0f);
       EXPECT_FLOAT_EQ(c.spirit, 10000.0f);
     }},
    {"SpiritCapOfRuleModeOne", [](CCharacter& c, CCharacter&) { c.ruleMode = 1; }, 1,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spiritCap, 12000.0f); }},
    {"SpiritCapOfRuleModeFour",
     [](CCharacter& c, CCharacter&) {
       // Under rule mode 4 with vitality 1000, the one step leaves 9000 spirit at 8000.
       c.ruleMode = 4;
       c.vitality = 1000;
       c.spirit = 9000;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spirit, 8000.0f); }},
    {"PowerCutToItsCap", [](CCharacter& c, CCharacter&) { c.power = 12000; }, 1,
     [](const CCharacter& c) {
       EXPECT_FLOAT_EQ(c.powerCap, 10000.0f);
       EXPECT_FLOAT_EQ(c.power, 10000.0f);
     }},
    {"PowerCapRisesAsVitalityFalls",
     [](CCharacter& c, CCharacter&) {
       // At zero vitality the cap is 12000, so 11500 power is below it and kept.
       c.vitality = 0;
       c.power = 11500;
     },
     1, [](const CCharacter& c) {
       EXPECT_FLOAT_EQ(c.powerCap, 12000.0f);
       EXPECT_FLOAT_EQ(c.power, 11500.0f);
     }},
    {"PrePauseDelayThenPauseHoldTheScript",
     [](CCharacter& c, CCharacter&) {
       // Over two steps the script never runs and updates stay off: the first step uses the delay,
       // the second takes the pause from 2 to 1.
       c.pauseCounter = 2;
       c.prePauseDelay = 1;
     },
     2, [](const CCharacter& c) {
       EXPECT_EQ(c.scriptVariable, 0);
       EXPECT_EQ(c.updateEnabled, 0);
       EXPECT_EQ(c.pauseCounter, 1);
       EXPECT_EQ(c.prePauseDelay, 0);
     }},
    {"LastPauseStepRunsTheScript",
     [](CCharacter& c, CCharacter&) {
       // A third step takes the pause to 0, turns updates back on and runs the script once, so
       // scriptVariable is 1.
       c.pauseCounter = 2;
       c.prePauseDelay = 1;
     },
     3, [](const CCharacter& c) {
       EXPECT_EQ(c.scriptVariable, 1);
       EXPECT_EQ(c.updateEnabled, 1);
       EXPECT_EQ(c.pauseCounter, 0);
     }},
    {"WaitCounterSkipsTheScriptAndTheRecoveries",
     [](CCharacter& c, CCharacter&) {
       // Over three steps the script runs only once, and each recovery drops by only one. The
       // recoveries run down only in the step that is not waiting.
       c.waitCounter = 2;
       c.recovery1 = 5;
       c.recovery2 = 1;
     },
     3, [](const CCharacter& c) {
       EXPECT_EQ(c.scriptVariable, 1);
       EXPECT_EQ(c.waitCounter, 0);
       EXPECT_EQ(c.recovery1, 4);
       EXPECT_EQ(c.recovery2, 0);
     }},
    {"RegenerationAddsTwoPercent",
     [](CCharacter& c, CCharacter&) {
       // The expected 5400 after two steps is 200 per step, which is two percent of the 10000
       // maximum.
       c.regeneration = 1;
       c.vitality = 5000;
     },
     2, [](const CCharacter& c) { EXPECT_EQ(c.vitality, 5400); }},
    {"RegenerationStopsAtTheMaximum",
     [](CCharacter& c, CCharacter&) {
       c.regeneration = 1;
       // 9900 plus 200 would pass the maximum, so vitality stops at 10000.
       c.vitality = 9900;
     },
     1, [](const CCharacter& c) { EXPECT_EQ(c.vitality, 10000); }},
    {"RegenerationWaitsForItsBlockTimer",
     [](CCharacter& c, CCharacter&) {
       c.regeneration = 1;
       c.vitality = 5000;
       // Any nonzero value in this timer keeps vitality at 5000 for the step.
       c.stepTimers[CCharacter::kTimerRegenerationBlock] = 10;
     },
     1, [](const CCharacter& c) { EXPECT_EQ(c.vitality, 5000); }},
    {"PoweredUpBodyHealsSlowly",
     [](CCharacter& c, CCharacter&) {
       // 5000 to 5006 over two steps is 3 per step, while the timer loses 1 per step.
       c.powerUpMode = 1;
       c.powerUpTimer = 100;
       c.vitality = 5000;
     },
     2, [](const CCharacter& c) {
       EXPECT_EQ(c.vitality, 5006);
       EXPECT_EQ(c.powerUpTimer, 98);
     }},
    {"PowerUpEndsWithItsTimer",
     [](CCharacter& c, CCharacter&) {
       c.powerUpMode = 1;
       // A timer of 1 runs out in one step and turns the power-up mode off.
       c.powerUpTimer = 1;
     },
     1, [](const CCharacter& c) { EXPECT_EQ(c.powerUpMode, 0); }},
    {"PowerGainAtFullVitality", [](CCharacter& c, CCharacter&) { c.powerGainEnabled = 1; }, 1,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.power, 5000.0f + 3.3333333f); }},
    {"PowerGainGrowsLowAndShrinksHigh",
     [](CCharacter& c, CCharacter&) {
       // The expected gain multiplies the base 3.3333333 by 2, 1.5 and 1.2, so power goes from
       // 3000 to 3012.
       c.powerGainEnabled = 1;
       c.power = 3000;
       c.vitality = 0;
       c.computerLevel = 3;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.power, 3000.0f + 2 * 3.3333333f * 1.5f * 1.2f); }},
    {"PowerGainAboveEightThousand",
     [](CCharacter& c, CCharacter&) {
       // At 8000 power the base gain is scaled by 0.7, about 2.33.
       c.powerGainEnabled = 1;
       c.power = 8000;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.power, 8000.0f + 3.3333333f * 0.7f); }},
    {"NoPowerGainAgainstAPoweredUpOpponent",
     [](CCharacter& c, CCharacter& other) {
       // Only the opponent is in power-up mode, yet the fighter's own gain is stopped.
       c.powerGainEnabled = 1;
       other.powerUpMode = 1;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.power, 5000.0f); }},
    {"PowerBonusAddsTwoHundred",
     [](CCharacter& c, CCharacter&) {
       // The bonus adds 200 on top of the normal gain in the same step.
       c.powerGainEnabled = 1;
       c.powerBonus = 1;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.power, 5000.0f + 3.3333333f + 200.0f); }},
    {"SpiritGainOfRuleModeOne", [](CCharacter& c, CCharacter&) { c.ruleMode = 1; }, 1,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spirit, 160.0f); }},
    {"SpiritGainOfRuleModeTwo", [](CCharacter& c, CCharacter&) { c.ruleMode = 2; }, 2,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spirit, 10.0f); }},
    {"NoSpiritGainWhileTheOpponentReels",
     [](CCharacter& c, CCharacter& other) {
       // The opponent's flag 0x10 holds spirit at 0 even under rule mode 1. The same flag blocks
       // the finish at 212.
       c.ruleMode = 1;
       other.actionFlags = 0x10;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spirit, 0.0f); }},
    {"SpiritGuardWithButtonFourDrains",
     [](CCharacter& c, CCharacter&) {
       // In action 23 with input bit 0x80 held, one step drains 8 spirit, so 100 becomes 92.
       c.currentAction = 23;
       c.inputWord = 0x80;
       c.spirit = 100;
     },
     1, [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.spirit, 92.0f); }},
    {"HeatDriftsDownToTheMiddle", [](CCharacter& c, CCharacter&) { c.heat = 3000; }, 3,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.heat, 2994.0f); }},
    {"HeatDriftsUpToTheMiddle", [](CCharacter& c, CCharacter&) { c.heat = 2499; }, 1,
     [](const CCharacter& c) { EXPECT_FLOAT_EQ(c.heat, 2501.0f); }},
    {"HotBodyGlows", [](CCharacter& c, CCharacter&) { c.heat = 4600; }, 1,
     [](const CCharacter& c) {
       // 4600 loses 2 in one step. Staying this hot sets colour state 0x200 and tints the skin
       // model red.
       EXPECT_FLOAT_EQ(c.heat, 4598.0f);
       EXPECT_EQ(c.colourState, 0x200u);
       EXPECT_EQ(c.GetSkinModel()->GetColor(), D3DXCOLOR(1.0f, 0.25f, 0.25f, 1.0f));
     }},
    {"CooledBodyStopsGlowing",
     [](CCharacter& c, CCharacter&) {
       // One step of cooling takes heat from 4501 to 4499. That clears bit 0x200 and keeps the low
       // bit, so the state is 0x1.
       c.heat = 4501;
       c.colourState = 0x201;
     },
     1, [](const CCharacter& c) { EXPECT_EQ(c.colourState, 0x1u); }},
    {"CountersRunDown",
     [](CCharacter& c, CCharacter&) {
       // Every counter but permission2 loses one in a single step. Because cancel state is 1,
       // permission2 stays at 3.
       c.lockCounter = 2;
       c.evadeCounter = 1;
       c.heatEffectTimer = 3;
       c.openness = 100;
       c.permission1 = 3;
       c.permission2 = 3;
       c.cancelState = 1;
     },
     1, [](const CCharacter& c) {
       EXPECT_EQ(c.lockCounter, 1);
       EXPECT_EQ(c.evadeCounter, 0);
       EXPECT_EQ(c.heatEffectTimer, 2);
       EXPECT_EQ(c.openness, 99);
       EXPECT_EQ(c.permission1, 2);
       EXPECT_EQ(c.permission2, 3);  // only in cancel state 0
       // The fighter is freshly made for each case, so the step counter reads 1 after one step.
       EXPECT_EQ(c.stepCounter, 1);
     }},
    {"OpennessComesBackWhenNoAttackRuns", [](CCharacter& c, CCharacter&) { c.openness = 0; }, 1,
     [](const CCharacter& c) { EXPECT_EQ(c.openness, 10000); }},
    {"FinishWhileTheOpponentStands", [](CCharacter& c, CCharacter&) { c.finishLock = 1; }, 1,
     [](const CCharacter& c) {
       // While the opponent stands, the lock becomes the finish and is cleared in the same step.
       EXPECT_EQ(c.finish, 1);
       EXPECT_EQ(c.finishLock, 0);
     }},
    {"NoFinishWhileTheOpponentReels", [](CCharacter&, CCharacter& other) { other.actionFlags = 0x10; }, 1,
     [](const CCharacter& c) { EXPECT_EQ(c.finish, 0); }},
    {"BodyAlphaStopsAtTheEnds",
     [](CCharacter& c, CCharacter&) {
       // The first step takes alpha to 0.2. The second step would reach -0.1, so alpha is held at
       // 0, the speed is zeroed and the skin model's alpha follows.
       c.bodyAlpha = 0.5f;
       c.bodyAlphaSpeed = -0.3f;
     },
     2, [](const CCharacter& c) {
       EXPECT_FLOAT_EQ(c.bodyAlpha, 0.0f);
       EXPECT_FLOAT_EQ(c.bodyAlphaSpeed, 0.0f);
       EXPECT_FLOAT_EQ(c.GetSkinModel()->GetColor().a, 0.0f);
     }},
};

// ServeFighter runs once for the whole table. The ASSERT inside the loop stops every case after
// the first failing step.
TEST_F(CharacterTest, StepPhaseItemsLeaveTheExpectedState) {
  ServeFighter(FighterFile());
  for (const PhaseCase& c : kPhaseCases) {
    SCOPED_TRACE(c.name);
    // New objects for each case keep counters and gauges from carrying over between rows.
    CCharacter self, other;
    MakePairOf(self, other);
    StartOn(self, 50, "Mark 0; AddVariable 1; Repeat");
    // Setup runs after StartOn, so its values replace whatever the start left.
    c.setup(self, other);
    ASSERT_EQ(StepsOf(self, other, c.steps), S_OK);
    c.check(self);
  }
}

TEST_F(CharacterTest, SparkCountersAddSparksAtTheirPoints) {
  MakePair();
  Start(50, "Mark 0; Repeat");
  fighter_.sparkCounter1 = 2;
  fighter_.sparkCounter2 = 1;
  // One step takes each spark counter down by one, and counter 2 reaches zero.
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.sparkCounter1, 1);
  EXPECT_EQ(fighter_.sparkCounter2, 0);
  // The three sparks come in a fixed order: spark point 1, spark point 2, then the centre.
  ASSERT_EQ(CountAdded(145, kOwn0), 3);
  const AddedEffect& a = Added()[0];
  const AddedEffect& b = Added()[1];
  const AddedEffect& centre = Added()[2];
  EXPECT_EQ(a.position, &fighter_.points[2].world);  // spark point 1
  EXPECT_EQ(b.position, &fighter_.points[1].world);  // spark point 2
  EXPECT_EQ(centre.position, &fighter_.points[1].world);
  for (const AddedEffect& e : {a, b}) {
    EXPECT_EQ(e.key, -1);
    // The counts and sizes are given as ranges, not exact values, so the test holds for any value
    // the random table hands out in them.
    EXPECT_GE(e.n, 10);
    EXPECT_LE(e.n, 19);
    EXPECT_GE(e.x, 5.0f);
    EXPECT_LE(e.x, 14.0f);
  }
  EXPECT_GE(centre.x, 8.0f);
  EXPECT_LE(centre.x, 22.0f);
}

TEST_F(CharacterTest, BrightLightShinesThenFades) {
  MakePair();
  Start(50, "Mark 0; Repeat");
  // Within one step the counter falls from 2000 to 1967, 33 less.
  fighter_.lightCounter = 2000;
  fighter_.lightPosition = D3DXVECTOR3(1, 2, 3);
  fighter_.rotation = D3DXVECTOR3(0, 90, 0);
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.lightCounter, 1967);
  ASSERT_EQ(CountAdded(200, kBackground), 2);
  const AddedEffect* light = FindAdded(200);
  // Halfway to the opponent at (0, 0, -30); the vector is the light position plus the rotation.
  EXPECT_FLOAT_EQ(light->position->z, -15.0f);
  EXPECT_FLOAT_EQ(light->vector->y, 92.0f);
  EXPECT_TRUE(light->hasColour);

  fighter_.lightCounter = 1010;
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.lightCounter, 1000);  // held until the script lets it fade
  // Added is cleared first, so the zero count covers only this step, where the counter runs out.
  fighter_.lightCounter = 20;
  Added().clear();
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.lightCounter, 0);
  EXPECT_EQ(CountAdded(200), 0);
}

TEST_F(CharacterTest, ColouredBodyThrowsSparksEveryThirdStep) {
  MakePair();
  Start(50, "Mark 0; Repeat");
  fighter_.colourState = 0x30;
  // Nothing is added in the first two steps, so the sparks come only on the third.
  ASSERT_EQ(Steps(2), S_OK);
  EXPECT_EQ(Added().size(), 0u);
  ASSERT_EQ(Steps(1), S_OK);  // step 3
  ASSERT_EQ(CountAdded(1103, kOwn0), 1);
  ASSERT_EQ(CountAdded(178, kOwn0), 1);
  for (const AddedEffect& e : Added()) {
    // All points but the last, as the fighter has no weapon.
    EXPECT_TRUE(e.position == &fighter_.points[0].world || e.position == &fighter_.points[1].world ||
                e.position == &fighter_.points[2].world);
    EXPECT_GE(e.n, 12);
    EXPECT_LE(e.n, 23);
    EXPECT_GE(e.x, 6.0f);
    EXPECT_LT(e.x, 12.0f);
  }
}

TEST_F(CharacterTest, SparksWithNowhereToGoAreSkipped) {
  // A weapon on point 0 leaves no point below it for the sparks.
  writers::SklCharacter file = FighterFile();
  // Weapon index 0 places the weapon on point 0.
  file.weapons = {{"stick.nmd", 0, {0, 0, 0}, 1.0f}};
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  Start(50, "Mark 0; Repeat");
  // After three steps none of effect 1103 has been added.
  fighter_.colourState = 0x10;
  ASSERT_EQ(Steps(3), S_OK);
  EXPECT_EQ(CountAdded(1103), 0);
}

TEST_F(CharacterTest, WeaponAlphaMovesAndStops) {
  writers::SklCharacter file = FighterFile();
  // The two weapons start at alpha 1.0 and 0.5.
  file.weapons = {{"stick.nmd", 2, {0, 0, 0}, 1.0f}, {"stick.nmd", 1, {0, 0, 0}, 0.5f}};
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  Start(50, "WeaponAlpha 101 -40; Mark 0; Repeat");
  ASSERT_EQ(Steps(1), S_OK);  // the speeds are set after this step's alpha step
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alphaSpeed, -0.4f);
  // Each weapon's speed is in proportion to its alpha: -0.4 for 1.0 and -0.2 for 0.5.
  EXPECT_FLOAT_EQ(fighter_.weapons[1].alphaSpeed, -0.2f);
  ASSERT_EQ(Steps(2), S_OK);
  // Two more steps give 1.0 - 0.8 = 0.2 and 0.5 - 0.4 = 0.1.
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alpha, 0.2f);
  EXPECT_FLOAT_EQ(fighter_.weapons[1].alpha, 0.1f);
  ASSERT_EQ(Steps(1), S_OK);
  // One more step would go below zero (0.2 - 0.4 and 0.1 - 0.2), so each alpha stops at 0 and
  // weapon 0's speed is cleared.
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alpha, 0.0f);
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alphaSpeed, 0.0f);
  EXPECT_FLOAT_EQ(fighter_.weapons[1].alpha, 0.0f);
}

}  // namespace
}  // namespace fighter_test
