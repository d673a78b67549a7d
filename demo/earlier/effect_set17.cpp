// The pictures and meshes of character effect set 17 (files 121 to 140):
// the column, the swelling mesh, the dome and the twisted ring with their
// skins, and the flare; and stand-ins for the system's ground wave
// ("obj/mod_sys002.nmd") and its ground glow ("obj/tex_sys20.bmt"), which
// only this set draws.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

constexpr double kPi = 3.14159265358979323846;

Light Rings(int count) {
  return [count](double u, double v) { return 0.4 + 0.4 * std::cos(v * kPi * count) * (1.0 - 0.3 * u * u); };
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
  set.AddPlaceholder(kObj, "obj/mod_sys002.nmd", SurfaceMesh("tex_sys13.bmt", 24, 2, surfaces::Tube(1.0, 1.5), 2.0));
  set.AddPlaceholder(kObj, "obj/tex_sys20.bmt", LightPicture(64, Ring(0.6, 0.3), 0xFFE0C0));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set17", AddSet17);

}  // namespace demo::earlier
