// The pictures and meshes of character effect sets 20 to 23. Set 20: the
// cell sheet "obj/tex_eff181.bmt" (the mark, the ring, the glow and four
// spark cells), the screen burst's four pictures "obj/tex_eff182.bmt", the
// rising ribbon's band "obj/tex_eff183.bmt", the beam "obj/tex_eff184.bmt",
// the curtain "obj/tex_eff185.bmt" and the solid blade "obj/mod_eff182.nmd".
// Set 21: the solid ball "obj/mod_eff201.nmd" and the twisting flame
// "obj/mod_eff202.nmd", with stand-ins for the pictures and meshes it
// borrows from sets 14 and 16. Set 22: the tinted column
// "obj/mod_eff221.nmd", the rising spiral "obj/mod_eff222.nmd" and the
// three spark cells "obj/tex_eff221.bmt". Set 23: the spinning crown
// "obj/mod_eff244.nmd" in its skin "obj/tex_eff241.bmt", the crescent
// "obj/mod_eff245.nmd" in "obj/tex_eff242.bmt" (the battle start keeps both
// skins for the set's character) and the stroke "obj/tex_eff243.bmt".
#include <algorithm>
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/late_set_surfaces.h"

namespace demo::earlier {

namespace {

// Four quarters, each its own light and tint (left to right, top to bottom).
Bytes Quarters(const Light (&lights)[4], const std::uint32_t (&tints)[4], int half = 64) {
  Sheet sheet(2 * half, 2 * half, 0);
  for (int i = 0; i < 4; ++i) PaintLight(sheet, (i % 2) * half, (i / 2) * half, half, half, lights[i], tints[i]);
  return sheet.Bmt();
}

Bytes Set20Sheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 64, 64, Ring(0.7, 0.15), 0x80C0FF);
  PaintLight(sheet, 0, 64, 64, 64, Ring(0.8, 0.08), 0xFFFFFF);
  PaintLight(sheet, 64, 64, 64, 64, Glow(2.0), 0xC0E0FF);
  // The spark's four steps: a star that opens and thins.
  const Light steps[4] = {Star(4, 0.3), Star(4, 0.2), Star(8, 0.15), Star(8, 0.08)};
  for (int i = 0; i < 4; ++i) PaintLight(sheet, 64 + (i % 2) * 32, (i / 2) * 32, 32, 32, steps[i], 0xFFFFFF);
  return sheet.Bmt();
}

void AddSet20(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff181.bmt", Set20Sheet());
  set.AddToArchive(kObj, "obj/tex_eff182.bmt",
                   Quarters({Glow(3.0), Star(6, 0.25), Ring(0.6, 0.2), Ring(0.85, 0.08)},
                            {0xFFFFFF, 0xFFE0A0, 0xFFC080, 0xFF9060}));
  Sheet band(64, 64, 0);
  PaintLight(band, 0, 0, 64, 64, [](double u, double v) { return (0.4 + 0.6 * (u + 1.0) / 2.0) * (1.0 - v * v); },
             0xA0E0FF);
  set.AddToArchive(kObj, "obj/tex_eff183.bmt", band.Bmt());
  set.AddToArchive(kObj, "obj/tex_eff184.bmt", LightPicture(64, Streak(0.35), 0xFFFFFF));
  Sheet curtain(64, 64, 0);
  PaintLight(curtain, 0, 0, 64, 64, [](double, double v) { return 0.35 + 0.3 * (1.0 - std::fabs(v)); }, 0x200010);
  set.AddToArchive(kObj, "obj/tex_eff185.bmt", curtain.Bmt());
  set.AddToArchive(kObj, "obj/tex_eff186.bmt", LightPicture(32, Glow(0.5), 0xD0D0E0));
  set.AddToArchive(kObj, "obj/mod_eff182.nmd", SurfaceMesh("tex_eff186.bmt", 8, 2, Blade(12.0, 2.0)));
}

void AddSet21(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff201.bmt", LightPicture(32, Glow(0.5), 0xE0C080));
  set.AddToArchive(kObj, "obj/tex_eff202.bmt", LightPicture(32, Beam(0.5), 0xFF8040));
  set.AddToArchive(kObj, "obj/mod_eff201.nmd", SurfaceMesh("tex_eff201.bmt", 12, 6, Ball(3.0)));
  set.AddToArchive(kObj, "obj/mod_eff202.nmd", SurfaceMesh("tex_eff202.bmt", 32, 1, Helix(1.0, 1.0, 1.5, 0.4), 2.0));
  // Borrowed from sets 14 and 16; those sets' own files win.
  set.AddPlaceholder(kObj, "obj/tex_eff064.bmt", LightPicture(64, Ring(0.7, 0.2), 0xFFB060));
  set.AddPlaceholder(kObj, "obj/tex_eff104.bmt", LightPicture(64, Streak(0.3), 0xFFFFFF));
  set.AddPlaceholder(kObj, "obj/mod_eff062.nmd", SurfaceMesh("tex_eff064.bmt", 16, 2, Tube(1.0, 0.6, 1.0)));
  set.AddPlaceholder(kObj, "obj/mod_eff063.nmd", SurfaceMesh("tex_eff064.bmt", 16, 3, Tube(0.3, 1.0, 1.0), 2.0));
}

// The spinning crown's skin (u round it, v from the ground up its four
// spikes), drawn see-through, then added larger as its glow, then black as
// its shadow: whole, deep violet at the foot turning pale towards the tips,
// which shine white, each spike's two flanks lit apart so that the spin
// shows.
Bytes CrownSkin() {
  constexpr int kSize = 64;
  constexpr int kSpikes = 4;
  constexpr std::uint32_t kFoot = 0x5028A0, kTip = 0xE8D8FF;
  Sheet sheet(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double up = (y + 0.5) / kSize, round = (x + 0.5) / kSize;
      // A lit and a shaded flank per spike, in whole periods round the crown.
      const double flank = 0.8 + 0.2 * std::sin(2.0 * kPi * kSpikes * round);
      const double shine = std::exp(-std::pow((1.0 - up) / 0.12, 2.0));
      std::uint32_t c = 0xFF000000u;
      for (int shift : {16, 8, 0}) {
        const double foot = (kFoot >> shift) & 0xFF, tip = (kTip >> shift) & 0xFF;
        const double lit = (foot + (tip - foot) * up) * flank;
        const double level = lit + (255.0 - lit) * shine;
        // 16 levels a channel: a small palette.
        c |= static_cast<std::uint32_t>(std::lround(std::min(255.0, level) / 17.0) * 17) << shift;
      }
      sheet.pixels[static_cast<std::size_t>(y) * kSize + x] = c;
    }
  return sheet.Bmt();
}

// The crescent's skin (added, u from tip to tip, v from its inner to its
// outer edge): a cutting edge bright along the outer rim, a faint fill
// behind it, fading out at both tips.
Bytes CrescentSkin() {
  return LightPicture(
      64,
      [](double u, double v) {
        const double edge = std::exp(-std::pow((v - 0.65) / 0.25, 2.0));
        return (1.0 - u * u * u * u) * std::max(edge, 0.35 * (v + 1.0) / 2.0);
      },
      0xE8DCFF);
}

void AddSets22And23(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff221.bmt",
                   Quarters({Star(4, 0.3), Star(6, 0.2), Star(8, 0.1), Glow(1.0)},
                            {0xFFFFFF, 0xFFF0A0, 0xFFC060, 0x000000}));
  set.AddToArchive(kObj, "obj/tex_eff222.bmt", LightPicture(32, Beam(0.6), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff223.bmt", LightPicture(32, Streak(0.5), 0xC0FFC0));
  set.AddToArchive(kObj, "obj/mod_eff221.nmd", SurfaceMesh("tex_eff222.bmt", 16, 2, Tube(1.0, 0.4, 10.0), 2.0));
  set.AddToArchive(kObj, "obj/mod_eff222.nmd", SurfaceMesh("tex_eff223.bmt", 32, 1, Helix(1.0, 3.0, 1.0, 0.5), 3.0));
  set.AddToArchive(kObj, "obj/tex_eff243.bmt", LightPicture(64, Beam(0.3), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff241.bmt", CrownSkin());
  set.AddToArchive(kObj, "obj/tex_eff242.bmt", CrescentSkin());
  set.AddToArchive(kObj, "obj/mod_eff244.nmd", SurfaceMesh("tex_eff241.bmt", 24, 2, Crown(4.0, 3.0, 4)));
  set.AddToArchive(kObj, "obj/mod_eff245.nmd", SurfaceMesh("tex_eff242.bmt", 16, 2, Crescent(70, 0.8, 1.0)));
}

void AddSets20To23(DemoSet& set) {
  AddSet20(set);
  AddSet21(set);
  AddSets22And23(set);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_set20_23", AddSets20To23);

}  // namespace demo::earlier
