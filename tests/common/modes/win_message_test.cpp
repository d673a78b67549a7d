// The win messages: the grade at its boundaries, the entry chosen, the pair
// drawn, and files that are cut short or hold lines too long.
#include "common/modes/win_message.h"

#include <gtest/gtest.h>

#include "demo/writers/message_writer.h"

using namespace vq;

namespace {

using writers::MessageEntry;

struct GradeCase {
  int max;
  int remaining;
  int grade;
};

class WinGradeTest : public testing::TestWithParam<GradeCase> {};

TEST_P(WinGradeTest, FollowsTheShareKept) {
  EXPECT_EQ(WinGrade(GetParam().max, GetParam().remaining), GetParam().grade);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, WinGradeTest,
                         testing::Values(GradeCase{100, 100, 0}, GradeCase{100, 76, 0}, GradeCase{100, 75, 1},
                                         GradeCase{100, 51, 1}, GradeCase{100, 50, 2}, GradeCase{100, 26, 2},
                                         GradeCase{100, 25, 3}, GradeCase{100, 0, 3}, GradeCase{20000, 15199, 1},
                                         GradeCase{0, 0, 3}, GradeCase{0, 500, 3}));

// Percentage(5, 0) returns 0 rather than dividing by zero. 2000000000 of 2000000000 must still
// give 100, even though 2000000000 times 100 does not fit in 32 bits.
TEST(PercentageTest, GuardsItsDivisor) {
  EXPECT_EQ(Percentage(3, 4), 75);
  EXPECT_EQ(Percentage(5, 0), 0);
  EXPECT_EQ(Percentage(2000000000, 2000000000), 100) << "no overflow on the way";
}

// Entries are given here as opponent, grade, pairs and an optional count. Opponent 99 matches any
// opponent.
std::vector<std::uint8_t> File(const std::vector<MessageEntry>& entries) { return writers::BuildMessageFile(entries); }

// Runs ChooseWinMessage over a byte vector. pick decides which of the matching entry's pairs is
// returned.
WinMessageResult Choose(const std::vector<std::uint8_t>& file, int grade, int opponent, unsigned pick,
                        WinMessage* out) {
  return ChooseWinMessage(file.data(), file.size(), grade, opponent, pick, out);
}

// The first matching entry in file order wins, so the any-opponent entry is used even though the
// next entry names opponent 4 exactly.
TEST(WinMessageTest, AnyOpponentBeforeTheActualOneIsTheOneUsed) {
  const auto file = File({{99, 1, {{"any", "one"}}, std::nullopt}, {4, 1, {{"four", "two"}}, std::nullopt}});
  WinMessage m;
  ASSERT_EQ(Choose(file, 1, 4, 0, &m), WinMessageResult::kFound);
  EXPECT_EQ(m.first, "any");
  EXPECT_EQ(m.second, "one");
}

// The pair shown is (pick mod count) + 1, counted from one. With three pairs, pick 0 gives "a",
// pick 4 gives pair 2 ("b") and pick 2 gives pair 3, whose second line is "3". The empty entry for
// opponent 5 comes before the full one and is passed over.
TEST(WinMessageTest, SkipsOtherGradesOpponentsAndEmptyEntries) {
  const auto file = File({{99, 0, {{"grade0", "x"}}, std::nullopt},
                          {3, 2, {{"other", "x"}}, std::nullopt},
                          {5, 2, {}, std::nullopt},
                          {5, 2, {{"a", "1"}, {"b", "2"}, {"c", "3"}}, std::nullopt}});
  WinMessage m;
  ASSERT_EQ(Choose(file, 2, 5, 0, &m), WinMessageResult::kFound);
  EXPECT_EQ(m.first, "a");
  ASSERT_EQ(Choose(file, 2, 5, 4, &m), WinMessageResult::kFound);
  EXPECT_EQ(m.first, "b") << "pair (4 mod 3) + 1";
  ASSERT_EQ(Choose(file, 2, 5, 2, &m), WinMessageResult::kFound);
  EXPECT_EQ(m.second, "3");
  // Opponent 5 has entries, but none for grade 3, so the result is kNone.
  EXPECT_EQ(Choose(file, 3, 5, 0, &m), WinMessageResult::kNone) << "no entry for the grade";
}

// The magic is compared without case, so "MSG_" is accepted and "MSG!" is refused. A two-byte
// buffer cannot hold the four-byte magic. out may be null when only the result matters.
TEST(WinMessageTest, RefusesAnotherMagicButNotCapitals) {
  const auto other = writers::BuildMessageFile({{99, 0, {{"a", "b"}}, std::nullopt}}, "MSG!");
  const auto capitals = writers::BuildMessageFile({{99, 0, {{"a", "b"}}, std::nullopt}}, "MSG_");
  EXPECT_EQ(Choose(other, 0, 1, 0, nullptr), WinMessageResult::kBadMagic);
  EXPECT_EQ(Choose(capitals, 0, 1, 0, nullptr), WinMessageResult::kFound);
  const std::uint8_t two[2] = {'m', 's'};
  EXPECT_EQ(ChooseWinMessage(two, sizeof two, 0, 0, 0, nullptr), WinMessageResult::kBadMagic);
}

// Only kWinMessageLineMax bytes of the 5000-byte line are kept. The reader then skips to that
// line's end, so the second line still reads "after".
TEST(WinMessageTest, LongLinesAreCut) {
  const std::string huge(5000, 'x');
  const auto file = File({{99, 0, {{huge, "after"}}, std::nullopt}});
  WinMessage m;
  ASSERT_EQ(Choose(file, 0, 1, 0, &m), WinMessageResult::kFound);
  EXPECT_EQ(m.first.size(), kWinMessageLineMax);
  EXPECT_EQ(m.second, "after") << "the rest of the line is skipped, not read as the next";
}

TEST(WinMessageTest, FilesCutShortNeverReadPastTheirEnd) {
  const auto whole = File({{99, 1, {{"skipped", "pair"}}, std::nullopt}, {99, 0, {{"first", "second"}}, std::nullopt}});
  // Every cut of the file: the walk stops where the bytes stop.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    WinMessage m;
    const WinMessageResult r = Choose(cut, 0, 1, 0, &m);
    // With fewer than four bytes there is no whole magic. Past that, a cut may end in kNone or
    // kFound, but a cut can fall inside a line, so any line found must be a prefix of the real
    // one.
    if (size < 4) {
      EXPECT_EQ(r, WinMessageResult::kBadMagic) << size;
    } else if (r == WinMessageResult::kFound) {
      EXPECT_EQ(m.first, std::string("first").substr(0, m.first.size())) << size;
      EXPECT_EQ(m.second, std::string("second").substr(0, m.second.size())) << size;
    }
  }
  // The whole file skips the grade-1 entry and finds the grade-0 one after it.
  WinMessage m;
  EXPECT_EQ(Choose(whole, 0, 1, 0, &m), WinMessageResult::kFound);
}

// The written count is 100000 but only one pair follows. Pick 5000 asks for pair 5001, which lies
// past the bytes, so the walk ends in kNone.
TEST(WinMessageTest, CountsThatLieStopTheWalk) {
  MessageEntry lying{99, 0, {{"a", "b"}}, 100000};
  WinMessage m;
  EXPECT_EQ(Choose(File({lying}), 0, 1, 5000, &m), WinMessageResult::kNone) << "pair 5001 is not there";
  EXPECT_EQ(Choose(writers::BuildMessageFile({{99, 1, {{"a", "b"}}, std::nullopt}}, "msg_", 1000000), 0, 1, 0, &m),
            WinMessageResult::kNone);
  // A negative count leaves no pair to pick.
  MessageEntry negative{99, 0, {{"a", "b"}}, -3};
  EXPECT_EQ(Choose(File({negative}), 0, 1, 0, &m), WinMessageResult::kNone) << "no pairs to show";
}

}  // namespace
