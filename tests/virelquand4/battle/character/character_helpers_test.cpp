// Starting actions, the gauge helpers, the body tint, turning, and the
// round bookkeeping of a character.
#include <gtest/gtest.h>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

// Each test starts with the default pair loaded, with player 1 placed 30 units back along z.
class HelperTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    MakePair();
    Added().clear();
  }
};

// ---- SetAction ----

TEST_F(HelperTest, SetActionWritesTheScriptAndOpensTheAction) {
  fighter_.colourState = 0x13;
  fighter_.permission1 = 4;
  fighter_.permission2 = 5;
  fighter_.fullDamage = 1;
  fighter_.justGuard = 1;
  fighter_.chain = 3;
  fighter_.stance = 0;
  fighter_.motionSpeed = 0.5f;
  const std::vector<std::int16_t> words = Words("SetActionNumber 9; Wait 4");
  fighter_.scripts[12].assign(words.begin(), words.end());
  // Opening action 12 copies its script's four words into the stream from index 0 and resets the
  // per-action state. Permissions, fullDamage, justGuard and chain go to 0, launch, cancelState
  // and gaugeGain to 1, and motion speed to 1.
  ASSERT_EQ(fighter_.SetAction(12, 1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 12);
  EXPECT_EQ(fighter_.used[12], 1);
  EXPECT_EQ(fighter_.stream.Word(0), 0);
  EXPECT_EQ(fighter_.stream.Word(1), 9);
  EXPECT_EQ(fighter_.stream.Word(3), 4);
  EXPECT_EQ(fighter_.stream.WriteIndex(), 4);
  EXPECT_EQ(fighter_.stream.ReadIndex(), 0);
  EXPECT_EQ(fighter_.colourState, 0x10u);  // the low four bits go
  EXPECT_EQ(fighter_.launch, 1);
  EXPECT_EQ(fighter_.cancelState, 1);
  EXPECT_EQ(fighter_.gaugeGain, 1);
  EXPECT_EQ(fighter_.permission1, 0);
  EXPECT_EQ(fighter_.permission2, 0);
  EXPECT_EQ(fighter_.fullDamage, 0);
  EXPECT_EQ(fighter_.justGuard, 0);
  EXPECT_EQ(fighter_.chain, 0);
  EXPECT_EQ(fighter_.stance, 3);  // below 29
  EXPECT_FLOAT_EQ(fighter_.motionSpeed, 1.0f);
}

TEST_F(HelperTest, SetActionKeepsStanceAndSpeedWhereAsked) {
  fighter_.stance = 1;
  fighter_.motionSpeed = 0.5f;
  // With a second argument of 0, action 40 leaves both the stance and the motion speed as they
  // were, while action 71 still sets the stance to 3.
  ASSERT_EQ(fighter_.SetAction(40, 0), S_OK);
  EXPECT_EQ(fighter_.stance, 1);  // 29 to 70 keep theirs
  EXPECT_FLOAT_EQ(fighter_.motionSpeed, 0.5f);
  ASSERT_EQ(fighter_.SetAction(71, 0), S_OK);
  EXPECT_EQ(fighter_.stance, 3);
}

// For each of actions 39 to 41, SetAction still returns S_OK but opens nothing while recovery2 is
// 3. Once both recovery counters are 0, the same call opens the action.
TEST_F(HelperTest, RecoveriesWaitForTheRecoveryCounters) {
  for (int action : {39, 40, 41}) {
    fighter_.recovery1 = 0;
    fighter_.recovery2 = 3;
    // Action 1 is opened first so that a refused call shows as currentAction staying at 1.
    ASSERT_EQ(fighter_.SetAction(1, 1), S_OK);
    ASSERT_EQ(fighter_.SetAction(action, 1), S_OK);
    EXPECT_EQ(fighter_.currentAction, 1) << action;
    EXPECT_EQ(fighter_.used[action], 0) << action;
    fighter_.recovery2 = 0;
    ASSERT_EQ(fighter_.SetAction(action, 1), S_OK);
    EXPECT_EQ(fighter_.currentAction, action);
  }
}

// Refused numbers still return S_OK, keep action 1 running and log the out-of-range message with
// the number. Here 180 is one past the 180 scripts the fighter file holds.
TEST_F(HelperTest, ActionNumbersOutsideTheTablesAreIgnored) {
  for (int action : {180, 200, -1, 32767}) {
    log_.Clear();
    ASSERT_EQ(fighter_.SetAction(action, 1), S_OK);
    EXPECT_EQ(fighter_.currentAction, 1);
    char text[160];
    std::snprintf(text, sizeof text, "キャラクタークラス：行動の設定：行動番号が範囲外です（行動 = %d）。\n", action);
    EXPECT_TRUE(log_.Has(text, 0)) << action;
  }
  // A file with fewer scripts than actions refuses those it lacks.
  fighter_.scripts.resize(20);
  ASSERT_EQ(fighter_.SetAction(20, 1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 1);
}

// Out of action 28, action 80 needs both at least 6000 power and bit 0x800 in actionFlags. With
// 8000 power but no bit, or with the bit but 5999 power, it is refused, with no power taken and no
// effect added.
TEST_F(HelperTest, PowerMoveOutOfAJustGuardIsRefusedWithoutItsPrice) {
  fighter_.currentAction = 28;
  fighter_.power = 8000;
  fighter_.actionFlags = 0;
  ASSERT_EQ(fighter_.SetAction(80, 1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 28);
  fighter_.power = 5999;
  fighter_.actionFlags = 0x800;
  ASSERT_EQ(fighter_.SetAction(80, 1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 28);
  EXPECT_FLOAT_EQ(fighter_.power, 5999.0f);
  EXPECT_TRUE(Added().empty());
}

// With both met, 8000 - 6000 leaves 2000. The move also sets lock and pause counters to 20,
// power-spend timer slot 3 to 80 and the power-loss timer to 120. It slows motion to 0.7 and adds
// effect 500 on the background manager and effect 159 on the system manager.
TEST_F(HelperTest, PowerMoveOutOfAJustGuardCostsSixThousand) {
  fighter_.currentAction = 28;
  fighter_.power = 8000;
  fighter_.actionFlags = 0x800;
  ASSERT_EQ(fighter_.SetAction(80, 1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 80);
  EXPECT_FLOAT_EQ(fighter_.power, 2000.0f);
  EXPECT_EQ(fighter_.lockCounter, 20);
  EXPECT_EQ(fighter_.pauseCounter, 20);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerSpend1 + 3], 80);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLoss], 120);
  EXPECT_FLOAT_EQ(fighter_.motionSpeed, 0.7f);
  EXPECT_EQ(CountAdded(500, kBackground), 1);
  ASSERT_EQ(CountAdded(159, kSystem), 1);
  // Effect 159 is handed the address of point 1's world position, so the check compares pointers.
  EXPECT_EQ(FindAdded(159)->position, &fighter_.points[1].world);
  EXPECT_EQ(FindAdded(500)->n, 20);
}

// An ordinary action out of 28 is slowed the same way but leaves the starting 5000 power
// untouched.
TEST_F(HelperTest, OrdinaryMoveOutOfAJustGuardIsSlowed) {
  fighter_.currentAction = 28;
  ASSERT_EQ(fighter_.SetAction(5, 1), S_OK);
  EXPECT_FLOAT_EQ(fighter_.motionSpeed, 0.7f);
  EXPECT_FLOAT_EQ(fighter_.power, 5000.0f);
}

// ResetAction drops to action 0 and clears used[1] for the action that was running. It zeroes the
// counters, result and cancel state and the hand point's hit flag, and sets the stream's write
// index back to 0.
TEST_F(HelperTest, ResetActionClearsTheRunningAction) {
  fighter_.waitCounter = 3;
  fighter_.pauseCounter = 2;
  fighter_.attackResult = 2;
  fighter_.cancelState = 5;
  fighter_.points[2].hit = 1;
  ASSERT_EQ(fighter_.ResetAction(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 0);
  EXPECT_EQ(fighter_.used[1], 0);
  EXPECT_EQ(fighter_.waitCounter, 0);
  EXPECT_EQ(fighter_.pauseCounter, 0);
  EXPECT_EQ(fighter_.attackResult, 0);
  EXPECT_EQ(fighter_.cancelState, 0);
  EXPECT_EQ(fighter_.points[2].hit, 0);
  EXPECT_EQ(fighter_.stream.WriteIndex(), 0);
}

// ---- gauges ----

TEST_F(HelperTest, PowerCrossingALevelShowsIt) {
  // Going from 1990 to 2010 passes 2000, and 9990 + 500 is capped at 10000, so both set the level
  // timer to 20. Going from 2000 to 2020 starts on 2000 and passes no level.
  fighter_.power = 1990;
  fighter_.AddPower(20);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLevel], 20);
  fighter_.stepTimers[CCharacter::kTimerPowerLevel] = 0;
  fighter_.power = 2000;
  fighter_.AddPower(20);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLevel], 0);
  fighter_.power = 9990;
  fighter_.AddPower(500);
  EXPECT_FLOAT_EQ(fighter_.power, 10000.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLevel], 20);
}

// powerLost holds the amount of the latest loss. The 100 loss leaves the loss timer at 0, and the
// 500 loss sets it to 120; 5000 - 100 - 500 leaves 4400.
TEST_F(HelperTest, BigPowerLossIsShown) {
  fighter_.AddPower(-100);
  EXPECT_FLOAT_EQ(fighter_.powerLost, 100.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLoss], 0);
  fighter_.AddPower(-500);
  EXPECT_FLOAT_EQ(fighter_.powerLost, 500.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerPowerLoss], 120);
  EXPECT_FLOAT_EQ(fighter_.power, 4400.0f);
}

// The gain of 1500 is cut to the cap of 1000. Losing 900 leaves 100, sets the loss timer to 120
// and records -900. The -500 that reaches zero is clipped to 0 and puts both the timer and the
// recorded loss back to 0.
TEST_F(HelperTest, SpiritStaysBetweenZeroAndItsCapAndShowsBigLosses) {
  fighter_.spiritCap = 1000;
  fighter_.AddSpirit(1500);
  EXPECT_FLOAT_EQ(fighter_.spirit, 1000.0f);
  fighter_.AddSpirit(-900);
  EXPECT_FLOAT_EQ(fighter_.spirit, 100.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerSpiritLoss], 120);
  EXPECT_FLOAT_EQ(fighter_.lastSpiritLoss, -900.0f);
  fighter_.AddSpirit(-500);
  EXPECT_FLOAT_EQ(fighter_.spirit, 0.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerSpiritLoss], 0);
  EXPECT_FLOAT_EQ(fighter_.lastSpiritLoss, 0.0f);
}

// Slowdown stays between 0.2 and the given maximum of 2, the motion factor between 0.3 and 1.0,
// and heat between 0 and 5000.
TEST_F(HelperTest, FactorsStayInTheirRanges) {
  fighter_.AddSlowdown(5.0f, 2.0f);
  EXPECT_FLOAT_EQ(fighter_.slowdown, 2.0f);
  fighter_.AddSlowdown(-5.0f, 2.0f);
  EXPECT_FLOAT_EQ(fighter_.slowdown, 0.2f);
  fighter_.AddMotionFactor(0.5f);
  EXPECT_FLOAT_EQ(fighter_.motionFactor, 1.0f);
  fighter_.AddMotionFactor(-0.9f);
  EXPECT_FLOAT_EQ(fighter_.motionFactor, 0.3f);
  fighter_.AddHeat(4000.0f);
  EXPECT_FLOAT_EQ(fighter_.heat, 5000.0f);
  fighter_.AddHeat(-6000.0f);
  EXPECT_FLOAT_EQ(fighter_.heat, 0.0f);
}

// ---- the body tint ----

struct TintCase {
  const char* name;
  DWORD state;
  float heat;
  int powerUp;
  D3DXCOLOR colour;
  int tinted;
  float reflection;  // the second-stage colour's channels
};

// The names tell which bit wins when several are set. 0x1 alone shows the guard colour, but 0x41
// gives black with no reflection and no tint.
const TintCase kTints[] = {
    {"GuardShowsTheGauge", 0x1, 2500, 0, {0.375f, 0, 0.375f, 1}, 1, 1},
    {"BlackWinsOverGuard", 0x41, 2500, 0, {0, 0, 0, 1}, 0, 0},
    {"LaterBitsOverride", 0x108, 2500, 0, {1, 0.8f, 0.6f, 1}, 1, 1},
    {"DarkSparksAreNotTinted", 0x10, 2500, 0, {0.5f, 0.25f, 0.25f, 1}, 0, 1},
    {"RedOnTop", 0xA0, 2500, 0, {1, 0, 0, 1}, 1, 1},
    {"HeatGlowsByItself", 0, 4600, 0, {1, 0.25f, 0.25f, 1}, 0, 1},
    {"PowerUpHalfItsColour", 0, 2500, 1, {0.5f, 0.25f, 0, 0.8f}, 1, 1},
};

TEST_F(HelperTest, ColourStatesTintTheBody) {
  for (const TintCase& c : kTints) {
    SCOPED_TRACE(c.name);
    CCharacter self, other;
    // A fresh pair for each case, with recreated managers and emptied records, so no tint from an
    // earlier case carries over.
    MakePairOf(self, other);
    self.heat = c.heat;
    self.powerUpMode = c.powerUp;
    self.powerUpColour[0] = 1.0f;
    self.powerUpColour[1] = 0.5f;
    self.powerUpColour[2] = 0.0f;
    self.bodyAlpha = 0.8f;
    self.guard = 5000;
    ASSERT_EQ(self.RefreshColour(c.state), S_OK);
    // The colour is read back from the skin model, so each case checks what the mesh draws with as
    // well as the character's fields.
    const D3DXCOLOR got = self.GetSkinModel()->GetColor();
    EXPECT_NEAR(got.r, c.colour.r, 1e-6f);
    EXPECT_NEAR(got.g, c.colour.g, 1e-6f);
    EXPECT_NEAR(got.b, c.colour.b, 1e-6f);
    EXPECT_NEAR(got.a, c.colour.a, 1e-6f);
    EXPECT_EQ(self.tinted, c.tinted);
    EXPECT_FLOAT_EQ(self.reflectionColour[0], c.reflection);
    // The mesh draws with it: a black silhouette reflects nothing.
    EXPECT_EQ(self.GetSkinModel()->GetSecondStageColor(),
              D3DXCOLOR(c.reflection, c.reflection, c.reflection, c.reflection));
  }
}

// After the black state 0x44 zeroes the second-stage colour, state 0 restores white at the body
// alpha and a full second-stage colour, and sets colourState and tinted back to 0.
TEST_F(HelperTest, ClearedTintGoesBackToWhiteWithTheBodyAlpha) {
  fighter_.bodyAlpha = 0.6f;
  ASSERT_EQ(fighter_.RefreshColour(0x44), S_OK);
  EXPECT_EQ(fighter_.GetSkinModel()->GetSecondStageColor(), D3DXCOLOR(0, 0, 0, 0));
  ASSERT_EQ(fighter_.RefreshColour(0), S_OK);
  EXPECT_EQ(fighter_.GetSkinModel()->GetColor(), D3DXCOLOR(1, 1, 1, 0.6f));
  EXPECT_EQ(fighter_.GetSkinModel()->GetSecondStageColor(), D3DXCOLOR(1, 1, 1, 1));
  EXPECT_EQ(fighter_.colourState, 0u);
  EXPECT_EQ(fighter_.tinted, 0);
}

// ---- turning and placing ----

TEST_F(HelperTest, TurnTowardIsClippedAndKeepsTheWorldVelocity) {
  // The target lies at a facing of -90, but the 30-degree limit stops the first turn at -30. The
  // velocity (0, 0, 10) turns with the body to (10 sin 30, 0, 10 cos 30) = (5, 0, 8.66). A limit
  // of 180 then finishes the turn at -90.
  fighter_.velocity = D3DXVECTOR3(0, 0, 10);
  fighter_.rotationTimer = 4;
  const D3DXVECTOR3 target(30, 0, 0);  // a facing of -90 looks at it
  ASSERT_EQ(fighter_.TurnToward(&target, 30.0f), S_OK);
  EXPECT_FLOAT_EQ(fighter_.rotation.y, -30.0f);
  EXPECT_NEAR(fighter_.velocity.x, 5.0f, 1e-4f);
  EXPECT_NEAR(fighter_.velocity.z, 8.660254f, 1e-4f);
  EXPECT_EQ(fighter_.rotationTimer, 0);
  EXPECT_EQ(fighter_.rotationChanged, 1);
  ASSERT_EQ(fighter_.TurnToward(&target, 180.0f), S_OK);
  EXPECT_FLOAT_EQ(fighter_.rotation.y, -90.0f);
}

TEST_F(HelperTest, SetPositionAndRotationRaiseTheirFlags) {
  const D3DXVECTOR3 p(1, 2, 3);
  fighter_.SetPosition(&p);
  fighter_.SetRotation(&p);
  EXPECT_EQ(fighter_.position, p);
  EXPECT_EQ(fighter_.rotation, p);
  EXPECT_EQ(fighter_.positionChanged, 1);
  EXPECT_EQ(fighter_.rotationChanged, 1);
}

// ---- rounds ----

TEST_F(HelperTest, EndRoundAddsTheRound) {
  // Over two rounds the sums reach 2 × 10000 maximum and 2 × 4000 remaining, while the last-round
  // fields hold one round's values. Only the first call, with 1, counts as won; the round's combo
  // becomes the best, and power-up mode and timer are cleared.
  fighter_.vitality = 4000;
  fighter_.stats.comboCount = 5;
  fighter_.stats.comboDamage = 1200;
  fighter_.powerUpMode = 1;
  fighter_.powerUpTimer = 300;
  ASSERT_EQ(fighter_.EndRound(1), S_OK);
  ASSERT_EQ(fighter_.EndRound(0), S_OK);
  EXPECT_EQ(fighter_.stats.summedMaxVitality, 20000);
  EXPECT_EQ(fighter_.stats.summedRemainingVitality, 8000);
  EXPECT_EQ(fighter_.stats.lastMaxVitality, 10000);
  EXPECT_EQ(fighter_.stats.lastRemainingVitality, 4000);
  EXPECT_EQ(fighter_.stats.roundsWon, 1);
  EXPECT_EQ(fighter_.stats.bestComboCount, 5);
  EXPECT_EQ(fighter_.stats.bestComboDamage, 1200);
  EXPECT_EQ(fighter_.powerUpMode, 0);
  EXPECT_EQ(fighter_.powerUpTimer, 0);
}

// From the floor action 44, the transition drops to action 0, clears the combo stats and rewrites
// the stream. One step runs SetActionNumber 7. The five-step wait then reaches the jump, which
// opens 38, and the default script of 38 goes on to action 1.
TEST_F(HelperTest, RoundTransitionFromTheFloorGetsUpThroughScript179) {
  fighter_.currentAction = 44;
  fighter_.stats.comboCount = 3;
  fighter_.stats.comboDamage = 900;
  ASSERT_EQ(fighter_.StartRoundTransition(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 0);
  EXPECT_EQ(fighter_.stats.comboCount, 0);
  EXPECT_EQ(fighter_.stats.comboDamage, 0);
  // Script 179 without its last word, then "GoToNow 38".
  const std::vector<WORD> expected = {0, 7, 12, 5, 2, 38};
  ASSERT_EQ(fighter_.stream.WriteIndex(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fighter_.stream.Word(i), expected[static_cast<std::size_t>(i)]) << i;
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 7);
  ASSERT_EQ(Steps(5), S_OK);
  EXPECT_EQ(fighter_.used[38], 1);
  EXPECT_EQ(fighter_.currentAction, 1);

  // From action 43 the final jump goes to action 36 instead of 38.
  fighter_.currentAction = 43;
  ASSERT_EQ(fighter_.StartRoundTransition(), S_OK);
  EXPECT_EQ(fighter_.stream.Word(5), 36);
}

// A standing fighter keeps action 1 and its stream as written, but its combo count is still
// cleared.
TEST_F(HelperTest, RoundTransitionStandingKeepsTheAction) {
  fighter_.stats.comboCount = 3;
  const int written = fighter_.stream.WriteIndex();
  ASSERT_EQ(fighter_.StartRoundTransition(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 1);
  EXPECT_EQ(fighter_.stream.WriteIndex(), written);
  EXPECT_EQ(fighter_.stats.comboCount, 0);
}

// Refill tops vitality and guard up to the 10000 maximum and sets heat to 2500, even down from
// 4000.
TEST_F(HelperTest, RefillAndWinVoice) {
  fighter_.vitality = 9950;
  fighter_.guard = 9950;
  fighter_.heat = 4000;
  ASSERT_EQ(fighter_.Refill(), S_OK);
  EXPECT_EQ(fighter_.vitality, 10000);
  EXPECT_FLOAT_EQ(fighter_.guard, 10000.0f);
  EXPECT_FLOAT_EQ(fighter_.heat, 2500.0f);
  fighter_.voiceCooldown = 5;
  // Voice cooldown rises by 1000, 5 to 1005, even though no sound is played.
  ASSERT_EQ(fighter_.PlayWinVoice(), S_OK);  // no sound manager: nothing to play
  EXPECT_EQ(fighter_.voiceCooldown, 1005);
}

// Only camera slots 0 and 1 and effect-manager slots 0 and 1 are kept. Camera 2 and effect slot -1
// are ignored when set, and any slot never set reads null. ClearBattleContext nulls every pointer
// the context held.
TEST(BattleContext, KeepsWhatTheBattleRegisters) {
  CManageSystem system;
  CManageCamera cameras[2];
  int active = 1;
  auto* attacks = reinterpret_cast<CManageAttack*>(&active);
  CManageEffect effects[4];
  auto* field = reinterpret_cast<CManageField*>(&cameras[0]);
  system.SetCamera(0, &cameras[0]);
  system.SetCamera(1, &cameras[1]);
  system.SetCamera(2, &cameras[0]);
  system.SetActiveCameraIndex(&active);
  system.SetAttackManager(1, attacks);
  system.SetEffectManager(0, &effects[0]);
  system.SetEffectManager(-1, &effects[1]);
  system.SetSystemEffectManager(&effects[2]);
  system.SetBackgroundEffectManager(&effects[3]);
  system.SetFieldManager(field);
  EXPECT_EQ(system.GetCamera(0), &cameras[0]);
  EXPECT_EQ(system.GetCamera(1), &cameras[1]);
  EXPECT_EQ(system.GetCamera(2), nullptr);
  EXPECT_EQ(system.GetActiveCameraIndex(), &active);
  EXPECT_EQ(system.GetAttackManager(0), nullptr);
  EXPECT_EQ(system.GetAttackManager(1), attacks);
  EXPECT_EQ(system.GetEffectManager(0), &effects[0]);
  EXPECT_EQ(system.GetEffectManager(1), nullptr);
  EXPECT_EQ(system.GetEffectManager(-1), nullptr);
  EXPECT_EQ(system.GetSystemEffectManager(), &effects[2]);
  EXPECT_EQ(system.GetBackgroundEffectManager(), &effects[3]);
  EXPECT_EQ(system.GetFieldManager(), field);
  system.ClearBattleContext();
  EXPECT_EQ(system.GetCamera(1), nullptr);
  EXPECT_EQ(system.GetActiveCameraIndex(), nullptr);
  EXPECT_EQ(system.GetAttackManager(1), nullptr);
  EXPECT_EQ(system.GetEffectManager(0), nullptr);
  EXPECT_EQ(system.GetSystemEffectManager(), nullptr);
  EXPECT_EQ(system.GetBackgroundEffectManager(), nullptr);
  EXPECT_EQ(system.GetFieldManager(), nullptr);
}

}  // namespace
}  // namespace fighter_test
