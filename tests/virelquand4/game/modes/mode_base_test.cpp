// The phases every mode lives through.
#include "virelquand4/game/modes/mode_base.h"

#include <gtest/gtest.h>

using namespace vq4;

namespace {

// Opens the phase fields that a derived mode sets.
class TestMode : public CModeBase {
 public:
  // Writes the protected phase fields directly so a test can start from any phase, counter and
  // fade length.
  void Set(int p, unsigned counter, unsigned length) {
    phase = p;
    frameCounter = counter;
    fadeLength = length;
  }
};

TEST(ModeBaseTest, StartsFadingInWithoutEffects) {
  TestMode mode;
  EXPECT_EQ(mode.GetPhase(), CModeBase::kPhaseFadeIn);
  EXPECT_EQ(mode.GetFrameCounter(), 0u);
  EXPECT_EQ(mode.GetFadeLength(), 30u);
  EXPECT_EQ(mode.GetSystemEffects(), nullptr);
}

// Steps 1 to 29 count frameCounter up while still fading in. The 30th step (the default length)
// switches to running and resets the counter to 0, still returning 0.
TEST(ModeBaseTest, FadeInSwitchesToRunningOnItsLastStep) {
  TestMode mode;
  for (int step = 1; step < 30; ++step) {
    ASSERT_EQ(mode.FrameShift(), 0) << step;
    ASSERT_EQ(mode.GetPhase(), CModeBase::kPhaseFadeIn) << step;
    ASSERT_EQ(mode.GetFrameCounter(), static_cast<unsigned>(step));
  }
  EXPECT_EQ(mode.FrameShift(), 0);
  EXPECT_EQ(mode.GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode.GetFrameCounter(), 0u);
}

struct FadeOutCase {
  unsigned length;
  int lastQuietStep;  // the steps before this one and this one return 0; the next returns 1
};

class ModeBaseFadeOutTest : public testing::TestWithParam<FadeOutCase> {};

// Traced for length 28: steps 1 to 28 return 0, and step 29 returns 1 with the phase still fading
// out. With length 0 the very first step already returns 1.
TEST_P(ModeBaseFadeOutTest, EndsOnTheStepAfterTheLength) {
  TestMode mode;
  mode.Set(CModeBase::kPhaseFadeOut, 0, GetParam().length);
  for (int step = 1; step <= GetParam().lastQuietStep; ++step) ASSERT_EQ(mode.FrameShift(), 0) << step;
  EXPECT_EQ(mode.FrameShift(), 1);
  EXPECT_EQ(mode.GetPhase(), CModeBase::kPhaseFadeOut);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ModeBaseFadeOutTest,
                         testing::Values(FadeOutCase{28, 28}, FadeOutCase{30, 30}, FadeOutCase{0, 0}));

TEST(ModeBaseTest, RunningAndOwnPhasesNeverFinish) {
  // Running and the phases 3 and 5, which derived modes use, must return 0 forever and leave the
  // counter at 7.
  for (int phase : {CModeBase::kPhaseRun, 3, 5}) {
    TestMode mode;
    mode.Set(phase, 7, 1);
    for (int step = 0; step < 100; ++step) ASSERT_EQ(mode.FrameShift(), 0) << phase;
    EXPECT_EQ(mode.GetFrameCounter(), 7u) << "only fades count";
    EXPECT_EQ(mode.GetPhase(), phase);
  }
}

TEST(ModeBaseTest, BaseOperationsSucceed) {
  TestMode mode;
  // The base Init accepts null environment and system pointers.
  EXPECT_EQ(mode.Init(nullptr, nullptr), S_OK);
  EXPECT_EQ(mode.Draw(), S_OK);
  EXPECT_EQ(mode.Restore(), S_OK);
}

}  // namespace
