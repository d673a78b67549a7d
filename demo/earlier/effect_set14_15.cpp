// The pictures and meshes of character effect sets 14 (files 61 to 80) and
// 15 (81 to 100): the smoke puff, the swelling wind and ring meshes, the
// flashes and glows, the four-picture flame (with the system spark in the
// top left quarter of the same sheet), the thrown solid mesh (opaque: it
// is drawn in pass 0) and the screen overlays, the last of which is also
// set 17's silhouette.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

// Light that runs in bands along v (a skin whose scrolling shows).
Light Bands(int count) {
  return [count](double u, double v) { return (0.5 + 0.5 * std::sin(v * kPi * count)) * (1.0 - 0.5 * u * u); };
}

// A flame licking upward, its tip leaning by `lean`.
Light Flame(double lean) {
  return [lean](double u, double v) {
    const double up = (1.0 - v) / 2.0;  // 0 at the bottom, 1 at the top
    const double centre = lean * up * up;
    const double width = 0.6 * (1.0 - up) + 0.05;
    const double across = (u - centre) / width;
    return std::exp(-across * across) * (1.0 - up * up);
  };
}

// The system spark's sheet: the spark in the top left quarter, a glow in
// the top right, four flame pictures across the lower half.
Bytes FlameSheet() {
  Sheet sheet(128, 128, 0);
  PaintLight(sheet, 0, 0, 64, 64, Star(5, 0.2), 0xFFFFC0);
  PaintLight(sheet, 64, 0, 64, 64, Glow(3.0), 0x80FFFF);
  const double leans[4] = {-0.3, 0.0, 0.3, 0.1};
  for (int i = 0; i < 4; ++i) PaintLight(sheet, 32 * i, 64, 32, 64, Flame(leans[i]), 0xFF8030);
  return sheet.Bmt();
}

// An opaque skin (the thrown mesh is drawn in the opaque pass).
Bytes OpaqueSkin() {
  Sheet sheet(32, 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t g = static_cast<std::uint32_t>(120 + 100 * ((x / 4 + y / 4) % 2));
      sheet.pixels[static_cast<std::size_t>(y) * 32 + x] = 0xFF000000u | g << 16 | g << 8 | (g / 2);
    }
  return sheet.Bmt();
}

// 1506's sheet: the bar in the top sixteenth, the overlay below it.
Bytes BarSheet() {
  Sheet sheet(256, 256, 0);
  PaintLight(sheet, 0, 0, 256, 16, [](double u, double v) { return (1.0 - 0.3 * (u + 1.0) / 2.0) * (1.0 - v * v); },
             0xFFFFFF);
  PaintLight(sheet, 0, 16, 256, 240, [](double u, double v) { return 0.35 * (0.5 + 0.5 * std::sin(u * 20.0 + v)); },
             0x203040);
  return sheet.Bmt();
}

// Diagonal stripes that tile.
Bytes Stripes(std::uint32_t rgb, int count) {
  return LightPicture(128, [count](double u, double v) { return 0.3 + 0.3 * std::sin((u + v) * kPi * count); }, rgb);
}

// A figure: head and shoulders (the silhouette), tiling as an overlay too.
Light Figure() {
  return [](double u, double v) {
    const double head = (u * u + (v + 0.45) * (v + 0.45)) < 0.06 ? 1.0 : 0.0;
    const double body = (v > -0.2 && std::fabs(u) < 0.45 * (1.0 - (v + 0.2) * 0.2) + 0.1 * (v + 0.2)) ? 1.0 : 0.0;
    return std::max(head, body);
  };
}

void AddSet14(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(61), LightPicture(64, Glow(1.8), 0xD0D0D0));  // puff
  set.AddToArchive(kObj, EffectTexture(62), LightPicture(64, Bands(4), 0xA0E0FF));   // wind skin
  set.AddToArchive(kObj, EffectTexture(63), LightPicture(64, Star(4, 0.2), 0xC0E0FF));
  set.AddToArchive(kObj, EffectTexture(64), LightPicture(64, Ring(0.55, 0.3), 0xFFE0A0));
  set.AddToArchive(kObj, EffectTexture(65), FlameSheet());
  set.AddToArchive(kObj, EffectTexture(66), LightPicture(64, Bands(2), 0xFFFFFF));  // ring skin
  set.AddToArchive(kObj, EffectTexture(67), LightPicture(64, Bands(3), 0xFFC080));  // cone skin
  set.AddToArchive(kObj, EffectTexture(68), LightPicture(64, Bands(6), 0x80FFC0));  // twister skin
  set.AddToArchive(kObj, EffectMesh(61), SurfaceMesh(EffectSkin(62), 16, 4, surfaces::Tube(2.0, 0.3)));
  set.AddToArchive(kObj, EffectMesh(62), SurfaceMesh(EffectSkin(66), 24, 2, surfaces::Tube(1.0, 1.0), 2.0));
  set.AddToArchive(kObj, EffectMesh(63), SurfaceMesh(EffectSkin(67), 16, 4, surfaces::ConeZ(1.0, 2.0)));
  set.AddToArchive(kObj, EffectMesh(64), SurfaceMesh(EffectSkin(68), 32, 1, surfaces::Twister(2.0), 3.0));
}

void AddSet15(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(81), OpaqueSkin());
  set.AddToArchive(kObj, EffectTexture(82), BarSheet());
  set.AddToArchive(kObj, EffectTexture(83), Stripes(0x4060A0, 6));
  set.AddToArchive(kObj, EffectTexture(84), LightPicture(128, Figure(), 0xFFFFFF));
  set.AddToArchive(kObj, EffectMesh(81), SurfaceMesh(EffectSkin(81), 8, 6, surfaces::Blade()));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set14", AddSet14);
VQ_DEMO_CONTRIBUTOR("effect_set15", AddSet15);

}  // namespace demo::earlier
