// The history of what was shown: its truncation at 9900 words to the newest
// 5000, and the backlog's pages counted back from the newest page wait.
#include "virelquand/game/story/text/novel_history.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vq3;

namespace {

TEST(NovelHistory, ReachingTheLimitKeepsTheNewestFiveThousandWords) {
  NovelHistory h;
  ASSERT_EQ(h.Size(), 2u);
  for (WORD w = 1; h.Size() < NovelHistory::kLimit - 1; ++w) h.Append(w);
  ASSERT_EQ(h.Size(), 9899u);
  EXPECT_EQ(h.At(0), kNovelMarker) << "not yet";
  const WORD last = h.At(9898);
  h.Append(static_cast<WORD>(last + 1));
  ASSERT_EQ(h.Size(), 5000u);
  // Oldest first, ending with the newest.
  EXPECT_EQ(h.At(4999), last + 1);
  EXPECT_EQ(h.At(0), last + 1 - 4999);
  EXPECT_EQ(h.At(5000), kNovelEndOpcode) << "past the end";
  // A mark that reaches the limit in its middle is kept whole at the end.
  while (h.Size() < NovelHistory::kLimit - 1) h.Append(7);
  h.AppendMark(kHistoryPageWait);
  EXPECT_EQ(h.Size(), 5001u);
  EXPECT_EQ(h.At(4999), kNovelMarker);
  EXPECT_EQ(h.At(5000), kHistoryPageWait);
}

struct PageCase {
  const char* name;
  std::vector<WORD> words;  // after the first 9999, 3
  int page;
  bool found;
  std::size_t begin, end;
};

TEST(NovelHistory, BacklogPagesAreCountedBackFromTheNewestPageWait) {
  constexpr WORD M = kNovelMarker, L = kHistoryLineWait, P = kHistoryPageWait;
  const PageCase cases[] = {
      {"fresh: no page before the one on the screen", {}, 1, false, 0, 0},
      {"first page on the screen", {10, 11}, 1, false, 0, 0},
      {"first page waiting for its end", {10, 11, M, P}, 1, false, 0, 0},
      {"second page on the screen", {10, 11, M, P, 12}, 1, true, 2, 4},
      {"line waits stay inside a page", {10, M, L, 11, M, P, 12, M, L}, 1, true, 2, 6},
      {"second page waiting: the first is page 1", {10, M, P, 12, M, P}, 1, true, 2, 3},
      {"third page: page 1", {10, M, P, 12, 13, M, P, 14}, 1, true, 5, 7},
      {"third page: page 2", {10, M, P, 12, 13, M, P, 14}, 2, true, 2, 3},
      {"third page: page 3", {10, M, P, 12, 13, M, P, 14}, 3, false, 0, 0},
      {"an empty page", {M, P, 12}, 1, true, 2, 2},
      {"page 0 is none", {10, M, P, 12}, 0, false, 0, 0},
  };
  for (const PageCase& c : cases) {
    NovelHistory h;
    for (WORD w : c.words) h.Append(w);
    std::size_t begin = 99, end = 99;
    ASSERT_EQ(h.FindPage(c.page, begin, end), c.found) << c.name;
    if (!c.found) {
      EXPECT_EQ(begin, 99u) << c.name;
      continue;
    }
    EXPECT_EQ(begin, c.begin) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
}

TEST(NovelHistory, AfterTruncationTheBacklogReachesOnlyAsFarAsTheKeptWords) {
  NovelHistory h;
  // Pages of 100 glyphs, each ended by a page wait.
  while (h.Size() < 9800) {
    for (int i = 0; i < 98; ++i) h.Append(0x1000);
    h.AppendMark(kHistoryPageWait);
  }
  std::size_t begin, end;
  // 98 pages, the newest waiting: its wait is not counted, the one at the
  // start is, so pages 1 to 97 lie between counted waits.
  EXPECT_TRUE(h.FindPage(97, begin, end));
  EXPECT_FALSE(h.FindPage(98, begin, end));
  for (int i = 0; i < 100; ++i) h.Append(0x1000);  // crosses 9900
  ASSERT_LT(h.Size(), 5200u);
  // 5000 words kept: 50 page waits, so 49 whole pages behind the one on the screen.
  EXPECT_TRUE(h.FindPage(48, begin, end));
  EXPECT_EQ(end - begin, 98u);
  EXPECT_TRUE(h.FindPage(49, begin, end));
  EXPECT_FALSE(h.FindPage(50, begin, end));
}

}  // namespace
