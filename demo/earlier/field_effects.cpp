// The pictures and meshes of the field effects: the snow flake
// "obj/tex_sys38.bmt" (in the corner of its sheet that the flakes' texture
// coordinates take), the dust "obj/tex_sys39.bmt", the drifting dust band
// round the courtyard "obj/mod_f025.nmd", the ring of floating stones
// "obj/mod_f063.nmd", the light curtains "obj/mod_f080.nmd" (additive) and
// "obj/mod_f082.nmd" (two loads), and the tufts standing round the plain
// "obj/mod_f081.nmd", with their textures.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/late_set_surfaces.h"

namespace demo::earlier {

namespace {

// The flake takes texels 1 to 33 of a 256-texel sheet.
Bytes SnowSheet() {
  Sheet sheet(256, 256, 0);
  PaintLight(sheet, 0, 0, 34, 34, Glow(1.5), 0xFFFFFF);
  return sheet.Bmt();
}

// A ring of stones hanging at heights 40 to 80: a crown turned upside down
// above the ground.
Surface Stones(double r) {
  const Surface crown = Crown(r, 40.0, 12);
  return [crown](double s, double t, float* point, float* normal) {
    crown(s, t, point, normal);
    point[1] = 80.0f - point[1];
  };
}

void AddFieldEffects(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_sys38.bmt", SnowSheet());
  set.AddToArchive(kObj, "obj/tex_sys39.bmt", LightPicture(64, Glow(1.0), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_f025.bmt", LightPicture(64, Streak(0.8), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_f063.bmt", LightPicture(64, Disc(0.9), 0xB0A890));
  set.AddToArchive(kObj, "obj/tex_f080.bmt", LightPicture(64, Beam(0.6), 0x60FFC0));
  set.AddToArchive(kObj, "obj/tex_f081.bmt", LightPicture(64, Beam(0.8), 0x70A050));
  set.AddToArchive(kObj, "obj/tex_f082.bmt", LightPicture(64, Streak(0.6), 0x80C0FF));
  // The band: 450 round, 100 high, scaled to about 75 by the effect.
  set.AddToArchive(kObj, "obj/mod_f025.nmd", SurfaceMesh("tex_f025.bmt", 48, 2, Tube(450.0, 480.0, 100.0), 6.0));
  set.AddToArchive(kObj, "obj/mod_f063.nmd", SurfaceMesh("tex_f063.bmt", 96, 2, Stones(520.0), 12.0));
  set.AddToArchive(kObj, "obj/mod_f080.nmd", SurfaceMesh("tex_f080.bmt", 48, 2, Tube(600.0, 620.0, 260.0), 4.0));
  set.AddToArchive(kObj, "obj/mod_f082.nmd", SurfaceMesh("tex_f082.bmt", 64, 1, Helix(560.0, 200.0, 2.0, 40.0), 6.0));
  set.AddToArchive(kObj, "obj/mod_f081.nmd", SurfaceMesh("tex_f081.bmt", 120, 2, Crown(400.0, 24.0, 60), 30.0));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("field_effects", AddFieldEffects);

}  // namespace demo::earlier
