#include "platform/core/crt_rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(vq::Rand());
  return values;
}

// The first values of the Windows runtime's generator for seed 1 (also the
// sequence of a thread that never seeded).
const std::vector<int> kSeed1 = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

TEST(CrtRand, UnseededThreadStartsAtSeedOne) {
  std::vector<int> values;
  std::thread([&] { values = Draw(10); }).join();
  EXPECT_EQ(values, kSeed1);
}

TEST(CrtRand, SeedRestartsTheSequence) {
  vq::SRand(1);
  EXPECT_EQ(Draw(10), kSeed1);
  vq::SRand(1);
  EXPECT_EQ(Draw(3), std::vector<int>(kSeed1.begin(), kSeed1.begin() + 3));
}

TEST(CrtRand, SeedZeroAndLargeSeeds) {
  vq::SRand(0);
  // state 2531011 -> 38; state 2531011*214013+2531011 mod 2^32 -> 7719
  EXPECT_EQ(Draw(2), (std::vector<int>{38, 7719}));
  vq::SRand(0xFFFFFFFFu);
  int first = vq::Rand();
  EXPECT_EQ(first, static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(CrtRand, StaysInFifteenBits) {
  vq::SRand(12345);
  int low = vq::kRandMax, high = 0;
  for (int i = 0; i < 100000; ++i) {
    int v = vq::Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, vq::kRandMax);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 16);
  EXPECT_GT(high, vq::kRandMax - 16);
}

TEST(CrtRand, ThreadsKeepTheirOwnState) {
  vq::SRand(1);
  vq::Rand();
  std::vector<int> other;
  std::thread([&] { other = Draw(2); }).join();
  EXPECT_EQ(other, (std::vector<int>{41, 18467}));
  EXPECT_EQ(vq::Rand(), kSeed1[1]);  // the main thread's sequence went on undisturbed
}

// A script replaces the sequence on its own thread only, cycles, counts its
// draws, and leaves the generator's state where it was.
TEST(CrtRand, ScriptReplacesTheSequenceOnItsThread) {
  vq::SRand(1);
  const int script[] = {7, 0, 32767};
  vq::SetRandScript(script, 3);
  EXPECT_EQ(Draw(5), (std::vector<int>{7, 0, 32767, 7, 0}));
  EXPECT_EQ(vq::RandScriptDraws(), 5u);
  std::vector<int> other;
  std::thread([&] { other = Draw(2); }).join();
  EXPECT_EQ(other, (std::vector<int>{41, 18467}));
  vq::SetRandScript(nullptr, 0);
  EXPECT_EQ(Draw(2), (std::vector<int>{41, 18467}));  // the state did not move meanwhile
  vq::SetRandScript(script, 0);  // an empty script is no script
  EXPECT_EQ(vq::Rand(), kSeed1[2]);
}

}  // namespace
