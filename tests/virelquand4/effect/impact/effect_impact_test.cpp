/*
 * Checks the impact effects through the shared effect fixture. It covers a frame table of per-part
 * values, part counts and draw traces, where 129 sits on a turned blow, end of life, adds that
 * fail when a mesh or texture file is missing, and a rendered check that 156's pillar comes down.
 * Four helpers build the add calls. Blow fills position, vector and x. Rays adds a lifetime in n
 * to a fixed blow, and Swirl does the same with key 5 and extra angles in q. Ground sets position,
 * x and an optional colour. 170 and 180 take their lifetime from n, so their tests must use Rays
 * or Swirl.
 */
#include "virelquand4/effect/impact/effect_impact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// 129, 148, 149: the struck point, the blow's direction, the size.
AddCall Blow(std::vector<float> at, std::vector<float> direction, float x) {
  AddCall a;
  a.position = std::move(at);
  a.vector = std::move(direction);
  a.x = x;
  return a;
}
// The lifetime goes in n, which I170Lifetime reads back as 10, and k goes in x.
AddCall Rays(int life, float k) {
  AddCall a = Blow({1, 2, 3}, {20, 30, 40}, k);
  a.n = life;
  return a;
}
// The effects place their parts by the ground, not the given height: I155OnTheGround puts the disc
// at y 0 and I156RingAtOne puts the ring at y 1, both ignoring y 7.
AddCall Ground(float x, std::vector<float> colour = {}) {
  AddCall a;
  a.position = {3, 7, 4};
  a.x = x;
  a.p = std::move(colour);
  return a;
}
// Key 5 is passed, yet I180Keyless expects the effect's key to be -1.
AddCall Swirl(std::vector<float> extra) {
  AddCall a = Blow({1, 2, 3}, {10, 0, 0}, 8);
  a.key = 5;
  a.q = std::move(extra);
  a.n = 20;
  return a;
}

// Worked numbers: for 148 with x 10, the scale is 0.4 * 10 + 2 = 6. Its alpha at frame 9 of 16 is
// t = 0.5625, so it is 1 - 2 * (0.5625 - 0.5) = 0.875. For 129 the same shape gives 0.9333 at
// frame 16 of 30 and 0.5333 at frame 22. I129Roll and I149Roll replace the blow's z rotation with
// a scripted draw (20, then the second draw 40). I170Turn's y of 130 is the blow's 30 plus the
// draw 100. For 155, ring 4 starts at frame 20 and still shows at 40. For 156, the pillar height
// 24.66 at frame 1 is 3 + 24 * 0.95².
const FrameCase kImpactFrames[] = {
    // 148 (life 16): 5 back along the blow, size 0.4 x + 2.
    {"I148Back", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 1, "mesh", Field::kPosition, {0, 0, -5}},
    {"I148Scale", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 1, "mesh", Field::kScale, {6, 6, 6}},
    {"I148Colour", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 8, "mesh", Field::kColour, {0.5f, 1, 1, 1}},
    {"I148Fades", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 9, "mesh", Field::kAlpha, {0.875f}},
    {"I148Scrolls", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 9, "mesh", Field::kScroll, {-0.325f, 0}},
    {"I148Turned", 148, true, {}, Blow({0, 0, 0}, {0, 90, 0}, 10), 1, "mesh", Field::kRotation, {0, 90, 0}},
    {"I148Keyless", 148, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 1, "", Field::kKey, {-1}},
    // 129 (life 30): 6 back; two flattened rings at their own roll; a spark.
    {"I129Back", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 1, "", Field::kPosition, {1, 1, -5}},
    {"I129Mesh0", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 1, "mesh0", Field::kScale, {7.2f, 7.2f, 4.5f}},
    {"I129Mesh1", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 1, "mesh1", Field::kScale, {9, 9, 6}},
    {"I129Roll", 129, true, {20}, Blow({1, 1, 1}, {5, 6, 7}, 10), 1, "mesh1", Field::kRotation, {5, 6, 20}},
    {"I129Red", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 1, "mesh0", Field::kColour, {1, 0.25f, 0.25f, 1}},
    {"I129Scroll", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 15, "mesh0", Field::kScroll, {-0.3875f, 0}},
    {"I129MeshFades", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 16, "mesh1", Field::kAlpha, {0.933333f}},
    {"I129SparkHalf", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 15, "spark", Field::kColour, {1, 1, 1, 1}},
    {"I129SparkLate", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 22, "spark", Field::kColour,
     {1, 0.533333f, 0.533333f, 0.533333f}},
    {"I129SparkScale", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 22, "spark", Field::kScale, {19.666667f}},
    {"I129SparkAngle", 129, true, {20}, Blow({1, 1, 1}, {0, 0, 0}, 10), 1, "spark", Field::kAngle, {20}},
    // 149 (life 16): two orange rings fading from the start.
    {"I149Roll", 149, true, {20, 40}, Blow({0, 0, 0}, {5, 6, 7}, 10), 1, "mesh1", Field::kRotation, {5, 6, 40}},
    {"I149Larger", 149, true, {20, 40}, Blow({0, 0, 0}, {0, 0, 0}, 10), 1, "mesh1", Field::kScale, {8.4f, 8.4f, 8.4f}},
    {"I149Fades", 149, true, {}, Blow({0, 0, 0}, {0, 0, 0}, 10), 4, "mesh0", Field::kColour, {1, 0.5f, 0.2f, 0.75f}},
    // 170 (detail): turned back and about by draws, scaled (1, h, h).
    {"I170Lifetime", 170, true, {10, 100, 50}, Rays(10, 2.9f), 1, "", Field::kLifetime, {10}},
    {"I170Turn", 170, true, {10, 100, 50}, Rays(10, 2.9f), 1, "mesh", Field::kRotation, {10, 130, 40}},
    {"I170Scale", 170, true, {10, 100, 50}, Rays(10, 2.9f), 1, "mesh", Field::kScale, {1, 1.5f, 1.5f}},
    {"I170Scroll", 170, true, {10, 100, 50}, Rays(10, 2.9f), 1, "mesh", Field::kScroll, {0.5f, -0.05f}},
    {"I170Fades", 170, true, {10, 100, 50}, Rays(10, 2.9f), 9, "mesh", Field::kAlpha, {0.5f}},
    // 155 (life 45): ring i rises over 20 frames from frame 5 i.
    {"I155Ring4Waits", 155, true, {}, Ground(2), 19, "mesh4", Field::kVisible, {0}},
    {"I155Ring4Starts", 155, true, {}, Ground(2), 20, "disc4", Field::kVisible, {1}},
    {"I155Ring4Clear", 155, true, {}, Ground(2), 20, "mesh4", Field::kAlpha, {0}},
    {"I155Ring4Ends", 155, true, {}, Ground(2), 40, "mesh4", Field::kVisible, {1}},
    {"I155Ring4Gone", 155, true, {}, Ground(2), 41, "disc4", Field::kVisible, {0}},
    {"I155Ring0Mesh", 155, true, {}, Ground(2), 10, "mesh0", Field::kScale, {2.5f, 2.5f, 2.5f}},
    {"I155Ring0Turn", 155, true, {}, Ground(2), 10, "mesh0", Field::kRotation, {0, 45, 0}},
    {"I155Ring0Disc", 155, true, {}, Ground(2), 10, "disc0", Field::kScale, {2.5f}},
    {"I155Ring0DiscAngle", 155, true, {}, Ground(2), 10, "disc0", Field::kAngle, {45}},
    {"I155OnTheGround", 155, true, {}, Ground(2), 10, "disc0", Field::kPosition, {3, 0, 4}},
    {"I155Flat", 155, true, {}, Ground(2), 10, "disc0", Field::kRotation, {90, 0, 0}},
    {"I155Colour", 155, true, {}, Ground(2, {0, 1, 0, 1}), 10, "mesh0", Field::kColour, {0, 1, 0, 1}},
    // 156 (life 20): the pillar falls from 24.66 to 3.
    {"I156High", 156, true, {}, Ground(2), 1, "pillar", Field::kPosition, {3, 24.66f, 4}},
    {"I156Rising", 156, true, {}, Ground(2), 1, "pillar", Field::kAlpha, {0.2f}},
    {"I156KeepsOne", 156, true, {}, Ground(2), 10, "ring", Field::kAlpha, {1}},
    {"I156Falling", 156, true, {}, Ground(2), 19, "ring", Field::kAlpha, {0.2f}},
    {"I156PillarScale", 156, true, {}, Ground(2), 1, "pillar", Field::kScale, {2, 6, 2}},
    {"I156PillarTurn", 156, true, {}, Ground(2), 10, "pillar", Field::kRotation, {0, 90, 0}},
    {"I156RingScale", 156, true, {}, Ground(2), 10, "ring", Field::kScale, {24}},
    {"I156RingAngle", 156, true, {}, Ground(2), 10, "ring", Field::kAngle, {45}},
    {"I156RingAtOne", 156, true, {}, Ground(2), 10, "ring", Field::kPosition, {3, 1, 4}},
    // 180 (life n): keyless; turned by direction + extra.
    {"I180Keyless", 180, true, {}, Swirl({0, 90, 0}), 1, "", Field::kKey, {-1}},
    {"I180Turn", 180, true, {}, Swirl({0, 90, 0}), 1, "mesh", Field::kRotation, {10, 90, 0}},
    {"I180NoExtra", 180, true, {}, Swirl({}), 1, "mesh", Field::kRotation, {10, 0, 0}},
    {"I180Grows", 180, true, {}, Swirl({}), 5, "mesh", Field::kScale, {6, 6, 6}},
    {"I180Stays", 180, true, {}, Swirl({}), 6, "mesh", Field::kScale, {6, 6, 6}},
    {"I180Scroll", 180, true, {}, Swirl({}), 10, "mesh", Field::kScroll, {-0.25f, 0}},
    {"I180Fades", 180, true, {}, Swirl({}), 17, "mesh", Field::kAlpha, {0.75f}},
};

using ImpactTest = vq::test::EffectTest;

TEST_F(ImpactTest, FrameTable) { CheckFrameTable(kImpactFrames); }

TEST_F(ImpactTest, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    AddCall add;
    bool detail;
    int planes, meshes;
    const char* trace;
  };
  // 155 builds five meshes and five discs. At frame 5, ring 1 has just started beside ring 0, so
  // two mesh and disc pairs draw. 170 without detail builds no parts and draws nothing.
  const Case cases[] = {
      {129, Blow({0, 0, 0}, {0, 0, 0}, 1), true, 1, 2, "W0 T1 M M T0 P"},
      {148, Blow({0, 0, 0}, {0, 0, 0}, 1), true, 0, 1, "W0 T1 M"},
      {149, Blow({0, 0, 0}, {0, 0, 0}, 1), true, 0, 2, "W0 T1 M M"},
      {170, Rays(10, 0), true, 0, 1, "W0 T1 M"},
      {170, Rays(10, 0), false, 0, 0, ""},
      // At frame 5 rings 0 and 1 of 155 show.
      {155, Ground(1), true, 5, 5, "W0 T1 M P M P"},
      {156, Ground(1), true, 1, 1, "W0 T1 M P"},
      {180, Swirl({}), true, 0, 1, "W0 T1 M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.detail ? " with detail" : " without detail"));
    CheckPartsAndTrace(c.number, c.add, c.detail, c.planes, c.meshes, c.trace);
  }
}

// 129 on a turned blow sits 6 units back along it.
TEST_F(ImpactTest, BurstSitsBackAlongTheTurnedBlow) {
  AddCall a = Blow({10, 20, 30}, {0, 90, 0}, 1);
  ASSERT_EQ(Add(129, a), S_OK);
  const D3DXVECTOR3& at = Newest()->FindMesh("mesh0")->GetPosition();
  // Only the distance along x is checked, not its sign, and z must stay at the struck point.
  EXPECT_NEAR(std::fabs(at.x - 10.0f), 6.0f, 1e-4f);
  EXPECT_NEAR(at.z, 30.0f, 1e-4f);
}

// 170 without detail lives its lifetime and draws nothing; the lifetimes
// from the caller end 170 and 180.
TEST_F(ImpactTest, EndByAge) {
  // 170 runs in both detail modes with the lifetime 7 it receives through Rays, and 180 gets 20
  // through Swirl.
  for (auto [number, life, detail] : {std::tuple{129, 30, true}, {148, 16, true}, {149, 16, true},
                                      {155, 45, true}, {156, 20, true}, {170, 7, true}, {170, 7, false},
                                      {180, 20, true}}) {
    SCOPED_TRACE(number);
    // The detail flag is set per pass, because 170's parts depend on it.
    UseFlags(detail ? kEffectFlagDetail : 0);
    // 170 and 180 need the add calls that carry a lifetime in n, and the rest use a plain blow.
    CheckEndsAfter(number, number == 170 ? Rays(7, 0) : number == 180 ? Swirl({}) : Blow({0, 0, 0}, {0, 0, 0}, 1), life);
  }
}

TEST_F(ImpactTest, MissingMeshOrTextureFailsTheAdd) {
  for (auto [number, file] : {std::pair{129, "obj/mod_sys012.nmd"}, {148, "obj/mod_sys007.nmd"},
                              {170, "obj/mod_sys008.nmd"}, {155, "obj/tex_sys32.bmt"}, {156, "obj/mod_sys003.nmd"},
                              {180, "obj/mod_sys013.nmd"}}) {
    SCOPED_TRACE(number);
    // The add call is chosen as in EndByAge.
    CheckAddFailsWithout(number, number == 170 ? Rays(7, 0) : number == 180 ? Swirl({}) : Blow({0, 0, 0}, {0, 0, 0}, 1), file);
  }
}

// ---- pixels ----------------------------------------------------------------------------

// A pillar of width 2 and height 1 centred on its axis, seen from both
// sides, so that it covers the screen's centre column at any turn but 90.
std::vector<writers::Dat1File> FilesWithPillar() {
  // Starts from the fixture's quad mesh and sets each vertex x to -1 or 1 by the parity of its
  // index, making the quad 2 wide.
  writers::NmdMesh m = vq::test::QuadMesh();
  for (int i = 0; i < 4; ++i) m.vertices[static_cast<std::size_t>(i)].position[0] = (i & 1) ? 1.0f : -1.0f;
  // The second triangle pair repeats the first in reverse winding, so the quad shows from both
  // sides, and the material's triangle count becomes 4 to match.
  m.indices = {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1};
  m.materials[0].triangleCount = 4;
  std::vector<writers::Dat1File> files = vq::test::EffectFiles();
  // Only mod_sys003.nmd is replaced; it is the mesh whose absence fails 156's add.
  for (writers::Dat1File& f : files)
    if (f.name == "obj/mod_sys003.nmd") f.data = writers::BuildNmd(m);
  return files;
}

// 156's pillar comes down: early in its life it lights the screen above the
// ring only, later down to the ring's height.
TEST_F(ImpactTest, PillarFallsOntoTheRing) {
  // The archive with the replaced mesh is held for the whole test so that 156 loads the pillar
  // from it.
  vq::test::TestArchive pillar{FilesWithPillar()};
  vq::test::SetFrameDrawStates(environment_);
  // The eye is raised to height 10 and looks level, so height 10 maps to row 300.
  const D3DXVECTOR3 eye(0, 10, -60), target(0, 10, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  environment_.SetProjectionMatrix(45.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
  AddCall a;
  a.position = {0, 0, 0};
  // x 2 gives the pillar a scale of (2, 6, 2), as I156PillarScale expects.
  a.x = 2;
  ASSERT_EQ(Add(156, a), S_OK);
  IDirect3DDevice9* d = device_.device();
  // Each draw clears to black first, so pixels lit in an earlier frame do not linger.
  auto draw = [&] {
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    EXPECT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
  };
  // One unit is about 12 pixels; the camera looks at height 10 (row 300).
  auto litAt = [&](float height) {
    // Truncation toward zero maps height 20 to row 300 - 120 = 180, height 12 to 300 - 24 = 276
    // and height 8 to 300 + 24 = 324.
    const int row = 300 - static_cast<int>((height - 10.0f) * 12.07f);
    // Any nonzero colour in the centre column counts as lit.
    return (platform::d3d9::ReadPixel(d, 400, row) & 0xFFFFFF) != 0;
  };
  ASSERT_TRUE(StepTo(5));  // the pillar's foot at 3 + 24 * 0.5625 = 16.5
  draw();
  // With the foot at 16.5, height 20 lies on the pillar and height 12 lies below it.
  EXPECT_TRUE(litAt(20.0f));
  EXPECT_FALSE(litAt(12.0f));
  // Both feet match 3 + 24 * (1 - frame / 20)²: 0.75² = 0.5625 at frame 5 and 0.25² = 0.0625 at
  // frame 15.
  ASSERT_TRUE(StepTo(15));  // the foot at 4.5
  draw();
  // With the foot at 4.5, height 8 now lies on the pillar.
  EXPECT_TRUE(litAt(8.0f));
}

}  // namespace
