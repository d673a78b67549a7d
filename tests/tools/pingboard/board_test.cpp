// The latency board's arithmetic: ratings by share of answers and average
// delay, the share's text, a row's texts and the ratings' colours.
#include <gtest/gtest.h>

#include "tools/pingboard/board.h"

namespace {

using pingboard::Rating;

// One RateRow input: summed delay in milliseconds, answers counted, and echoes sent; the share
// tested is count over pass.
struct RatingCase {
  long long sum;
  int count;
  int pass;
  Rating expected;
};

// Ratings follow one rule: no answers gives kNone; a share under 0.3 is kBad and under 0.7 kPoor
// whatever the delay; from 0.7 up the average sum/count decides, up to 100 ms excellent, 150 good,
// 200 fair, 300 poor, beyond that bad, each bound inclusive.
TEST(BoardRatingTest, ShareFirstThenAverageDelay) {
  const RatingCase cases[] = {
      {0, 0, 1, Rating::kNone},         // nothing answered
      {20, 2, 10, Rating::kBad},        // r = 0.2
      {29, 29, 100, Rating::kBad},      // r = 0.29
      {30, 3, 10, Rating::kPoor},       // r = 0.3 exactly
      {60, 6, 10, Rating::kPoor},       // r = 0.6, whatever the delay
      {6, 6, 10, Rating::kPoor},
      {69, 69, 100, Rating::kPoor},     // r = 0.69
      {70, 7, 10, Rating::kExcellent},  // r = 0.7 exactly, 10 ms
      {1000, 10, 10, Rating::kExcellent},  // exactly 100 ms
      {201, 2, 2, Rating::kGood},          // 100.5 ms
      {1500, 10, 10, Rating::kGood},       // 150 ms
      {301, 2, 2, Rating::kFair},          // 150.5 ms
      {400, 2, 2, Rating::kFair},          // 200 ms
      {401, 2, 2, Rating::kPoor},          // 200.5 ms
      {600, 2, 2, Rating::kPoor},          // 300 ms
      {601, 2, 2, Rating::kBad},           // 300.5 ms
  };
  for (const RatingCase& c : cases)
    EXPECT_EQ(pingboard::RateRow(c.sum, c.count, c.pass), c.expected)
        << "sum " << c.sum << " count " << c.count << " pass " << c.pass;
}

// The share is count*100/pass truncated and zero-padded to two digits, so 2 of 3 gives 66, not 67,
// and 1 of 20 gives 05; only a full share prints three digits.
TEST(BoardRatingTest, ShareTextIsTwoDigitsOrAHundred) {
  const struct {
    int count, pass;
    const char* text;
  } cases[] = {{1, 20, "05%"}, {7, 100, "07%"}, {10, 10, "100%"}, {1, 1, "100%"}, {1, 3, "33%"},
               {2, 3, "66%"},  {19, 20, "95%"}, {0, 4, "00%"},   {6, 10, "60%"}};
  for (const auto& c : cases) EXPECT_EQ(pingboard::ShareText(c.count, c.pass), c.text) << c.count << "/" << c.pass;
}

TEST(BoardRatingTest, RatingTextsAndColours) {
  const struct {
    Rating rating;
    UINT message;
    const char* text;
    BYTE red, green, blue;
  } cases[] = {
      {Rating::kNone, 1025, " 无效", 0x80, 0x00, 0x80},       // purple
      {Rating::kBad, 1026, " 糟糕", 0xFF, 0x00, 0x00},        // red
      {Rating::kPoor, 1027, " 较差", 0x98, 0x3A, 0x00},       // brown (15000)
      {Rating::kFair, 1028, " 一般", 0x00, 0x00, 0xFF},       // blue
      {Rating::kGood, 1029, " 较好", 0xE1, 0xFF, 0x00},       // yellow-green (65505)
      {Rating::kExcellent, 1030, " 极好", 0x0A, 0x80, 0x00},  // green (32778)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<UINT>(c.rating), c.message);
    EXPECT_STREQ(pingboard::RatingText(c.rating), c.text);
    // Colours keep red in the low byte, then green, then blue: 32778 is 0x00800A, so red 0x0A and
    // green 0x80.
    const DWORD color = pingboard::RatingColor(c.rating);
    EXPECT_EQ(pingboard::Red(color), c.red) << c.text;
    EXPECT_EQ(pingboard::Green(color), c.green) << c.text;
    EXPECT_EQ(pingboard::Blue(color), c.blue) << c.text;
  }
}

// Two answers of two sent give a full share and an average of 100.5 ms, just past the 100 ms
// bound, hence kGood.
TEST(BoardRowTest, AnsweredRowShowsTruncatedDelayShareAndRating) {
  pingboard::RowTally tally;
  tally.Add(100);
  tally.Add(101);
  const pingboard::RowFigures row = pingboard::MakeRow(tally, 2);
  EXPECT_EQ(row.delay, "100");  // 100.5 shown truncated, rated exactly
  EXPECT_EQ(row.share, "100%");
  EXPECT_EQ(row.rating, Rating::kGood);
  EXPECT_EQ(row.pass, "2");
}

// An empty tally gives the time-out and no-share texts and kNone, while pass still shows how many
// were sent.
TEST(BoardRowTest, UnansweredRowShowsTimeOut) {
  const pingboard::RowFigures row = pingboard::MakeRow(pingboard::RowTally{}, 1);
  EXPECT_EQ(row.delay, " 连接超时");
  EXPECT_EQ(row.share, " 无");
  EXPECT_EQ(row.rating, Rating::kNone);
  EXPECT_EQ(row.pass, "1");
}

// Column 0 holds the province names and row 0 the captions; data rows run from 1 to 17.
TEST(BoardGridTest, HeadingsRowsAndClearing) {
  pingboard::BoardGrid grid;
  EXPECT_EQ(grid.Cell(0, 0).text, "");
  grid.WriteHeadings();
  EXPECT_EQ(grid.Cell(0, 0).text, "  服务器");
  EXPECT_EQ(grid.Cell(4, 0).text, "   已测试");
  EXPECT_EQ(grid.Cell(0, 1).text, "    安徽");
  EXPECT_EQ(grid.Cell(0, 7).text, "  黑龙江");
  EXPECT_EQ(grid.Cell(0, 17).text, "    浙江");

  // One 40 ms answer of one sent is a full share under 100 ms, so only the rating cell takes the
  // excellent colour 32778.
  pingboard::RowTally tally;
  tally.Add(40);
  grid.SetRow(5, pingboard::MakeRow(tally, 1));
  EXPECT_EQ(grid.Cell(1, 5).text, "40");
  EXPECT_EQ(grid.Cell(2, 5).text, "100%");
  EXPECT_EQ(grid.Cell(3, 5).text, " 极好");
  EXPECT_EQ(grid.Cell(3, 5).color, 32778u);
  EXPECT_EQ(grid.Cell(4, 5).text, "1");
  EXPECT_EQ(grid.Cell(1, 5).color, 0u);  // the other columns stay black

  // SetRow ignores rows outside 1 to 17, so the captions survive, as the check on row 0 shows.
  grid.SetRow(0, pingboard::MakeRow(tally, 1));   // the captions' row is not a data row
  grid.SetRow(18, pingboard::MakeRow(tally, 1));  // nor is one past the last
  EXPECT_EQ(grid.Cell(1, 0).text, "  延时(ms)");

  // ClearMeasures blanks texts and colours of the measured columns but keeps the province column
  // and the captions' row.
  grid.ClearMeasures();
  for (int column = 1; column < pingboard::kColumns; ++column) {
    EXPECT_EQ(grid.Cell(column, 5).text, "");
    EXPECT_EQ(grid.Cell(column, 5).color, 0u);
  }
  EXPECT_EQ(grid.Cell(0, 5).text, "    贵州");
  EXPECT_EQ(grid.Cell(3, 0).text, "  效果");
}

}  // namespace
