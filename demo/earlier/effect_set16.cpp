// The pictures and meshes of character effect set 16 (files 101 to 120):
// the debris and marker cells, the dark burst and rising wall, the reticle,
// the two blade streaks and the solid mesh (opaque: drawn in pass 0).
#include <algorithm>
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

// The debris (0, 0.75)-(0.25, 1) and the marker (0.25, 0.75)-(0.5, 1).
Bytes PieceSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 96, 32, 32, Disc(0.7), 0x806040);
  PaintLight(sheet, 32, 96, 32, 32, Ring(0.7, 0.15), 0xFF4040);
  PaintLight(sheet, 0, 0, 128, 96, Glow(4.0), 0x404040);
  return sheet.Bmt();
}

// The wall rising in the top half, a burst in the bottom half.
Bytes WallSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 128, 64, [](double u, double v) { return (0.6 + 0.4 * std::cos(u * 9.0)) * (1.0 - v) / 2.0; },
             0xFFFFFF);
  PaintLight(sheet, 0, 64, 128, 64, Star(6, 0.3), 0xFFFFFF);
  return sheet.Bmt();
}

// The reticle's arm along the top sixteenth and its ring in the middle.
Bytes ReticleSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 128, 8, [](double u, double v) { return 1.0 - v * v; }, 0xFFFFFF);
  PaintLight(sheet, 16, 16, 96, 96, Ring(0.85, 0.08), 0xFFFFFF);
  return sheet.Bmt();
}

// Blades: a straight streak in the top half (its right half brighter, the
// turning blade's cell) and a curved one in the bottom half.
Bytes BladeSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(
      sheet, 0, 0, 128, 64,
      [](double u, double v) { return (0.7 + 0.3 * std::max(0.0, u)) * std::exp(-v * v * 6.0); }, 0xFFFFFF);
  PaintLight(sheet, 0, 64, 128, 64,
             [](double u, double v) {
               const double arc = v - 0.5 * u * u + 0.2;
               return (1.0 - u * u * 0.5) * std::exp(-arc * arc * 12.0);
             },
             0xFFFFE0);
  return sheet.Bmt();
}

Bytes CrystalSkin() {
  Sheet sheet(16, 16, 0xFFE0E8FFu);
  sheet.Fill(0, 0, 8, 8, 0xFFFFFFFFu);
  sheet.Fill(8, 8, 8, 8, 0xFFFFFFFFu);
  return sheet.Bmt();
}

void AddSet16(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(101), PieceSheet());
  set.AddToArchive(kObj, EffectTexture(102), WallSheet());
  set.AddToArchive(kObj, EffectTexture(103), ReticleSheet());
  set.AddToArchive(kObj, EffectTexture(104), BladeSheet());
  set.AddToArchive(kObj, EffectTexture(105), CrystalSkin());
  set.AddToArchive(kObj, EffectMesh(104), SurfaceMesh(EffectSkin(105), 6, 4, surfaces::Diamond()));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set16", AddSet16);

}  // namespace demo::earlier
