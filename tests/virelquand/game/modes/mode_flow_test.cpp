// The earlier edition's modes handing on to each other through the
// application's transition table: each mode built on the application's
// BattleInfo and settings, driven by scripted keys, and what it leaves read
// by CMainApp::ChooseNextMode; a stand-in battle result where the battle
// would run. The words and the files each step hands on are checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/files.h"
#include "tests/support/random_table.h"
#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/mode_battle_end.h"
#include "virelquand/game/modes/mode_battle_ready.h"
#include "virelquand/game/modes/mode_character_select.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_staff_roll.h"
#include "virelquand/game/modes/mode_title_menu.h"

using namespace vq3;
using vq3::test::kKeys;

namespace {

std::int32_t FileWord(const std::string& path, int word) {
  std::vector<BYTE> bytes;
  if (!platform::ReadWholeFile(path, bytes) || bytes.size() < static_cast<std::size_t>(8 + 4 * word)) return -99;
  std::int32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::int32_t>(bytes[4 + 4 * word + i]) << (8 * i);
  return v;
}

class ModeFlowTest : public vq3::test::ModesFixture {
 protected:
  std::int32_t& W(int word) { return app_.GetBattleInfo().word[word]; }
  // The next mode after `mode` finished, as the application chooses it.
  int Next(int finished, const CModeBase& mode) {
    ModeOutcome outcome;
    outcome.battleInfo = app_.GetBattleInfo();
    outcome.training = app_.GetTrainingState();
    mode.TellOutcome(&outcome);
    int next = -1;
    EXPECT_EQ(app_.ChooseNextMode(finished, outcome, &next), S_OK);
    return next;
  }
  // Where the battle would run: its result, the winner and the life figures.
  int BattleWonBy(int winner) {
    ModeOutcome outcome;
    outcome.battleInfo = app_.GetBattleInfo();
    outcome.battleInfo.word[kInfoWinner] = winner;
    outcome.battleInfo.word[kInfoWinnerLifeMax] = 1000;
    outcome.battleInfo.word[kInfoWinnerLifeLeft] = 400;
    outcome.battleInfo.word[kInfoBattleFrames] = 3000;
    outcome.training = app_.GetTrainingState();
    int next = -1;
    EXPECT_EQ(app_.ChooseNextMode(kModeBattle, outcome, &next), S_OK);
    return next;
  }
  // Runs the mode to its end with nothing more pressed.
  void Finish(CModeBase& mode) { ASSERT_GT(RunToEnd(mode), 0); }
  void PressKey(CModeBase& mode, int key) { ASSERT_TRUE(Press(mode, key)); }

  vq::test::RandomTable random_{std::vector<WORD>(64, 5)};
  CMainApp app_;
};

TEST_F(ModeFlowTest, VersusComputerFromTheTitleToTheBattleEndAndBack) {
  // The title menu: options changed (frame rate 30), versus computer chosen by player 1.
  CModeTitleMenu title;
  ASSERT_EQ(title.Init(&environment_, &system_, &app_.GetBattleInfo(), &app_.GetSettings()), S_OK);
  ASSERT_TRUE(Idle(title, 30));
  PressKey(title, kKeys[0].b1);
  for (int i = 0; i < 5; ++i) PressKey(title, kKeys[0].down);
  PressKey(title, kKeys[0].b1);
  ASSERT_TRUE(Idle(title, 28));
  PressKey(title, kKeys[0].down);
  PressKey(title, kKeys[0].down);
  PressKey(title, kKeys[0].left);
  for (int i = 0; i < 3; ++i) PressKey(title, kKeys[0].up);  // to row 0, then round to row 11
  PressKey(title, kKeys[0].b1);
  ASSERT_TRUE(Idle(title, 29));
  for (int i = 0; i < 4; ++i) PressKey(title, kKeys[1].up);  // from options to versus computer
  ASSERT_EQ(Step(title, {kKeys[1].b1}), S_OK);
  Finish(title);
  EXPECT_EQ(Next(kModeTitleMenu, title), kModeCharacterSelect);
  EXPECT_EQ(W(kInfoGameType), kGameVersusComputer);
  EXPECT_EQ(W(kInfoHumanSide), 1);
  EXPECT_EQ(W(kInfoKind + 1), kKindPlayer);
  EXPECT_EQ(W(kInfoKind), kKindChosen);
  EXPECT_EQ(app_.GetSettings().word[kConfigFrameRate], 30);
  EXPECT_EQ(FileWord("config.dat", 2), 30) << "the settings saved";

  // Character select: player 1 chooses side 1, then the computer's side 0.
  W(kInfoCharacter) = 0;
  W(kInfoCharacter + 1) = 1;
  CModeCharacterSelect select;
  ASSERT_EQ(select.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  ASSERT_TRUE(Idle(select, 30));
  PressKey(select, kKeys[1].right);  // side 1 on character 2
  PressKey(select, kKeys[1].b1);
  PressKey(select, kKeys[1].b1);
  PressKey(select, kKeys[1].left);  // the computer side from 0 to 10
  PressKey(select, kKeys[1].b1);
  PressKey(select, kKeys[1].right);  // colour 1
  PressKey(select, kKeys[1].b1);
  PressKey(select, kKeys[1].down);  // the stage list
  ASSERT_EQ(Step(select, {kKeys[1].b1}), S_OK);
  Finish(select);
  EXPECT_EQ(Next(kModeCharacterSelect, select), kModeBattleReady);
  EXPECT_EQ(W(kInfoCharacter), 10);
  EXPECT_EQ(W(kInfoColour), 1);
  EXPECT_EQ(W(kInfoCharacter + 1), 2);
  EXPECT_EQ(W(kInfoStage), 1) << "the records' last stage 0, one down";
  EXPECT_EQ(app_.GetRecords().word[kRecordLastCharacter + 1], 2);
  EXPECT_EQ(app_.GetRecords().word[kRecordLastCharacter], 10) << "a computer side the player chose is kept too";

  // The battle start hands the same words on to the battle.
  CModeBattleReady ready;
  ASSERT_EQ(ready.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  Finish(ready);
  EXPECT_EQ(ready.GetBattleInfo().word[kInfoCharacter], 10);
  EXPECT_EQ(Next(kModeBattleReady, ready), kModeBattle);

  // The computer's side 0 wins; the battle is counted and saved.
  EXPECT_EQ(BattleWonBy(0), kModeBattleEnd);
  EXPECT_EQ(FileWord("record2.dat", kRecordBattles), 1);

  // The battle end: the winner's message, then button 1 back to character select.
  CModeBattleEnd end;
  ASSERT_EQ(end.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  ASSERT_TRUE(Idle(end, 50));
  EXPECT_EQ(end.GetWinner(), 0);
  EXPECT_EQ(end.GetGrade(), 2) << "40 % of the life kept";
  ASSERT_EQ(Step(end, {kKeys[1].b1}), S_OK);
  Finish(end);
  EXPECT_EQ(Next(kModeBattleEnd, end), kModeCharacterSelect);
}

TEST_F(ModeFlowTest, ALostArcadeBattleContinuesOrEndsTheCourse) {
  W(kInfoGameType) = kGameArcade;
  W(kInfoHumanSide) = 0;
  W(kInfoCourseStep) = 3;
  W(kInfoCharacter) = 4;
  W(kInfoCharacter + 1) = 7;
  for (const bool takeIt : {true, false}) {
    W(kInfoContinues) = 0;
    CModeBattleEnd end;
    W(kInfoWinner) = 1;
    ASSERT_EQ(end.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
    ASSERT_TRUE(Idle(end, 50));
    PressKey(end, kKeys[0].b1);  // the question
    if (!takeIt) PressKey(end, kKeys[0].right);
    ASSERT_EQ(Step(end, {kKeys[0].b1}), S_OK);
    Finish(end);
    if (takeIt) {
      EXPECT_EQ(Next(kModeBattleEnd, end), kModeBattle) << "the same battle again";
      EXPECT_EQ(W(kInfoContinues), 1);
      EXPECT_EQ(W(kInfoCourseStep), 3);
    } else {
      EXPECT_EQ(Next(kModeBattleEnd, end), kModeCharacterSelect);
      EXPECT_EQ(W(kInfoCourseStep), 0);
    }
  }
}

TEST_F(ModeFlowTest, TheTenthArcadeWinShowsTheStaffRollWithTheCourseTime) {
  W(kInfoGameType) = kGameArcade;
  W(kInfoHumanSide) = 0;
  W(kInfoCourseStep) = 9;
  W(kInfoWinner) = 0;
  W(kInfoCourseFrames) = 40000;
  W(kInfoBattleFrames) = 3000;
  W(kInfoLevel) = 1;
  CModeBattleEnd end;
  ASSERT_EQ(end.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  ASSERT_TRUE(Idle(end, 50));
  ASSERT_EQ(Step(end, {kKeys[0].b1}), S_OK);
  EXPECT_EQ(end.GetContinueChoice(), -1) << "a win asks nothing";
  Finish(end);
  EXPECT_EQ(Next(kModeBattleEnd, end), kModeStaffRoll);
  EXPECT_EQ(W(kInfoCourseFrames), 43000);

  ModeContext context;
  context.environment = &environment_;
  context.gameSystem = &system_;
  context.battleInfo = &app_.GetBattleInfo();
  const ModeFactoryRow* row = app_.GetModeFactory().Find(kModeStaffRoll);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->make, nullptr);
  CModeBase* made = nullptr;
  ASSERT_EQ(row->make(context, &made), S_OK);
  std::unique_ptr<CModeBase> roll(made);
  EXPECT_EQ(static_cast<CModeStaffRoll*>(roll.get())->GetCourseTime(), 43000u) << "the course's fought frames";
  Finish(*roll);
  EXPECT_EQ(Next(kModeStaffRoll, *roll), kModeBattleReady) << "the extra battle: no continue, level 1";
}

// The battle start built from its factory row on the test's environment.
ModeContext* g_readyContext = nullptr;
HRESULT MakeReadyForTest(const ModeContext&, CModeBase** made) {
  CModeBattleReady* mode = new CModeBattleReady;
  *made = mode;
  return mode->Init(g_readyContext->environment, g_readyContext->gameSystem, g_readyContext->battleInfo);
}

TEST_F(ModeFlowTest, TheArcadeCourseIsDrawnFromTheRandomTable) {
  // Value n at place n: every draw is the number of draws so far.
  std::vector<WORD> values(256);
  for (int i = 0; i < 256; ++i) values[i] = static_cast<WORD>(i);
  vq::test::RandomTable table(values);
  W(kInfoGameType) = kGameArcade;
  W(kInfoHumanSide) = 0;
  W(kInfoKind) = kKindPlayer;
  W(kInfoKind + 1) = kKindComputer;
  CModeCharacterSelect select;
  ASSERT_EQ(select.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  ASSERT_TRUE(Idle(select, 30));
  for (int i = 0; i < 4; ++i) PressKey(select, kKeys[0].right);  // character 4
  PressKey(select, kKeys[0].b1);
  ASSERT_EQ(Step(select, {kKeys[0].b1}), S_OK);
  Finish(select);
  EXPECT_EQ(Next(kModeCharacterSelect, select), kModeBattleReady);
  // The stage of the select screen is random (draw 1), then character 4's
  // course: the first nine entries swapped 20 times by pairs of draws modulo
  // 9, the last four as the table has them.
  std::int32_t opponents[13] = {0, 1, 2, 5, 6, 8, 9, 12, 7, 10, 3, 11, 9999};
  std::int32_t stages[13] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 3, 8, 9};
  for (int k = 0, draw = 2; k < 20; ++k, draw += 2) {
    std::swap(opponents[draw % 9], opponents[(draw + 1) % 9]);
    std::swap(stages[draw % 9], stages[(draw + 1) % 9]);
  }
  for (int step = 0; step < 13; ++step) {
    EXPECT_EQ(W(kInfoOpponentOrder + step), opponents[step]) << step;
    EXPECT_EQ(W(kInfoStageOrder + step), stages[step]) << step;
  }
  EXPECT_EQ(table.Position(), 41u);

  // The battle start of course step 0: the opponent, a variant (draw & 1), a
  // colour (draw modulo the highest colour index: the last is never drawn)
  // and the random stage (draw modulo 7).
  ModeContext context;
  context.environment = &environment_;
  context.gameSystem = &system_;
  context.battleInfo = &app_.GetBattleInfo();
  g_readyContext = &context;
  app_.GetModeFactory().SetRow({kModeBattleReady, &MakeReadyForTest, "", "", ""});
  Roster().highestColour[opponents[0]] = 2;
  ASSERT_EQ(app_.ChangeMode(kModeBattleReady), S_OK);
  g_readyContext = nullptr;
  EXPECT_EQ(W(kInfoCharacter), 4);
  EXPECT_EQ(W(kInfoCharacter + 1), opponents[0]);
  EXPECT_EQ(W(kInfoVariant + 1), 42 & 1);
  EXPECT_EQ(W(kInfoColour + 1), 43 % 2);
  EXPECT_EQ(W(kInfoStage), 44 % 7);
  EXPECT_EQ(W(kInfoStrength + 1), kStrengthOrdinary);
  auto* ready = static_cast<CModeBattleReady*>(app_.GetMode());
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->GetBattleInfo().word[kInfoCharacter + 1], opponents[0]) << "the battle start's copy";
}

TEST_F(ModeFlowTest, APortraitThatCannotBeLoadedFailsTheStepWithItsLine) {
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  std::erase_if(files, [](const writers::Dat1File& f) { return f.name == "obj/tex_sell01.bmt"; });
  vq::test::TestArchive archive(files);
  W(kInfoKind) = kKindPlayer;
  W(kInfoKind + 1) = kKindChosen;
  W(kInfoCharacter + 1) = 1;
  CModeCharacterSelect select;
  ASSERT_EQ(select.Init(&environment_, &system_, &app_.GetBattleInfo()), E_FAIL) << "side 1 starts on character 1";
  W(kInfoCharacter + 1) = 0;
  CModeCharacterSelect again;
  ASSERT_EQ(again.Init(&environment_, &system_, &app_.GetBattleInfo()), S_OK);
  ASSERT_TRUE(Idle(again, 30));
  EXPECT_EQ(Step(again, {kKeys[0].right}), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクターセレクト：フレームシフト：キャラクター画像の読み込みに失敗しました。\n", 0));
}

}  // namespace
