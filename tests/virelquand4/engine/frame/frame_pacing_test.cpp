#include <gtest/gtest.h>

#include <vector>

#include "common/core/frame_clock.h"
#include "platform/core/mmtime.h"
#include "virelquand4/engine/frame/d3d_app_frame.h"

using namespace vq4;

namespace {

// A driven clock on which each yield of the polling loop lasts 1 ms, so that
// the frame's wait for its deadline ends.
class PollingClock : public platform::DrivenClock {
 public:
  explicit PollingClock(DWORD start) : DrivenClock(start) {}
  void SleepMs(DWORD ms) override {
    DrivenClock::SleepMs(ms ? ms : 1);
    if (ms) ++realSleeps;
  }
  int realSleeps = 0;
};

class PacedFrame : public CD3DAppFrame {
 public:
  using CD3DAppFrame::EffectiveDrawRate;
  using CD3DAppFrame::FrameLength;
  using CD3DAppFrame::PaceFrame;
  using CD3DAppFrame::StepsForFrame;
  void Start(DWORD now) { frameStart = now; }
  DWORD FrameStart() const { return frameStart; }
  unsigned FramesInPeriod() const { return framesInPeriod; }
  DWORD PeriodMs() const { return periodMs; }
  DWORD BusyMs() const { return busyMs; }
  void SetRawDrawRate(unsigned rate) { drawRate = rate; }
};

struct StepCase {
  unsigned rate;
  std::vector<unsigned> steps;  // steps of the first frames
  std::vector<DWORD> lengths;   // lengths of the first frames in ms
};

class StepArithmeticTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepArithmeticTest, StepsAndLengthsCarryTheirRemainders) {
  const StepCase& c = GetParam();
  unsigned carry = 0;
  for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(PacedFrame::StepsForFrame(carry, c.rate), c.steps[i]) << i;
  float fraction = 0.0f;
  for (std::size_t i = 0; i < c.lengths.size(); ++i)
    EXPECT_EQ(PacedFrame::FrameLength(fraction, c.rate), c.lengths[i]) << i;
}

TEST_P(StepArithmeticTest, OneSecondOfFramesRunsSixtyStepsInAboutOneSecond) {
  const StepCase& c = GetParam();
  unsigned carry = 0, steps = 0;
  float fraction = 0.0f;
  DWORD ms = 0;
  for (unsigned f = 0; f < c.rate; ++f) {
    steps += PacedFrame::StepsForFrame(carry, c.rate);
    ms += PacedFrame::FrameLength(fraction, c.rate);
  }
  EXPECT_EQ(steps, 60u);
  EXPECT_EQ(carry, 0u);
  EXPECT_NEAR(static_cast<double>(ms), 1000.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, StepArithmeticTest,
                         ::testing::Values(StepCase{60, {1, 1, 1, 1}, {16, 17, 17, 16, 17, 17}},
                                           StepCase{30, {2, 2, 2, 2}, {33, 33, 34, 33, 33, 34}},
                                           StepCase{45, {1, 1, 2, 1, 1, 2}, {22, 22, 22, 22, 23}}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

TEST(StepArithmeticTest, ZeroRateDoesNotDivide) {
  unsigned carry = 0;
  float fraction = 0.0f;
  EXPECT_EQ(PacedFrame::StepsForFrame(carry, 0), 1u);
  EXPECT_EQ(PacedFrame::FrameLength(fraction, 0), 16u);
}

// Every rate the loop runs: a second of its frames runs exactly 60 steps,
// no frame runs more steps than the arithmetic allows, and the frames last a
// second between them.
TEST(StepArithmeticTest, EveryRateFromOneTo120RunsSixtyStepsASecond) {
  for (unsigned rate = 1; rate <= CD3DAppFrame::kMaxDrawRate; ++rate) {
    SCOPED_TRACE(rate);
    unsigned carry = 0, steps = 0;
    float fraction = 0.0f;
    DWORD ms = 0;
    for (unsigned f = 0; f < rate; ++f) {
      const unsigned n = PacedFrame::StepsForFrame(carry, rate);
      EXPECT_LE(n, (60 + rate - 1) / rate);
      EXPECT_LT(carry, rate);
      steps += n;
      ms += PacedFrame::FrameLength(fraction, rate);
    }
    EXPECT_EQ(steps, 60u);
    EXPECT_EQ(carry, 0u);
    EXPECT_NEAR(static_cast<double>(ms), 1000.0, 1.0);
  }
}

TEST(DrawRateTest, TheSettingsRateIsKeptAndRunWhenTheLoopCanPaceIt) {
  PacedFrame frame;
  EXPECT_EQ(frame.GetDrawRate(), 60u);
  for (unsigned rate : {1u, 30u, 45u, 59u, 61u, 120u}) {
    frame.SetDrawRate(rate);
    EXPECT_EQ(frame.GetDrawRate(), rate);
    EXPECT_EQ(frame.EffectiveDrawRate(), rate);
  }
  // Zero, a negative word of the settings and rates above 120 are kept as
  // given but run at 60.
  for (unsigned rate : {0u, 121u, 1000u, static_cast<unsigned>(-30), 0xFFFFFFFFu}) {
    frame.SetDrawRate(rate);
    EXPECT_EQ(frame.GetDrawRate(), rate);
    EXPECT_EQ(frame.EffectiveDrawRate(), 60u) << rate;
  }
}

class PacingTest : public ::testing::Test {
 protected:
  void Use(DWORD start) {
    clock_ = std::make_unique<PollingClock>(start);
    platform::SetClockSource(clock_.get());
    frame_.Start(start);
  }
  void TearDown() override { platform::SetClockSource(nullptr); }

  // One frame that works for `busy` ms and is then paced at `rate`.
  DWORD RunFrame(DWORD busy, unsigned rate) {
    DWORD start = frame_.FrameStart();
    clock_->Advance(busy);
    frame_.PaceFrame(rate);
    return frame_.FrameStart() - start;
  }

  std::unique_ptr<PollingClock> clock_;
  PacedFrame frame_;
};

class RatePacingTest : public PacingTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RatePacingTest, FramesFollowTheRateToTheMillisecond) {
  const StepCase& c = GetParam();
  Use(1000);
  for (std::size_t i = 0; i < c.lengths.size(); ++i) EXPECT_EQ(RunFrame(5, c.rate), c.lengths[i]) << i;
  EXPECT_EQ(clock_->realSleeps, static_cast<int>(c.lengths.size()));  // slept most of each frame
}

INSTANTIATE_TEST_SUITE_P(Rates, RatePacingTest,
                         ::testing::Values(StepCase{60, {}, {16, 17, 17, 16, 17, 17}},
                                           StepCase{30, {}, {33, 33, 34, 33, 33, 34}},
                                           StepCase{45, {}, {22, 22, 22, 22, 23}}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

TEST_F(PacingTest, SleepsUntilTwoMillisecondsBeforeTheDeadline) {
  Use(0);
  DWORD before = clock_->NowMs();
  clock_->Advance(4);
  int sleeps = clock_->Sleeps();
  frame_.PaceFrame(60);
  EXPECT_EQ(frame_.FrameStart() - before, 16u);
  // One real sleep of 16 - 4 - 2 = 10 ms, then two 1 ms polls.
  EXPECT_EQ(clock_->realSleeps, 1);
  EXPECT_EQ(clock_->Sleeps() - sleeps, 3);
  EXPECT_EQ(frame_.BusyMs(), 4u);
}

TEST_F(PacingTest, AnOverrunningFrameStartsTheNextAtOnce) {
  Use(500);
  int sleeps = clock_->Sleeps();
  EXPECT_EQ(RunFrame(40, 60), 40u);
  EXPECT_EQ(clock_->Sleeps(), sleeps);  // no sleep, no polling
  // The next frame is measured from the late start and is not shortened.
  EXPECT_EQ(RunFrame(1, 60), 17u);
}

TEST_F(PacingTest, FpsChangesOnlyAfterAWholePeriod) {
  Use(0);
  for (int i = 0; i < 59; ++i) RunFrame(3, 60);
  EXPECT_EQ(frame_.GetFps(), 0u);  // 59 frames last 983 ms
  EXPECT_EQ(frame_.FramesInPeriod(), 59u);
  RunFrame(3, 60);
  EXPECT_EQ(frame_.GetFps(), 60u);
  EXPECT_EQ(frame_.FramesInPeriod(), 0u);
  EXPECT_EQ(frame_.PeriodMs(), 0u);
  for (int i = 0; i < 10; ++i) RunFrame(3, 60);
  EXPECT_EQ(frame_.GetFps(), 60u);  // unchanged until the next period is whole
  for (int i = 0; i < 8; ++i) RunFrame(100, 60);  // slow frames: 100 ms each
  EXPECT_EQ(frame_.GetFps(), 60u);                 // 10 quick and 8 slow: 967 ms
  RunFrame(100, 60);
  EXPECT_EQ(frame_.GetFps(), 19u);  // the ninth slow frame completes the period
  for (int i = 0; i < 10; ++i) RunFrame(100, 60);
  EXPECT_EQ(frame_.GetFps(), 10u);
}

TEST_F(PacingTest, TheMillisecondCounterMayWrapMidFrame) {
  Use(0xFFFFFFF0u);  // wraps 16 ms later
  DWORD total = 0;
  std::vector<DWORD> lengths;
  for (int i = 0; i < 60; ++i) {
    DWORD len = RunFrame(2, 60);
    lengths.push_back(len);
    total += len;
  }
  EXPECT_EQ(total, 1000u);
  for (DWORD len : lengths) {
    EXPECT_GE(len, 16u);
    EXPECT_LE(len, 17u);
  }
  EXPECT_EQ(frame_.GetFps(), 60u);
  EXPECT_EQ(frame_.FrameStart(), 0xFFFFFFF0u + 1000u);
}

}  // namespace

TEST(FramePacingSwitchTest, OnlyASetNonZeroValueTurnsPacingOff) {
  EXPECT_FALSE(vq::UnpacedValue(nullptr));
  EXPECT_FALSE(vq::UnpacedValue(""));
  EXPECT_FALSE(vq::UnpacedValue("0"));
  EXPECT_TRUE(vq::UnpacedValue("1"));
  EXPECT_TRUE(vq::UnpacedValue("yes"));
  // The tests run paced: nothing here sets the variable.
  EXPECT_TRUE(vq::FramePacing());
}
