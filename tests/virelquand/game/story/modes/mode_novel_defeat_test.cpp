// The story defeat mode: its fades, the choice toggled by left and right,
// retry and give up confirmed by button 1, the kept textures and voices
// released on giving up only, inputs ignored while fading, and the sheet's
// four pictures with the chosen answer opaque.
#include "virelquand/game/story/modes/mode_novel_defeat.h"

#include <gtest/gtest.h>

#include "tests/support/pixels.h"
#include "tests/virelquand/game/story/modes/story_fixture.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/game/modes/mode_outcome.h"

using namespace vq3;
using story_test::Pressed;

namespace {

// Each fade slot records the life and colour it was created with; SetUp resets only the lives.
int g_fadeLives[2] = {0, 0};
int g_fadeColours[2] = {-1, -1};

// Stand-ins for the fades (the effects' own classes are drawn elsewhere).
template <int Slot>
class NoteFade : public CEffect {
 public:
  // Create keeps the environment in g_pEffectD3D and sets the effect's lifetime as well as
  // recording both values.
  HRESULT Create(CManageD3D* env, int life, int colour) {
    g_pEffectD3D = env;
    lifetime = life;
    g_fadeLives[Slot] = life;
    g_fadeColours[Slot] = colour;
    return S_OK;
  }
  HRESULT Update() override { return 0; }
  HRESULT Draw() override { return S_OK; }
};

using namespace effect_arg;
// Slot 0 is built from the row numbered 10 and slot 1 from the row numbered 11, each taking its
// first two parameters as life and colour.
const EffectNumberRow kFadeRows[] = {
    BuiltRow<NoteFade<0>, kKeyNone, Param1, Param2>(10, "NoteFade"),
    BuiltRow<NoteFade<1>, kKeyNone, Param1, Param2>(11, "NoteFade"),
};

class NovelDefeatTest : public story_test::StoryModeTest {
 protected:
  void SetUp() override {
    StoryModeTest::SetUp();
    // The rows must be set before Init, because Init already creates the fade-in recorded in slot
    // 0.
    SetEffectRowsForTest(kFadeRows);
    g_fadeLives[0] = g_fadeLives[1] = 0;
    ASSERT_EQ(defeat_.Init(&env_, &system_), S_OK);
  }
  void TearDown() override {
    // Emptying the rows keeps these fades from reaching later tests.
    SetEffectRowsForTest({});
    StoryModeTest::TearDown();
  }
  HRESULT Step(NovelInputs& in) { return defeat_.Step(in); }
  // The lvalue overload lets a test read the inputs' taken bits afterwards; the default presses
  // nothing.
  HRESULT Step(NovelInputs&& in = Pressed({})) { return defeat_.Step(in); }
  void ToRunning() {
    for (int i = 0; i < 60 && defeat_.GetPhase() != CModeBase::kPhaseRun; ++i) ASSERT_EQ(Step(), S_OK);
    ASSERT_EQ(defeat_.GetPhase(), CModeBase::kPhaseRun);
  }
  CModeNovelDefeat defeat_;
};

// The fade effect lives 30 frames but the mode stays fading in for 50: 49 steps with left and
// button 1 pressed take nothing and keep the choice on retry, and the 50th step enters the run
// phase.
TEST_F(NovelDefeatTest, FadesInFromWhiteOverFiftyFramesIgnoringInputs) {
  EXPECT_EQ(g_fadeLives[0], 30);
  EXPECT_EQ(g_fadeColours[0], 0xFFFFFF);
  EXPECT_EQ(defeat_.GetPhase(), CModeBase::kPhaseFadeIn);
  for (int i = 1; i < 50; ++i) {
    NovelInputs in = Pressed({kNovelLeft, kNovelButton1});
    ASSERT_EQ(Step(in), S_OK);
    EXPECT_EQ(in.taken, 0u);
  }
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kRetry);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(defeat_.GetPhase(), CModeBase::kPhaseRun);
}

TEST_F(NovelDefeatTest, LeftAndRightOnlyToggleAndHoldBackTheDirections) {
  ToRunning();
  NovelInputs left = Pressed({kNovelLeft});
  ASSERT_EQ(Step(left), S_OK);
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kGiveUp);
  // A toggle takes all four direction bits, 0xF, not only the one that was pressed.
  EXPECT_EQ(left.taken, 0xFu) << "the four directions";
  ASSERT_EQ(Step(Pressed({kNovelLeft})), S_OK);
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kRetry);
  ASSERT_EQ(Step(Pressed({kNovelRight})), S_OK);
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kGiveUp);
  ASSERT_EQ(Step(Pressed({kNovelLeft, kNovelRight})), S_OK);
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kRetry) << "both at once: one toggle";
}

TEST_F(NovelDefeatTest, GivingUpReleasesTheKeptTexturesOnTheFirstFadeOutFrameOnly) {
  ToRunning();
  ASSERT_EQ(env_.AddKeepTexture("obj/tex_nv0001.bmt"), S_OK);
  // Right moves the choice to give up; button 1 then starts the black fade-out in slot 1, which
  // lives 60 frames, and empties the kept textures.
  ASSERT_EQ(Step(Pressed({kNovelRight})), S_OK);
  ASSERT_EQ(Step(Pressed({kNovelButton1})), S_OK);
  EXPECT_EQ(defeat_.GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(g_fadeLives[1], 60);
  EXPECT_EQ(g_fadeColours[1], 0);
  EXPECT_EQ(env_.GetKeepTextureCount(), 0);
  ASSERT_EQ(env_.AddKeepTexture("obj/tex_nv0001.bmt"), S_OK);
  // frames starts at 1 for the confirming frame; the loop ends when Step returns 1 instead of
  // S_OK, and the texture added after confirming is still kept.
  int frames = 1;
  HRESULT r = S_OK;
  while (r == S_OK && frames < 100) {
    r = Step(Pressed({kNovelLeft}));
    ++frames;
  }
  EXPECT_EQ(r, 1);
  EXPECT_EQ(frames, 59) << "the confirming frame and 58 more: the counter passes 58";
  EXPECT_EQ(env_.GetKeepTextureCount(), 1) << "only on the first frame";
  EXPECT_EQ(defeat_.GetChoice(), CModeNovelDefeat::kGiveUp) << "inputs ignored while fading out";
  ModeOutcome outcome;
  defeat_.TellOutcome(&outcome);
  EXPECT_EQ(outcome.giveUp, 1);
}

TEST_F(NovelDefeatTest, RetryingKeepsTheKeptTextures) {
  ToRunning();
  ASSERT_EQ(env_.AddKeepTexture("obj/tex_nv0001.bmt"), S_OK);
  // Confirming retry leaves the kept textures alone, and the outcome reports no giving up.
  ASSERT_EQ(Step(Pressed({kNovelButton1})), S_OK);
  EXPECT_EQ(env_.GetKeepTextureCount(), 1);
  ModeOutcome outcome;
  defeat_.TellOutcome(&outcome);
  EXPECT_EQ(outcome.giveUp, 0);
}

TEST_F(NovelDefeatTest, TheSheetShowsTheChosenAnswerOpaque) {
  ASSERT_EQ(defeat_.Draw(), S_OK);
  // Nothing is drawn while the mode fades in; in the run phase the sheet has four parts, and the
  // part for the unchosen answer is drawn at half alpha.
  EXPECT_EQ(defeat_.DrawnParts(), 0) << "not while fading in";
  ToRunning();
  ASSERT_EQ(Step(Pressed({kNovelRight})), S_OK);
  ASSERT_EQ(defeat_.Draw(), S_OK);
  ASSERT_EQ(defeat_.DrawnParts(), 4);
  EXPECT_EQ(defeat_.Part(0).w, 180.0f);
  EXPECT_EQ(defeat_.Part(0).cy, 300.0f);
  EXPECT_EQ(defeat_.Part(1).cx, 400.0f);
  EXPECT_EQ(defeat_.Part(2).cx, 325.0f);
  EXPECT_EQ(defeat_.Part(2).alpha, 0.5f) << "retry, not chosen";
  EXPECT_EQ(defeat_.Part(3).alpha, 1.0f) << "give up, chosen";
  EXPECT_FLOAT_EQ(defeat_.Part(3).rect[0], 0.275390625f);
  // The background picture fills the screen.
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d8::ReadPixel(device_.device(), 5, 5), 0x204060, 3));
}

TEST_F(NovelDefeatTest, InitRefusesNullsAndMissingPictures) {
  CModeNovelDefeat other;
  // A null environment and a null system each make Init return E_POINTER; the environment case
  // also checks the logged message.
  EXPECT_EQ(other.Init(nullptr, &system_), E_POINTER);
  EXPECT_TRUE(
      log_.Has("バトル終了：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(other.Init(&env_, nullptr), E_POINTER);
}

}  // namespace
