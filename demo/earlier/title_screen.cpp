// The title menu's atlas "obj/tex_sys44.bmt" (1024 x 1024), painted at the
// places the game cuts it from (virelquand/game/modes/rules/mode_sheets.h): the
// title picture, the options background, the item labels, the highlight
// bar, the options' row labels and value cells.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "virelquand/game/modes/rules/title_layout.h"

namespace demo::earlier {

namespace {

namespace sheets = vq3::sheets;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGold = 0xFFF0C040u;

// Truncates the cut rectangle's float corners to whole pixels and centres the text inside, so each
// label lands in the rectangle the game cuts for it.
void Label(Sheet& sheet, const sheets::Rect& r, const char* text, int cell, std::uint32_t colour) {
  const int x = static_cast<int>(r.x0), y = static_cast<int>(r.y0);
  const int w = static_cast<int>(r.x1 - r.x0), h = static_cast<int>(r.y1 - r.y0);
  CentredText(sheet, x, y, w, h, text, cell, colour);
}

void AddTitleAtlas(DemoSet& set) {
  Sheet sheet(1024, 1024, 0x00000000);
  // The title picture: a night sky over a dark ground, the gold title.
  Gradient(sheet, 0, 0, 800, 440, 0xFF081030u, 0xFF203870u, 22);
  Gradient(sheet, 0, 440, 800, 160, 0xFF102010u, 0xFF040804u, 8);
  // Sixty 3 x 3 stars, stepped by 137 in x and 71 in y, stay in x 10..789 and y 10..309, inside
  // the sky; for i = 6, x = 822 % 780 + 10 = 52 and y = 426 % 300 + 10 = 136.
  for (int i = 0; i < 60; ++i) sheet.Fill((i * 137) % 780 + 10, (i * 71) % 300 + 10, 3, 3, 0xFFE0E8FFu);
  CentredText(sheet, 0, 170, 800, 80, "VIRELQUAND", 14, kGold);
  CentredText(sheet, 0, 270, 800, 30, "3.01A", 5, 0xFFC0C8E0u);
  // Five figures 140 pixels apart from x = 120, picking fighter c * 3 wrapped by kScreenFighters,
  // so c = 1 draws fighter 3 when there are more than three.
  for (int c = 0; c < 5; ++c) PaintFigure(sheet, c * 3 % kScreenFighters, 120 + 140 * c, 430, 112);
  // The options background.
  Gradient(sheet, 0, 600, 400, 300, 0xFF0C3028u, 0xFF041410u, 15);
  // Grid lines every 25 pixels over the 400 x 300 background: 16 columns from x = 0 to 375, then
  // 12 rows from y = 600 to 875.
  for (int x = 0; x < 400; x += 25) sheet.Fill(x, 600, 1, 300, 0xFF1C4A3Cu);
  for (int y = 600; y < 900; y += 25) sheet.Fill(0, y, 400, 1, 0xFF1C4A3Cu);

  const char* items[vq3::kTitleItemCount] = {"ARCADE",  "VS COMPUTER", "VS HUMAN", "TRAINING", "WATCH",
                                             "OPTIONS", "REPLAYS",     "STORY",    "QUIT"};
  for (int n = 0; n < vq3::kTitleItemCount; ++n) Label(sheet, sheets::TitleItemLabel(n), items[n], 4, kWhite);
  const sheets::Rect& bar = sheets::kTitleHighlight;
  Gradient(sheet, static_cast<int>(bar.x0), static_cast<int>(bar.y0), 224, 32, 0x00FFFFFFu, 0xC0FFFFFFu, 8);
  // The second gradient repaints the lower 16 of the first one's 32 rows with the two colours
  // swapped, so the bar's fade runs one way over its upper half and back over its lower half.
  Gradient(sheet, static_cast<int>(bar.x0), static_cast<int>(bar.y0) + 16, 224, 16, 0xC0FFFFFFu, 0x00FFFFFFu, 8);

  const char* rows[vq3::kOptionRowCount] = {"DISPLAY", "COLOUR", "FRAME RATE", "EFFECTS", "FILTER", "SOUND",
                                            "MUSIC",   "LEVEL",  "ROUNDS",     "LIFE",    "SPEED",  "EXIT"};
  for (int row = 0; row < vq3::kOptionRowCount; ++row) Label(sheet, sheets::OptionLabel(row), rows[row], 3, kWhite);
  const char* values[11][4] = {
      {"WINDOW", "FULL"},      {"16 BIT", "24 BIT"},       {"30", "60"},    {"OFF", "ON"},
      {"POINT", "LINEAR"},     {"OFF", "ON"},              {"OFF", "ON"},   {"EASY", "NORMAL", "HARD", "MANIAC"},
      {"1", "2", "3"},         {"FULL", "3/4", "HALF"},    {"SLOW", "NORMAL", "FAST"},
  };
  // Only the first 11 option rows get value cells; the last row, EXIT, gets none. Each row's
  // kOptionCells count must not exceed the strings listed for it, and the array allows at most 4.
  for (int row = 0; row < 11; ++row)
    for (int cell = 0; cell < sheets::kOptionCells[row].count; ++cell)
      Label(sheet, sheets::OptionValueCell(row, cell), values[row][cell], 3, 0xFFFFE080u);
  set.AddToArchive(kObj2, sheets::kTitleAtlas, sheet.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("title_screen", AddTitleAtlas);

}  // namespace demo::earlier
