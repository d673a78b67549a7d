// The record viewer's sheets: the name strips of the game types and the
// characters ("obj/tex_sys25.bmt"), the labels, cursor and dialog words
// ("obj/tex_sys26.bmt") and the small character icons ("obj/tex_sys31.bmt").
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/screens/fighter_art.h"
#include "virelquand4/game/modes/mode_sheets.h"

using namespace vq4;

namespace demo {
namespace {

using sheets::Rect;

int I(float v) { return static_cast<int>(v); }

// Fills the cell except 2 pixels at the top and bottom, with half-bright colour and alpha fading
// from 220 at the left to 60 at the right; at the middle the fade is 0.5, giving alpha 140. Text
// starts 10 pixels in, centred in a 32-pixel height.
void Strip(Canvas& c, const Rect& r, std::uint32_t colour, TextPainter& font, const std::string& text) {
  for (int y = I(r.y0) + 2; y < I(r.y1) - 2; ++y)
    for (int x = I(r.x0); x < I(r.x1); ++x) {
      const double fade = 1.0 - (x - r.x0) / (r.x1 - r.x0);
      c.Put(x, y, Argb(static_cast<int>(60 + 160 * fade), R(colour) / 2, G(colour) / 2, B(colour) / 2));
    }
  font.Draw(c, I(r.x0) + 10, I(r.y0) + (32 - font.height()) / 2, text, Argb(255, 255, 255, 255));
}

Bytes Names(TextPainter& font) {
  const char* const kTypes[6] = {"ARCADE", "VS COM", "VS PLAYER", "NETWORK", "TRAINING", "WATCH"};
  Canvas c(I(sheets::kNameSheetWidth), I(sheets::kNameSheetHeight));
  // Game types use one shared gold; character strips use each fighter's own colour and name.
  for (int t = 0; t < 6; ++t) Strip(c, sheets::GameTypeName(t), Argb(255, 200, 160, 60), font, kTypes[t]);
  for (int f = 0; f < kFighterCount; ++f) Strip(c, sheets::CharacterName(f), Look(f).colour, font, Look(f).name);
  return ToBmt(c);
}

Bytes Items(TextPainter& font) {
  const char* const kTexts[sheets::kItemCount] = {
      "CHARACTER",           "VERSUS", "REPLAY", "PLAY TIME", "BATTLES", "PLAYED", "SHARE", "RESET VERSUS RECORDS?",
      "DELETE THIS REPLAY?", "YES",    "NO",     ">",         "WIN",     "/",
  };
  Canvas c(I(sheets::kRecordItemSheetWidth), I(sheets::kRecordItemSheetHeight));
  for (int i = 0; i < sheets::kItemCount; ++i) {
    const Rect r = sheets::RecordItemCell(i);
    // Items up to kItemReplayPage are gold headings; the rest are white.
    const std::uint32_t colour = i <= sheets::kItemReplayPage ? Argb(255, 255, 220, 150) : Argb(255, 255, 255, 255);
    const int top = I(r.y0) + (32 - font.height()) / 2;
    // A black copy 1 pixel down and right is drawn first as a shadow.
    font.DrawCentred(c, I((r.x0 + r.x1) / 2) + 1, top + 1, kTexts[i], Argb(255, 0, 0, 0));
    font.DrawCentred(c, I((r.x0 + r.x1) / 2), top, kTexts[i], colour);
  }
  return ToBmt(c);
}

Bytes Icons(TextPainter& font) {
  Canvas c(I(sheets::kRecordIconSheetWidth), I(sheets::kRecordIconSheetHeight));
  for (int f = 0; f < kFighterCount; ++f) {
    const Rect r = sheets::RecordIcon(f);
    // A one-pixel border of the cell is left unpainted around the fighter's colour.
    for (int y = I(r.y0) + 1; y < I(r.y1) - 1; ++y)
      for (int x = I(r.x0) + 1; x < I(r.x1) - 1; ++x) c.Put(x, y, Look(f).colour);
    // The glow sits near the cell's left end, and the name is centred 10 pixels to the right of
    // the cell's middle, so the two don't overlap.
    PaintGlow(c, f, r.x0 + 20, r.y0 + 16, 18, 0.8);
    font.DrawCentred(c, I((r.x0 + r.x1) / 2) + 10, I(r.y0) + (32 - font.height()) / 2, Look(f).name,
                     Argb(255, 255, 255, 255));
  }
  return ToBmt(c);
}

void AddRecordViewerScreen(DemoSet& set) {
  TextPainter names(20), items(20), icons(16);
  // All three fonts must load; otherwise the failure is reported and no sheet is added.
  if (!names.ok() || !items.ok() || !icons.ok()) return set.Fail("no font for the record viewer");
  set.AddObj("obj/tex_sys25.bmt", Names(names));
  set.AddObj("obj/tex_sys26.bmt", Items(items));
  set.AddObj("obj/tex_sys31.bmt", Icons(icons));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("record_viewer", AddRecordViewerScreen);

}  // namespace demo
