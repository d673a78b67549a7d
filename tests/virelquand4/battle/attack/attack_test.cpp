#include "virelquand4/battle/attack/attack.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vq4;

namespace {

// The base alone: a stationary sphere whose update is the base step.
class PlainAttack : public CAttack {
 public:
  explicit PlainAttack(int duration, int reHitInterval = -1, int maxHits = 9999) {
    params.duration = duration;
    params.reHitInterval = reHitInterval;
    params.maxHits = maxHits;
    params.flags = 0x3;
  }
  HRESULT Update() override { return Step(); }
};

// The steps it takes until Step reports the end (that step included).
int StepsToEnd(CAttack& a, int limit = 10000) {
  for (int i = 1; i <= limit; ++i)
    if (a.Step() == 1) return i;
  return -1;
}

TEST(AttackStep, ADurationOfNFramesEndsAtStepNPlusOne) {
  struct Case {
    int duration;
    int steps;
  };
  // A script's value 2 of 0 gives duration 1: one step (the one inside Add)
  // takes frame 0 to 1, and the next ends it. 0 or less ends at once.
  for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{10, 11}, Case{0, 1}, Case{-3, 1}}) {
    PlainAttack a(c.duration);
    EXPECT_EQ(StepsToEnd(a), c.steps) << c.duration;
  }
}

TEST(AttackStep, EndsOnTimeWhileHeldAndCountsOnAfterTheEnd) {
  PlainAttack a(2);
  EXPECT_EQ(a.Step(), 0);
  EXPECT_EQ(a.Step(), 0);
  EXPECT_EQ(a.frame, 2u);
  a.Hold();
  EXPECT_EQ(a.Step(), 1);  // the hold does not keep it alive
  EXPECT_EQ(a.frame, 3u);
  EXPECT_EQ(a.Step(), 1);
  EXPECT_EQ(a.frame, 4u);
}

TEST(AttackStep, RoundsThePositionClearsTheMarkAndCountsTheDelayFromTheThirdStep) {
  PlainAttack a(10);
  a.position = D3DXVECTOR3(1.234f, -0.004f, 7.0f);
  a.params.hitStopDelay = 5;
  a.hitMark = 3;
  a.Step();
  EXPECT_EQ(a.hitMark, 0);
  EXPECT_FLOAT_EQ(a.position.x, 1.23f);
  EXPECT_FLOAT_EQ(a.position.y, 0.0f);
  // Frames 0 and 1 leave the delay; from frame 2 on it counts down to 0.
  std::vector<int> delays = {a.params.hitStopDelay};
  for (int i = 0; i < 8; ++i) {
    a.Step();
    delays.push_back(a.params.hitStopDelay);
  }
  EXPECT_EQ(delays, (std::vector<int>{5, 5, 4, 3, 2, 1, 0, 0, 0}));
}

TEST(AttackHold, TwoHoldsInOneFrameFreezeOneFrameOnly) {
  PlainAttack a(10);
  a.Step();
  a.Hold();
  a.Hold();
  EXPECT_EQ(a.hold, 1);
  a.Step();
  EXPECT_EQ(a.frame, 1u);  // frozen
  a.Step();
  EXPECT_EQ(a.frame, 2u);  // running again
}

TEST(AttackHit, IntervalMinusOneEndsAtTheFirstHitWhateverTheMaximum) {
  PlainAttack a(100, -1, 9999);
  a.Step();
  a.Hold();
  EXPECT_EQ(a.OnHit(1), 0);
  EXPECT_EQ(a.hitMark, 1);
  EXPECT_EQ(a.hitCount, 1u);
  EXPECT_EQ(a.hold, 0);       // a hit lifts the hold
  EXPECT_EQ(a.reHitWait, 0);  // interval + 1
  EXPECT_EQ(a.Step(), 1);
}

TEST(AttackHit, IntervalTenHitsAgainElevenStepsLater) {
  PlainAttack a(100, 10);
  a.Step();
  a.OnHit(1);
  EXPECT_EQ(a.reHitWait, 11);
  int steps = 0;
  while (a.reHitWait > 0) {
    ASSERT_EQ(a.Step(), 0);
    ++steps;
  }
  EXPECT_EQ(steps, 11);  // it may hit while the wait is 0 or less
  EXPECT_EQ(a.hitCount, 1u);
}

TEST(AttackHit, TheMaximumNumberOfHitsEndsIt) {
  PlainAttack a(100, 0, 3);
  a.Step();
  a.OnHit(1);
  a.OnHit(3);
  EXPECT_EQ(a.Step(), 0);
  a.OnHit(1);
  EXPECT_EQ(a.hitCount, 3u);
  EXPECT_EQ(a.Step(), 1);
}

TEST(AttackHit, AnInactiveAttackRecordsNothing) {
  PlainAttack a(100, -1);
  a.active = 0;
  a.OnHit(1);
  EXPECT_EQ(a.hitCount, 0u);
  EXPECT_EQ(a.hitMark, 0);
  EXPECT_EQ(a.Step(), 0);
}

TEST(AttackWordList, IsOwnedCopiedAndReplaced) {
  PlainAttack a(10);
  std::vector<std::int16_t> words = {2, 41, 42};
  ASSERT_EQ(a.SetWordList(words.data(), 3), 0);
  words[1] = 0;  // the attack keeps its own copy
  ASSERT_NE(a.params.wordList, nullptr);
  EXPECT_EQ(*a.params.wordList, (AttackWordList{2, 41, 42}));
  const std::int16_t one[] = {0};
  ASSERT_EQ(a.SetWordList(one, 1), 0);
  EXPECT_EQ(*a.params.wordList, (AttackWordList{0}));
  EXPECT_EQ(a.SetWordList(nullptr, 2), E_POINTER);
  EXPECT_EQ(a.SetWordList(one, -1), E_INVALIDARG);
  EXPECT_EQ(*a.params.wordList, (AttackWordList{0}));
}

TEST(AttackSlots, TheBaseSlotsDoNothing) {
  PlainAttack a(10);
  const float v[3] = {1, 2, 3};
  EXPECT_EQ(a.Draw(), 0);
  EXPECT_EQ(a.SetVector(v), 0);
  EXPECT_EQ(a.SetTarget(v), 0);
  EXPECT_EQ(a.SetDuration(3), 0);
  EXPECT_EQ(a.SetValue(1.5f), 0);
  EXPECT_EQ(a.Trigger(2), 0);
  EXPECT_EQ(a.GetValue(), nullptr);
  EXPECT_EQ(a.params.duration, 10);
  EXPECT_EQ(a.position, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

}  // namespace
