// The action stream of the earlier edition: a ring of 300 signed words with
// wrapping read and write indices, one mark and a repeat count, and steps
// back that never leave the ring.
#include "virelquand/battle/character/action_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vq3;

namespace {

std::vector<std::int16_t> Count(int n, int from = 0) {
  std::vector<std::int16_t> words;
  for (int i = 0; i < n; ++i) words.push_back(static_cast<std::int16_t>(from + i));
  return words;
}

TEST(ActionStream3, StartsEmptyAndClearsAgain) {
  CActionStream s;
  EXPECT_EQ(CActionStream::kLength, 300);
  EXPECT_EQ(s.ReadIndex() + s.WriteIndex() + s.Mark() + s.RepeatCount(), 0);
  const std::vector<std::int16_t> words = Count(10, 1);
  s.Write(words.data(), 10);
  s.Read();
  s.SetMark(4);
  s.Clear();
  EXPECT_EQ(s.ReadIndex() + s.WriteIndex() + s.Mark() + s.RepeatCount(), 0);
  for (int i = 0; i < CActionStream::kLength; ++i) ASSERT_EQ(s.Word(i), 0) << i;
}

TEST(ActionStream3, WritingPastTheEndWrapsOntoTheStart) {
  CActionStream s;
  const std::vector<std::int16_t> words = Count(305);
  s.Write(words.data(), 305);
  EXPECT_EQ(s.WriteIndex(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Word(i), 300 + i);
  EXPECT_EQ(s.Word(5), 5);
  s.Write(words.data(), 0);
  EXPECT_EQ(s.WriteIndex(), 5) << "a count of 0 writes nothing";
}

TEST(ActionStream3, WordsKeepTheirSignAndReadingWraps) {
  CActionStream s;
  const std::vector<std::int16_t> words = Count(299);
  s.Write(words.data(), 299);
  const std::int16_t last[2] = {-2, -32768};
  s.Write(last, 2);
  s.Skip(299);
  EXPECT_EQ(s.Read(), -2);
  EXPECT_EQ(s.ReadIndex(), 0);
  EXPECT_EQ(s.Read(), -32768) << "slot 0 again after the 300th word";
}

TEST(ActionStream3, SkipsWrapBothWays) {
  struct Case {
    int from, n, expected;
  };
  const Case cases[] = {
      {100, 450, 250}, {10, -1, 9}, {5, 0, 5}, {299, 1, 0},
      // Steps back before the start come round from the end of the ring.
      {0, -1, 299}, {1, -2, 299}, {0, -2, 298}, {3, -900, 3},
  };
  for (const Case& c : cases) {
    CActionStream s;
    s.Skip(c.from);
    s.Skip(c.n);
    EXPECT_EQ(s.ReadIndex(), c.expected) << c.from << " " << c.n;
  }
}

TEST(ActionStream3, RepeatReturnsToTheMarkUntilTheCountRunsOut) {
  CActionStream s;
  s.Skip(20);
  s.SetMark(3);
  s.Skip(5);
  s.Repeat();
  EXPECT_EQ(s.ReadIndex(), 20);
  s.Skip(5);
  s.Repeat();
  EXPECT_EQ(s.ReadIndex(), 20);
  s.Skip(5);
  s.Repeat();
  EXPECT_EQ(s.ReadIndex(), 25) << "the third pass goes on";
  EXPECT_EQ(s.RepeatCount(), 0);

  // A count of 0 runs the stretch, then every Repeat jumps back.
  s.SetMark(0);
  s.Skip(3);
  s.Repeat();
  EXPECT_EQ(s.RepeatCount(), -1);
  EXPECT_EQ(s.ReadIndex(), 25);
}

}  // namespace
