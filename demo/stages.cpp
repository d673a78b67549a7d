// The battle's stages: "dat/field.dat" with three stages, each a tiled
// ground ("obj/fld%02d_ground.nmd") and a wall ring far around it
// ("obj/fld%02d_wall.nmd"), with their textures. Stage 0 has the warm mist,
// stage 1 the amber mist and stage 2 falling particles.
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/effects_shapes.h"
#include "demo/writers/field_writer.h"

namespace demo {
namespace {

struct StageLook {
  std::uint32_t tileA, tileB;   // the ground's checker
  std::uint32_t wallLow, wallHigh;
  std::array<float, 4> sky;
  int ambience;
};

// A 128 x 128 checker of 8 x 8 tiles with soft seams.
std::vector<std::uint8_t> GroundTexture(const StageLook& look) {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const bool a = ((x / 16) + (y / 16)) % 2 == 0;
      const bool seam = x % 16 == 0 || y % 16 == 0;
      std::uint32_t colour = a ? look.tileA : look.tileB;
      if (seam) colour = Argb(255, R(colour) * 3 / 4, G(colour) * 3 / 4, B(colour) * 3 / 4);
      c.Put(x, y, colour);
    }
  return ToBmt(c);
}

// 64 x 64: a vertical gradient with darker pillars.
std::vector<std::uint8_t> WallTexture(const StageLook& look) {
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double t = y / 63.0;
      const double pillar = (x % 32) < 6 ? 0.6 : 1.0;
      auto mix = [&](int lo, int hi) { return static_cast<int>((lo * t + hi * (1.0 - t)) * pillar); };
      c.Put(x, y, Argb(255, mix(R(look.wallLow), R(look.wallHigh)), mix(G(look.wallLow), G(look.wallHigh)),
                       mix(B(look.wallLow), B(look.wallHigh))));
    }
  return ToBmt(c);
}

// A flat square of 80 x 80 mesh units (1600 world units at the stage's
// scale of 20) facing up, its texture repeated 16 times each way.
std::vector<std::uint8_t> GroundMesh(const std::string& texture) {
  shapes::MeshBuilder b(texture);
  b.Grid(8, 8, false,
         [](double s, double t, float* p, float* n) {
           p[0] = static_cast<float>(-40.0 + 80.0 * s);
           p[1] = 0.0f;
           p[2] = static_cast<float>(-40.0 + 80.0 * t);
           n[0] = 0.0f;
           n[1] = 1.0f;
           n[2] = 0.0f;
         },
         16.0, 16.0);
  return b.Build();
}

void AddStages(DemoSet& set) {
  const StageLook looks[3] = {
      {Argb(255, 150, 130, 100), Argb(255, 120, 100, 80), Argb(255, 90, 70, 60), Argb(255, 200, 170, 140),
       {0.55f, 0.45f, 0.35f, 1.0f}, 1},
      {Argb(255, 110, 120, 90), Argb(255, 85, 95, 70), Argb(255, 70, 60, 40), Argb(255, 230, 180, 110),
       {0.8f, 0.55f, 0.3f, 1.0f}, 2},
      {Argb(255, 90, 100, 130), Argb(255, 70, 75, 105), Argb(255, 30, 30, 60), Argb(255, 120, 130, 190),
       {0.12f, 0.12f, 0.25f, 1.0f}, 3},
  };
  std::vector<writers::FieldStage> stages;
  for (int i = 0; i < 3; ++i) {
    char ground[32], wall[32], groundTex[32], wallTex[32];
    std::snprintf(ground, sizeof ground, "fld%02d_ground.nmd", i);
    std::snprintf(wall, sizeof wall, "fld%02d_wall.nmd", i);
    std::snprintf(groundTex, sizeof groundTex, "tex_fld%02d_a.bmt", i);
    std::snprintf(wallTex, sizeof wallTex, "tex_fld%02d_b.bmt", i);
    set.AddObj(std::string("obj/") + groundTex, GroundTexture(looks[i]));
    set.AddObj(std::string("obj/") + wallTex, WallTexture(looks[i]));
    set.AddObj(std::string("obj/") + ground, GroundMesh(groundTex));
    set.AddObj(std::string("obj/") + wall, shapes::ConeMesh(wallTex, 60.0, -1.0, 60.0, 30.0, 32, 12.0));

    writers::FieldStage s;
    s.background = looks[i].sky;
    s.scrollFactor = 16.0f / (80.0f * 20.0f);  // texture repeats per world unit
    writers::FieldMesh g;
    g.name = ground;
    g.vertexType = 1;  // position, normal, texture
    writers::FieldMesh w = g;
    w.name = wall;
    s.meshes = {g, w};
    s.ambience = {looks[i].ambience, 0};
    s.light1 = {1.0f, 0.95f, 0.9f, 1.0f};
    s.light2 = {0.45f, 0.45f, 0.5f, 1.0f};
    s.lightDirection = {0.3f, -1.0f, 0.6f};
    stages.push_back(s);
  }
  set.AddDat("dat/field.dat", writers::BuildFieldDat(stages));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("stages", AddStages);

}  // namespace demo
