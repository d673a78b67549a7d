// The action stream: a 500-word ring read and written with wrapping indices,
// with one mark and a repeat count.
#include "virelquand4/battle/character/action_stream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vq4;

namespace {

TEST(ActionStream, StartsEmpty) {
  CActionStream s;
  EXPECT_EQ(s.ReadIndex(), 0);
  EXPECT_EQ(s.WriteIndex(), 0);
  EXPECT_EQ(s.Mark(), 0);
  EXPECT_EQ(s.RepeatCount(), 0);
  for (int i = 0; i < CActionStream::kLength; ++i) ASSERT_EQ(s.Word(i), 0) << i;
}

// The 498 filler words take indices 0 to 497, so the four-word tail lands at 498, 499, 0 and 1 and
// the write index ends at 2. Reading after a skip of 498 wraps from 499 back to 0 in the same way.
TEST(ActionStream, WritesAndReadsWrapAtTheEnd) {
  CActionStream s;
  const std::vector<WORD> filler(498, 7);
  s.Write(filler.data(), 498);
  const WORD tail[4] = {1, 2, 3, 0xFFFF};
  s.Write(tail, 4);
  EXPECT_EQ(s.WriteIndex(), 2);
  EXPECT_EQ(s.Word(498), 1);
  EXPECT_EQ(s.Word(499), 2);
  EXPECT_EQ(s.Word(0), 3);
  EXPECT_EQ(s.Word(1), 0xFFFF);

  s.Skip(498);
  EXPECT_EQ(s.Read(), 1);
  EXPECT_EQ(s.Read(), 2);
  EXPECT_EQ(s.ReadIndex(), 0);
  EXPECT_EQ(s.Read(), 3);
  EXPECT_EQ(s.Read(), 0xFFFF);
}

// Skip reduces the sum into 0 to 499 either way: 0-1 gives 499, 499+3 gives 2, 2-4 gives 498, and
// 498+1001 = 1499 gives 499.
TEST(ActionStream, SkipMovesEitherWayInsideTheRing) {
  CActionStream s;
  s.Skip(-1);
  EXPECT_EQ(s.ReadIndex(), 499);
  s.Skip(3);
  EXPECT_EQ(s.ReadIndex(), 2);
  s.Skip(-4);
  EXPECT_EQ(s.ReadIndex(), 498);
  s.Skip(1001);
  EXPECT_EQ(s.ReadIndex(), 499);
}

// The block runs three times. Two Repeats jump back to index 10, and the third falls through at 14
// with the count used up.
TEST(ActionStream, MarkAndRepeatRunABlockCountTimes) {
  CActionStream s;
  s.Skip(10);
  s.SetMark(3);
  int passes = 1;
  for (;;) {
    s.Skip(4);  // the block's words
    s.Repeat();
    if (s.ReadIndex() != 10) break;
    ++passes;
  }
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(s.ReadIndex(), 14);
  EXPECT_EQ(s.RepeatCount(), 0);
}

// With a count of 0 or below, every Repeat returns to the mark, here index 0, for all 1000 passes.
TEST(ActionStream, CountOfZeroOrLessRepeatsWithoutEnd) {
  for (int count : {0, -5}) {
    CActionStream s;
    s.SetMark(count);
    for (int i = 0; i < 1000; ++i) {
      s.Skip(2);
      s.Repeat();
      ASSERT_EQ(s.ReadIndex(), 0) << count << " pass " << i;
    }
  }
}

// Clear zeroes the stored words as well as both indices, the mark and the count.
TEST(ActionStream, ClearEmptiesWordsAndIndices) {
  CActionStream s;
  const WORD words[3] = {5, 6, 7};
  s.Write(words, 3);
  s.Skip(2);
  s.SetMark(4);
  s.Clear();
  EXPECT_EQ(s.Word(1), 0);
  EXPECT_EQ(s.ReadIndex(), 0);
  EXPECT_EQ(s.WriteIndex(), 0);
  EXPECT_EQ(s.Mark(), 0);
  EXPECT_EQ(s.RepeatCount(), 0);
}

}  // namespace
