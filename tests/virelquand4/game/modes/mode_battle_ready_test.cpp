// Battle preparation: the timeline at its key steps, the fade-out, what is
// kept for the battle, training skipping the screen, and the pictures it
// falls back to.
#include "virelquand4/game/modes/mode_battle_ready.h"

#include <gtest/gtest.h>

#include "common/sound/sound_bank.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/engine/draw/d3d_square.h"

using namespace vq4;

namespace {

using Mode = CModeBattleReady;

class BattleReadyTest : public vq::test::ModeFixture {
 protected:
  // Characters go into the system manager before Init, because Init reads them to load the
  // portraits. The defaults 0 and 4 are the pair whose picture counts KeepsWhatTheBattleLoads
  // checks.
  void Start(int character0 = 0, int character1 = 4) {
    system_.sides[0].character = character0;
    system_.sides[1].character = character1;
    mode_ = std::make_unique<Mode>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
  }
  // Runs to run step n (1 for the first step).
  void RunTo(unsigned n) {
    while (mode_->GetRunStep() < n && mode_->GetPhase() == CModeBase::kPhaseRun) ASSERT_EQ(StepMode(*mode_), S_OK);
    // The loop also stops if the mode leaves the run phase. This check then fails when that
    // happens before step n, instead of the test going on at the wrong step.
    ASSERT_EQ(mode_->GetRunStep(), n);
  }
  // Replaced by each Start, so one test can build the mode more than once.
  std::unique_ptr<Mode> mode_;
};

// The size a plane was given, read back through its corners in clip space.
struct Size {
  float width, height;
};
// Update recomputes the four corners from the plane's position and size, so the read-back matches
// what was last set; the const_cast is needed only because Update is not const. Clip space is 2
// wide over 800 pixels, so one clip unit is 400 pixels across and 300 down. Corners at x -0.25 and
// 0.25 give a width of 0.5 × 400 = 200.
Size SizeOf(const CD3DSquare* plane) {
  CD3DSquare* p = const_cast<CD3DSquare*>(plane);
  p->Update();
  // The extremes start out of range so that the first corner replaces all four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 4; ++i) {
    minX = std::min(minX, p->Corner(i).x);
    maxX = std::max(maxX, p->Corner(i).x);
    minY = std::min(minY, p->Corner(i).y);
    maxY = std::max(maxY, p->Corner(i).y);
  }
  // Clip space spans 2 over the 800 x 600 logical screen.
  return {(maxX - minX) * 400.0f, (maxY - minY) * 300.0f};
}

// Two separate modes, so each refused argument gets its own Init and its own log line.
TEST_F(BattleReadyTest, InitRefusesMissingObjects) {
  Mode a, b;
  EXPECT_EQ(a.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(b.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(
      log_.Has("バトル開始：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(
      log_.Has("バトル開始：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
}

// Init leaves the mode running at once, with no fade-in. The streaks wait one screen width beyond
// each edge, at -800 and 1600, which is where the streak formula of the next test puts them at d =
// 1200.
TEST_F(BattleReadyTest, StartsRunningWithTheBandsHidden) {
  Start();
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "no fade-in";
  EXPECT_EQ(mode_->GetBand(0)->GetVisible(), 0);
  EXPECT_EQ(mode_->GetTitleLetters()->GetVisible(), 0);
  EXPECT_FLOAT_EQ(mode_->GetStreak(0)->GetPosition().x, -800.0f);
  EXPECT_FLOAT_EQ(mode_->GetStreak(1)->GetPosition().x, 1600.0f);
  EXPECT_FLOAT_EQ(mode_->GetPortrait(1)->GetPosition().y, 450.0f);
}

TEST_F(BattleReadyTest, TimelineAtItsKeySteps) {
  Start();
  RunTo(1);
  {
    // The bands move over 60 steps, so s is one step of that. At step 1 band 0 sits at 200 + 350 ×
    // 59/60 ≈ 544.2 and is 300 - 2.5 = 297.5 tall. By step 60 it reaches 200 and 150 tall. Green
    // falls to 0, leaving the band red, and alpha rises to 0.75.
    const float s = 1.0f / 60.0f;
    const CD3DSquare* band = mode_->GetBand(0);
    EXPECT_EQ(band->GetVisible(), 1);
    EXPECT_FLOAT_EQ(band->GetPosition().x, 200.0f + 350.0f * (1.0f - s));
    EXPECT_FLOAT_EQ(band->GetPosition().y, 150.0f);
    EXPECT_FLOAT_EQ(mode_->GetBand(1)->GetPosition().x, 600.0f - 350.0f * (1.0f - s));
    EXPECT_NEAR(SizeOf(band).height, 300.0f - 150.0f * s, 0.01f);
    EXPECT_FLOAT_EQ(band->GetDiffuse()[1], 1.0f - s);
    EXPECT_FLOAT_EQ(band->GetDiffuse()[3], 0.75f * s);
    // Player 1's streak comes from the right (it is turned), player 2's from the left.
    const float d = 1200.0f - (1.0f / 45.0f) * 2400.0f;
    EXPECT_FLOAT_EQ(mode_->GetStreak(0)->GetPosition().x, 400.0f - d);
    EXPECT_FLOAT_EQ(mode_->GetStreak(1)->GetPosition().x, 400.0f + d);
    EXPECT_EQ(mode_->GetNameStrip(0)->GetVisible(), 0);
    EXPECT_EQ(mode_->GetTitleBand()->GetVisible(), 0);
  }
  // From step 31 the name strips and the title band grow over 15 steps. At their first step each
  // has 1/15 of its height: 38.75/15 for a strip and 600/15 = 40 for the band.
  RunTo(31);
  EXPECT_EQ(mode_->GetNameStrip(0)->GetVisible(), 1);
  EXPECT_NEAR(SizeOf(mode_->GetNameStrip(0)).height, 38.75f / 15.0f, 0.01f);
  EXPECT_FLOAT_EQ(mode_->GetNameStrip(0)->GetPosition().x, 600.0f);
  EXPECT_FLOAT_EQ(mode_->GetNameStrip(1)->GetPosition().x, 200.0f);
  EXPECT_EQ(mode_->GetTitleBand()->GetVisible(), 1);
  EXPECT_NEAR(SizeOf(mode_->GetTitleBand()).height, 600.0f / 15.0f, 0.01f);
  // At step 45 the title band is full height, 600, and the streaks have left the screen. The
  // letters have not yet appeared.
  RunTo(45);
  EXPECT_NEAR(SizeOf(mode_->GetTitleBand()).height, 600.0f, 0.05f);
  EXPECT_EQ(mode_->GetTitleLetters()->GetVisible(), 0);
  EXPECT_EQ(mode_->GetStreak(0)->GetVisible(), 0) << "the streaks have passed";
  // The letters come in from step 46 and shrink over 15 steps toward 320 wide. At their first step
  // they are 320 + 1280 × 14/15 ≈ 1514.7 wide, with alpha 1/15.
  RunTo(46);
  EXPECT_EQ(mode_->GetTitleLetters()->GetVisible(), 1);
  EXPECT_NEAR(SizeOf(mode_->GetTitleLetters()).width, 320.0f + 1280.0f * (14.0f / 15.0f), 0.05f);
  EXPECT_FLOAT_EQ(mode_->GetTitleLetters()->GetDiffuse()[3], 1.0f / 15.0f);
  // At step 60 the title band has closed to 60 tall and the letters are 320 wide.
  RunTo(60);
  EXPECT_NEAR(SizeOf(mode_->GetTitleBand()).height, 60.0f, 0.01f);
  EXPECT_NEAR(SizeOf(mode_->GetTitleLetters()).width, 320.0f, 0.01f);
  EXPECT_FLOAT_EQ(mode_->GetBand(0)->GetPosition().x, 200.0f);
  EXPECT_NEAR(SizeOf(mode_->GetBand(0)).height, 150.0f, 0.01f);
  EXPECT_FLOAT_EQ(mode_->GetBand(0)->GetDiffuse()[1], 0.0f) << "red";
  // The kept-texture count is how the test sees the battle's pictures being loaded. It must still
  // be 0 here.
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0) << "loading waits for step 61";
  RunTo(61);
  EXPECT_GT(environment_.GetKeepTextureCount(), 0);
  RunTo(90);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  // The step after run step 90 is the one that switches the phase to fade-out.
  ASSERT_EQ(StepMode(*mode_), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut) << "after 90 steps";
  // Read on the fade-out's first step: the streak's z rotation is back at 0.
  EXPECT_FLOAT_EQ(mode_->GetStreak(0)->GetRotation().z, 0.0f);
}

TEST_F(BattleReadyTest, FadeOutSweepsBackAndEndsAfter58Steps) {
  Start();
  RunTo(90);
  ASSERT_EQ(StepMode(*mode_), S_OK);  // the fade-out starts: m 0
  EXPECT_FLOAT_EQ(mode_->GetBand(0)->GetDiffuse()[0], 1.0f);
  EXPECT_FLOAT_EQ(mode_->GetBand(0)->GetDiffuse()[1], 0.0f);
  EXPECT_NEAR(SizeOf(mode_->GetBand(0)).height, 150.0f, 0.01f);
  EXPECT_EQ(mode_->GetStreak(0)->GetVisible(), 0);
  // Counts the steps that return S_OK. The loop stops at the first other result, which at the end
  // of the mode is 1.
  int steps = 0;
  HRESULT r = S_OK;
  while ((r = StepMode(*mode_)) == S_OK) {
    ++steps;
    const unsigned m = mode_->GetFrameCounter() - 1;  // the step's m, before the base counted it
    if (m == 14) {
      EXPECT_EQ(mode_->GetStreak(1)->GetVisible(), 1) << "the streaks sweep back from m 14";
      // At m 14 the streaks come back, following the run's formula taken at 44/45 with streak 1's
      // sign flipped. Here d = 1200 - 2400 × 44/45 ≈ -1146.7, so streak 1 stands at 400 - d ≈
      // 1546.7.
      const float d = 1200.0f - (44.0f / 45.0f) * 2400.0f;
      EXPECT_FLOAT_EQ(mode_->GetStreak(1)->GetPosition().x, 400.0f - d);
    }
    // The name strips fade over 30 steps: alpha 1/30 at m 29, hidden at m 30.
    if (m == 29) {
      EXPECT_NEAR(mode_->GetNameStrip(0)->GetDiffuse()[3], 1.0f / 30.0f, 1e-5f);
    } else if (m == 30) {
      EXPECT_EQ(mode_->GetNameStrip(0)->GetVisible(), 0);
    } else if (m == 44) {
      // The letters grow back out over 45 steps: 320 + 1280 × 44/45 ≈ 1571.6 wide at m 44, hidden
      // at m 45.
      EXPECT_NEAR(SizeOf(mode_->GetTitleLetters()).width, 320.0f + 1280.0f * 44.0f / 45.0f, 0.05f);
    } else if (m == 45) {
      EXPECT_EQ(mode_->GetTitleLetters()->GetVisible(), 0);
    }
  }
  EXPECT_EQ(r, 1);
  // The m 0 step was taken before the loop. Steps m 1 to 57 return S_OK and are counted, and the
  // step of m 58 returns 1.
  EXPECT_EQ(steps, 57) << "m runs 1 to 58; the step of m 58 ends the mode";
}

// With game type 4 (the training case here), Init loads the battle's pictures itself. The very
// first step then ends the mode with 1.
TEST_F(BattleReadyTest, TrainingLoadsAtOnceAndEndsOnItsFirstStep) {
  system_.gameType = 4;
  Start();
  EXPECT_GT(environment_.GetKeepTextureCount(), 0);
  EXPECT_EQ(StepMode(*mode_), 1);
}

TEST_F(BattleReadyTest, KeepsWhatTheBattleLoads) {
  Start(0, 4);
  RunTo(61);
  // The count is 28 + 1 + 9 = 38. Character 4 on side 1 adds nothing to it.
  const int base = 28 + 1;   // the battle's own pictures
  const int character0 = 9;  // character 0's effect pictures
  EXPECT_EQ(environment_.GetKeepTextureCount(), base + character0);
}

// Stage 2 and characters 1 and 5 each raise the count above the 28 + 1 base: 28 + 2 + 1 + 7 + 7 =
// 45.
TEST_F(BattleReadyTest, StageTwoAndCharactersOneAndFiveAddTheirPictures) {
  system_.stage = 2;
  Start(1, 5);
  RunTo(61);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 28 + 2 + 1 + 7 + 7);
}

TEST_F(BattleReadyTest, TheSameFighterTwiceAddsItsVoicesWithoutFailing) {
  WithSound();
  Start(4, 4);
  RunTo(61);  // the second fighter's adds are refused as duplicates, not as failures
  CSoundBank* bank = system_.sound->GetBank();
  // The voice ids checked here follow 1000 + 200 × character: 1800 for character 4 and 1200 for
  // character 1.
  EXPECT_NE(bank->FindSound(1000 + 800), nullptr) << "character 4's first voice";
  EXPECT_EQ(bank->FindSound(1000 + 200), nullptr) << "not character 1's";
}

TEST_F(BattleReadyTest, APictureFallsBackToItsBma) {
  // The archive lacks the .bmt picture, and the added .bma holds the 4 × 4 picture the mode falls
  // back to.
  std::vector<writers::Dat1File> files = vq::test::ModeScreenFiles({"obj/tex_rdy04.bmt"});
  files.push_back({"obj/tex_rdy04.bma", writers::BuildBma(4, 4, std::vector<std::uint32_t>(16, 0xFF808080u))});
  vq::test::TestArchive archive(files);
  Start(0, 4);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

TEST_F(BattleReadyTest, WithoutEitherPictureInitFails) {
  // Neither form of the picture is in the archive. Side 1 is set to character 4 directly, because
  // Start is not used here.
  vq::test::TestArchive archive(vq::test::ModeScreenFiles({"obj/tex_rdy04.bmt"}));
  system_.sides[1].character = 4;
  Mode mode;
  EXPECT_EQ(mode.Init(&environment_, &system_), E_FAIL);
  EXPECT_TRUE(
      log_.Has("バトル開始：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n", 0));
}

TEST_F(BattleReadyTest, AMissingBattlePictureFailsTheLoading) {
  // The archive lacks a battle picture. Nothing fails until loading, so the step after run step 60
  // (step 61) returns E_FAIL.
  vq::test::TestArchive archive(vq::test::ModeScreenFiles({"obj/tex_sys70.bmt"}));
  Start();
  RunTo(60);
  EXPECT_EQ(StepMode(*mode_), E_FAIL);
}

TEST_F(BattleReadyTest, DrawsThroughout) {
  Start();
  // 150 steps cover the 90 run steps and the 58 of the fade-out. The loop breaks on the step that
  // ends the mode, and Draw is checked before every step.
  for (int i = 0; i < 150; ++i) {
    ASSERT_EQ(mode_->Draw(), S_OK) << i;
    if (StepMode(*mode_) != S_OK) break;
  }
}

}  // namespace
