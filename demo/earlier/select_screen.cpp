// Character select's sheets, painted where the game cuts them
// (virelquand/game/modes/rules/mode_sheets.h): the bars, the two turning layers,
// the colour cells and variant panels, the two sides' cursor frames, the
// stage list and the music list.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "virelquand/game/modes/rules/mode_sheets.h"

namespace demo::earlier {

namespace {

namespace sheets = vq3::sheets;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// All four edges are drawn inside the box, so the frame never grows past w by h, and the corners
// are painted twice.
void Frame(Sheet& sheet, int x, int y, int w, int h, int thickness, std::uint32_t colour) {
  sheet.Fill(x, y, w, thickness, colour);
  sheet.Fill(x, y + h - thickness, w, thickness, colour);
  sheet.Fill(x, y, thickness, h, colour);
  sheet.Fill(x + w - thickness, y, thickness, h, colour);
}

// Each sheet is drawn by Fill, which replaces texels rather than blending them, so later fills win
// wherever they overlap.
void AddSelectSheets(DemoSet& set) {
  Sheet bars(256, 64, 0x00000000);
  // The gradient is drawn first so that the 2-texel lines above and below are drawn over it.
  Gradient(bars, 0, 0, 256, 64, 0xE0201040u, 0xE0402080u, 8);
  bars.Fill(0, 0, 256, 2, 0xFFC0A0FFu);
  bars.Fill(0, 62, 256, 2, 0xFFC0A0FFu);
  set.AddToArchive(kObj2, "obj/tex_sys47.bmt", bars.Bmt());

  Sheet dark(64, 64, 0xFF000000);
  // Four-texel stripes are drawn every 8 texels across an opaque black square.
  for (int i = 0; i < 64; i += 8) dark.Fill(i, 0, 4, 64, 0xFF080410u);
  set.AddToArchive(kObj2, "obj/tex_sys48.bmt", dark.Bmt());
  Sheet rays(128, 128, 0x00000000);
  // Vertical stripes go down first, then horizontal ones, so at each crossing the horizontal
  // stripe's colour is what remains.
  for (int i = 0; i < 128; i += 16) {
    rays.Fill(i, 0, 6, 128, 0x40603090u);
    rays.Fill(0, i, 128, 6, 0x30402070u);
  }
  set.AddToArchive(kObj2, "obj/tex_sys49.bmt", rays.Bmt());

  Sheet items(static_cast<int>(sheets::kSelectItemsWidth), static_cast<int>(sheets::kSelectItemsHeight), 0);
  const std::uint32_t colours[4] = {0xFFE04040u, 0xFF4060E0u, 0xFF40C060u, 0xFFE0C040u};
  for (int c = 0; c < 4; ++c) {
    const sheets::Rect r = sheets::ColourCell(c);
    // Each colour square is inset one texel from its cell's top-left corner and is 18 by 18.
    items.Fill(static_cast<int>(r.x0) + 1, static_cast<int>(r.y0) + 1, 18, 18, colours[c]);
  }
  for (int v = 0; v < 2; ++v) {
    const sheets::Rect r = sheets::VariantPanel(v);
    // Each panel is filled 64 by 32 from its rectangle's corner, whatever that rectangle's own
    // size.
    items.Fill(static_cast<int>(r.x0), static_cast<int>(r.y0), 64, 32, 0xC0203050u);
    CentredText(items, static_cast<int>(r.x0), static_cast<int>(r.y0), 64, 32, v == 0 ? "A" : "B", 4, kWhite);
  }
  set.AddToArchive(kObj2, sheets::kSelectItems, items.Bmt());

  Sheet frames(128, 128, 0x00000000);
  // The left half and the right half of the sheet each get a 64 x 128 frame, red on the left and
  // blue on the right.
  Frame(frames, 0, 0, 64, 128, 3, 0xFFFF4040u);
  Frame(frames, 64, 0, 64, 128, 3, 0xFF4080FFu);
  set.AddToArchive(kObj2, sheets::kCursorFrames, frames.Bmt());

  Sheet stages(256, 256, 0x00000000);
  for (int item = 0; item < 8; ++item) {
    const sheets::Rect r = sheets::StageItem(item);
    // Only the rectangle's top edge is used; every band spans the sheet's full 256 width.
    stages.Fill(0, static_cast<int>(r.y0) + 1, 256, 30, 0xC0182838u);
    // Items 0 to 6 read "STAGE 1" to "STAGE 7" and item 7 reads "RANDOM".
    const std::string text = item < 7 ? NumberedName("STAGE %d", item + 1) : std::string("RANDOM");
    CentredText(stages, 0, static_cast<int>(r.y0), 256, 32, text.c_str(), 4, kWhite);
  }
  set.AddToArchive(kObj2, sheets::kStageList, stages.Bmt());

  Sheet music(static_cast<int>(sheets::kMusicListWidth), static_cast<int>(sheets::kMusicListHeight), 0);
  for (int choice = 0; choice < 16; ++choice) {
    const sheets::Rect r = sheets::MusicItem(choice);
    // The first three choices are fixed. Choices 3 to 15 name fighters 0 to 12, one each for the
    // 13 of the cast; for example, choice 3 gives "BGM ARDEN".
    const std::string text = choice == 0   ? std::string("P2 THEME")
                             : choice == 1 ? std::string("P1 THEME")
                             : choice == 2 ? std::string("RANDOM")
                                           : std::string("BGM ") + ScreenFighterOf(choice - 3).name;
    music.Fill(static_cast<int>(r.x0), static_cast<int>(r.y0) + 1, 256, 30, 0xC0381828u);
    CentredText(music, static_cast<int>(r.x0), static_cast<int>(r.y0), 256, 32, text.c_str(), 3, kWhite);
  }
  set.AddToArchive(kObj2, sheets::kMusicList, music.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("select_screen", AddSelectSheets);

}  // namespace demo::earlier
