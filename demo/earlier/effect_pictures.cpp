// The pictures of the system and screen effects: lights and rings of
// "obj/tex_sys01.bmt" to "obj/tex_sys56.bmt", the shadows' and glows' blob
// "obj/tex_sys10.bmt" among them (the spark of
// "obj/tex_eff065.bmt" is set 14's sheet, effect_set14_15.cpp), the
// sheets of the title logo (tex_sys29), the round banner (tex_sys07) and the
// captions (tex_sys09) at their pixel rectangles, the trail's band
// (tex_sys18) and the cut-in pictures "obj/tex_cutin<side><nn>.bmt". Sheets
// whose cells an effect picks give each cell its own shape and tint, so that
// a wrong cell shows.
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"

namespace demo::earlier {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kCutInPictures = 13;  // one per character number

std::string Obj(const char* name) { return std::string("obj/") + name + ".bmt"; }

void AddLight(DemoSet& set, const char* name, const Light& light, std::uint32_t rgb = kWhite, int size = 64) {
  set.AddToArchive(kObj, Obj(name), LightPicture(size, light, rgb));
}

// Four quarters, each its own light and tint (left to right, top to bottom).
void AddQuarters(DemoSet& set, const char* name, const Light (&lights)[4], const std::uint32_t (&tints)[4]) {
  constexpr int kHalf = 64;
  Sheet sheet(2 * kHalf, 2 * kHalf, 0);
  for (int i = 0; i < 4; ++i) PaintLight(sheet, (i % 2) * kHalf, (i / 2) * kHalf, kHalf, kHalf, lights[i], tints[i]);
  set.AddToArchive(kObj, Obj(name), sheet.Bmt());
}

// Text on a dark plate filling a pixel rectangle of a 512 x 512 sheet.
void Plate(Sheet& sheet, int left, int top, int right, int bottom, const char* text, int cell, std::uint32_t argb) {
  sheet.Fill(left, top, right - left, bottom - top, 0x80201830u);
  const int width = static_cast<int>(std::string(text).size()) * 4 * cell - cell;
  sheet.Text(left + (right - left - width) / 2, top + (bottom - top - 5 * cell) / 2, text, cell, argb);
}

// The title logo: the slit's row (y 0 to 64, x 96 to 416) and the whole
// logo (y 64 to 128).
void AddTitleLogo(DemoSet& set) {
  Sheet sheet(512, 512, 0);
  for (int x = 96; x < 416; x += 16) sheet.Fill(x, 8, 8, 48, 0xFFB0D0FFu);
  sheet.Fill(0, 64, 512, 64, 0x60102040u);
  // "VIREL" "Q" "UAND": the block font has no Q; an O with a tail stands in.
  sheet.Text(61, 71, "VIREL", 10, 0xFFFFFFFFu);
  sheet.Glyph(261, 71, 'O', 10, 0xFFFFFFFFu);
  sheet.Fill(281, 116, 12, 8, 0xFFFFFFFFu);
  sheet.Text(301, 71, "UAND", 10, 0xFFFFFFFFu);
  set.AddToArchive(kObj, "obj/tex_sys29.bmt", sheet.Bmt());
}

// The round banner: "ROUND" in (0, 0)-(380, 80), the digits 1 to 10 in
// 70 x 80 cells five to a row from y 80, "READY" in (0, 240)-(410, 320),
// "FIGHT" in (0, 320)-(390, 400) and the line in rows 400 to 420.
void AddRoundBanner(DemoSet& set) {
  Sheet sheet(512, 512, 0);
  Plate(sheet, 0, 0, 380, 80, "ROUND", 8, 0xFFFFD070u);
  for (int n = 1; n <= 10; ++n) {
    const int x = 70 * ((n - 1) % 5), y = 80 + 80 * ((n - 1) / 5);
    // Each digit cell on its own shade.
    sheet.Fill(x + 1, y + 1, 68, 78, 0x60000000u | static_cast<std::uint32_t>(0x202020 * (n % 4 + 1)));
    const std::string digits = std::to_string(n);
    const int cell = digits.size() > 1 ? 6 : 9;
    const int width = static_cast<int>(digits.size()) * 4 * cell - cell;
    sheet.Text(x + (70 - width) / 2, y + (80 - 5 * cell) / 2, digits.c_str(), cell, 0xFFFFE0A0u);
  }
  Plate(sheet, 0, 240, 410, 320, "READY", 8, 0xFFA0D8FFu);
  Plate(sheet, 0, 320, 390, 400, "FIGHT", 8, 0xFFFF8060u);
  PaintLight(sheet, 0, 400, 512, 20, [](double, double v) { return std::exp(-v * v * 4.0); }, kWhite);
  set.AddToArchive(kObj, "obj/tex_sys07.bmt", sheet.Bmt());
}

// The two caption rows: (0, 0)-(380, 80) and (0, 80)-(380, 160).
void AddCaptions(DemoSet& set) {
  Sheet sheet(512, 512, 0);
  Plate(sheet, 0, 0, 380, 80, "K.O.", 10, 0xFFFF5040u);
  Plate(sheet, 0, 80, 380, 160, "TIME UP", 8, 0xFFFFE060u);
  set.AddToArchive(kObj, "obj/tex_sys09.bmt", sheet.Bmt());
}

// The hit sheet: the streak in the top quarter, the ring in the rest.
void AddHitSheet(DemoSet& set) {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 128, 32, Streak(0.5), kWhite);
  PaintLight(sheet, 0, 32, 128, 96, Ring(0.7, 0.15), 0xFFF0C0);
  set.AddToArchive(kObj, "obj/tex_sys53.bmt", sheet.Bmt());
}

// The streak sheet of the burst: a rising streak in the column u 0 to 0.25,
// v 0.25 to 1, a plain glow elsewhere.
void AddStreakSheet(DemoSet& set) {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 32, 32, 96, Beam(0.35), 0xFFE0A0);
  PaintLight(sheet, 64, 0, 64, 64, Glow(3.0), 0x80C0FF);
  set.AddToArchive(kObj, "obj/tex_sys56.bmt", sheet.Bmt());
}

// The trail's band: bright along its middle, u across its age.
void AddTrailBand(DemoSet& set) {
  Sheet sheet(64, 64, 0);
  PaintLight(sheet, 0, 0, 64, 64, [](double u, double v) { return (1.0 - (u + 1.0) / 2.0 * 0.7) * (1.0 - v * v); },
             kWhite);
  set.AddToArchive(kObj, "obj/tex_sys18.bmt", sheet.Bmt());
}

// The full-screen flash: bright at the centre, one corner marked (the flash
// flips half round at random).
void AddFlash(DemoSet& set) {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 128, 128, [](double u, double v) { return 0.6 * (1.0 - 0.3 * (u * u + v * v)); }, 0xFFF0E0);
  sheet.Fill(0, 0, 16, 16, 0xFFFFC040u);
  set.AddToArchive(kObj, "obj/tex_sys37.bmt", sheet.Bmt());
}

// The soft round blob of the fighters' shadows and of the summoned object's
// (drawn darkening: its grey is how much of the ground it takes, so that it
// never blacks the ground out whole) and of the glow billboards that tint it
// (added: its alpha). It fades to nothing at the plane's border.
void AddShadowBlob(DemoSet& set) {
  constexpr double kShadowDepth = 0.75;
  set.AddToArchive(kObj, "obj/tex_sys10.bmt", ShadeLightPicture(64, Glow(2.0), kShadowDepth));
}

// The cut-in pictures: the side's digit and the number on a band, the
// band's arrow pointing where the picture enters from.
void AddCutIns(DemoSet& set) {
  for (int side = 0; side <= 1; ++side)
    for (int n = 0; n < kCutInPictures; ++n) {
      Sheet sheet(128, 128, 0);
      sheet.Fill(0, 32, 128, 64, 0xC0000000u | static_cast<std::uint32_t>(0x301020 + 0x0C0408 * n));
      char text[24];
      std::snprintf(text, sizeof text, "%d%02d", side, n);
      sheet.Text(28, 52, text, 5, 0xFFFFFFFFu);
      // Side 1 (from the right) points left, side 0 (from the left) right.
      sheet.Fill(side == 1 ? 4 : 108, 56, 16, 16, 0xFFFFD040u);
      char name[40];
      std::snprintf(name, sizeof name, "obj/tex_cutin%d%02d.bmt", side, n);
      set.AddToArchive(kObj, name, sheet.Bmt());
    }
}

void AddEffectPictures(DemoSet& set) {
  AddLight(set, "tex_sys01", Star(4, 0.15), 0xFFFFE0);
  AddLight(set, "tex_sys02", Star(6, 0.25), 0xE0F0FF);
  AddQuarters(set, "tex_sys04", {Glow(2.0), Glow(4.0), Ring(0.6, 0.2), Star(8, 0.2)},
              {0x8080FF, 0xFFFFFF, 0xFFC080, 0xC0FFC0});
  AddLight(set, "tex_sys06", Glow(1.5), 0xC0C0C0);
  AddLight(set, "tex_sys13", Beam(0.2), 0xFFFFFF);
  AddLight(set, "tex_sys14", Ring(0.8, 0.12), 0xFFFFFF);
  AddLight(set, "tex_sys16", Ring(0.5, 0.3), 0xFFE0C0);
  AddLight(set, "tex_sys32", Ring(0.85, 0.1), 0xFFFFFF);
  AddQuarters(set, "tex_sys36", {CornerDrop(), CornerDrop(), Disc(0.6), CornerDrop()},
              {0xFF0000, 0xC00000, 0x800000, 0xFF4040});
  AddLight(set, "tex_sys43", Streak(0.3), 0xFFFFFF);
  AddLight(set, "tex_sys54", Cross(0.08), 0xFFFFFF);
  AddLight(set, "tex_sys55", Glow(2.5), 0xFFFFFF);
  AddShadowBlob(set);
  AddTitleLogo(set);
  AddRoundBanner(set);
  AddCaptions(set);
  AddHitSheet(set);
  AddStreakSheet(set);
  AddTrailBand(set);
  AddFlash(set);
  AddCutIns(set);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_pictures", AddEffectPictures);

}  // namespace demo::earlier
