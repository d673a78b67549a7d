// The battle's stages: "dat/field.dat" with nine rows (the fields the select
// screen and the arcade course choose, 0 to 8), drawn from three stages:
// a sand courtyard inside a stone wall, a grass plain before a ring of dark
// hills, and a snow field inside an ice wall behind a band of haze (a
// translucent mesh). Rows 0-2 show them by day, 3-5 at dusk and 6-8 at
// night: another clear colour (the sky above the horizon) and light. Each
// row names its ambient field effects: sand dust and a dust band in the
// courtyard, floating stones, light curtains and tufts on the plain, and
// snow on the snow field.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/writers/field_writer.h"
#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

namespace {

constexpr int kVertexLitTextured = 1;  // position, normal, texture
constexpr float kFloorHalf = 1000.0f;
constexpr float kFloorRepeats = 40.0f;  // texture repeats across the floor

std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

std::uint32_t Scaled(std::uint32_t argb, double f) {
  auto c = [&](int shift) { return static_cast<int>(((argb >> shift) & 0xFF) * f); };
  return Argb(static_cast<int>(argb >> 24), c(16), c(8), c(0));
}

struct StageLook {
  const char* name;
  std::uint32_t tileA, tileB;     // the floor's checker
  std::uint32_t wallLow, wallHigh;
  float wallRadius, wallHeight;
  bool hills;  // a jagged top edge instead of a straight one
  bool haze;   // a translucent band before the wall
};

// 64 x 64: a checker of 16-texel tiles with darker seams.
std::vector<std::uint8_t> FloorTexture(const StageLook& look) {
  Sheet s(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint32_t c = ((x / 16) + (y / 16)) % 2 == 0 ? look.tileA : look.tileB;
      if (x % 16 == 0 || y % 16 == 0) c = Scaled(c, 0.75);
      s.pixels[static_cast<std::size_t>(y) * 64 + x] = c;
    }
  return s.Bmt();
}

// 64 x 64: from the low colour at the foot to the high one at the top, with
// darker pillars (stone and ice) or streaks (hills).
std::vector<std::uint8_t> WallTexture(const StageLook& look) {
  Sheet s(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double t = (y / 8) / 7.0;  // eight bands from the top
      const double pillar = look.hills ? ((x + y) % 16 < 2 ? 0.85 : 1.0) : ((x % 32) < 5 ? 0.7 : 1.0);
      auto mix = [&](int shift) {
        const double hi = (look.wallHigh >> shift) & 0xFF, lo = (look.wallLow >> shift) & 0xFF;
        return static_cast<int>((hi * (1.0 - t) + lo * t) * pillar);
      };
      s.pixels[static_cast<std::size_t>(y) * 64 + x] = Argb(255, mix(16), mix(8), mix(0));
    }
  return s.Bmt();
}

writers::NmdMaterial Material(const std::string& name, const std::string& texture, int triangles,
                              std::array<float, 4> diffuse = {1, 1, 1, 1}) {
  writers::NmdMaterial m;
  m.name = name;
  m.texture = texture;
  m.diffuse = diffuse;
  m.triangleCount = triangles;
  return m;
}

// The floor: a square of 2000 x 2000 on y = 0 in 8 x 8 cells facing up, its
// texture kFloorRepeats times across, v growing with z (as the scroll does).
std::vector<std::uint8_t> FloorMesh(const std::string& texture) {
  constexpr int kCells = 8;
  writers::NmdMesh m;
  m.name = "floor";
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      writers::NmdVertex v;
      const float s = static_cast<float>(i) / kCells, t = static_cast<float>(j) / kCells;
      v.position = {-kFloorHalf + 2 * kFloorHalf * s, 0.0f, -kFloorHalf + 2 * kFloorHalf * t};
      v.normal = {0, 1, 0};
      v.u = s * kFloorRepeats;
      v.v = t * kFloorRepeats;
      m.vertices.push_back(v);
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const auto a = static_cast<std::uint16_t>(j * (kCells + 1) + i);
      const auto b = static_cast<std::uint16_t>(a + 1), c = static_cast<std::uint16_t>(a + kCells + 1),
                 d = static_cast<std::uint16_t>(c + 1);
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  m.materials = {Material("ground", texture, kCells * kCells * 2)};
  return writers::BuildNmd(m);
}

// A ring round the fighters facing inward: a wall of even height, or hills
// whose tops rise and fall; `diffuse` gives a translucent band its alpha.
std::vector<std::uint8_t> RingMesh(const std::string& name, const std::string& texture, float radius, float height,
                                   bool hills, std::array<float, 4> diffuse = {1, 1, 1, 1}) {
  constexpr int kSides = 48;
  writers::NmdMesh m;
  m.name = name;
  for (int i = 0; i <= kSides; ++i) {
    const double a = 2 * kPi * i / kSides;
    const float x = static_cast<float>(std::cos(a) * radius), z = static_cast<float>(std::sin(a) * radius);
    const float top = hills ? height * static_cast<float>(0.6 + 0.4 * std::fabs(std::sin(a * 5.0))) : height;
    for (float y : {0.0f, top}) {
      writers::NmdVertex v;
      v.position = {x, y, z};
      v.normal = {static_cast<float>(-std::cos(a)), 0.0f, static_cast<float>(-std::sin(a))};
      v.u = static_cast<float>(i) * 2.0f;
      v.v = y > 0 ? 0.0f : 1.0f;
      m.vertices.push_back(v);
    }
  }
  for (int i = 0; i < kSides; ++i) {
    const auto a = static_cast<std::uint16_t>(2 * i);
    m.indices.insert(m.indices.end(), {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                                       static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1),
                                       static_cast<std::uint16_t>(a + 3)});
  }
  m.materials = {Material(name, texture, kSides * 2, diffuse)};
  return writers::BuildNmd(m);
}

// The time of day: the sky's clear colour and the light.
struct Daytime {
  std::array<float, 4> sky;
  std::array<float, 4> diffuse;
  std::array<float, 4> ambient;
  std::array<float, 3> direction;
};

// The ambient field effects of rows 0 to 8 (courtyard, plain, snow by day,
// dusk and night).
const std::array<std::int32_t, 2> kAmbience[9] = {
    {611, 621}, {631, 0}, {601, 0},    // day
    {612, 622}, {641, 0}, {601, 642},  // dusk
    {611, 0},   {642, 631}, {601, 0},  // night
};

void AddStages(DemoSet& set) {
  const StageLook looks[3] = {
      {"courtyard", Argb(255, 196, 170, 120), Argb(255, 172, 146, 100), Argb(255, 110, 96, 80),
       Argb(255, 190, 176, 150), 700.0f, 220.0f, false, false},
      {"plain", Argb(255, 96, 140, 70), Argb(255, 80, 120, 58), Argb(255, 40, 50, 70), Argb(255, 80, 96, 120),
       950.0f, 260.0f, true, false},
      {"snow", Argb(255, 236, 240, 248), Argb(255, 212, 220, 236), Argb(255, 150, 180, 210),
       Argb(255, 220, 236, 250), 800.0f, 260.0f, false, true},
  };
  const Daytime times[3] = {
      {{0.55f, 0.72f, 0.92f, 1.0f}, {1.0f, 0.97f, 0.9f, 1.0f}, {0.45f, 0.45f, 0.5f, 1.0f}, {0.3f, -1.0f, 0.6f}},
      {{0.85f, 0.5f, 0.3f, 1.0f}, {1.0f, 0.7f, 0.45f, 1.0f}, {0.4f, 0.3f, 0.3f, 1.0f}, {-0.8f, -0.5f, 0.3f}},
      {{0.05f, 0.06f, 0.16f, 1.0f}, {0.5f, 0.55f, 0.8f, 1.0f}, {0.3f, 0.3f, 0.4f, 1.0f}, {0.2f, -1.0f, -0.4f}},
  };
  for (int i = 0; i < 3; ++i) {
    const StageLook& look = looks[i];
    char floor[32], wall[32], floorTex[32], wallTex[32];
    std::snprintf(floor, sizeof floor, "fld%02d_floor.nmd", i);
    std::snprintf(wall, sizeof wall, "fld%02d_wall.nmd", i);
    std::snprintf(floorTex, sizeof floorTex, "tex_fld%02d_a.bmt", i);
    std::snprintf(wallTex, sizeof wallTex, "tex_fld%02d_b.bmt", i);
    set.AddToArchive(kObj, std::string("obj/") + floorTex, FloorTexture(look));
    set.AddToArchive(kObj, std::string("obj/") + wallTex, WallTexture(look));
    set.AddToArchive(kObj, std::string("obj/") + floor, FloorMesh(floorTex));
    set.AddToArchive(kObj, std::string("obj/") + wall,
                     RingMesh("wall", wallTex, look.wallRadius, look.wallHeight, look.hills));
    if (look.haze) {
      std::snprintf(wall, sizeof wall, "fld%02d_haze.nmd", i);
      set.AddToArchive(kObj, std::string("obj/") + wall,
                       RingMesh("haze", wallTex, look.wallRadius * 0.8f, look.wallHeight * 0.5f, false,
                                {1.0f, 1.0f, 1.0f, 0.4f}));
    }
  }

  std::vector<writers::FieldStage> rows;
  for (int row = 0; row < 9; ++row) {
    const int stage = row % 3;
    const Daytime& time = times[row / 3];
    writers::FieldStage s;
    s.background = time.sky;
    s.scrollFactor = kFloorRepeats / (2 * kFloorHalf);  // texture repeats per world unit
    char name[32];
    writers::FieldMesh floor;
    std::snprintf(name, sizeof name, "fld%02d_floor.nmd", stage);
    floor.name = name;
    floor.vertexType = kVertexLitTextured;
    writers::FieldMesh wall = floor;
    std::snprintf(name, sizeof name, "fld%02d_wall.nmd", stage);
    wall.name = name;
    s.meshes = {floor, wall};
    if (looks[stage].haze) {
      writers::FieldMesh haze = floor;
      std::snprintf(name, sizeof name, "fld%02d_haze.nmd", stage);
      haze.name = name;
      haze.depthWrite = 0;
      haze.objectWord = 2;  // blend mode: alpha, drawn in the translucent pass
      s.meshes.push_back(haze);
    }
    s.ambience = kAmbience[row];
    s.light1 = time.diffuse;
    s.light2 = time.ambient;
    s.lightDirection = time.direction;
    rows.push_back(s);
  }
  set.AddToArchive(kDat, "dat/field.dat", writers::BuildFieldDat(rows));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("stages", AddStages);

}  // namespace demo::earlier
