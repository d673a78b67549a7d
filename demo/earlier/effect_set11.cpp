// The pictures and meshes of character effect set 11 (files 1 to 20 of
// obj/tex_eff and obj/mod_eff): the burst's spiked shell and its rings, the
// ground shock's wall, disc and pillars, the rising sprite, the mesh piece
// and the flare.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"
#include "demo/earlier/set_surfaces.h"

namespace demo::earlier {

namespace {

void AddSet11(DemoSet& set) {
  set.AddToArchive(kObj, EffectTexture(1), LightPicture(64, Star(6, 0.3), 0xFFD080));        // the burst's skin
  set.AddToArchive(kObj, EffectTexture(2), LightPicture(64, Ring(0.75, 0.12), 0xC0E0FF));    // ring
  set.AddToArchive(kObj, EffectTexture(3), LightPicture(64, Beam(0.6), 0xFFB060));           // the shock wall's skin
  // The pillar: bright along its middle, the same all the way up (its
  // texture repeats three to six times).
  set.AddToArchive(kObj, EffectTexture(4),
                   LightPicture(64, [](double u, double) { return std::exp(-u * u / 0.08); }, 0xFFE0A0));
  set.AddToArchive(kObj, EffectTexture(5), LightPicture(64, Ring(0.6, 0.25), 0xFF9040));     // ground disc
  set.AddToArchive(kObj, EffectTexture(6), LightPicture(64, Glow(2.5), 0xF0F0FF));           // rising sprite
  set.AddToArchive(kObj, EffectTexture(7), LightPicture(64, Glow(1.0), 0xFFFFFF));           // the piece's skin
  set.AddToArchive(kObj, EffectTexture(8), LightPicture(64, Star(8, 0.15), 0xFFFFFF));       // flare
  set.AddToArchive(kObj, EffectMesh(1), SurfaceMesh("tex_eff001.bmt", 24, 12, surfaces::Ball(6, 0.35), 2.0));
  set.AddToArchive(kObj, EffectMesh(2), SurfaceMesh("tex_eff003.bmt", 24, 2, surfaces::Tube(1.0, 1.2), 3.0));
  set.AddToArchive(kObj, EffectMesh(3), SurfaceMesh("tex_eff007.bmt", 6, 4, surfaces::Diamond()));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_set11", AddSet11);

}  // namespace demo::earlier
