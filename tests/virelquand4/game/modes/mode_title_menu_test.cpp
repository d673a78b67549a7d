// The title menu: the held picture, the wheel, deciding, the demo result.
#include "virelquand4/game/modes/mode_title_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "platform/dinput/dik_codes.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

using namespace vq4;

namespace {

// Player 0's and player 1's default keys.
constexpr int kUp0 = DIK_Y, kDown0 = DIK_H, kDecide0 = DIK_Z;
// Player 1 only ever decides in these tests, so it needs no movement keys.
constexpr int kDecide1 = DIK_COMMA;

// Each test calls Start first, so Step, Idle, OpenMenu and Press always act on a freshly
// initialised mode.
class TitleMenuTest : public vq::test::ModeFixture {
 protected:
  // The game type is set before Init because Init takes it as the starting item, as the test with
  // game type 4 checks.
  void Start(int gameType = 0) {
    system_.gameType = gameType;
    mode_ = std::make_unique<CModeTitleMenu>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
  }
  // One logic step with exactly these keys held: the input read, then the mode.
  HRESULT Step(std::initializer_list<int> held = {}) { return StepMode(*mode_, held); }
  // A step returning 0 means the mode goes on, and 1 means it has ended, so an idle run must never
  // see the mode finish.
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), 0) << "idle step " << i;
  }
  // Past the fade-in, a button, then long enough for every repeat timer to run out.
  void OpenMenu() {
    // The fade-in lasts 30 steps, and a button pressed during it is dropped rather than
    // remembered. The press on the 31st step is therefore the first one that opens the menu.
    Idle(30);
    ASSERT_EQ(Step({kDecide0}), 0);
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
    Idle(15);
  }
  // One press and the wheel's whole roll.
  void Press(int key) {
    ASSERT_EQ(Step({key}), 0);
    // The roll settles to 0 within the press step plus seven more, so these eight idle steps leave
    // the wheel at rest before the next check.
    Idle(8);
  }

  // Replaced on every Start, so each Init works on a new object.
  std::unique_ptr<CModeTitleMenu> mode_;
};

// Each null argument is refused with E_POINTER, and each logs its own message naming the missing
// manager.
TEST_F(TitleMenuTest, InitRefusesMissingObjects) {
  CModeTitleMenu mode;
  EXPECT_EQ(mode.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has(
      "タイトルメニュー：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(
      log_.Has("タイトルメニュー：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
}

// Only an unrelated picture is offered, so Init is expected to return E_FAIL and log the failed
// item-image load.
TEST_F(TitleMenuTest, InitFailsWithoutTheAtlas) {
  vq::test::TestArchive empty{{{"obj/other.bmt", vq::test::Picture()}}};
  CModeTitleMenu mode;
  EXPECT_EQ(mode.Init(&environment_, &system_), E_FAIL);
  EXPECT_TRUE(
      log_.Has("タイトルメニュー：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n", 0));
}

// Straight after Init, the item equals the game type and the result is 0. The label is fully
// opaque, and a fade effect is already queued in the system effect list.
TEST_F(TitleMenuTest, StartsOnTheGameTypeBehindAFade) {
  Start(4);
  EXPECT_EQ(mode_->GetItem(), 4);
  EXPECT_EQ(mode_->GetResult(), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeIn);
  EXPECT_EQ(mode_->GetFadeLength(), 30u);
  EXPECT_FLOAT_EQ(mode_->GetLabelAlpha(), 1.0f);
  ASSERT_NE(mode_->GetSystemEffects(), nullptr);
  EXPECT_NE(mode_->GetSystemEffects()->GetHead(), nullptr) << "the fade from black";
}

// The held picture has no time-out within 300 steps, and its frame counter counts every one of
// them. Opening the menu restarts the counter at 0.
TEST_F(TitleMenuTest, PictureStaysUntilAButton) {
  Start();
  Idle(300);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeIn);
  EXPECT_EQ(mode_->GetFrameCounter(), 300u);
  ASSERT_EQ(Step({DIK_X}), 0);  // button 2 also opens the menu
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode_->GetFrameCounter(), 0u);
}

// The presses on steps 11 and 12 leave no trace: after 40 more quiet steps the phase is still
// fade-in, and only a fresh press opens the menu.
TEST_F(TitleMenuTest, ButtonBeforeTheFadeHasRunIsIgnored) {
  Start();
  Idle(10);
  ASSERT_EQ(Step({kDecide0}), 0);
  ASSERT_EQ(Step({kDecide0}), 0);
  Idle(40);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeIn);
  ASSERT_EQ(Step({kDecide0}), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// One wheel move: the item at start, the key pressed once, and the item expected once the roll is
// over.
struct WheelCase {
  int start;
  int key;
  int expected;
};

class TitleMenuWheelTest : public TitleMenuTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(TitleMenuWheelTest, MovesAndWraps) {
  Start(GetParam().start);
  OpenMenu();
  Press(GetParam().key);
  EXPECT_EQ(mode_->GetItem(), GetParam().expected);
  EXPECT_EQ(mode_->GetRoll(), 0.0f);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// Up from 0 gives 9 and down from 9 gives 0, so the wheel wraps over ten positions. The arrow keys
// move it the same way as player 0's Y and H keys.
INSTANTIATE_TEST_SUITE_P(Moves, TitleMenuWheelTest,
                         testing::Values(WheelCase{0, kUp0, 9}, WheelCase{9, kDown0, 0}, WheelCase{3, kUp0, 2},
                                         WheelCase{3, kDown0, 4}, WheelCase{5, DIK_UP, 4}, WheelCase{5, DIK_DOWN, 6}));

TEST_F(TitleMenuTest, RollSettlesInEightStepsAndCrossFadesTheLabel) {
  Start();
  OpenMenu();
  ASSERT_EQ(Step({kUp0}), 0);
  // The alpha is 2·|roll + 0.5|, so the old label fades out while the roll runs from -1 to -0.5
  // and the new one fades in on the way to 0. For example, a roll of -0.875 gives an alpha of
  // 0.75.
  const float expectedAlpha[8] = {0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 8; ++i) {
    // The roll already advances on the press step itself: it is -0.875 at the first check and
    // reaches exactly 0 at the eighth.
    EXPECT_FLOAT_EQ(mode_->GetRoll(), -1.0f + 0.125f * static_cast<float>(i + 1)) << i;
    EXPECT_FLOAT_EQ(mode_->GetLabelAlpha(), expectedAlpha[i]) << i;
    ASSERT_EQ(Step(), 0);
  }
  EXPECT_EQ(mode_->GetRoll(), 0.0f);
  EXPECT_FLOAT_EQ(mode_->GetLabelAlpha(), 1.0f);
}

TEST_F(TitleMenuTest, HighlightPulsesWithTheCounter) {
  Start();
  OpenMenu();
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(Step(), 0);
    // The highlight alpha swings between 0.125 and 0.375, with a period of about 63 counter steps.
    const float expected = (std::sin(0.1f * static_cast<float>(mode_->GetFrameCounter())) + 2.0f) / 8.0f;
    ASSERT_FLOAT_EQ(mode_->GetHighlightAlpha(), expected);
  }
}

// Deciding on the locked row neither plays out nor fades; the phase stays at run.
TEST_F(TitleMenuTest, LockedRowCannotBeDecided) {
  Start(CModeTitleMenu::kItemLocked);
  OpenMenu();
  ASSERT_EQ(Step({kDecide0}), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

class TitleMenuDecideTest : public TitleMenuTest, public testing::WithParamInterface<int> {};

TEST_P(TitleMenuDecideTest, ReportsTheSideAndEndsAfterTheFadeOut) {
  const int side = GetParam();
  Start(CModeTitleMenu::kItemQuit);
  OpenMenu();
  // Whichever player's decide key is used becomes the result, 0 or 1.
  ASSERT_EQ(Step({side == 0 ? kDecide0 : kDecide1}), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetFadeLength(), 28u);
  EXPECT_EQ(mode_->GetResult(), side);
  EXPECT_EQ(mode_->GetItem(), CModeTitleMenu::kItemQuit);
  // Counting the decide step as the first of the fade-out, 27 more steps return 0 and the
  // following one returns 1.
  for (int i = 1; i < 28; ++i) ASSERT_EQ(Step(), 0) << i;
  EXPECT_EQ(Step(), 1) << "the 29th step of the fade-out ends the mode";
}

INSTANTIATE_TEST_SUITE_P(Sides, TitleMenuDecideTest, testing::Values(0, 1));

// With no input at all, the picture fades out on step 602, counted from Init. The result is then
// the demo value, and the item keeps the game type.
TEST_F(TitleMenuTest, IdlePictureEndsWithTheDemo) {
  Start(2);
  int steps = 0;
  while (mode_->GetPhase() != CModeBase::kPhaseFadeOut && steps < 1000) {
    ASSERT_EQ(Step(), 0);
    ++steps;
  }
  EXPECT_EQ(steps, 602) << "the step after 601 idle ones";
  EXPECT_EQ(mode_->GetResult(), CModeTitleMenu::kDemoResult);
  EXPECT_EQ(mode_->GetItem(), 2);
}

TEST_F(TitleMenuTest, IdleMenuEndsWithTheDemoAndMovingResetsTheWait) {
  Start();
  OpenMenu();
  // The wait counts up from the press: after 1 press step, 8 roll steps and 580 idle steps the
  // menu is still running. The 30 steps that follow bring the fade-out, so 560 steps spent before
  // the move do not count towards it.
  Idle(560);
  Press(kDown0);
  Idle(580);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  Idle(30);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetResult(), CModeTitleMenu::kDemoResult);
}

// Sound 2 is the cursor sound and sound 1 the decide sound. Neither plays on the step that opens
// the menu.
TEST_F(TitleMenuTest, CursorAndDecideSoundsPlay) {
  WithSound();
  CSoundBank* bank = system_.sound->GetBank();
  ASSERT_NE(bank->FindSound(1), nullptr);
  ASSERT_NE(bank->FindSound(2), nullptr);
  Start();
  OpenMenu();
  EXPECT_FALSE(bank->FindSound(2)->IsPlaying()) << "opening the menu is silent";
  ASSERT_EQ(Step({kDown0}), 0);
  EXPECT_TRUE(bank->FindSound(2)->IsPlaying()) << "the wheel turns with sound 2";
  EXPECT_FALSE(bank->FindSound(1)->IsPlaying());
  // Lets the roll settle and the repeat timers run out, so the next step's press is read as a
  // decide.
  Idle(15);
  ASSERT_EQ(Step({kDecide0}), 0);
  EXPECT_TRUE(bank->FindSound(1)->IsPlaying()) << "deciding plays sound 1";
}

// Draw is expected to return S_OK in the fade-in, in the middle of a roll and in the fade-out.
TEST_F(TitleMenuTest, DrawsInEveryPhase) {
  Start();
  EXPECT_EQ(mode_->Draw(), S_OK);
  OpenMenu();
  Press(kDown0);
  ASSERT_EQ(Step({kUp0}), 0);  // mid-roll
  EXPECT_EQ(mode_->Draw(), S_OK);
  Idle(10);
  ASSERT_EQ(Step({kDecide0}), 0);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

}  // namespace
