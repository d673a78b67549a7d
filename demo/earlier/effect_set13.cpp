// The pictures and meshes of character effect set 13 (files 41 to 60): the
// shrinking glow, the solid lit blades and spinning star (drawn with depth
// writing: lit meshes with normals), the tail mesh; and a stand-in for
// "obj/tex_eff141.bmt" (set 18's sheet, whose beam and flash cells this set
// and set 14 draw), used until set 18's own is made.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

// Metal: light along the edge, darker inside, opaque.
Bytes MetalSkin(std::uint32_t rgb) {
  Sheet sheet(32, 32, 0xFF000000u | rgb);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double shade = 0.55 + 0.45 * std::cos((x - 16) / 16.0 * 1.5);
      const auto c = [&](int shift) {
        return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * shade) << shift;
      };
      sheet.pixels[static_cast<std::size_t>(y) * 32 + x] = 0xFF000000u | c(16) | c(8) | c(0);
    }
  return sheet.Bmt();
}

// Set 18's sheet as the character sets use it: the disc (0, 0)-(0.5, 0.5),
// the spark (0, 0.5)-(0.5, 1), the flash (0.5, 0)-(0.75, 0.25), the beam
// column (0.5, 0.3)-(0.75, 0.45) and the fire column (0.75, 0)-(1, 1).
Bytes BeamSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 64, 64, Ring(0.7, 0.15), 0xFFE0A0);
  PaintLight(sheet, 0, 64, 64, 64, Star(4, 0.2), 0xFFFFFF);
  PaintLight(sheet, 64, 0, 32, 32, Glow(2.0), 0xFFFFE0);
  PaintLight(sheet, 64, 39, 32, 18, [](double u, double) { return std::exp(-u * u / 0.15); }, 0xFFFFFF);
  PaintLight(sheet, 96, 0, 32, 128, Beam(0.4), 0xFFA040);
  return sheet.Bmt();
}

void AddSet13(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(41), LightPicture(64, Glow(3.0), 0x80FFFF));  // glow
  set.AddToArchive(kObj, EffectTexture(42), MetalSkin(0xC0C8D0));
  set.AddToArchive(kObj, EffectTexture(43), MetalSkin(0xD0B070));
  set.AddToArchive(kObj, EffectTexture(44), LightPicture(64, Streak(0.4), 0x60C0FF));
  set.AddToArchive(kObj, EffectMesh(41), SurfaceMesh(EffectSkin(42), 8, 6, surfaces::Blade()));
  set.AddToArchive(kObj, EffectMesh(42), SurfaceMesh(EffectSkin(43), 8, 6, surfaces::Blade()));
  set.AddToArchive(kObj, EffectMesh(43), SurfaceMesh(EffectSkin(42), 16, 8, surfaces::Ball(4, 0.6)));
  set.AddToArchive(kObj, EffectMesh(44), SurfaceMesh(EffectSkin(44), 12, 4, surfaces::ConeZ(0.5, 3.0)));
  set.AddPlaceholder(kObj, EffectTexture(141), BeamSheet());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set13", AddSet13);

}  // namespace demo::earlier
