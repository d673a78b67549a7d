// The battle's pause menu picture "obj/tex_sys21.bmt" (1024 x 512), cut as
// the menu cuts it: the row labels in the left half, 30 texels a row (rows 0
// to 11 from the top); the value words in the right half at 30-texel steps
// (the opponent's behaviour from 0, "off" at 240, the guard modes from 270,
// the automatic actions from 360, "off" and "on" of the switches at 390 and
// 420); the juggle level's digits 1 to 3 in 60 x 25 cells from (901, 281).
// The value words share their cells as the menu's rows share them, so each
// word is written to read for every row that shows it.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"

namespace demo::earlier {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

const char* const kRows[] = {
    "OPPONENT", "GUARD",       "AUTO ACTION", "JUGGLE",     "GAUGE 1P", "BONUS 1P",
    "GAUGE 2P", "BONUS 2P",    "RESTART",     "SAVE REPLAY", "EXIT",     "RETURN",
};

// The right half's words by their top texel.
struct Value {
  int top;
  const char* text;
};
const Value kValues[] = {
    {0, "GUARD ALL"}, {30, "NORMAL"}, {60, "CROUCH"},  {90, "JUMP"},   {120, "CPU 1"},  {150, "CPU 2"},
    {180, "CPU 3"},   {210, "CPU 4"}, {240, "OFF"},    {270, "LEVEL"}, {300, "GUARD"},  {330, "G GUARD"},
    {360, "PARRY"},   {390, "OFF"},   {420, "ON"},     {450, "MAX"},
};

void AddPauseMenu(DemoSet& set) {
  Sheet sheet(1024, 512, 0x00000000u);
  for (int r = 0; r < 12; ++r) {
    sheet.Fill(8, 30 * r + 2, 496, 27, r < 8 ? 0xC0183048u : 0xC0402818u);
    CentredText(sheet, 8, 30 * r + 1, 496, 28, kRows[r], 4, kWhite);
  }
  for (const Value& v : kValues) {
    sheet.Fill(520, v.top + 2, 370, 27, 0xC0202020u);
    CentredText(sheet, 520, v.top + 1, 370, 28, v.text, 4, 0xFFFFE070u);
  }
  for (int d = 1; d <= 3; ++d) sheet.Glyph(919, 256 + 25 * d + 2, static_cast<char>('0' + d), 4, 0xFFFFE070u);
  set.AddToArchive(kObj, "obj/tex_sys21.bmt", sheet.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("pause_menu", AddPauseMenu);

}  // namespace demo::earlier
