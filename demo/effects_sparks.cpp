// The system effects' textures and meshes: the hit sparks and bursts and
// the rings, beams and shock meshes. White light pictures (the effects
// tint them) and shells whose textures scroll.
#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"

namespace demo {
namespace {

using shapes::Light;

Light Max(Light a, Light b) {
  return [=](double u, double v) { return std::max(a(u, v), b(u, v)); };
}

// "obj/tex_sys53.bmt": a streak in the top quarter, a star burst below.
std::vector<std::uint8_t> SparkSheet() {
  Canvas c(128, 128);
  shapes::PaintLight(c, 0, 0, 128, 32, shapes::Streak(0.35));
  shapes::PaintLight(c, 0, 32, 128, 96, Max(shapes::Star(8, 0.25), shapes::Rays(12, 53)));
  return ToBmt(c);
}

// "obj/tex_sys56.bmt": a vertical beam down the left quarter from a quarter
// of the height (its top part is the cross), a ring over the right three
// quarters.
std::vector<std::uint8_t> BeamAndRingSheet() {
  Canvas c(256, 256);
  shapes::PaintLight(c, 0, 64, 64, 192, shapes::Beam(0.25));
  shapes::PaintLight(c, 64, 0, 192, 256, shapes::Ring(0.78, 0.1));
  return ToBmt(c);
}

void AddSparkEffects(DemoSet& set) {
  set.AddObj("obj/tex_sys53.bmt", SparkSheet());
  set.AddObj("obj/tex_sys54.bmt", shapes::LightTexture(128, shapes::Star(4, 0.18)));
  set.AddObj("obj/tex_sys56.bmt", BeamAndRingSheet());
  set.AddObj("obj/tex_sys61.bmt", shapes::LightTexture(128, shapes::Glow(3.5)));
  set.AddObj("obj/tex_sys63.bmt", shapes::LightTexture(128, shapes::Glow(5.0)));
  set.AddObj("obj/tex_sys64.bmt", shapes::LightTexture(128, shapes::Rays(16, 64)));
  set.AddObj("obj/tex_sys67.bmt", shapes::LightTexture(128, shapes::Star(6, 0.12)));
  set.AddObj("obj/tex_sys70.bmt", shapes::LightTexture(128, shapes::Glow(2.5)));
  set.AddObj("obj/tex_sys71.bmt", shapes::LightTexture(128, shapes::CornerRay(0.08)));
  set.AddObj("obj/tex_sys78.bmt", shapes::LightTexture(128, Max(shapes::Glow(8.0), shapes::Rays(6, 78))));
  set.AddObj("obj/tex_sys13.bmt", shapes::LightTexture(128, shapes::Ring(0.8, 0.08)));
  set.AddObj("obj/tex_sys16.bmt", shapes::LightTexture(128, Max(shapes::Ring(0.75, 0.12), shapes::Glow(6.0))));
  set.AddObj("obj/tex_sys74.bmt", shapes::LightTexture(128, shapes::Ring(0.7, 0.2)));
  set.AddObj("obj/tex_sys06.bmt", shapes::LightTexture(128, shapes::Cloud(6)));
  // The shells' textures: bands that scroll around them.
  set.AddObj("obj/tex_sys91.bmt", shapes::LightTexture(128, shapes::Stripes(4)));
  set.AddObj("obj/tex_sys92.bmt", shapes::LightTexture(128, shapes::Stripes(6)));

  set.AddObj("obj/mod_sys001.nmd", shapes::FlareMesh("tex_sys91.bmt", 0.5, 1.6, 1.2, 24));
  set.AddObj("obj/mod_sys003.nmd", shapes::ConeMesh("tex_sys91.bmt", 1.0, 0.0, 0.6, 1.0, 24));
  set.AddObj("obj/mod_sys007.nmd", shapes::BeamMesh("tex_sys91.bmt", 0.45, 0.0, 0.15, 4.0, 12));
  set.AddObj("obj/mod_sys013.nmd", shapes::RingMesh("tex_sys91.bmt", 0.4, 1.5, 0.25, 24));
  set.AddObj("obj/mod_sys017.nmd", shapes::DomeMesh("tex_sys92.bmt", 24));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_sparks", AddSparkEffects);

}  // namespace demo
