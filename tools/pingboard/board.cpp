/*
 * Turns a row's tally of echo round trips into the grid's texts and rating, and holds the grid's
 * cells; MakeRow builds a RowFigures from a RowTally, and BoardGrid::SetRow writes it into one
 * data row, the rating cell taking the rating's colour.
 */
#include "tools/pingboard/board.h"

#include <cstdio>

namespace pingboard {

const char* RatingText(Rating rating) {
  switch (rating) {
    case Rating::kBad: return " 糟糕";
    case Rating::kPoor: return " 较差";
    case Rating::kFair: return " 一般";
    case Rating::kGood: return " 较好";
    case Rating::kExcellent: return " 极好";
    case Rating::kNone: break;
  }
  return " 无效";
}

DWORD RatingColor(Rating rating) {
  switch (rating) {
    case Rating::kBad: return 255;          // red
    case Rating::kPoor: return 15000;       // brown
    case Rating::kFair: return 0xFF0000;    // blue
    case Rating::kGood: return 65505;       // yellow-green
    case Rating::kExcellent: return 32778;  // green
    case Rating::kNone: break;
  }
  return 0x800080;  // purple
}

// Example: pass 10, count 8, sum 1000: 80 is below neither 30 nor 70, and 1000 exceeds 800 but not
// 1200, so kGood (average 125 ms). With count 5, 50 is below 70 and the result is kPoor whatever
// the delay.
Rating RateRow(long long sum, int count, int pass) {
  if (count <= 0 || pass <= 0) return Rating::kNone;
  // r = count / pass against 0.3 and 0.7, m = sum / count against the delays.
  if (10LL * count < 3LL * pass) return Rating::kBad;
  if (10LL * count < 7LL * pass) return Rating::kPoor;
  if (sum <= 100LL * count) return Rating::kExcellent;
  if (sum <= 150LL * count) return Rating::kGood;
  if (sum <= 200LL * count) return Rating::kFair;
  if (sum <= 300LL * count) return Rating::kPoor;
  return Rating::kBad;
}

std::string ShareText(int count, int pass) {
  if (pass <= 0) return "";
  // Truncated: 7 answers of 9 passes give 77, shown "77%", and 0 answers give "00%".
  const long long share = 100LL * count / pass;
  if (share == 100) return "100%";
  char text[24];
  std::snprintf(text, sizeof text, "%02lld%%", share);
  return text;
}

RowFigures MakeRow(const RowTally& tally, int pass) {
  RowFigures row;
  row.pass = std::to_string(pass);
  // A row with no answers shows the timed-out text and no share, whatever the pass.
  if (tally.count <= 0) {
    row.delay = kTimedOut;
    row.share = kNoShare;
    row.rating = Rating::kNone;
    return row;
  }
  row.delay = std::to_string(tally.sum / tally.count);  // whole milliseconds, truncated
  row.share = ShareText(tally.count, pass);
  row.rating = RateRow(tally.sum, tally.count, pass);
  return row;
}

void BoardGrid::WriteHeadings() {
  for (int column = 0; column < kColumns; ++column) cells_[0][column].text = kCaptions[column];
  for (int row = 1; row <= kRows; ++row) cells_[row][kColumnProvince].text = kProvinces[row - 1];
}

void BoardGrid::ClearMeasures() {
  // Resetting to GridCell{} also returns each text colour to black.
  for (int row = 1; row <= kRows; ++row)
    for (int column = kColumnDelay; column <= kColumnPass; ++column) cells_[row][column] = GridCell{};
}

void BoardGrid::SetRow(int row, const RowFigures& figures) {
  // Rows outside 1 to kRows, including the caption row 0, are ignored.
  if (row < 1 || row > kRows) return;
  cells_[row][kColumnDelay].text = figures.delay;
  cells_[row][kColumnShare].text = figures.share;
  cells_[row][kColumnRating] = GridCell{RatingText(figures.rating), RatingColor(figures.rating)};
  cells_[row][kColumnPass].text = figures.pass;
}

}  // namespace pingboard
