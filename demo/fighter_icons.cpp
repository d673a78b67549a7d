// The fighters' icon pictures "obj/tex_ic%02d.bmt", one for every character
// number a side can hold (0 to 9), each 256 x 128: the icon in the upper half
// (the game shows it 128 x 64, so it is painted twice as wide as it looks;
// its top rows are clear, for the battle's vitality bar lies over them),
// then two name strips 30 texels high at rows 64 and 96, the first for the
// left side (name toward the icon on the left), the second for the right.
// The name plane shows a strip 96 x 24, so the strips are painted wide too.
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/hud_paint.h"
#include "demo/screens/fighter_art.h"

namespace demo {
namespace {

using hud::Align;

// The icon's colours from the fighter's look, so the status display shows
// the fighter the mode screens show.
struct IconLook {
  const char* name;
  std::uint32_t backdrop;
  std::uint32_t skin;
  std::uint32_t hair;
  std::uint32_t shirt;
};

IconLook IconColours(int number) {
  const FighterLook& look = Look(number);
  return {look.name, hud::Scale(look.colour, 0.45), Argb(255, 235, 195, 165), look.accent, look.colour};
}

// The icon as it looks on the screen, 128 x 64: a backdrop fading to the
// side, a head and shoulders, the character's number in a corner. The top
// 20 rows stay clear: the battle puts the vitality bar's outer end there.
Canvas IconPicture(int number, const IconLook& look, hud::Fonts& fonts) {
  constexpr int top = 20;
  Canvas c(128, 64);
  for (int y = top; y < 64; ++y)
    for (int x = 0; x < 128; ++x) c.Put(x, y, hud::Scale(look.backdrop, 0.6 + 0.8 * x / 127.0));
  // Shoulders: the top of a wide ellipse under the head.
  for (int y = 50; y < 64; ++y)
    for (int x = 34; x < 94; ++x) {
      const double dx = (x + 0.5 - 64) / 30.0, dy = (y + 0.5 - 74) / 22.0;
      if (dx * dx + dy * dy <= 1.0) c.Put(x, y, hud::Scale(look.shirt, 1.1 - 0.4 * (y - 50) / 13.0));
    }
  hud::Disc(c, 64, 35, 12, look.hair);
  hud::Disc(c, 64, 38, 10.5, look.skin);
  hud::Disc(c, 59.5, 37.5, 1.4, Argb(255, 30, 30, 40));
  hud::Disc(c, 68.5, 37.5, 1.4, Argb(255, 30, 30, 40));
  char text[8];
  std::snprintf(text, sizeof text, "%d", number);
  hud::FitText(c, fonts, 2, 44, 20, 18, text, Argb(255, 255, 255, 255), 16);
  hud::StrokeRect(c, 0, top, 128, 64, 1, Argb(255, 0, 0, 0));
  return c;
}

// A name as the 96 x 24 plane shows it.
Canvas NameStrip(const IconLook& look, Align align, hud::Fonts& fonts) {
  Canvas c(96, 24);
  hud::FitText(c, fonts, 2, 0, 92, 24, look.name, Argb(255, 255, 255, 255), 20, align);
  return c;
}

void AddFighterIcons(DemoSet& set) {
  hud::Fonts fonts;
  if (!fonts.ok()) return set.Fail("no font for the fighter icons");
  for (int number = 0; number < kFighterCount; ++number) {
    const IconLook look = IconColours(number);
    Canvas sheet(256, 128);
    hud::StretchOnto(sheet, IconPicture(number, look, fonts), 0, 0, 256, 64);
    hud::StretchOnto(sheet, NameStrip(look, Align::kLeft, fonts), 0, 64, 256, 30);
    hud::StretchOnto(sheet, NameStrip(look, Align::kRight, fonts), 0, 96, 256, 30);
    char name[32];
    std::snprintf(name, sizeof name, "obj/tex_ic%02d.bmt", number);
    set.AddObj(name, ToBmt(sheet));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighter_icons", AddFighterIcons);

}  // namespace demo
