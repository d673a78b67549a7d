// Command input: the condition-flag table in its order, the cancel classes,
// the input history with forced directions, the command table tried in
// order (the first match decides), the cost of cancel class 4, and the
// automatic action.
#include <gtest/gtest.h>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace fighter3 {
namespace {

using CommandInput = FighterTest;
using Prep = std::function<void(CCharacter&)>;

// Keeps the bit pattern of an unsigned mask such as 0x80000001 when storing it in the signed
// 32-bit attributes field, so bit 31 masks can be written as plain hex.
constexpr std::int32_t Bits(std::uint32_t b) { return static_cast<std::int32_t>(b); }

// One row of the flag table: the flags given to CheckCommandFlags, an optional preparation applied
// after the fighter is put in action 1, and the expected 0 or 1; `what` names the row when it
// fails.
struct FlagCase {
  const char* what;
  DWORD flags;
  Prep prep;
  int expected;
};

TEST_F(CommandInput, ConditionFlagsInTheirOrder) {
  MakePair();
  // The labels put 2000, 4000 and 5200 at 25, 50 and 65 percent, which means a full gauge B of
  // 8000; each threshold is checked at its exact value and one below.
  auto gaugeB = [](int g) { return Prep([g](CCharacter& c) { c.gaugeB = g; }); };
  // The default attributes set bit 13 and bit 0, which the 0x2000 rows and the 0x1 flag both ask
  // for. Every row using gaugeP therefore also carries flag 0x1, as in 0x2001. The helper replaces
  // the whole attributes field rather than adding to it.
  auto gaugeP = [](float p, std::uint32_t attributes = 1u << 13 | 1u) {
    return Prep([=](CCharacter& c) {
      c.gaugeP = p;
      c.attributes = Bits(attributes);
    });
  };
  auto attrs = [](std::uint32_t a) { return Prep([a](CCharacter& c) { c.attributes = Bits(a); }); };
  // Only the height changes; the 0x400000 rows use 7.9 and 8.0 to show that a height of exactly 8
  // passes.
  auto air = [](float y) { return Prep([y](CCharacter& c) { c.position.y = y; }); };
  // Rows follow the order in which the flags are checked. Each row isolates one rule by meeting
  // every other condition its flags ask for.
  const FlagCase cases[] = {
      {"no flags", 0, nullptr, 1},
      {"0x10 at 25 percent", 0x10, gaugeB(2000), 1},
      {"0x10 below", 0x10, gaugeB(1999), 0},
      {"0x20 at 50 percent", 0x20, gaugeB(4000), 1},
      {"0x20 below", 0x20, gaugeB(3999), 0},
      {"0x40 at 65 percent", 0x40, gaugeB(5200), 1},
      {"0x40 below", 0x40, gaugeB(5199), 0},
      {"0x1000 staggered out", 0x1000, [](CCharacter& c) { c.stagger = 4; }, 0},
      {"0x1000 staggered", 0x1000, [](CCharacter& c) { c.stagger = 3; }, 1},
      {"0x2000000 with 0x10000 in variant 1", 0x2010000, [](CCharacter& c) { c.variant = 1; }, 0},
      {"0x2000000 with 0x10000 in variant 0", 0x2010000, nullptr, 1},
      {"0x2000000 alone in variant 0", 0x2000000, nullptr, 0},
      {"0x10000000 without bit 28", 0x10000000, nullptr, 0},
      {"0x10000000 with it", 0x10000000, attrs(1u << 28), 1},
      {"0x80 after an air action", 0x80, [](CCharacter& c) { c.airActions = 1; }, 0},
      // Without any of 0xF7F the rest is not asked.
      {"0x2000 alone is allowed", 0x2000, nullptr, 1},
      {"0x400000 alone is allowed", 0x400000, nullptr, 1},
      {"ground needed", 0x10, [](CCharacter& c) {
         // A full gauge B meets 0x10, so only the raised position can cause the refusal.
         c.gaugeB = 8000;
         c.position.y = 1;
       }, 0},
      {"not rising", 0x10, [](CCharacter& c) {
         // The gauge is full and the fighter is on the ground, so attributes of 0x2 alone cause
         // the refusal.
         c.gaugeB = 8000;
         c.attributes = 0x2;
       }, 0},
      {"0x2 in the air", 0x2, air(5), 1},
      {"0x2 on the ground", 0x2, nullptr, 0},
      {"0x1 needs bit 0", 0x1, nullptr, 0},
      {"0x1 with bit 0", 0x1, attrs(0x1), 1},
      {"0x100 refuses bit 0", 0x100, attrs(0x1), 0},
      {"0x100 without it", 0x100, nullptr, 1},
      {"0x101 asks neither", 0x101, nullptr, 1},
      {"0x4 needs bit 2", 0x4, nullptr, 0},
      {"0x8 needs bit 3", 0x8, attrs(0x8), 1},
      {"0x800 without air actions", 0x800, nullptr, 0},
      {"0x800 with one", 0x800, [](CCharacter& c) { c.airActions = 1; }, 1},
      {"0x2000", 0x2001, gaugeP(10000), 1},
      {"0x2000 with 34 used", 0x2001, [=](CCharacter& c) {
         // This builds the Prep with gaugeP and applies it at once, then adds the one setting the
         // row is about.
         gaugeP(10000)(c);
         c.used[34] = 1;
       }, 0},
      {"0x2000 blocked", 0x2001, [=](CCharacter& c) {
         gaugeP(10000)(c);
         c.gaugeBlock = 5;
       }, 0},
      {"0x2000 without bit 13", 0x2001, gaugeP(10000, 1u), 0},
      {"0x800000 in power-up", 0x800001, [=](CCharacter& c) {
         gaugeP(10000)(c);
         c.powerUp = 1;
       }, 1},
      {"0x800000 otherwise", 0x800001, gaugeP(10000), 0},
      {"0x4000 with both rules", 0x4001, [=](CCharacter& c) {
         gaugeP(2000)(c);
         c.gaugeRule2 = 1;
       }, 1},
      {"0x4000 without rule 2", 0x4001, gaugeP(2000), 0},
      {"0x8000 in variant 1", 0x8001, [=](CCharacter& c) {
         gaugeP(4000)(c);
         c.variant = 1;
       }, 1},
      {"0x8000 in variant 0", 0x8001, gaugeP(4000), 0},
      {"0x4000000", 0x4000001, gaugeP(8000), 1},
      {"0x4000000 short", 0x4000001, gaugeP(7999), 0},
      {"0x20000000", 0x20000001, gaugeP(4000), 1},
      {"0x20000000 with 0x8000000", 0x28000001, gaugeP(4000), 0},
      {"0x20000000 with 0x8000000 and 6000", 0x28000001, gaugeP(6000), 1},
      {"0x80000000 first power-up", 0x80000001, attrs(0x80000001), 1},
      {"0x80000000 second", 0x80000001, [](CCharacter& c) {
         c.attributes = Bits(0x80000001);
         c.powerUpCount = 1;
       }, 0},
      {"0x80000000 second in training", 0x80000001, [](CCharacter& c) {
         c.attributes = Bits(0x80000001);
         c.powerUpCount = 1;
         c.training = 1;
       }, 1},
      {"0x200000 undamaged", 0x200001, attrs(0x1), 0},
      {"0x400000 low", 0x400002, air(7.9f), 0},
      {"0x400000 high", 0x400002, air(8.0f), 1},
      {"0x400 invulnerable", 0x401, [](CCharacter& c) {
         c.attributes = 0x1;
         c.invulnerable = 1;
       }, 0},
      {"0x400 in a combo", 0x404, attrs(0x5), 0},
  };
  // Each row gets a fresh character, so no settings carry over from earlier rows. The preparation
  // runs after ChangeAction, so it overrides whatever entering action 1 sets.
  for (const FlagCase& k : cases) {
    CCharacter c;
    ASSERT_EQ(Make(c), S_OK);
    c.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    if (k.prep) k.prep(c);
    EXPECT_EQ(c.CheckCommandFlags(k.flags), k.expected) << k.what;
  }
}

class RefusingCharacter : public CCharacter {
 public:
  int CheckCondition(DWORD) override { return 0; }
};

// The fighter stands in action 1, so cancel[1] is the byte that CanUseCommand reads for the
// current action. The rows vary that byte's class against the command mode, the variant, the
// windows, the gauge and the used table.
TEST_F(CommandInput, CancelClasses) {
  MakePair();
  struct Case {
    const char* what;
    int cancel;
    Prep prep;
    int expected;
  };
  const Case cases[] = {
      {"0 never", 0, nullptr, 0},
      {"1", 1, nullptr, 1},
      {"1 in command mode 2", 1, [](CCharacter& c) { c.commandMode = 2; }, 0},
      {"3 in command mode 2", 3, [](CCharacter& c) { c.commandMode = 2; }, 1},
      {"1 in command mode 5", 1, [](CCharacter& c) { c.commandMode = 5; }, 0},
      {"8 without window 8", 8, [](CCharacter& c) { c.commandMode = 0; }, 0},
      {"8 in window 8", 8, [](CCharacter& c) {
         c.commandMode = 0;
         c.cancelWindow8 = 3;
       }, 1},
      {"8 outside command mode 0", 8, [](CCharacter& c) { c.cancelWindow8 = 3; }, 0},
      {"9 without window 9", 9, nullptr, 0},
      {"9 in window 9", 9, [](CCharacter& c) { c.cancelWindow9 = 3; }, 1},
      {"4 without power-up", 4, [](CCharacter& c) { c.gaugeB = 5000; }, 0},
      {"4 short of gauge B", 4, [](CCharacter& c) {
         c.gaugeMode = 3;
         c.gaugeB = 1199;
       }, 0},
      {"4", 4, [](CCharacter& c) {
         // Class 4 needs gauge mode 3 and at least 1200 of gauge B; 1199 is refused.
         c.gaugeMode = 3;
         c.gaugeB = 1200;
       }, 1},
      {"5 in variant 1", 5, [](CCharacter& c) { c.variant = 1; }, 0},
      {"5 in variant 0", 5, nullptr, 1},
      {"6 in variant 0", 6, nullptr, 0},
      {"6 in variant 1", 6, [](CCharacter& c) { c.variant = 1; }, 1},
      {"2 to a used action", 2, [](CCharacter& c) { c.used[70] = 1; }, 0},
      {"2 to a fresh one", 2, nullptr, 1},
      {"1 to a used action", 1, [](CCharacter& c) { c.used[70] = 1; }, 1},
  };
  // As in the flag table, each case starts from a fresh character in action 1, with the
  // preparation applied afterwards.
  for (const Case& k : cases) {
    CCharacter c;
    ASSERT_EQ(Make(c), S_OK);
    c.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    if (k.prep) k.prep(c);
    CommandRecord command;
    command.action = 70;
    command.cancel[1] = static_cast<BYTE>(k.cancel);
    EXPECT_EQ(c.CanUseCommand(0, command), k.expected) << k.what;
  }
  RefusingCharacter refusing;
  ASSERT_EQ(Make(refusing), S_OK);
  refusing.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  CommandRecord command;
  command.action = 70;
  command.cancel[1] = 1;
  EXPECT_EQ(refusing.CanUseCommand(0, command), 0) << "the class's own conditions";
  // This uses fighter_ rather than the refusing character, so only the out-of-range target 170 can
  // cause the refusal.
  command.action = 170;
  command.cancel[1] = 2;
  EXPECT_EQ(fighter_.CanUseCommand(0, command), 0) << "a target past the actions";
}

class CommandTable : public FighterTest {
 protected:
  // Punch 70 on button 1, kick 71 on button 1 too (never reached), button 2
  // on nothing (0), button 3 from nowhere (a byte of 0), and a gauge cancel
  // (class 4) on button 4.
  void SetUp() override {
    // The fighter file is edited before MakePair builds the fighter and its opponent from it.
    FighterTest::SetUp();
    writers::EarlierSklCharacter file = FighterFile();
    file.commands = {Command(70, {0x1010}, 1, {1}), Command(71, {0x1010}, 1, {1}), Command(0, {0x1020}, 1, {1}),
                     Command(72, {0x1040}, 1, {}), Command(73, {0x1080}, 1, {1}, 4)};
    MakePair(file);
  }
  // Passes the word to TakeInput together with the fixture's managers and opponent. A nonzero skip
  // only records the word in the history, as SkippingOrOtherCommandModesOnlyKeepTheHistory shows.
  HRESULT Input(int word, int skip = 0) {
    return fighter_.TakeInput(word, skip, &fixedCamera_, &system_, &background_, &gameSystem_, &opponent_);
  }
};

TEST_F(CommandTable, TheFirstMatchingCommandDecides) {
  // Button 1 matches both 70 and 71, and 70 comes first in the table, so it wins. The match is
  // stored in commandAction and the word in lastInput.
  ASSERT_EQ(Input(0x10), S_OK);
  EXPECT_EQ(fighter_.action, 70);
  EXPECT_EQ(fighter_.commandAction, 70);
  EXPECT_EQ(fighter_.lastInput, 0x10);
  // From 70 no command may start.
  ASSERT_EQ(Input(0x10), S_OK);
  EXPECT_EQ(fighter_.action, 70);
}

TEST_F(CommandTable, ACommandOfNothingStopsTheSearch) {
  // Button 2 matches the command of action 0, so the search ends there without a change and
  // commandAction stays 0.
  ASSERT_EQ(Input(0x20), S_OK);
  EXPECT_EQ(fighter_.action, 1);
  EXPECT_EQ(fighter_.commandAction, 0);
}

TEST_F(CommandTable, ACancelByteOf0IsNeverMatched) {
  // Command 72 lists no starting actions, so its cancel byte for action 1 is 0 and it never
  // matches.
  ASSERT_EQ(Input(0x40), S_OK);
  EXPECT_EQ(fighter_.action, 1);
}

TEST_F(CommandTable, SkippingOrOtherCommandModesOnlyKeepTheHistory) {
  // With skip 1 the word reaches the history but no action starts.
  ASSERT_EQ(Input(0x10, 1), S_OK);
  EXPECT_EQ(fighter_.action, 1);
  EXPECT_EQ(fighter_.inputs.Word(0), 0x10);
  fighter_.commandMode = 1;
  ASSERT_EQ(Input(0x10), S_OK);
  EXPECT_EQ(fighter_.action, 1);
  fighter_.commandMode = 2;  // class 1 is not allowed in mode 2
  ASSERT_EQ(Input(0x10), S_OK);
  EXPECT_EQ(fighter_.action, 1);
}

TEST_F(CommandTable, ForcedDirectionsReplaceTheWord) {
  // With forcedDown set, 0x15 is recorded as just 0x2, so the button bit 0x10 is dropped and the
  // punch cannot start.
  fighter_.forcedDown = 1;
  ASSERT_EQ(Input(0x15), S_OK);
  EXPECT_EQ(fighter_.inputs.Word(0), 0x2);
  EXPECT_EQ(fighter_.action, 1) << "the button was replaced too";
  // forcedDown is still set, so both forced directions apply at once and up is the one recorded.
  fighter_.forcedUp = 1;
  ASSERT_EQ(Input(0x1), S_OK);
  EXPECT_EQ(fighter_.inputs.Word(0), 0x8) << "up wins";
}

// Gauge B falls from 3000 to 1800, a cost of 1200, which is the same amount class 4 requires. The
// change also adds effect 137 to the system manager at the fighter's second point. It clears both
// the fighter's and the fixed camera's follow flags.
TEST_F(CommandTable, CancelClass4CostsGaugeB) {
  fighter_.gaugeMode = 3;
  fighter_.gaugeB = 3000;
  fighter_.fixedCameraFlag = 1;
  fixedCamera_.followFlag = 1;
  ASSERT_EQ(Input(0x80), S_OK);
  EXPECT_EQ(fighter_.action, 73);
  EXPECT_EQ(fighter_.gaugeB, 1800);
  EXPECT_EQ(CountAdded(137, kSystem), 1);
  EXPECT_EQ(Added()[0].position, &fighter_.points[1].x);
  // The next motion is 15: motion 13 moved up by 2 places in the mesh's list.
  EXPECT_EQ(fighter_.mesh->GetNextMotion(), 2 + 13) << "motion 13's pose";
  EXPECT_EQ(fixedCamera_.followFlag, 0);
  EXPECT_EQ(fighter_.fixedCameraFlag, 0);
}

TEST_F(CommandTable, TheChangeGetsTheManagersOfTheInput) {
  // A super cancel out of a parry adds its effects to the managers input gives.
  Start(20, "Wait 1");
  // Allowing command 0 from action 20 lets button 1 cancel the "Wait 1" script of action 20.
  // Effect 500 is expected in the background manager and 159 in the system manager.
  fighter_.commandMode = 0;
  fighter_.commands[0].cancel[20] = 1;
  fighter_.gaugeP = 7000;
  fighter_.attributes = Bits(0x80000000);
  ASSERT_EQ(Input(0x10), S_OK);
  EXPECT_EQ(fighter_.action, 70);
  EXPECT_EQ(CountAdded(500, kBackground), 1);
  EXPECT_EQ(CountAdded(159, kSystem), 1);
}

TEST_F(CommandInput, AutomaticActionFromStandby) {
  writers::EarlierSklCharacter file = FighterFile();
  file.commands = {Command(44, {0x1010}, 1, {22})};
  MakePair(file);
  // Command 44 can start only from action 22, where this standby puts the fighter.
  Start(22, "Wait 1");
  fighter_.commandMode = 0;
  fighter_.autoLevel = 2;
  // With stopCounter set, PreStep does not change the action but still sets autoAction.
  fighter_.stopCounter = 1;
  ASSERT_EQ(fighter_.PreStep(&fixedCamera_), S_OK);
  EXPECT_EQ(fighter_.action, 22) << "not during a stop";
  EXPECT_EQ(fighter_.autoAction, 1) << "but the standby is noted";
  fighter_.stopCounter = 0;
  ASSERT_EQ(fighter_.PreStep(&fixedCamera_), S_OK);
  EXPECT_EQ(fighter_.action, 44);

  // The second round marks 44 as used and sets blockA with autoAction already 1, and the action
  // stays 22. Clearing blockA but setting autoLevel to 0 still leaves the fighter in 22.
  Start(22, "Wait 1");
  fighter_.commandMode = 0;
  fighter_.autoLevel = 3;
  fighter_.used[44] = 1;
  fighter_.blockA = 1;  // no standby, and 45 refused
  fighter_.autoAction = 1;
  ASSERT_EQ(fighter_.PreStep(&fixedCamera_), S_OK);
  EXPECT_EQ(fighter_.action, 22);
  fighter_.blockA = 0;
  fighter_.autoLevel = 0;
  ASSERT_EQ(fighter_.PreStep(&fixedCamera_), S_OK);
  EXPECT_EQ(fighter_.action, 22) << "no automatic action level";
}

}  // namespace
}  // namespace fighter3
