// The battle start's and the battle end's sheets: the VS emblem and its
// circle, the background behind the battle end, the record viewer and the
// staff roll, the continue question with the replay-save hints, and the
// message window (the same across, since the game cuts it at an offset by
// the winner and lets it repeat).
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "virelquand/game/modes/rules/mode_sheets.h"

namespace demo::earlier {

namespace {

namespace sheets = vq3::sheets;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

void Piece(Sheet& sheet, const sheets::Rect& r, const char* text, int cell, std::uint32_t colour) {
  CentredText(sheet, static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1 - r.x0),
              static_cast<int>(r.y1 - r.y0), text, cell, colour);
}

void AddBattleScreens(DemoSet& set) {
  Sheet vs(256, 256, 0x00000000);
  CentredText(vs, 0, 0, 256, 256, "VS", 20, 0xFFFF7030u);
  CentredText(vs, 4, 4, 256, 256, "VS", 20, 0xFFFFE060u);
  set.AddToArchive(kObj2, "obj/tex_sys12.bmt", vs.Bmt());

  Sheet circle(128, 128, 0x00000000);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const double r = std::hypot(x - 63.5, y - 63.5);
      if (r > 52 && r < 60) circle.Fill(x, y, 1, 1, 0xA0FFA040u);
    }
  set.AddToArchive(kObj2, "obj/tex_sys30.bmt", circle.Bmt());

  Sheet field(256, 256, 0);
  Gradient(field, 0, 0, 256, 256, 0xFF302040u, 0xFF080810u, 16);
  for (int x = 0; x < 256; x += 32) field.Fill(x, 0, 1, 256, 0xFF3A2C50u);
  set.AddToArchive(kObj2, sheets::kFieldBackground, field.Bmt());

  Sheet cont(static_cast<int>(sheets::kContinueSheetSize), static_cast<int>(sheets::kContinueSheetSize), 0);
  Piece(cont, sheets::kContinueQuestion, "CONTINUE", 4, 0xFFFFE080u);
  Piece(cont, sheets::kContinueYes, "YES", 3, kWhite);
  Piece(cont, sheets::kContinueNo, "NO", 3, kWhite);
  Piece(cont, sheets::kContinueSeparator, "/", 3, kWhite);
  Piece(cont, sheets::kSaveHint, "BUTTON 4: SAVE REPLAY", 2, 0xFFC0D0FFu);
  Piece(cont, sheets::kSavedHint, "REPLAY WILL BE SAVED", 2, 0xFF80FF80u);
  set.AddToArchive(kObj2, sheets::kContinueSheet, cont.Bmt());

  // The window: rows 1 to 361 of 512 are what the game shows.
  Sheet window(1024, 512, 0x00000000);
  Gradient(window, 0, 0, 1024, 362, 0xD0102040u, 0xD0203060u, 12);
  window.Fill(0, 2, 1024, 6, 0xFFC0C8E0u);
  window.Fill(0, 354, 1024, 6, 0xFFC0C8E0u);
  set.AddToArchive(kObj2, sheets::kWindowSheet, window.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_screens", AddBattleScreens);

}  // namespace demo::earlier
