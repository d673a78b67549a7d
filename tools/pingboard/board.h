#pragma once
// The latency board's own logic, apart from the window and the sockets: the
// grid's texts, what a row shows after a pass (delay, share of answers,
// rating) and the rating's colour.
#include <array>
#include <string>

#include "platform/core/win32_types.h"

namespace pingboard {

// 17 provinces, each one data row of the grid (rows 1 to 17; row 0 holds the captions).
inline constexpr int kRows = 17;
inline constexpr int kGridRows = kRows + 1;
inline constexpr int kColumns = 5;
inline constexpr int kNetworks = 4;
inline constexpr int kMaxPasses = 20;

// The grid's columns.
inline constexpr int kColumnProvince = 0;
inline constexpr int kColumnDelay = 1;
inline constexpr int kColumnShare = 2;
inline constexpr int kColumnRating = 3;
inline constexpr int kColumnPass = 4;

inline constexpr std::array<const char*, kColumns> kCaptions = {"  服务器", "  延时(ms)", "  收包率", "  效果",
                                                                 "   已测试"};
inline constexpr std::array<const char*, kRows> kProvinces = {
    "    安徽", "    北京", "    福建", "    广东", "    贵州", "    河南", "  黑龙江", "    湖南", "    吉林",
    "    江苏", "    江西", "  内蒙古", "    山东", "    山西", "    上海", "    四川", "    浙江"};
inline constexpr std::array<const char*, kNetworks> kNetworkNames = {"中国电信", "中国网通", "中国教育网",
                                                                      "中国铁通"};

// The shown texts of a row nobody answered yet.
inline constexpr const char* kTimedOut = " 连接超时";
inline constexpr const char* kNoShare = " 无";

// A rating is the number of the window message that carries it (WM_USER + 1 to 6).
enum class Rating : UINT {
  kNone = 1025,  // no echo of the row answered yet
  kBad = 1026,
  kPoor = 1027,
  kFair = 1028,
  kGood = 1029,
  kExcellent = 1030,
};

const char* RatingText(Rating rating);
// The text colour as a VCL colour value: 0x00BBGGRR.
DWORD RatingColor(Rating rating);

// A VCL colour value's red, green and blue bytes.
constexpr BYTE Red(DWORD vcl) { return static_cast<BYTE>(vcl & 0xFF); }
constexpr BYTE Green(DWORD vcl) { return static_cast<BYTE>((vcl >> 8) & 0xFF); }
constexpr BYTE Blue(DWORD vcl) { return static_cast<BYTE>((vcl >> 16) & 0xFF); }

// The rating of a row after `pass` passes with `count` answers whose round
// trips add up to `sum` milliseconds: the share of answers first, then the
// average delay. Compared exactly (in whole numbers), so an average of 100.5
// ms is not 100.
Rating RateRow(long long sum, int count, int pass);

// "100%" for every echo answered, else the truncated percentage as two digits.
std::string ShareText(int count, int pass);

// What one row shows after a pass.
struct RowFigures {
  std::string delay;   // column 1
  std::string share;   // column 2
  Rating rating = Rating::kNone;
  std::string pass;    // column 4
};

// Round trips of one row so far.
struct RowTally {
  long long sum = 0;  // milliseconds
  int count = 0;      // answered echoes
  void Add(DWORD roundTrip) {
    sum += roundTrip;
    ++count;
  }
};

RowFigures MakeRow(const RowTally& tally, int pass);

// The grid as the window shows it: a text and a text colour per cell.
struct GridCell {
  std::string text;
  DWORD color = 0;  // VCL colour (black)
};

class BoardGrid {
 public:
  // Writes the captions into row 0 and the provinces into column 0.
  void WriteHeadings();
  const GridCell& Cell(int column, int row) const { return cells_[row][column]; }
  // Empties columns 1 to 4 of rows 1 to 17.
  void ClearMeasures();
  // Writes a row's figures; the rating cell takes the rating's colour.
  void SetRow(int row, const RowFigures& figures);

 private:
  std::array<std::array<GridCell, kColumns>, kGridRows> cells_;
};

}  // namespace pingboard
