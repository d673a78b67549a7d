// The pictures and meshes of character effect set 17 (files 121 to 140):
// the column, the swelling mesh, the dome and the twisted ring with their
// skins, and the flare; and the system's ground wave, which only this set
// draws: its wall "obj/mod_sys002.nmd" with its skin "obj/tex_sys22.bmt"
// and the glow on the ground under it, "obj/tex_sys20.bmt".
#include <algorithm>
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

Light Rings(int count) {
  return [count](double u, double v) { return 0.4 + 0.4 * std::cos(v * kPi * count) * (1.0 - 0.3 * u * u); };
}

// The wave's skin (added, turning a quarter round over its life): bright
// where the wall meets the ground (the top rows), a crest just above,
// fading to nothing at its rim, in upright streaks so that the turn shows
// (the columns wrap round the wall: whole periods across).
Light WaveWall() {
  return [](double u, double v) {
    const double rise = (v + 1.0) / 2.0;  // 0 at the ground, 1 at the rim
    const double crest = std::exp(-std::pow((rise - 0.18) / 0.08, 2.0));
    const double streaks = 0.55 + 0.45 * std::fabs(std::cos(3.0 * kPi * u));
    return std::max(std::pow(1.0 - rise, 1.5) * streaks, 0.9 * crest);
  };
}

// The glow on the ground (added, flat, growing and turning under the wave):
// a bright rim spreading round it, a soft fill inside and faint spokes, so
// that the turn shows.
Bytes GroundGlow() {
  Sheet sheet(64, 64, 0);
  PaintLight(sheet, 0, 0, 64, 64, Ring(0.78, 0.1), 0xFFE0C0);
  PaintLight(sheet, 0, 0, 64, 64, [](double u, double v) { return 0.35 * (1.0 - std::min(1.0, u * u + v * v)); },
             0xFFC080);
  PaintLight(sheet, 0, 0, 64, 64, [star = Star(8, 0.05)](double u, double v) { return 0.5 * star(u, v); }, 0xFFF0D0);
  return sheet.Bmt();
}

void AddSet17(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(121), LightPicture(64, Rings(3), 0xFFFFFF));  // column skin
  set.AddToArchive(kObj, EffectTexture(122), LightPicture(64, Rings(5), 0xFFFFFF));  // swelling skin
  set.AddToArchive(kObj, EffectTexture(123), LightPicture(64, Star(6, 0.2), 0xFFFFFF));
  set.AddToArchive(kObj, EffectTexture(124), LightPicture(64, Glow(1.2), 0xFFFFFF));  // dome skin
  set.AddToArchive(kObj, EffectTexture(125), LightPicture(64, Streak(0.5), 0xFFFFFF));  // twist skin
  set.AddToArchive(kObj, EffectMesh(121), SurfaceMesh(EffectSkin(121), 16, 2, surfaces::Tube(1.0, 0.6)));
  set.AddToArchive(kObj, EffectMesh(122), SurfaceMesh(EffectSkin(122), 16, 4, surfaces::ConeZ(1.0, 2.0)));
  set.AddToArchive(kObj, EffectMesh(123), SurfaceMesh(EffectSkin(124), 16, 8, surfaces::Ball(0, 0.0)));
  set.AddToArchive(kObj, EffectMesh(124), SurfaceMesh(EffectSkin(125), 32, 1, surfaces::Twister(1.0), 2.0));
  set.AddToArchive(kObj, "obj/tex_sys22.bmt", LightPicture(64, WaveWall(), 0xFFF0D0));
  set.AddToArchive(kObj, "obj/mod_sys002.nmd", SurfaceMesh("tex_sys22.bmt", 24, 2, surfaces::Tube(1.0, 1.5), 2.0));
  set.AddToArchive(kObj, "obj/tex_sys20.bmt", GroundGlow());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set17", AddSet17);

}  // namespace demo::earlier
