// Battles recorded, saved, loaded and played back through the battle mode
// (versus, training, watch): the playback gives the recording's digest after
// every step and its winner, also at another playback speed; a replay that
// runs out ends the battle with no winner; a replay's set-up beyond the
// menus is played in range. And the golden digest of a short scripted battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/virelquand/battle/mode/battle_fixture.h"
#include "virelquand/battle/replay/replay_format.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/battle/replay/replay_setup.h"

namespace battle3 {
namespace {

struct RoundTripCase {
  const char* name;
  int gameType;
  int kinds[2];
  int life;         // life setting: 2 (half) ends versus sooner
  int escapeAt;     // the step at which Escape is held (0: never)
  int maxSteps;
};

class BattleReplayTest : public BattleTest, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  test::Vq3BattleSetup SetupOf(const RoundTripCase& c) {
    test::Vq3BattleSetup s;
    s.gameType = c.gameType;
    s.kinds[0] = c.kinds[0];
    s.kinds[1] = c.kinds[1];
    s.life = c.life;
    s.level = 3;
    s.runtimeSeed = 77;
    return s;
  }
  // The players' words: sparring while the battle is not ending.
  void Words(int step, WORD words[2]) {
    if (runner_.battle().GetPhase() == CModeBattle::kEnding) return;
    test::Vq3SparringInputs(step, words, &runner_.battle());
  }
  // Runs to the end; the index of the first step that ended in state 7.
  int RunToEnd(const RoundTripCase& c, bool live, HRESULT* result, int* winner) {
    int ending = -1;
    HRESULT hr = S_OK;
    for (int i = 0; i < c.maxSteps + 200 && hr == S_OK; ++i) {
      WORD words[2] = {0, 0};
      if (live) Words(i, words);
      const bool escape = c.escapeAt > 0 && i == c.escapeAt;
      runner_.SetEscapeKey(escape ? +[] { return true; } : +[] { return false; });
      hr = runner_.Step(words[0], words[1]);
      if (ending < 0 && runner_.battle().GetPhase() == CModeBattle::kEnding)
        ending = static_cast<int>(runner_.StepDigests().size());
    }
    *result = hr;
    *winner = runner_.battle().GetInfo().word[kInfoWinner];
    return ending;
  }
};

TEST_P(BattleReplayTest, PlaysBackToTheSameDigestsAndWinner) {
  const RoundTripCase& c = GetParam();
  fixtures::ScratchDir scratch;
  const test::Vq3BattleSetup s = SetupOf(c);

  ASSERT_EQ(runner_.Start(s), S_OK);
  HRESULT hr;
  int winner;
  const int ending = RunToEnd(c, true, &hr, &winner);
  ASSERT_EQ(hr, 1) << "the recorded battle ends";
  ASSERT_GT(ending, 100);
  const std::vector<std::uint64_t> recorded = runner_.StepDigests();
  EXPECT_EQ(runner_.replay().Header().winner, winner);
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  const std::string file = runner_.replay().GetSavedName();

  // Played back with nobody at the controls: the same steps until the end.
  ASSERT_EQ(LoadReplay(&runner_.replay(), file.c_str()), S_OK);
  ASSERT_EQ(runner_.Start(s, true), S_OK);
  EXPECT_TRUE(runner_.battle().IsPlayback());
  int playedWinner;
  const int playedEnding = RunToEnd({c.name, c.gameType, {0, 0}, c.life, 0, c.maxSteps}, false, &hr, &playedWinner);
  ASSERT_EQ(hr, 1);
  const std::vector<std::uint64_t>& played = runner_.StepDigests();
  ASSERT_GE(played.size(), static_cast<std::size_t>(ending));
  for (int i = 0; i < ending - 1; ++i) ASSERT_EQ(played[i], recorded[i]) << "step " << i;
  EXPECT_EQ(playedWinner, winner);
  if (c.escapeAt == 0) {
    // Decided by knock-out: the playback ends the same step.
    EXPECT_EQ(playedEnding, ending);
    // With the players' same words during the ending, every step is the same.
    ASSERT_EQ(LoadReplay(&runner_.replay(), file.c_str()), S_OK);
    ASSERT_EQ(runner_.Start(s, true), S_OK);
    RunToEnd({c.name, c.gameType, {0, 0}, c.life, 0, c.maxSteps}, true, &hr, &playedWinner);
    EXPECT_EQ(runner_.StepDigests(), recorded);
  } else {
    // Left by Escape: the replay runs out one step after the recorded ones.
    EXPECT_EQ(playedEnding, ending + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BattleReplayTest,
    ::testing::Values(RoundTripCase{"versus", kGameVersusHuman, {kKindPlayer, kKindPlayer}, 2, 0, 12000},
                      RoundTripCase{"training", kGameTraining, {kKindPlayer, kKindChosen}, 0, 900, 900},
                      RoundTripCase{"watch", kGameWatch, {kKindComputer, kKindComputer}, 0, 1500, 1500}),
    [](const ::testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

TEST_F(BattleTest, PlaybackSpeedRunsMoreStepsPerCallWithTheSameSteps) {
  fixtures::ScratchDir scratch;
  test::Vq3BattleSetup s;
  ASSERT_EQ(runner_.Start(s), S_OK);
  runner_.Run(runner_.Sparring(), 700);
  const std::vector<std::uint64_t> recorded = runner_.StepDigests();
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  ASSERT_EQ(LoadReplay(&runner_.replay(), runner_.replay().GetSavedName().c_str()), S_OK);
  ASSERT_EQ(runner_.Start(s, true), S_OK);
  CModeBattle& b = runner_.battle();
  for (int i = 0; i < 50; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetLastStepCount(), 1);
  // Button 1 once: 150 %, one and two steps by turns.
  ASSERT_EQ(runner_.Step(0x10, 0), S_OK);
  EXPECT_EQ(b.GetStepPercent(), 150);
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    counts.push_back(b.GetLastStepCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 2, 1})) << "the carry of the press's own step";
  // Again (the repeat delay passes between): 200 %, and it grows no further.
  for (int press = 0; press < 2; ++press) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(runner_.Step(0, 0x10), S_OK);
  }
  EXPECT_EQ(b.GetStepPercent(), 200);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetLastStepCount(), 2);
  const std::vector<std::uint64_t>& played = runner_.StepDigests();
  ASSERT_GT(played.size(), 120u);
  for (std::size_t i = 0; i < played.size() && i < recorded.size(); ++i)
    ASSERT_EQ(played[i], recorded[i]) << "step " << i;
  // Button 2 slows down again.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0x20, 0), S_OK);
  EXPECT_EQ(b.GetStepPercent(), 150);
}

TEST_F(BattleTest, AReplayThatRunsOutEndsTheBattleWithNoWinnerAlsoWithBothDown) {
  fixtures::ScratchDir scratch;
  // Training: nobody is knocked out, whatever the lives.
  test::Vq3BattleSetup s;
  s.gameType = kGameTraining;
  ASSERT_EQ(runner_.Start(s), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  const int recorded = static_cast<int>(runner_.StepDigests().size());
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  ASSERT_EQ(LoadReplay(&runner_.replay(), runner_.replay().GetSavedName().c_str()), S_OK);
  const UINT frames = runner_.replay().GetFrameCount();
  ASSERT_EQ(runner_.Start(s, true), S_OK);
  for (int i = 0; i < recorded - 1; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  // Both fighters down: neither reads its input, the end is still found.
  Side(0).life = 0;
  Side(1).life = 0;
  Side(0).hitReactionEnable = 0;
  Side(1).hitReactionEnable = 0;
  int steps = 0;
  HRESULT hr = S_OK;
  while (hr == S_OK && steps < 300) {
    hr = runner_.Step(0, 0);
    ++steps;
    EXPECT_LT(runner_.replay().GetFrameIndex(), frames);
  }
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(runner_.battle().GetInfo().word[kInfoWinner], -1);
  EXPECT_EQ(steps, 3 + 59) << "the last recorded step, the zero step after it, the step that finds the end, then "
                               "the ending";
}

TEST_F(BattleTest, AReplaysSetUpBeyondTheMenusIsPlayedInRange) {
  fixtures::ScratchDir scratch;
  ASSERT_EQ(runner_.Start({}), S_OK);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ReplayHeader& h = runner_.replay().Header();
  h.setup[kReplayCharacter][1] = 200;
  h.setup[kReplayControl][0] = 9;
  h.setup[kReplayComputerLevel][0] = 40;
  h.battleSettings[kReplayRoundsToWin] = 77;
  h.stage = 99;
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  int outside = 0;
  ASSERT_EQ(LoadReplay(&runner_.replay(), runner_.replay().GetSavedName().c_str(), &outside), S_OK);
  EXPECT_EQ(outside, 5);
  ASSERT_EQ(runner_.Start({}, true), S_OK);
  EXPECT_EQ(Side(1).characterNumber, 0);
  EXPECT_LE(Side(0).controlMode, 1);
  EXPECT_LE(Side(0).computerLevel, 3);
  EXPECT_LE(runner_.battle().GetRoundsToWin(), kReplayHighestRoundsToWin);
  EXPECT_LE(runner_.battle().GetFieldNumber(), kReplayHighestField);
  for (int i = 0; i < 40; ++i) ASSERT_LE(runner_.Step(0, 0), 1);
}

TEST_F(BattleTest, TrainingSettingsBeyondTheMenusAreClampedAlikeInRecordingAndPlayback) {
  fixtures::ScratchDir scratch;
  test::Vq3BattleSetup s;
  s.gameType = kGameTraining;
  s.kinds[1] = kKindChosen;
  runner_.training().word[1] = 15;  // behaviour 0..7
  runner_.training().word[2] = 9;   // guard mode 0..3
  runner_.training().word[3] = 2;
  ASSERT_EQ(runner_.Start(s), S_OK);
  // Behaviour 0: guard all, not computer-controlled; guard mode 0; the
  // automatic action level kept.
  EXPECT_EQ(Side(1).guardAll, 1);
  EXPECT_EQ(Side(1).controlMode, 0);
  EXPECT_EQ(Side(1).guardMode, 0);
  EXPECT_EQ(Side(1).autoLevel, 2);
  EXPECT_EQ(runner_.battle().GetTraining().word[1], 0);
  runner_.Run(runner_.Sparring(), 400);
  const std::vector<std::uint64_t> recorded = runner_.StepDigests();
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  ASSERT_EQ(LoadReplay(&runner_.replay(), runner_.replay().GetSavedName().c_str()), S_OK);
  ASSERT_EQ(runner_.Start(s, true), S_OK);
  runner_.Run(nullptr, 400);
  const std::vector<std::uint64_t>& played = runner_.StepDigests();
  ASSERT_EQ(played.size(), recorded.size());
  EXPECT_EQ(played, recorded);
  EXPECT_EQ(Side(1).guardAll, 1);
}

TEST_F(BattleTest, PlaybackTakesTheReplaysLifeSettingAndLeavesTheApplicationsAlone) {
  fixtures::ScratchDir scratch;
  test::Vq3BattleSetup recorded;
  recorded.life = 1;
  ASSERT_EQ(runner_.Start(recorded), S_OK);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.replay().Save(), S_OK);
  ASSERT_EQ(LoadReplay(&runner_.replay(), runner_.replay().GetSavedName().c_str()), S_OK);
  ASSERT_EQ(runner_.Start({}, true), S_OK);  // the application's life setting 0
  EXPECT_EQ(Side(0).maxLife, static_cast<int>(Side(0).fileMaxLife * 0.75f));
  ModeOutcome outcome;
  runner_.battle().TellOutcome(&outcome);
  EXPECT_EQ(outcome.battleInfo.word[kInfoLife], 0);
}

TEST_F(BattleTest, TheSameBattleGivesTheSameDigestsAndTheGoldenOne) {
  test::Vq3BattleSetup s;
  s.runtimeSeed = 5;
  ASSERT_EQ(runner_.Start(s), S_OK);
  const std::vector<std::uint64_t> first = runner_.Run(runner_.Sparring(), 900);
  ASSERT_EQ(runner_.Start(s), S_OK);
  const std::vector<std::uint64_t> second = runner_.Run(runner_.Sparring(), 900);
  EXPECT_EQ(first, second);
  // Another seed draws another battle.
  s.runtimeSeed = 6;
  ASSERT_EQ(runner_.Start(s), S_OK);
  EXPECT_NE(runner_.Run(runner_.Sparring(), 900), first);
  // The digest this code gives for the battle: a change of any rule of the
  // step shows here first.
  EXPECT_EQ(first.back(), 0xa04da9350ec05cfcull) << std::hex << first.back();
}

}  // namespace
}  // namespace battle3
