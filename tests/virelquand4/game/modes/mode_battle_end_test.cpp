// Battle end: the portrait sliding in, the message written at the end of the
// fade-in, the continue question of a lost arcade battle, saving the replay
// once, what stays for a rematch, and a battle without a winner refused.
#include "virelquand4/game/modes/mode_battle_end.h"
#include "virelquand4/battle/status/draw_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/sound/sound_bank.h"
#include "virelquand4/game/modes/mode_outcome.h"

using namespace vq4;

namespace {

using vq::test::kKeys;
using Mode = CModeBattleEnd;

class BattleEndTest : public vq::test::ModeFixture {
 protected:
  // Stores the game type, winner and chooser in the system manager before Init is called on a
  // fresh mode.
  void Start(int gameType, int winner, int chooser = 0) {
    system_.gameType = gameType;
    system_.battleResult.winner = winner;
    system_.chooserSide = chooser;
    mode_ = std::make_unique<Mode>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
  }
  void Run() {
    // Fifty idle steps pass the fade-in: the message is written on the 49th and running starts
    // there, leaving one step spare.
    ASSERT_TRUE(IdleMode(*mode_, 50));
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  }
  // What a battle leaves kept (a picture and a voice of character 1), then
  // the end of an arcade battle the player lost, running.
  void LoseAnArcadeBattle() {
    WithSound();
    ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys06.bmt"), S_OK);
    ASSERT_EQ(system_.sound->AddVoice(200), S_OK);
    // The voice added for id 200 is confirmed under sound 1200 before the mode exists, so the
    // later lookups measure only what the mode did.
    ASSERT_NE(system_.sound->GetBank()->FindSound(1200), nullptr);
    Start(0, 1, 0);
    Run();
  }
  // The tests read the answer this way: -1 means no question was asked, 0 means continue, and 1
  // means stop.
  int Answer() const {
    ModeOutcome outcome;
    mode_->TellOutcome(&outcome);
    return outcome.continueAnswer;
  }

  fixtures::ScratchDir dir_;
  std::unique_ptr<Mode> mode_;
};

TEST_F(BattleEndTest, InitRefusesMissingObjectsAndABattleWithoutAWinner) {
  Mode a, b, c;
  // Each refusal uses its own fresh mode object. A null environment or a null system gives
  // E_POINTER, and the log line is expected exactly once across both.
  EXPECT_EQ(a.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(b.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(
      log_.Has("バトル終了：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  // With the winner at -1 and both pointers valid, Init refuses with E_INVALIDARG.
  system_.battleResult.winner = -1;
  EXPECT_EQ(c.Init(&environment_, &system_), E_INVALIDARG);
}

TEST_F(BattleEndTest, PortraitSlidesInAndTheMessageIsWrittenAtStep49) {
  system_.sides[1].character = 4;
  system_.battleStats[0] = 200;  // kept 150 of 200: grade 1
  system_.battleStats[1] = 150;
  Start(2, 1);
  const CD3DSquare* portrait = mode_->GetPortrait();
  // The portrait starts hidden at x 1200. It moves 26 per step from c 15: 1174 at c 15, then 33
  // steps later 1174 - 33 * 26 = 316 at c 48.
  EXPECT_FLOAT_EQ(portrait->GetPosition().x, 1200.0f);
  EXPECT_EQ(portrait->GetVisible(), 0);
  ASSERT_TRUE(IdleMode(*mode_, 16));  // steps with c 0 to 15
  EXPECT_EQ(portrait->GetVisible(), 1);
  EXPECT_FLOAT_EQ(portrait->GetPosition().x, 1200.0f - 26.0f);
  EXPECT_FLOAT_EQ(portrait->GetDiffuse()[3], 0.0f);
  EXPECT_FLOAT_EQ(mode_->GetWindow()->GetDiffuse()[3], 0.0f);
  ASSERT_TRUE(IdleMode(*mode_, 33));  // to c 48
  EXPECT_FLOAT_EQ(portrait->GetPosition().x, 316.0f);
  EXPECT_TRUE(mode_->GetFirstLine().empty());
  ASSERT_TRUE(IdleMode(*mode_, 1));  // c 49
  // At c 49 the portrait is fully opaque, the fade-in has ended and the lines are filled.
  EXPECT_FLOAT_EQ(portrait->GetDiffuse()[3], 1.0f);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  // The fixture's file: grade 1's line is "Ａ１", the second names the winner's character.
  EXPECT_EQ(mode_->GetFirstLine(), "\x82\x60\x82\x50");
  EXPECT_EQ(mode_->GetSecondLine(), "\x82\x53");
  const std::vector<DWORD> texels = vq::test::ReadTexels(mode_->GetTextTexture(), 2);
  int written = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 80; ++x) written += texels[static_cast<std::size_t>(y) * 1024 + x] != 0;
  EXPECT_GT(written, 20) << "the first line's two characters in the text texture";
}

TEST_F(BattleEndTest, AMissingMessageFileEndsTheStep) {
  // This archive lacks the message file the winner's line is read from. The 50th step, where the
  // message is written, must therefore fail with E_FAIL.
  vq::test::TestArchive archive(vq::test::ModeScreenFiles({"dat/msg_chr00.dat"}));
  Start(2, 0);
  ASSERT_TRUE(IdleMode(*mode_, 49));
  EXPECT_EQ(StepMode(*mode_), E_FAIL);
  EXPECT_TRUE(log_.Has("バトル終了：メッセージ：ファイルのオープンに失敗しました。\n", 1));
}

TEST_F(BattleEndTest, AVersusBattleNeverAsksAndEndsOnButton1) {
  Start(2, 1, 0);
  Run();
  // In a versus battle player 2's button 1 goes straight to the fade-out with no question asked.
  // RunToEnd then needs 58 steps before FrameShift returns 1.
  ASSERT_EQ(StepMode(*mode_, {kKeys[1].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(Answer(), -1);
  EXPECT_EQ(RunToEnd(*mode_), 58);
}

TEST_F(BattleEndTest, AnArcadeBattleWonEndsWithoutAQuestion) {
  Start(0, 1, 1);
  Run();
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
}

TEST_F(BattleEndTest, AnArcadeBattleLostAsksAndContinuingKeepsTheBattlesPictures) {
  LoseAnArcadeBattle();
  // The first button 1 press opens the question on continue. Player 2's right and player 1's left
  // then both move the choice.
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b1));
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(Answer(), 0) << "continue is offered first";
  ASSERT_TRUE(PressMode(*mode_, kKeys[1].right));
  EXPECT_EQ(Answer(), 1);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  EXPECT_EQ(Answer(), 0);
  EXPECT_EQ(mode_->Draw(), S_OK) << "the question";
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  // Choosing continue leaves the kept picture (count 1) and voice 1200 in place for the rematch.
  EXPECT_EQ(environment_.GetKeepTextureCount(), 1) << "kept for the rematch";
  EXPECT_NE(system_.sound->GetBank()->FindSound(1200), nullptr);
}

// Choosing stop (answer 1) releases the kept picture and voice 1200 of the battle.
TEST_F(BattleEndTest, StoppingReleasesTheBattlesPicturesAndVoices) {
  LoseAnArcadeBattle();
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b1));
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].right));
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].b1}), S_OK);
  EXPECT_EQ(Answer(), 1);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0);
  EXPECT_EQ(system_.sound->GetBank()->FindSound(1200), nullptr);
}

TEST_F(BattleEndTest, TheReplayIsSavedOnce) {
  ASSERT_EQ(system_.replay->StartRecording(1), S_OK);
  Start(2, 0);
  Run();
  // Button 4 saves the replay once. A second press keeps the same saved name and adds no file, so
  // the replay folder holds exactly one entry.
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b4));
  EXPECT_EQ(mode_->IsReplaySaved(), 1);
  const std::string first = system_.replay->GetSavedName();
  EXPECT_TRUE(platform::FileExists(first));
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b4));
  EXPECT_EQ(system_.replay->GetSavedName(), first) << "the second press does nothing";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("replay"), std::filesystem::directory_iterator()), 1);
}

TEST_F(BattleEndTest, AReplayThatCannotBeSavedCanBeTriedAgain) {
  // A plain file named replay stands where the folder must be created, so saving fails.
  // IsReplaySaved stays 0 and the mode keeps running.
  std::FILE* blocker = std::fopen("replay", "w");  // a file where the folder would be
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  ASSERT_EQ(system_.replay->StartRecording(1), S_OK);
  Start(2, 0);
  Run();
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b4)) << "the game goes on";
  EXPECT_EQ(mode_->IsReplaySaved(), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// The winner's column: the last round's combo (s5 count, s7 damage) above,
// the battle's best (s6, s8) below, each where its row says.
TEST_F(BattleEndTest, TheLastRoundsComboStandsAboveTheBattlesBest) {
  system_.winsNeeded = 2;
  int* s = system_.battleStats;
  s[5] = 3;
  s[6] = 9;
  s[7] = 340;
  s[8] = 1270;
  Start(2, 1);
  Run();
  // Numbers drawn by a separate CDrawNumber at each row's place must each appear among the mode's
  // quads. The x0 of 480 + 40 is the winner's column.
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  CDrawNumber reference;
  ASSERT_EQ(reference.Create(&environment_), S_OK);
  const float x0 = 480.0f + 40.0f;
  struct Row {
    int value, digits;
    float x, y;
  };
  const Row rows[] = {{3, 4, x0 + 140.0f, 117.0f}, {340, 5, x0 + 120.0f, 157.0f},
                      {9, 4, x0 + 140.0f, 317.0f}, {1270, 5, x0 + 120.0f, 357.0f}};
  for (const Row& r : rows) {
    const float at[2] = {r.x, r.y};
    const auto quads = DrawnBy([&] { reference.DrawNumber(r.value, r.digits, 1, at, 1.0f, 1.0f, 0); });
    ASSERT_FALSE(quads.empty());
    for (const auto& q : quads) EXPECT_TRUE(HasQuad(drawn, q)) << r.value << " at y " << r.y;
  }
}

TEST_F(BattleEndTest, DrawsWithEmptyStatistics) {
  // With three wins needed and every statistic zero, Draw must succeed during the fade-in and
  // after each of 60 steps.
  system_.winsNeeded = 3;
  Start(1, 0);
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(mode_->Draw(), S_OK) << i;
    ASSERT_EQ(StepMode(*mode_), S_OK);
  }
  EXPECT_EQ(mode_->Draw(), S_OK) << "every percentage with a zero divisor";
}

}  // namespace
