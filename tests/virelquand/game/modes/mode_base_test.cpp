// The mode base of the earlier edition: the fade-in's length, the fade-out
// that ends on the step after its length without stepping the effects, the
// system effects stepped on every other step, a failing effect update, and
// the refusals of the common initialisation.
#include "virelquand/game/modes/mode_base.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

int g_effectSteps = 0;
int g_failAtStep = 0;
int g_fadeColour = -1;

// The test's stand-in for the fades: counts its steps.
class CountingFade : public CEffect {
 public:
  HRESULT Create(CManageD3D* env, int life, int colour) {
    g_pEffectD3D = env;
    lifetime = life;
    g_fadeColour = colour;
    return S_OK;
  }
  HRESULT Update() override {
    ++g_effectSteps;
    if (g_effectSteps == g_failAtStep) return E_FAIL;
    Step();
    return 0;  // lives on, so every step is seen
  }
  HRESULT Draw() override { return S_OK; }
};

using namespace effect_arg;
const EffectNumberRow kFadeRows[] = {
    BuiltRow<CountingFade, kKeyNone, Param1, Param2>(10, "CountingFade"),
    BuiltRow<CountingFade, kKeyNone, Param1, Param2>(11, "CountingFade"),
};

class TestMode : public CModeBase {
 public:
  HRESULT Init(CManageD3D* env, CManageGameSystem* system) {
    if (FAILED(InitBase(env, system, 0xFFFF))) return E_POINTER;
    return StartFadeIn(0xFFFFFF);
  }
  HRESULT FrameShift(CManageInput* input) override {
    ++ownSteps;
    return CModeBase::FrameShift(input);
  }
  using CModeBase::StartFadeOut;
  void SetPhase(int p) { phase = p; }
  int ownSteps = 0;
};

class ModeBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    SetEffectRowsForTest(kFadeRows);
    g_effectSteps = 0;
    g_failAtStep = 0;
    ASSERT_EQ(mode_.Init(&environment_, &system_), S_OK);
  }
  void TearDown() override { SetEffectRowsForTest({}); }
  CManageD3D environment_;
  CManageGameSystem system_;
  TestMode mode_;
  vq::test::LogCapture log_;
};

TEST_F(ModeBaseTest, ConstructionStartsTheFadeInOfThirtySteps) {
  TestMode fresh;
  EXPECT_EQ(fresh.GetPhase(), CModeBase::kPhaseFadeIn);
  EXPECT_EQ(fresh.GetFrameCounter(), 0u);
  EXPECT_EQ(fresh.GetLength(), 30u);
  EXPECT_EQ(fresh.GetSystemEffects(), nullptr);
  EXPECT_EQ(g_fadeColour, 0xFFFFFF);
  ASSERT_NE(mode_.GetSystemEffects(), nullptr);
  EXPECT_EQ(mode_.GetSystemEffects()->GetFlags(), 0xFFFFu);
}

TEST_F(ModeBaseTest, TheFadeInLastsThirtyStepsThenTheModeRuns) {
  for (int step = 1; step <= 30; ++step) {
    ASSERT_EQ(mode_.GetPhase(), CModeBase::kPhaseFadeIn) << step;
    ASSERT_EQ(mode_.FrameShift(nullptr), S_OK);
  }
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode_.GetFrameCounter(), 0u);
  EXPECT_EQ(g_effectSteps, 30);
  // Further phases of the mode's own are run like phase 2.
  mode_.SetPhase(5);
  EXPECT_EQ(mode_.FrameShift(nullptr), S_OK);
  EXPECT_EQ(mode_.GetPhase(), 5);
  EXPECT_EQ(g_effectSteps, 31);
}

TEST_F(ModeBaseTest, AFadeOutOfTwentyEightEndsOnTheTwentyNinthStepWithoutTheEffects) {
  mode_.SetPhase(CModeBase::kPhaseRun);
  ASSERT_EQ(mode_.StartFadeOut(28), S_OK);
  const int before = g_effectSteps;
  for (int step = 1; step <= 28; ++step) ASSERT_EQ(mode_.FrameShift(nullptr), S_OK) << step;
  // Both fades live on in the test: two effect steps per mode step.
  EXPECT_EQ(g_effectSteps, before + 2 * 28);
  EXPECT_EQ(mode_.FrameShift(nullptr), 1);
  EXPECT_EQ(g_effectSteps, before + 2 * 28);
  EXPECT_EQ(mode_.ownSteps, 29);
}

TEST_F(ModeBaseTest, AFailingEffectUpdateFailsTheStep) {
  g_failAtStep = 3;
  EXPECT_EQ(mode_.FrameShift(nullptr), S_OK);
  EXPECT_EQ(mode_.FrameShift(nullptr), S_OK);
  EXPECT_EQ(mode_.FrameShift(nullptr), E_FAIL);
  EXPECT_TRUE(log_.Has("汎用ループ：フレームシフト：システムエフェクトの更新に失敗しました。\n", 0));
}

TEST_F(ModeBaseTest, InitialisationRefusesAMissingEnvironmentOrGameSystem) {
  TestMode other;
  EXPECT_EQ(other.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(other.Init(&environment_, nullptr), E_POINTER);
  EXPECT_EQ(other.GetSystemEffects(), nullptr);
}

TEST_F(ModeBaseTest, TheBattlesFurtherCallsDoNothingInTheBase) {
  EXPECT_EQ(mode_.DrawFps(60), S_OK);
  EXPECT_EQ(mode_.DrawMenu(), S_OK);
  EXPECT_EQ(mode_.Restore(), S_OK);
  EXPECT_EQ(mode_.Draw(), S_OK);
}

}  // namespace
