// The interpreter's flow: scripts run over several steps, with the current
// action number as the probe of where each step stopped.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

struct FlowCase {
  const char* name;
  const char* script;                          // action 50's
  std::function<void(CCharacter&, CCharacter&)> setup;  // self, opponent
  std::vector<int> actions;                    // the current action after each step
};

// Each case runs for as many steps as its actions list holds. The closing "Mark 0; Repeat" keeps
// the last action in place. In WaitOfThree, for example, action 10 is set and Wait 3 holds it
// through steps one to three, so it reads {10, 10, 10}. The fourth step goes on to 11, and the
// loop keeps it there on the fifth.
const FlowCase kFlowCases[] = {
    {"WaitOfOneResumesOnTheNextStep",
     "SetActionNumber 10; Wait 1; SetActionNumber 11; Wait 1; SetActionNumber 12; Mark 0; Repeat", nullptr,
     {10, 11, 12, 12}},
    {"WaitOfThreeResumesAfterThreeSteps", "SetActionNumber 10; Wait 3; SetActionNumber 11; Mark 0; Repeat", nullptr,
     {10, 10, 10, 11, 11}},
    {"MarkThreeRunsTheBlockThreeTimesOnePassAStep",
     "Mark 3; SetActionNumber 20; Repeat; SetActionNumber 21; Mark 0; Repeat", nullptr, {20, 20, 20, 21, 21}},
    {"FailedBlockIsSkippedToItsEnd",
     "SetVariable 1; IfVariable 2; SetActionNumber 30; EndBlock; SetActionNumber 31; Mark 0; Repeat", nullptr, {31}},
    {"HoldingBlockRuns", "SetVariable 2; IfVariable 2; SetActionNumber 30; EndBlock; Mark 0; Repeat", nullptr, {30}},
    {"SkipAlsoStopsAtTheEndMark", "IfVariant1; SetActionNumber 30; EndMark; SetActionNumber 32; Mark 0; Repeat",
     nullptr, {32}},
    {"SkipGoesWordByWordAndStopsAtAnOperand199",
     "IfVariant1; SetActionNumber 199; SetActionNumber 33; EndBlock; Mark 0; Repeat", nullptr, {33}},
    {"VariantBlocksFollowTheDescriptor", "IfVariant0; SetActionNumber 34; EndBlock; IfVariant1; SetActionNumber 35; EndBlock; Mark 0; Repeat",
     nullptr, {34}},
    {"CounterBlockRunsAtZero", "IfCounterDone 2; SetActionNumber 36; EndBlock; Mark 0; Repeat", nullptr, {36}},
    {"CounterBlockSkipsWhileTheCounterRuns", "IfCounterDone 2; SetActionNumber 36; EndBlock; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.scriptCounter[2] = 1; }, {50}},
    {"CounterOutsideTheFiveCountsAsZero", "IfCounterRunning 7; SetActionNumber 37; EndBlock; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.scriptCounter[2] = 1; }, {50}},
    {"ScriptRunOffItsEndReadsZerosAndWrapsToItsStart", "Wait 1; SetActionNumber 5", nullptr, {50, 0, 0}},
    {"GoToEndsTheStep", "GoTo 51; SetActionNumber 99", nullptr, {51, 52}},
    {"GoToNowRunsTheNewScriptAtOnce", "GoToNow 51; SetActionNumber 99", nullptr, {52}},
    {"GoToIfSideComparesTheSideNumber", "GoToIfSide 1 99; GoToIfSide 0 51", nullptr, {51, 52}},
    {"LandWaitsInTheAir", "Land; SetActionNumber 40; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.position.y = 5.0f; }, {50, 50, 50}},
    {"LandGoesOnOnTheFloor", "Land; SetActionNumber 40; Mark 0; Repeat", nullptr, {40}},
    {"LandOrRepeatGoesBackToTheMark", "SetActionNumber 41; Mark 0; LandOrRepeat; SetActionNumber 42; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.position.y = 5.0f; }, {41, 41}},
    {"WaitFallHoldsWhileRisingFaster", "WaitFall 0; SetActionNumber 43; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.velocity.y = 10.0f; }, {50, 50}},
    {"WaitFallPassesOnTheFloorWhenNotRising", "WaitFall -5; SetActionNumber 43; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.velocity.y = -1.0f; }, {43}},
    {"LockWaitsForTheOpponentsLock", "Lock 5; SetActionNumber 44; Mark 0; Repeat",
     [](CCharacter&, CCharacter& other) { other.lockCounter = 10; }, {50, 50}},
    {"PauseHoldsTheScriptForItsSteps", "Pause 3; SetActionNumber 45; Mark 0; Repeat", nullptr, {50, 50, 50, 45}},
    {"GoToNowIfNearMeasuresTheDistance", "GoToNowIfNear 29 99; GoToNowIfNear 30 51", nullptr, {52}},
    {"GoToIfDownWhenVitalityIsGone", "GoToIfDown 51; Mark 0; Repeat",
     [](CCharacter& self, CCharacter&) { self.vitality = 0; }, {51, 52}},
    {"GoToIfDownStaysWhileStanding", "GoToIfDown 51; Mark 0; Repeat", nullptr, {50}},
    {"SetActionNumberOutsideTheTableIsIgnored", "SetActionNumber 180; Mark 0; Repeat", nullptr, {50}},
};

TEST_F(CharacterTest, FlowScriptsStopWhereExpected) {
  ServeFighter(FighterFile());
  // Every case gets this script as action 51. Any case that jumps to 51 is seen there on that
  // step, and the next run of 51 sets 52. This is where the {51, 52} and {52} expectations come
  // from.
  const std::vector<std::int16_t> next = Words("SetActionNumber 52; Mark 0; Repeat");
  for (const FlowCase& c : kFlowCases) {
    SCOPED_TRACE(c.name);
    // A new pair for each case keeps counters, positions and flags from one case out of the next.
    CCharacter self, other;
    MakePairOf(self, other);
    // This is installed before setup runs, so a case's setup could still change action 51.
    self.scripts[51].assign(next.begin(), next.end());
    // Setup changes the fresh pair before the script is started on it. Examples are an airborne
    // position, a running counter, or the opponent's lock.
    if (c.setup) c.setup(self, other);
    StartOn(self, 50, c.script);
    for (std::size_t i = 0; i < c.actions.size(); ++i) {
      // ASSERT ends the case at the first failed step, because the later actions would mean
      // nothing. Steps are numbered from 1 in the message.
      ASSERT_EQ(self.ProcessAction(&context_, &other), S_OK) << "step " << i + 1;
      EXPECT_EQ(self.currentAction, c.actions[i]) << "after step " << i + 1;
    }
    // The count is not reset inside the loop. This checks that no case so far has reached the
    // unknown-opcode path.
    EXPECT_EQ(Unknown().count, 0);
  }
}

TEST_F(CharacterTest, WaitsStayOnTheirOwnWords) {
  MakePair();
  fighter_.position.y = 5.0f;
  // The fighter is held at height 5, so Land cannot pass. The three steps set action 10 and then
  // stop each time at Land.
  Start(50, "SetActionNumber 10; Land; SetActionNumber 11; Mark 0; Repeat");
  ASSERT_EQ(Steps(3), S_OK);
  // The read index stays on the landing opcode: 2 words of opcode 0 before it.
  EXPECT_EQ(fighter_.stream.ReadIndex(), 2);
  // On the floor, the next step gets past Land and sets action 11.
  fighter_.position.y = 0.0f;
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.currentAction, 11);
  EXPECT_EQ(CountAdded(140, kSystem), 1);  // the landing's dust, on the system manager
}

// Each number here is missing from the opcode table, including a negative one. The failing step
// must report E_FAIL, record the opcode and action, and log them.
TEST_F(CharacterTest, UnknownOpcodeIsLoggedWithItsActionAndHandled) {
  MakePair();
  for (int opcode : {19, 30, 102, 9999, -1}) {
    // Resetting both the record and the log for each opcode makes the count of 1 and the log check
    // refer to this opcode alone.
    Unknown() = UnknownSeen{};
    log_.Clear();
    // Opcode 21 with operand 1 runs first and leaves actionFlags at 1. The unknown word comes
    // next, and the trailing 11 is never reached as an opcode.
    const std::vector<std::int16_t> words = {21, 1, static_cast<std::int16_t>(opcode), 11};
    fighter_.scripts[60].assign(words.begin(), words.end());
    ASSERT_EQ(fighter_.SetAction(60, 1), S_OK);
    EXPECT_EQ(fighter_.ProcessAction(&context_, &opponent_), E_FAIL) << opcode;
    EXPECT_EQ(Unknown().count, 1);
    EXPECT_EQ(Unknown().opcode, opcode);
    EXPECT_EQ(Unknown().action, 60);
    char text[200];
    // The expected log line is built with this opcode and action 60 filled in, so it must match
    // the logged text exactly.
    std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：不明な命令です（命令 = %d、行動 = 60）。\n", opcode);
    EXPECT_TRUE(log_.Has(text, 1)) << opcode;
    EXPECT_EQ(fighter_.actionFlags, 1u);  // what came before it ran
  }
}

// With no handler set, HandleUnknownOpcode ends the process rather than returning. 765 & 0xFF is
// 253, the status the child must exit with.
TEST(UnknownOpcodeDeathTest, EndsTheGameWithCode765) {
  SetUnknownOpcodeHandler(nullptr);
  // A process's status keeps the low eight bits of its exit code here.
  EXPECT_EXIT(HandleUnknownOpcode(9999, 3), ::testing::ExitedWithCode(765 & 0xFF), "");
}

// An empty script reads zero words without end. The interpreter must cut the step off, log it, and
// still return S_OK.
TEST_F(CharacterTest, ScriptThatNeverEndsItsStepIsStopped) {
  MakePair();
  fighter_.scripts[61].clear();  // an empty script reads zeros for ever
  ASSERT_EQ(fighter_.SetAction(61, 1), S_OK);
  EXPECT_EQ(Steps(2), S_OK);
  // The step that was cut off leaves the current action at 0, and the logged line names action 0.
  EXPECT_EQ(fighter_.currentAction, 0);
  EXPECT_TRUE(log_.Has("キャラクタークラス：行動の処理：スクリプトが終わりません（行動 = 0）。\n", 0));

  // A skipped block that never meets its end is stopped the same way.
  log_.Clear();
  // The VariantBlocks case shows that variant 1 does not hold for this pair, so the block is
  // skipped. No EndBlock or EndMark follows, so the skip runs off the script and must be stopped
  // the same way.
  Start(62, "IfVariant1; SetActionNumber 3");
  EXPECT_EQ(Steps(1), S_OK);
  EXPECT_TRUE(log_.Contains("スクリプトが終わりません"));
}

// Opcode numbers must be strictly ascending, and each row must be found by its own number. Its
// operand count must stay within kMaxOperands, and its handler must be set.
TEST(ActionOpcodeTable, RowsAreAscendingUniqueAndFindable) {
  const auto table = ActionOpcodeTable();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].number, table[i].number) << i;
  for (const ActionOpcode& row : table) {
    // This compares addresses, so FindActionOpcode must return the very row this table holds.
    EXPECT_EQ(FindActionOpcode(row.number), &row);
    EXPECT_LE(row.operands, kMaxOperands);
    EXPECT_NE(row.handler, nullptr);
    // The assembler names every opcode as the interpreter does, with the same operands.
    int operands = 0;
    // The assembler's lookup by name must give back both the row's number and its operand count.
    EXPECT_EQ(writers::ActionOpcodeByName(row.name, &operands), row.number) << row.name;
    EXPECT_EQ(operands, row.operands) << row.name;
  }
  // These numbers must be absent. 19, 30, 102 and 9999 are the same values the unknown-opcode test
  // relies on.
  for (int gap : {19, 30, 34, 40, 44, 53, 59, 71, 72, 73, 74, 76, 77, 78, 87, 89, 98, 102, 9999})
    EXPECT_EQ(FindActionOpcode(gap), nullptr) << gap;
}

}  // namespace
}  // namespace fighter_test
