// Each demo fighter's pictures on the mode screens: the select icon
// "obj/tex_sels%02d.bmt" (its normal look in the left half, highlighted in
// the right), the portrait "obj/tex_sell%02d.bmt" with its name plate in the
// bottom sixteenth, and the battle start's picture "obj/tex_rdy%02d.bmt".
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"

namespace demo::earlier {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

Bytes Icon(int c) {
  Sheet sheet(128, 128, 0x00000000);
  const ScreenFighter& f = ScreenFighterOf(c);
  for (int half = 0; half < 2; ++half) {
    const int x = 64 * half;
    Gradient(sheet, x + 2, 2, 60, 124, Shade(f.colour, half ? 0.7 : 0.35), Shade(f.colour, half ? 0.4 : 0.15), 8);
    PaintFigure(sheet, c, x + 32, 116, 96);
    if (half) {
      // The highlighted look: a gold border.
      sheet.Fill(x, 0, 64, 2, 0xFFFFD040u);
      sheet.Fill(x, 126, 64, 2, 0xFFFFD040u);
      sheet.Fill(x, 0, 2, 128, 0xFFFFD040u);
      sheet.Fill(x + 62, 0, 2, 128, 0xFFFFD040u);
    }
  }
  return sheet.Bmt();
}

// The portrait above (rows 0 to 240 of 256) and the name plate below.
Bytes Portrait(int c, bool band) {
  Sheet sheet(256, 256, 0x00000000);
  const ScreenFighter& f = ScreenFighterOf(c);
  if (band) {
    Gradient(sheet, 0, 0, 256, 240, Shade(f.accent, 0.5), Shade(f.colour, 0.3), 12);
  } else {
    Gradient(sheet, 16, 8, 224, 232, Shade(f.colour, 0.6), 0x00000000u, 12);
  }
  PaintFigure(sheet, c, 128, 236, 208);
  sheet.Fill(0, 240, 256, 16, 0xE0101018u);
  CentredText(sheet, 0, 240, 256, 16, f.name, 2, kWhite);
  return sheet.Bmt();
}

void AddFighterPictures(DemoSet& set) {
  for (int c = 0; c < kScreenFighters; ++c) {
    set.AddToArchive(kObj2, NumberedName("obj/tex_sels%02d.bmt", c), Icon(c));
    set.AddToArchive(kObj2, NumberedName("obj/tex_sell%02d.bmt", c), Portrait(c, false));
    set.AddToArchive(kObj2, NumberedName("obj/tex_rdy%02d.bmt", c), Portrait(c, true));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighter_pictures", AddFighterPictures);

}  // namespace demo::earlier
