// The textures and meshes of the first three fighters' move effects (sets 1
// to 3: "obj/tex_eff001" to "obj/tex_eff060" and the meshes of the same
// numbers): balls, whirls, bursts and bolts whose textures scroll, glows and
// puffs, and the sheet of picture cells of 1201.
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"

namespace demo {
namespace {

using shapes::Light;

// "obj/tex_eff006.bmt": four puffs in the quarters.
std::vector<std::uint8_t> PuffSheet() {
  Canvas c(128, 128);
  for (int i = 0; i < 4; ++i)
    shapes::PaintLight(c, (i % 2) * 64, (i / 2) * 64, 64, 64, shapes::Cloud(60 + static_cast<unsigned>(i)));
  return ToBmt(c);
}

// "obj/tex_eff021.bmt": a 512-pixel sheet of 160-pixel cells, three to a
// row, each a star of its own number of points.
std::vector<std::uint8_t> CellSheet() {
  Canvas c(512, 512);
  for (int n = 0; n < 9; ++n) shapes::PaintLight(c, (n % 3) * 160, (n / 3) * 160, 160, 160, shapes::Star(n + 3, 0.2));
  return ToBmt(c);
}

void AddSets123(DemoSet& set) {
  // Set 1.
  set.AddObj("obj/tex_eff004.bmt", shapes::LightTexture(64, shapes::Stripes(2)));
  set.AddObj("obj/tex_eff005.bmt", shapes::LightTexture(128, shapes::Ring(0.6, 0.35)));
  set.AddObj("obj/tex_eff006.bmt", PuffSheet());
  set.AddObj("obj/mod_eff001.nmd", shapes::SphereMesh("tex_sys91.bmt", 16));
  set.AddObj("obj/mod_eff002.nmd", shapes::ConeMesh("tex_sys92.bmt", 1.5, 0.0, 0.5, 1.0, 24, 2.0));
  set.AddObj("obj/mod_eff003.nmd", shapes::FlareMesh("tex_sys91.bmt", 0.2, 1.0, 1.5, 16));
  set.AddObj("obj/mod_eff007.nmd", shapes::FlareMesh("tex_sys92.bmt", 0.3, 1.2, 1.5, 16));
  // Set 2.
  set.AddObj("obj/tex_eff021.bmt", CellSheet());
  set.AddObj("obj/tex_eff022.bmt", shapes::LightTexture(64, shapes::Cloud(22)));
  // Set 3.
  set.AddObj("obj/tex_eff041.bmt", shapes::LightTexture(64, shapes::Glow(4.0)));
  set.AddObj("obj/tex_eff046.bmt", shapes::LightTexture(64, shapes::Star(5, 0.2)));
  set.AddObj("obj/mod_eff041.nmd", shapes::BeamMesh("tex_sys91.bmt", 0.5, -1.0, 0.1, 3.0, 12));
  set.AddObj("obj/mod_eff042.nmd", shapes::BeamMesh("tex_sys92.bmt", 0.7, -1.0, 0.1, 4.0, 12));
  set.AddObj("obj/mod_eff046.nmd", shapes::BeamMesh("tex_sys91.bmt", 0.9, -1.5, 0.2, 5.0, 12));
  set.AddObj("obj/mod_eff043.nmd", shapes::RingMesh("tex_sys92.bmt", 0.6, 1.4, 0.3, 24));
  set.AddObj("obj/mod_eff044.nmd", shapes::SphereMesh("tex_sys92.bmt", 12));
  set.AddObj("obj/mod_eff047.nmd", shapes::SphereMesh("tex_sys91.bmt", 12));
  set.AddObj("obj/mod_eff048.nmd", shapes::CrystalMesh("tex_sys92.bmt", 0.8, 1.5, 6));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_sets123", AddSets123);

}  // namespace demo
