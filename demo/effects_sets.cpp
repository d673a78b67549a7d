// The move effects of fighter sets 4 and 5 (file numbers 061 to 067 and 081
// to 084): set 4's violet additive shells, rings and flames; set 5's solid
// lit rock and crystal.
#include <cmath>
#include <cstdio>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"

namespace demo {
namespace {

const std::uint32_t kViolet = Argb(255, 200, 140, 255);
const std::uint32_t kEmber = Argb(255, 255, 170, 90);

// "obj/tex_eff065.bmt": four flames in the quarters, one picked per frame.
std::vector<std::uint8_t> FlameCells() {
  Canvas c(128, 128);
  for (int cell = 0; cell < 4; ++cell)
    shapes::PaintLight(c, (cell % 2) * 64, (cell / 2) * 64, 64, 64, shapes::Flame(cell + 1), kEmber);
  return ToBmt(c);
}

// An opaque picture from a shade function (0..1) between two colours.
std::vector<std::uint8_t> Surface(int size, double (*shade)(double u, double v), std::uint32_t dark,
                                  std::uint32_t light) {
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double s = shade((x + 0.5) / size, (y + 0.5) / size);
      auto mix = [&](int a, int b) { return static_cast<int>(a + (b - a) * s); };
      c.Put(x, y, Argb(255, mix(R(dark), R(light)), mix(G(dark), G(light)), mix(B(dark), B(light))));
    }
  return ToBmt(c);
}

double RockShade(double u, double v) {
  const double n = std::sin(u * 37.0) * std::sin(v * 23.0) + 0.5 * std::sin((u + v) * 71.0);
  return 0.5 + 0.3 * n;
}

double CrystalShade(double u, double v) { return 0.4 + 0.6 * std::pow(std::sin(v * 3.14159), 2.0) * (0.7 + 0.3 * u); }

void AddSetEffects(DemoSet& set) {
  // Set 4.
  set.AddObj("obj/tex_eff061.bmt", shapes::LightTexture(128, shapes::Stripes(5), kViolet));
  set.AddObj("obj/tex_eff062.bmt", shapes::LightTexture(128, shapes::Stripes(8), kViolet));
  set.AddObj("obj/tex_eff063.bmt", shapes::LightTexture(128, shapes::Ring(0.8, 0.1), kViolet));
  set.AddObj("obj/tex_eff064.bmt", shapes::LightTexture(128, shapes::Glow(3.0), kViolet));
  set.AddObj("obj/tex_eff065.bmt", FlameCells());
  set.AddObj("obj/tex_eff067.bmt", shapes::LightTexture(128, shapes::Glow(2.0)));
  set.AddObj("obj/mod_eff061.nmd", shapes::SphereMesh("tex_eff061.bmt", 16));
  set.AddObj("obj/mod_eff062.nmd", shapes::ConeMesh("tex_eff062.bmt", 1.0, 0.0, 1.0, 1.0, 16, 2.0));
  set.AddObj("obj/mod_eff063.nmd", shapes::RingMesh("tex_eff061.bmt", 0.6, 1.2, 0.3, 24));
  set.AddObj("obj/mod_eff065.nmd", shapes::ConeMesh("tex_eff062.bmt", 1.0, 0.0, 0.0, 2.0, 12));
  // Set 5: lit and solid.
  set.AddObj("obj/tex_eff083.bmt", Surface(64, RockShade, Argb(255, 70, 60, 50), Argb(255, 170, 150, 120)));
  set.AddObj("obj/tex_eff084.bmt", Surface(64, CrystalShade, Argb(255, 60, 90, 160), Argb(255, 210, 240, 255)));
  set.AddObj("obj/mod_eff081.nmd", shapes::RockMesh("tex_eff083.bmt", 81));
  set.AddObj("obj/mod_eff082.nmd", shapes::CrystalMesh("tex_eff084.bmt", 0.6, 4.0, 6));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effects_sets", AddSetEffects);

}  // namespace demo
