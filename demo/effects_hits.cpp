// The textures and meshes of the effects every hit and every swing shows:
// the trail bands, the hit flashes, the impact rings and pillars, dust,
// ground marks, smoke and blood, the slash streaks and the field ambience.
// White light pictures (the effects tint them) and shells whose textures
// scroll; the dust and the ground mark are lit (outward normals).
#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"

namespace demo {
namespace {

using shapes::Light;

// A band swept by a trail: u runs from the oldest sample (left) to the
// newest (right), v across the band; strongest at the newest end and along
// the middle of the band.
Light Band(double edgeSoftness) {
  return [=](double u, double v) {
    const double along = (u + 1.0) / 2.0;
    const double across = std::max(0.0, 1.0 - std::pow(std::fabs(v), edgeSoftness));
    return along * along * across;
  };
}

// A sheet of four pictures in its quarters.
std::vector<std::uint8_t> QuarterSheet(int size, const Light (&lights)[4]) {
  Canvas c(size, size);
  const int half = size / 2;
  for (int i = 0; i < 4; ++i) shapes::PaintLight(c, (i % 2) * half, (i / 2) * half, half, half, lights[i]);
  return ToBmt(c);
}

// "obj/tex_sys66.bmt": the slash streak in its top quarter.
std::vector<std::uint8_t> SlashSheet() {
  Canvas c(256, 256);
  shapes::PaintLight(c, 0, 0, 256, 64, shapes::Streak(0.3));
  return ToBmt(c);
}

void AddHitEffects(DemoSet& set) {
  // Trails.
  set.AddObj("obj/tex_sys18.bmt", shapes::LightTexture(64, Band(2.0)));
  set.AddObj("obj/tex_sys75.bmt", shapes::LightTexture(64, Band(1.0)));
  // Hit flashes and impacts.
  set.AddObj("obj/tex_sys73.bmt", shapes::LightTexture(64, shapes::Beam(0.35)));
  set.AddObj("obj/tex_sys32.bmt", shapes::LightTexture(128, shapes::Ring(0.8, 0.1)));
  set.AddObj("obj/mod_sys009.nmd", shapes::CrystalMesh("tex_sys91.bmt", 0.25, 1.0, 4));
  set.AddObj("obj/mod_eff005.nmd", shapes::RingMesh("tex_sys92.bmt", 0.5, 1.0, 0.5, 24));
  set.AddObj("obj/mod_sys012.nmd", shapes::FlareMesh("tex_sys91.bmt", 0.3, 1.2, 0.8, 24));
  set.AddObj("obj/mod_sys008.nmd", shapes::FlareMesh("tex_sys92.bmt", 0.1, 1.0, 6.0, 12));
  set.AddObj("obj/mod_sys004.nmd", shapes::ConeMesh("tex_sys91.bmt", 1.0, 0.0, 1.0, 1.0, 24));
  // Dust, ground and blood.
  set.AddObj("obj/mod_sys014.nmd", shapes::GroundRingMesh("tex_sys92.bmt", 0.6, 1.6, 32));
  set.AddObj("obj/mod_sys015.nmd", shapes::RockMesh("tex_sys06.bmt", 15));
  set.AddObj("obj/mod_sys018.nmd", shapes::RockMesh("tex_sys06.bmt", 18));
  set.AddObj("obj/mod_sys019.nmd", shapes::GroundRingMesh("tex_sys06.bmt", 0.0, 1.0, 24));
  set.AddObj("obj/tex_sys77.bmt", QuarterSheet(128, {shapes::Cloud(1), shapes::Cloud(2), shapes::Cloud(3),
                                                     shapes::Cloud(4)}));
  set.AddObj("obj/tex_sys36.bmt",
             QuarterSheet(128, {shapes::Glow(6.0), shapes::Cloud(36), shapes::Cloud(37), shapes::Glow(4.0)}));
  // Slash streaks.
  set.AddObj("obj/tex_sys66.bmt", SlashSheet());
  set.AddObj("obj/tex_sys83.bmt", shapes::LightTexture(128, shapes::Star(6, 0.2)));
  // The field's falling particles.
  set.AddObj("obj/tex_sys85.bmt", shapes::LightTexture(32, shapes::Glow(4.0)));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_hits", AddHitEffects);

}  // namespace demo
