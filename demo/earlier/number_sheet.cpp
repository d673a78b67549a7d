// The number drawer's sheet "obj/tex_sys05.bmt" (512 x 256): large digits in
// cells of 50 x 55 (0 to 4, then 5 to 9), small digits 25 x 29 in one row per
// style from texel row 80 + 30 x style, and the word glyphs of kinds 10 to 36
// at their rectangles, each cell on its own shade so that a wrong cell shows.
#include "demo/earlier/earlier_set.h"

namespace demo::earlier {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Word {
  int x, y, w, h;
  const char* text;
};

// Kinds 10 to 36 (33 lies below the sheet and has no picture of its own).
const Word kWords[] = {
    {256, 0, 110, 19, "HITS"},   {366, 0, 90, 19, "DAMAGE"},    {256, 20, 90, 19, "COUNTER"},
    {256, 40, 90, 19, "GUARD"},  {346, 40, 130, 19, "CRUSH"},   {346, 20, 140, 19, "FIRST"},
    {256, 60, 120, 19, "MAX"},   {376, 60, 130, 19, "COMBO"},   {256, 80, 75, 19, "LIFE"},
    {476, 40, 20, 19, "%"},      {456, 0, 54, 19, "TIME"},      {486, 20, 10, 19, "M"},
    {496, 20, 14, 19, "S"},      {331, 80, 125, 19, "LAST"},    {456, 80, 55, 19, "TOTAL"},
    {256, 100, 65, 19, "STAGE"}, {496, 40, 16, 19, ":"},        {386, 100, 126, 19, "AIR"},
    {316, 120, 196, 19, "FINISH"}, {342, 140, 170, 19, "BURST"}, {336, 160, 176, 19, "CHARGE"},
    {352, 180, 160, 19, "QUICK"}, {352, 200, 160, 19, "CANCEL"}, {336, 220, 176, 19, "BREAK"},
    {0, 200, 160, 19, "POWER"},  {496, 50, 16, 9, "."},
};

void AddNumberSheet(DemoSet& set) {
  Sheet sheet(512, 256, 0x00000000);
  for (int d = 0; d < 10; ++d) {
    const int x = 50 * (d % 5);
    const int y = 55 * (d / 5);
    sheet.Fill(x + 2, y + 2, 46, 51, 0x40202020u + 0x00101010u * static_cast<std::uint32_t>(d));
    sheet.Glyph(x + 10, y + 5, static_cast<char>('0' + d), 9, kWhite);
  }
  // Styles 1 to 5; style 5's row runs past the sheet's bottom and shows its top.
  const std::uint32_t kStyleColours[] = {kWhite, 0xFFFFE678u, 0xFFFF6E46u, 0xFFFFD040u, 0xFF78C8FFu};
  for (int style = 1; style <= 5; ++style)
    for (int d = 0; d < 10; ++d)
      sheet.Glyph(25 * d + 6, 80 + 30 * style + 2, static_cast<char>('0' + d), 5, kStyleColours[style - 1]);
  for (const Word& w : kWords) {
    // Kind 35's rectangle is style 4's row of digits, which the round result shows.
    if (w.x == 0 && w.y == 200) continue;
    sheet.Fill(w.x, w.y, w.w, w.h, 0x60303060u);
    sheet.Text(w.x + 2, w.y + 2, w.text, w.h >= 19 ? 3 : 1, kWhite);
  }
  set.AddToArchive(kObj, "obj/tex_sys05.bmt", sheet.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("number_sheet", AddNumberSheet);

}  // namespace demo::earlier

