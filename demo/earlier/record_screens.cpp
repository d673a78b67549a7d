// The record viewer's sheets: the character-name list "obj/tex_sys25.bmt",
// the labels "obj/tex_sys26.bmt" and the game-type labels
// "obj/tex_sys31.bmt", each piece where the game cuts it
// (virelquand/game/modes/rules/mode_sheets.h).
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "virelquand/game/modes/rules/mode_sheets.h"

namespace demo::earlier {

namespace {

namespace sheets = vq3::sheets;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The names sheet holds two columns of eight 32-texel rows. For example, fighter 9 lands at x 256
// and y 32.
void AddRecordSheets(DemoSet& set) {
  Sheet names(512, 256, 0x00000000);
  for (int c = 0; c < kScreenFighters; ++c) {
    const int x = 256 * (c / 8), y = 32 * (c % 8);
    // A 6-wide stripe in the fighter's colour sits at the row's left edge, and the name is centred
    // in the 248 texels to its right.
    names.Fill(x + 2, y + 2, 6, 28, ScreenFighterOf(c).colour);
    CentredText(names, x + 8, y, 248, 32, ScreenFighterOf(c).name, 4, kWhite);
  }
  set.AddToArchive(kObj2, sheets::kNameList, names.Bmt());

  Sheet items(512, 512, 0x00000000);
  const char* texts[sheets::kRecordItemCount] = {
      "VERSUS",     "RECORD",        "REPLAYS",      "PLAY TIME", "BATTLES", "PLAYED",
      "UP/DOWN: PAGE", "BUTTON 4: CLEAR", "CLEAR WINS", "DELETE FILE", "YES",     "NO",
      "1: PLAY  4: DELETE", "DATE",   "TYPE",        "PLAYERS",   "WINNER",  "LENGTH",
  };
  // Each label is centred in its cell's own rectangle, whose float edges are truncated to ints.
  for (int i = 0; i < sheets::kRecordItemCount; ++i) {
    const sheets::Rect& r = sheets::kRecordItemCells[i];
    const int w = static_cast<int>(r.x1 - r.x0), h = static_cast<int>(r.y1 - r.y0);
    // Items up to and including kItemReplayTitle are drawn larger (cell 5) and in yellow; the rest
    // use cell 2 in white.
    const int cell = i <= sheets::kItemReplayTitle ? 5 : 2;
    CentredText(items, static_cast<int>(r.x0), static_cast<int>(r.y0), w, h, texts[i], cell,
                i <= sheets::kItemReplayTitle ? 0xFFFFE080u : kWhite);
  }
  set.AddToArchive(kObj2, sheets::kRecordItems, items.Bmt());

  Sheet types(256, 256, 0x00000000);
  const char* labels[8] = {"ARCADE", "VS COMPUTER", "VS HUMAN", "TRAINING", "WATCH", "", "", "STORY"};
  // Label t sits in row t, at 30 * t from the top, across the sheet's full width.
  for (int t = 0; t < 8; ++t) CentredText(types, 0, 30 * t, 256, 30, labels[t], 3, 0xFF80E0FFu);
  set.AddToArchive(kObj2, sheets::kGameTypeLabels, types.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("record_screens", AddRecordSheets);

}  // namespace demo::earlier
