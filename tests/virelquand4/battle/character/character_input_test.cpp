// Command input: the input word and the history, which commands may start
// (availability codes and the two flag words), the spirit a powered command
// costs, and training's automatic recovery.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

// Effect rows 137 and 140 are installed for every test in SetUp; APoweredCommandCostsSpirit counts
// additions of row 137.
const EffectNumberRow kRows[] = {RecordRow<137>(), RecordRow<140>()};

// A command of the given action, startable from action 50 with `code`,
// matching a neutral newest word.
CharacterCommand CommandOf(int action, int code, DWORD flagsA = 0, DWORD flagsB = 0) {
  CharacterCommand c;
  c.action = action;
  c.flagsA = flagsA;
  c.flagsB = flagsB;
  // Availability is indexed by the action now running, so a command built here can start only
  // while action 50 runs, which is the action SetUp starts.
  c.availability[50] = static_cast<BYTE>(code);
  c.window = 1;
  c.pattern = {0x0000};
  return c;
}

class InputTest : public CharacterTest {
 protected:
  // Each test starts in action 50 looping "Mark 0; Repeat" with cancel state 0, which
  // CommandsOnlyInCancelStatesZeroTwoAndFive shows is a state that admits commands.
  void SetUp() override {
    CharacterTest::SetUp();
    vq4::SetEffectRowsForTest(kRows);
    MakePair();
    Start(50, "Mark 0; Repeat");
    fighter_.cancelState = 0;
    // The actions the tests' commands target get action 50's idle loop, so starting one runs a
    // real script and the test reads only the change of currentAction.
    for (int a : {5, 7, 19, 20, 21}) fighter_.scripts[static_cast<std::size_t>(a)] = fighter_.scripts[50];
  }
};

// ---- the input word ----

TEST_F(InputTest, AFreshButtonStartsTheCommandAHeldOneDoesNot) {
  // A second argument of 0 runs the full input step; HistoryOnlyPushesTheWord shows that 1 only
  // records the word.
  Start(1, "Mark 0; Repeat");
  // Action 5 is the target of the 0x10 press, so it is given action 1's script before the press
  // starts it.
  fighter_.scripts[5] = fighter_.scripts[1];
  fighter_.cancelState = 0;
  ASSERT_EQ(fighter_.ProcessInput(0x10, 0), S_OK);  // the first word of the ring is neutral
  EXPECT_EQ(fighter_.currentAction, 5);
  EXPECT_EQ(fighter_.inputWord, 0x10);

  // The ring still holds the earlier 0x10 as its newest word, so the same word again is a held
  // button and no command starts.
  Start(1, "Mark 0; Repeat");
  fighter_.cancelState = 0;
  ASSERT_EQ(fighter_.ProcessInput(0x10, 0), S_OK);  // still held: not a fresh press
  EXPECT_EQ(fighter_.currentAction, 1);
  // Releasing pushes a neutral word first, so the following 0x11 is a fresh press; the extra
  // direction bit does not stop the match.
  ASSERT_EQ(fighter_.ProcessInput(0x00, 0), S_OK);
  ASSERT_EQ(fighter_.ProcessInput(0x11, 0), S_OK);  // forward with it: buttons only
  EXPECT_EQ(fighter_.currentAction, 5);
}

TEST_F(InputTest, HistoryOnlyPushesTheWord) {
  Start(1, "Mark 0; Repeat");
  fighter_.cancelState = 0;
  // Action 31 is the one MarkRecoveryReady accepts, so recoveryReady staying 0 here shows the
  // history-only path skips the recovery mark as well as the command search.
  fighter_.currentAction = 31;
  fighter_.scripts[5] = fighter_.scripts[1];
  ASSERT_EQ(fighter_.ProcessInput(0x10, 1), S_OK);
  EXPECT_EQ(fighter_.inputs.Word(0), 0x10);
  EXPECT_EQ(fighter_.currentAction, 31);
  EXPECT_EQ(fighter_.recoveryReady, 0);  // nothing else happens
}

TEST_F(InputTest, ForcedDirectionsReplaceTheWordUpWinning) {
  // Forced down replaces the whole word with 2, dropping the 0x30 buttons and the direction bit;
  // forced up set as well gives 8, and both results are pushed, newest at Word(0).
  fighter_.forcedDown = 1;
  ASSERT_EQ(fighter_.ProcessInput(0x31, 1), S_OK);
  EXPECT_EQ(fighter_.inputWord, 2);
  fighter_.forcedUp = 1;
  ASSERT_EQ(fighter_.ProcessInput(0x31, 1), S_OK);
  EXPECT_EQ(fighter_.inputWord, 8);
  EXPECT_EQ(fighter_.inputs.Word(0), 8);
  EXPECT_EQ(fighter_.inputs.Word(1), 2);
}

TEST_F(InputTest, TheHistoryKeepsTheLowByte) {
  // Only the low byte 0x81 goes into the ring, while inputWord keeps all of 0xC081.
  ASSERT_EQ(fighter_.ProcessInput(0xC081, 1), S_OK);
  EXPECT_EQ(fighter_.inputs.Word(0), 0x81);
  EXPECT_EQ(fighter_.inputWord, 0xC081);
}

TEST_F(InputTest, TheFirstCommandFoundEndsTheSearchEvenWithoutAnAction) {
  // Commands are searched in order, and the first one whose availability passes stops the search;
  // its action 0 starts nothing, so action 50 stays even though the next entry would start 7.
  fighter_.commands = {CommandOf(0, 1), CommandOf(7, 1)};
  ASSERT_EQ(fighter_.ProcessInput(0, 0), S_OK);
  EXPECT_EQ(fighter_.currentAction, 50);
  fighter_.commands = {CommandOf(5, 0), CommandOf(7, 1)};  // code 0 is skipped
  ASSERT_EQ(fighter_.ProcessInput(0, 0), S_OK);
  EXPECT_EQ(fighter_.currentAction, 7);
}

TEST_F(InputTest, CommandsOnlyInCancelStatesZeroTwoAndFive) {
  for (int state : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(state);
    Start(50, "Mark 0; Repeat");
    fighter_.cancelState = state;
    // Code 3 refuses an action already marked used, so used is cleared on each pass; otherwise a
    // pass that started 7 would hide the result of the passes after it.
    fighter_.commands = {CommandOf(7, 3)};
    std::memset(fighter_.used, 0, sizeof fighter_.used);
    ASSERT_EQ(fighter_.ProcessInput(0, 0), S_OK);
    EXPECT_EQ(fighter_.currentAction, state == 0 || state == 2 || state == 5 ? 7 : 50);
  }
}

// ---- availability codes ----

struct AvailabilityCase {
  // The case name is shown through SCOPED_TRACE when a check fails.
  const char* name;
  int code;
  // Setup may be nullptr, and then the fresh pair is used as created.
  std::function<void(CCharacter&)> setup;
  // The value IsCommandAvailable must return, 1 for startable and 0 for refused.
  int expected;
};

// Rules this table pins down: code 0 never passes; 1 always, even when used, but not in cancel
// state 5; 2 only while the action is unused and not in cancel state 2; 3 in cancel states 2 and 5
// (and 0), only while unused; 4 needs powerUpMode or ruleMode 3 together with spirit of at least
// 1200; 5 needs variant 0 and 6 variant 1; 8 needs permission2 and is refused in cancel state 1; 9
// needs permission1; any other code, such as 7 or 200, acts as code 2.
const AvailabilityCase kAvailability[] = {
    {"Code0Never", 0, nullptr, 0},
    {"Code1Always", 1, nullptr, 1},
    {"Code1EvenWhenUsed", 1, [](CCharacter& c) { c.used[7] = 1; }, 1},
    {"Code2Once", 2, nullptr, 1},
    {"Code2NotWhenUsed", 2, [](CCharacter& c) { c.used[7] = 1; }, 0},
    {"Code2RefusedInCancelState2", 2, [](CCharacter& c) { c.cancelState = 2; }, 0},
    {"Code3InCancelState2", 3, [](CCharacter& c) { c.cancelState = 2; }, 1},
    {"Code3InCancelState5", 3, [](CCharacter& c) { c.cancelState = 5; }, 1},
    {"Code1RefusedInCancelState5", 1, [](CCharacter& c) { c.cancelState = 5; }, 0},
    {"Code3NotWhenUsed", 3, [](CCharacter& c) { c.used[7] = 1; }, 0},
    {"Code4NeedsThePowerUp", 4, [](CCharacter& c) { c.spirit = 5000; }, 0},
    {"Code4NeedsTheSpirit", 4,
     [](CCharacter& c) {
       c.powerUpMode = 1;
       // 1199 is one short of the 1200 that Code4PoweredUp accepts, which shows the spirit bound
       // is inclusive.
       c.spirit = 1199;
     },
     0},
    {"Code4PoweredUp", 4,
     [](CCharacter& c) {
       c.powerUpMode = 1;
       c.spirit = 1200;
     },
     1},
    {"Code4InRuleMode3", 4,
     [](CCharacter& c) {
       c.ruleMode = 3;
       // ruleMode 3 takes the place of powerUpMode here; spirit still has to reach 1200.
       c.spirit = 1200;
     },
     1},
    {"Code5Variant0", 5, nullptr, 1},
    {"Code5NotVariant1", 5, [](CCharacter& c) { c.descriptor.variant = 1; }, 0},
    {"Code6Variant1", 6, [](CCharacter& c) { c.descriptor.variant = 1; }, 1},
    {"Code6NotVariant0", 6, nullptr, 0},
    {"Code8WithPermission2", 8, [](CCharacter& c) { c.permission2 = 3; }, 1},
    {"Code8NotWithoutIt", 8, nullptr, 0},
    {"Code8NotInAnotherCancelState", 8,
     [](CCharacter& c) {
       c.permission2 = 3;
       // permission2 is set, so the refusal comes only from cancel state 1.
       c.cancelState = 1;
     },
     0},
    {"Code9WithPermission1", 9, [](CCharacter& c) { c.permission1 = 1; }, 1},
    {"Code9NotWithoutIt", 9, nullptr, 0},
    {"OtherCodesAreCode2", 7, nullptr, 1},
    {"OtherCodesAreCode2WhenUsed", 200, [](CCharacter& c) { c.used[7] = 1; }, 0},
};

// Each case gets its own pair so one setup cannot leak into the next; both flag words are 0, so
// only the code decides, and used[7] matters because 7 is the command's action.
TEST_F(InputTest, AvailabilityCodes) {
  for (const AvailabilityCase& c : kAvailability) {
    SCOPED_TRACE(c.name);
    CCharacter self, other;
    MakePairOf(self, other);
    StartOn(self, 50, "Mark 0; Repeat");
    self.cancelState = 0;
    if (c.setup) c.setup(self);
    const CharacterCommand command = CommandOf(7, c.code);
    EXPECT_EQ(self.IsCommandAvailable(0, 0, &command), c.expected);
  }
}

// The subclass slot is asked too.
class Refusing : public CCharacter {
 public:
  // Records both flag words and refuses every time, so a command of code 1, which otherwise always
  // passes, must come back refused.
  int CheckCondition(DWORD flagsA, DWORD flagsB) override {
    asked = {flagsA, flagsB};
    return 0;
  }
  std::pair<DWORD, DWORD> asked{0, 0};
};

TEST_F(InputTest, TheSubclassConditionIsAskedWithTheFlags) {
  Refusing self;
  CCharacter other;
  MakePairOf(self, other);
  StartOn(self, 50, "Mark 0; Repeat");
  const CharacterCommand command = CommandOf(7, 1);
  // The same two words given to IsCommandAvailable must reach the override unchanged.
  EXPECT_EQ(self.IsCommandAvailable(0x30000, 0x4, &command), 0);
  EXPECT_EQ(self.asked, (std::pair<DWORD, DWORD>{0x30000, 0x4}));
}

// ---- command flags ----

struct FlagCase {
  const char* name;
  DWORD a;
  DWORD b;
  std::function<void(CCharacter&)> setup;
  int expected;
};

// A height of 10 is above the floor and also clears the 8 that the 0x40000000 bit requires.
void Airborne(CCharacter& c) { c.position.y = 10; }

// Word A bits as tested: 0x1 needs variant 0 and 0x2 variant 1; 0x10, 0x20 and 0x40 need spirit of
// at least 2000, 4000 and 5200 (1999 and 3999 are refused); 0x200, 0x1000 and 0x2000 need power of
// at least 4000, 8000 and 10000. The first case sets only a height, to show that zero words always
// pass.
const FlagCase kFlags[] = {
    {"NoneAlwaysPass", 0, 0, [](CCharacter& c) { c.position.y = 30; }, 1},
    {"Variant0", 0x1, 0, nullptr, 1},
    {"Variant0Refused", 0x1, 0, [](CCharacter& c) { c.descriptor.variant = 1; }, 0},
    {"Variant1", 0x2, 0, [](CCharacter& c) { c.descriptor.variant = 1; }, 1},
    {"Spirit2000", 0x10, 0, [](CCharacter& c) { c.spirit = 2000; }, 1},
    {"Spirit2000Refused", 0x10, 0, [](CCharacter& c) { c.spirit = 1999; }, 0},
    {"Spirit4000", 0x20, 0, [](CCharacter& c) { c.spirit = 3999; }, 0},
    {"Spirit5200", 0x40, 0, [](CCharacter& c) { c.spirit = 5200; }, 1},
    {"PowerAfterAJustGuard", 0x100, 0,
     [](CCharacter& c) {
       // Bit 0x100 passes with power 2000 after a just guard, yet 9000 without one is refused, so
       // the just guard decides it.
       c.power = 2000;
       c.justGuard = 1;
     },
     1},
    {"PowerWithoutAJustGuard", 0x100, 0, [](CCharacter& c) { c.power = 9000; }, 0},
    {"Power4000", 0x200, 0, [](CCharacter& c) { c.power = 4000; }, 1},
    {"Power8000", 0x1000, 0, [](CCharacter& c) { c.power = 7999; }, 0},
    {"Power10000", 0x2000, 0, [](CCharacter& c) { c.power = 10000; }, 1},
    {"Power10000NotAfterAnAirGuardFailure", 0x2000, 0,
     [](CCharacter& c) {
       c.power = 10000;
       // Even with a full gauge, bit 0x2000 is refused while the air-guard-failure timer runs,
       // once used[58] is set, and while actionFlags has 0x20.
       c.stepTimers[CCharacter::kTimerAirGuardFailure] = 1;
     },
     0},
    {"Power10000NotOnceAction58Ran", 0x2000, 0,
     [](CCharacter& c) {
       c.power = 10000;
       c.used[58] = 1;
     },
     0},
    {"Power10000NotWhileThrown", 0x2000, 0,
     [](CCharacter& c) {
       c.power = 10000;
       c.actionFlags = 0x20;
     },
     0},
    {"PowerUpStart", 0x4000, 0, [](CCharacter& c) { c.actionFlags = 0x800; }, 1},
    {"PowerUpStartOnlyOnceWithoutRegeneration", 0x4000, 0,
     [](CCharacter& c) {
       // Bit 0x4000 needs actionFlags bit 0x800; a nonzero powerUpCount blocks it unless
       // regeneration is set, and powerUpMode blocks it outright.
       c.actionFlags = 0x800;
       c.powerUpCount = 1;
     },
     0},
    {"PowerUpStartAgainWithRegeneration", 0x4000, 0,
     [](CCharacter& c) {
       c.actionFlags = 0x800;
       c.powerUpCount = 1;
       c.regeneration = 1;
     },
     1},
    {"PowerUpStartNotWhenPoweredUp", 0x4000, 0,
     [](CCharacter& c) {
       c.actionFlags = 0x800;
       c.powerUpMode = 1;
     },
     0},
    {"PoweredUpFullGauge", 0x8000, 0,
     [](CCharacter& c) {
       // Bit 0x8000 needs ruleMode 3 as well as a full gauge. Further bits: 0x1000000 refuses a
       // stunCounter above 3, 0x2000000 needs a chain, 0x4000000 needs no chain, 0x8000000 needs
       // damageTaken, 0x10000000 refuses both evadeCounter and actionFlags bit 0x10, and
       // 0x40000000 needs a height of at least 8 (7.9 is refused).
       c.ruleMode = 3;
       c.power = 10000;
     },
     1},
    {"PoweredUpFullGaugeRefused", 0x8000, 0, [](CCharacter& c) { c.power = 10000; }, 0},
    {"StunAtMost3", 0x1000000, 0, [](CCharacter& c) { c.stunCounter = 4; }, 0},
    {"Chain", 0x2000000, 0, [](CCharacter& c) { c.chain = 2; }, 1},
    {"NoChain", 0x4000000, 0, [](CCharacter& c) { c.chain = 2; }, 0},
    {"Damaged", 0x8000000, 0, [](CCharacter& c) { c.damageTaken = 1; }, 1},
    {"NotEvadingNorReeling", 0x10000000, 0, [](CCharacter& c) { c.evadeCounter = 1; }, 0},
    {"NotReeling", 0x10000000, 0, [](CCharacter& c) { c.actionFlags = 0x10; }, 0},
    {"High", 0x40000000, 0, [](CCharacter& c) { c.position.y = 8; }, 1},
    {"NotHighEnough", 0x40000000, 0, [](CCharacter& c) { c.position.y = 7.9f; }, 0},
    {"StandingOnTheFloor", 0, 0x1, nullptr, 1},
    {"StandingNotCrouched", 0, 0x1, [](CCharacter& c) { c.actionFlags = 0x2; }, 0},
    {"StandingNotInTheAir", 0, 0x1, Airborne, 0},
    {"Crouching", 0, 0x2, [](CCharacter& c) { c.actionFlags = 0x2; }, 1},
    {"CrouchingRefusedStanding", 0, 0x2, nullptr, 0},
    {"EitherOnTheFloor", 0, 0x3, [](CCharacter& c) { c.actionFlags = 0x2; }, 1},
    {"EitherNotInTheAir", 0, 0x3, Airborne, 0},
    {"InTheAir", 0, 0x4, Airborne, 1},
    {"InTheAirRefusedOnTheFloor", 0, 0x4, nullptr, 0},
    {"ActionFlagBits", 0, 0x1710, [](CCharacter& c) { c.actionFlags = 0x1710; }, 1},
    {"ActionFlagBitMissing", 0, 0x1710, [](CCharacter& c) { c.actionFlags = 0x1310; }, 0},
    {"BothWordsTogether", 0x10, 0x4,
     [](CCharacter& c) {
       // Word B: 0x1 means on the floor and not crouched (actionFlags 0x2), 0x2 crouched, 0x3
       // either of these, 0x4 in the air; any other bits, as in 0x1710, must all be present in
       // actionFlags. Both words must pass: spirit 3000 meets 0x10, and a height of 5 counts as
       // airborne for 0x4 even though it is below the 8 that 0x40000000 needs.
       c.spirit = 3000;
       c.position.y = 5;
     },
     1},
};

TEST_F(InputTest, CommandFlags) {
  for (const FlagCase& c : kFlags) {
    SCOPED_TRACE(c.name);
    CCharacter self, other;
    MakePairOf(self, other);
    // Power is cleared before the setup, so a power bit can pass only when the case itself sets
    // power.
    self.power = 0;
    if (c.setup) c.setup(self);
    EXPECT_EQ(self.CheckCommandFlags(c.a, c.b), c.expected);
  }
}

// ---- the powered command ----

TEST_F(InputTest, APoweredCommandCostsSpirit) {
  // ruleMode 3 with spirit 2000 lets the code-4 command pass, since 2000 is at least 1200.
  fighter_.ruleMode = 3;
  fighter_.spirit = 2000;
  fighter_.cameraFollow = 1;
  cameras_[1].followFlag = 1;
  fighter_.commands = {CommandOf(7, 4)};
  ASSERT_EQ(fighter_.ProcessInput(0, 0), S_OK);
  EXPECT_EQ(fighter_.currentAction, 7);
  // Starting the command takes 1200 spirit, the same amount code 4 checks for: 2000 - 1200 = 800.
  EXPECT_FLOAT_EQ(fighter_.spirit, 800.0f);
  // The start clears both this fighter's camera follow and camera 1's follow flag.
  EXPECT_EQ(fighter_.cameraFollow, 0);
  EXPECT_EQ(cameras_[1].followFlag, 0);
  // Exactly one system effect 137 is added, and it is anchored to the world position of points[1].
  ASSERT_EQ(CountAdded(137, kSystem), 1);
  EXPECT_EQ(FindAdded(137)->position, &fighter_.points[1].world);
}

// ---- recovery ----

TEST_F(InputTest, RecoveryReadyOnlyLyingStill) {
  // The mark is given only in action 31 with recovery2 clear and cancel state 0; each other case
  // returns 0 and leaves recoveryReady at 0.
  fighter_.currentAction = 31;
  fighter_.recovery2 = 1;
  EXPECT_EQ(fighter_.MarkRecoveryReady(), 0);
  EXPECT_EQ(fighter_.recoveryReady, 0);
  fighter_.recovery2 = 0;
  fighter_.cancelState = 1;
  EXPECT_EQ(fighter_.MarkRecoveryReady(), 0);
  fighter_.cancelState = 0;
  EXPECT_EQ(fighter_.MarkRecoveryReady(), 1);
  EXPECT_EQ(fighter_.recoveryReady, 1);
}

TEST_F(InputTest, TrainingRecoversByItsChoice) {
  // Code 0 refuses the command from action 50, but availability[31] lets it start from action 31,
  // so it is a get-up that only the lying action allows.
  CharacterCommand getUp = CommandOf(40, 0);
  getUp.availability[31] = 1;
  fighter_.commands = {CommandOf(7, 1), getUp};
  // Actions 39 to 41 are the targets 38 + choice can give for choices 1 to 3, so each has a
  // runnable script.
  for (int a : {39, 40, 41}) fighter_.scripts[static_cast<std::size_t>(a)] = fighter_.scripts[50];

  fighter_.currentAction = 31;
  fighter_.recoveryChoice = 2;
  // During a pause CheckRecovery still sets the mark but starts nothing.
  fighter_.pauseCounter = 1;
  ASSERT_EQ(fighter_.CheckRecovery(), S_OK);
  EXPECT_EQ(fighter_.recoveryReady, 1);
  EXPECT_EQ(fighter_.currentAction, 31);  // not during a pause

  fighter_.pauseCounter = 0;
  ASSERT_EQ(fighter_.CheckRecovery(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 40);  // 38 + the choice

  // No choice, or a get-up the current action does not allow: nothing.
  fighter_.currentAction = 31;
  // The cancel state is reset so that any refusal below comes from the choice and the current
  // action, not from the state that starting action 40 left behind.
  fighter_.cancelState = 0;
  fighter_.recoveryChoice = 0;
  ASSERT_EQ(fighter_.CheckRecovery(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 31);
  // Choice 3 aims at action 41, which no command targets, and action 32 has no availability entry;
  // recoveryReady is preset, so staying in 32 is not because the mark is missing.
  fighter_.recoveryChoice = 3;
  fighter_.currentAction = 32;
  fighter_.recoveryReady = 1;
  ASSERT_EQ(fighter_.CheckRecovery(), S_OK);
  EXPECT_EQ(fighter_.currentAction, 32);
}

}  // namespace
}  // namespace fighter_test
