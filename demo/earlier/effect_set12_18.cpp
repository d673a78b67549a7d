// The pictures and meshes of character effect sets 12 and 18. Set 12: its
// file band "obj/tex_eff021.bmt" to "obj/tex_eff040.bmt" (the screen
// flash picks its picture by number; tex_eff027 is the ground mark). Set
// 18: the cell sheet "obj/tex_eff141.bmt", the flash "obj/tex_eff142.bmt",
// the flat ring "obj/tex_eff147.bmt", the swing trail's band
// "obj/tex_eff148.bmt", the flame ring "obj/mod_eff141.nmd", the slash arc
// "obj/mod_eff144.nmd" and the smoke column "obj/mod_eff145.nmd".
#include <cmath>
#include <cstdio>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/late_set_surfaces.h"

namespace demo::earlier {

namespace {

void AddSet12(DemoSet& set) {
  // The flashes: a light of its own per number, so that the picture a
  // number picks shows.
  const Light lights[4] = {Star(4, 0.2), Ring(0.6, 0.2), Glow(2.0), Cross(0.1)};
  const std::uint32_t tints[5] = {0xFFFFFF, 0xFFD080, 0x80D0FF, 0xFF80C0, 0xC0FF80};
  for (int n = 21; n <= 40; ++n) {
    if (n == 27) continue;
    char name[40];
    std::snprintf(name, sizeof name, "obj/tex_eff%03d.bmt", n);
    set.AddToArchive(kObj, name, LightPicture(64, lights[n % 4], tints[n % 5]));
  }
  // The ground mark: a soft disc, tinted red by the effect.
  set.AddToArchive(kObj, "obj/tex_eff027.bmt", LightPicture(64, Ring(0.55, 0.3), 0xFFFFFF));
}

// The set's sheet: the disc (0, 0)-(0.5, 0.5), the spark (0, 0.5)-(0.5, 1),
// the glow (0.5, 0)-(0.75, 0.25), the beam (0.5, 0.3)-(0.75, 0.45) and the
// fire column (0.75, 0)-(1, 1).
Bytes Set18Sheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 64, 64, Ring(0.7, 0.2), 0xFFC060);
  PaintLight(sheet, 0, 64, 64, 64, Star(6, 0.2), 0xFFE0FF);
  PaintLight(sheet, 64, 0, 32, 32, Glow(2.5), 0xFFA040);
  PaintLight(sheet, 64, 38, 32, 20, Beam(0.3), 0xFFFFC0);
  PaintLight(sheet, 96, 0, 32, 128, Beam(0.45), 0xFF8030);
  return sheet.Bmt();
}

// The trail's band: bright along its middle, fading with its age (u).
Bytes TrailBand(std::uint32_t rgb) {
  Sheet sheet(64, 64, 0);
  PaintLight(sheet, 0, 0, 64, 64, [](double u, double v) { return (0.3 + 0.7 * (u + 1.0) / 2.0) * (1.0 - v * v); },
             rgb);
  return sheet.Bmt();
}

void AddSet18(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff141.bmt", Set18Sheet());
  set.AddToArchive(kObj, "obj/tex_eff142.bmt", LightPicture(64, Star(8, 0.3), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff147.bmt", LightPicture(64, Ring(0.75, 0.12), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff148.bmt", TrailBand(0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff143.bmt", LightPicture(32, Beam(0.5), 0xFF9040));
  set.AddToArchive(kObj, "obj/tex_eff144.bmt", LightPicture(32, Streak(0.4), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff145.bmt", LightPicture(32, Glow(1.5), 0xA0A0A0));
  set.AddToArchive(kObj, "obj/mod_eff141.nmd", SurfaceMesh("tex_eff143.bmt", 24, 2, Tube(1.0, 0.8, 1.0), 3.0));
  set.AddToArchive(kObj, "obj/mod_eff144.nmd", SurfaceMesh("tex_eff144.bmt", 16, 2, Crescent(80, 8, 10)));
  set.AddToArchive(kObj, "obj/mod_eff145.nmd", SurfaceMesh("tex_eff145.bmt", 16, 4, Tube(1.0, 2.5, 6.0), 2.0));
}

void AddSets12And18(DemoSet& set) {
  AddSet12(set);
  AddSet18(set);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_set12_18", AddSets12And18);

}  // namespace demo::earlier
