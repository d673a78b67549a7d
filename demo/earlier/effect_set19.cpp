// The pictures and meshes of character effect set 19: the summoned object
// "obj/mod_eff161.nmd" (drawn untextured), the swelling dome
// "obj/mod_eff162.nmd", the swirls "obj/mod_eff163.nmd" and
// "obj/mod_eff165.nmd", the rising column "obj/mod_eff164.nmd", the band
// "obj/mod_eff166.nmd" and the burst "obj/mod_eff167.nmd"; the column sheet
// "obj/tex_eff165.bmt" (the column strip left, a flare right), the flare
// "obj/tex_eff166.bmt", the flash "obj/tex_eff167.bmt" and the sheet
// "obj/tex_eff168.bmt" (two sparks, eight marker cells, the streak).
#include <cstdio>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/late_set_surfaces.h"

namespace demo::earlier {

namespace {

Bytes ColumnSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 32, 128, Beam(0.35), 0xC0E0FF);
  PaintLight(sheet, 32, 0, 96, 128, Glow(2.0), 0xE0F0FF);
  return sheet.Bmt();
}

// 256 x 256: spark A (0, 0)-(128, 128), spark B (128, 0)-(256, 128), the
// markers in 32 x 32 cells from (0, 128), each with its digit, and the
// streak in the rows 192 to 224.
Bytes Set19Sheet() {
  Sheet sheet(256, 256, 0);
  PaintLight(sheet, 0, 0, 128, 128, Star(4, 0.2), 0xFFFFFF);
  PaintLight(sheet, 128, 0, 128, 128, Ring(0.6, 0.15), 0xC0FFFF);
  for (int n = 0; n < 8; ++n) {
    PaintLight(sheet, 32 * n, 128, 32, 32, Disc(0.8), 0x403060);
    char digit[2] = {static_cast<char>('1' + n), 0};
    sheet.Text(32 * n + 10, 136, digit, 3, 0xFFFFE060u);
  }
  PaintLight(sheet, 0, 192, 256, 32, Streak(0.4), 0xFFFFFF);
  return sheet.Bmt();
}

void AddSet19(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff165.bmt", ColumnSheet());
  set.AddToArchive(kObj, "obj/tex_eff166.bmt", LightPicture(64, Star(5, 0.25), 0xFFF0C0));
  set.AddToArchive(kObj, "obj/tex_eff167.bmt", LightPicture(64, Glow(1.5), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/tex_eff168.bmt", Set19Sheet());
  set.AddToArchive(kObj, "obj/tex_eff161.bmt", LightPicture(32, Glow(1.0), 0xB0A0FF));
  set.AddToArchive(kObj, "obj/tex_eff162.bmt", LightPicture(32, Ring(0.5, 0.5), 0x80FF80));
  set.AddToArchive(kObj, "obj/tex_eff163.bmt", LightPicture(32, Streak(0.5), 0xA0FFA0));
  set.AddToArchive(kObj, "obj/tex_eff164.bmt", LightPicture(32, Beam(0.5), 0xFFFFFF));
  set.AddToArchive(kObj, "obj/mod_eff161.nmd",
                   SurfaceMesh("tex_eff161.bmt", 8, 6, Ball(5.0), 1.0, {0.7f, 0.6f, 1.0f, 1.0f}));
  set.AddToArchive(kObj, "obj/mod_eff162.nmd", SurfaceMesh("tex_eff162.bmt", 16, 8, Ball(1.0)));
  set.AddToArchive(kObj, "obj/mod_eff163.nmd", SurfaceMesh("tex_eff163.bmt", 32, 1, Helix(8.0, 20.0, 2.0, 4.0), 3.0));
  set.AddToArchive(kObj, "obj/mod_eff164.nmd", SurfaceMesh("tex_eff164.bmt", 16, 2, Tube(5.0, 4.0, 5.0), 2.0));
  set.AddToArchive(kObj, "obj/mod_eff165.nmd", SurfaceMesh("tex_eff163.bmt", 32, 1, Helix(10.0, 10.0, 1.5, 5.0), 2.0));
  set.AddToArchive(kObj, "obj/mod_eff166.nmd", SurfaceMesh("tex_eff162.bmt", 24, 1, Tube(1.0, 1.2, 0.6), 2.0));
  set.AddToArchive(kObj, "obj/mod_eff167.nmd", SurfaceMesh("tex_eff164.bmt", 16, 3, Tube(0.5, 6.0, 10.0), 2.0));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_set19", AddSet19);

}  // namespace demo::earlier
