/*
 * Checks the ring-shaped and glow effects (134, 136, 137, 140, 146, 147, 191, 192 and 521) through
 * the shared effect fixture. Small builders make the AddCall each effect is created from. The
 * frame table pins one field of one named part at one frame. The loop test checks how many planes
 * and meshes each effect builds and the depth states of its draw calls. Two more tests trace a
 * turned beam's starting point through RotateVector, and show how caller lifetimes and keys decide
 * what DeleteByKey and ageing remove.
 */
#include "virelquand4/effect/ring/effect_glow_ring.h"

#include <gtest/gtest.h>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/ring/effect_shock_mesh.h"
#include "virelquand4/engine/base/vector_helpers.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Base call at (1, 2, 3) with every other field left at its default; 136, 137 and 192 use it as it
// is, and Shock builds on it.
AddCall At() {
  AddCall a;
  a.position = {1, 2, 3};
  return a;
}
// 134 and 191: key, position, rotation, extra rotation, lifetime, size.
AddCall Shock(std::vector<float> extra) {
  // The extra rotation goes in q, and the rows expect rotation = vector + q: {10, 0, 0} plus {0,
  // 90, 0} gives R134ExtraTurn's {10, 90, 0}, while an empty q leaves {10, 0, 0}.
  AddCall a = At();
  a.key = 5;
  a.vector = {10, 0, 0};
  a.q = std::move(extra);
  a.n = 20;
  a.x = 10;
  return a;
}
// Key 4 and a turn of 30 about y; with x = 10 the 0.3 x rise lifts y from 1 to 4, which is the
// value R146Raised expects.
AddCall Cone() {
  AddCall a;
  a.key = 4;
  a.position = {0, 1, 0};
  a.vector = {0, 30, 0};
  a.n = 20;
  a.x = 10;
  return a;
}
// Position and vector are zero, so R147Back's (0, 0, -5) is the back offset alone; n feeds the 1 -
// n / 100 limit on the colour change, which is why Beam(100) keeps its blue start in
// R147StaysBlue.
AddCall Beam(int n) {
  AddCall a;
  a.position = {0, 0, 0};
  a.vector = {0, 0, 0};
  a.n = n;
  a.x = 5;
  return a;
}
// Key 3 lets R140Key see the key kept; y = 5 lets R140OnTheGround show the height dropped to 0
// while x and z stay at 4 and 6.
AddCall GroundRing() {
  AddCall a;
  a.key = 3;
  a.position = {4, 5, 6};
  a.n = 20;
  a.x = 10;
  return a;
}
// The colour goes in p; an empty p gives the white of R521WhiteWithoutColour with the same alpha
// as the coloured case.
AddCall Closing(std::vector<float> colour) {
  AddCall a;
  a.position = {0, 0, 0};
  a.p = std::move(colour);
  return a;
}

// Each row holds a name, the effect number, a flag, the random draws fed in order, the add call,
// the frame, the part name (empty for the effect itself), the field and the expected values. For
// 521 the alphas follow the span of 13: 0.153846 is 2/13 and 0.923077 is 12/13. Ring 2 turns
// visible at frame 8, which fits ring 0 starting at 0 and ring 1 at 4.
const FrameCase kRingFrames[] = {
    // 134: keyless whatever key it is given; turned by rotation + extra.
    {"R134Keyless", 134, true, {}, Shock({0, 90, 0}), 1, "", Field::kKey, {-1}},
    {"R134Lifetime", 134, true, {}, Shock({0, 90, 0}), 1, "", Field::kLifetime, {20}},
    {"R134ExtraTurn", 134, true, {}, Shock({0, 90, 0}), 1, "mesh", Field::kRotation, {10, 90, 0}},
    {"R134NoExtraTurn", 134, true, {}, Shock({}), 1, "mesh", Field::kRotation, {10, 0, 0}},
    {"R134AtThePoint", 134, true, {}, Shock({}), 1, "mesh", Field::kPosition, {1, 2, 3}},
    {"R134GrowsByX", 134, true, {}, Shock({}), 10, "mesh", Field::kScale, {7, 7, 7}},
    {"R134OpaqueAtHalf", 134, true, {}, Shock({}), 10, "mesh", Field::kAlpha, {1}},
    {"R134FadesAfterHalf", 134, true, {}, Shock({}), 11, "mesh", Field::kAlpha, {0.9f}},
    // 191: a dome flattened along its depth.
    {"R191Flattened", 191, true, {}, Shock({}), 10, "mesh", Field::kScale, {10.5f, 10.5f, 5.25f}},
    {"R191FadesAfterHalf", 191, true, {}, Shock({}), 11, "mesh", Field::kAlpha, {0.9f}},
    // 146: draws s = x(1 + draw 0.01), then u0 = draw 0.01; raised 0.3 x.
    {"R146Key", 146, true, {10, 40}, Cone(), 1, "", Field::kKey, {4}},
    {"R146Raised", 146, true, {10, 40}, Cone(), 1, "mesh", Field::kPosition, {0, 4, 0}},
    {"R146Turned", 146, true, {10, 40}, Cone(), 1, "mesh", Field::kRotation, {0, 30, 0}},
    {"R146Rising", 146, true, {10, 40}, Cone(), 4, "mesh", Field::kAlpha, {0.8f}},
    {"R146Risen", 146, true, {10, 40}, Cone(), 5, "mesh", Field::kColour, {1, 0.9f, 0.8f, 1}},
    {"R146Widens", 146, true, {10, 40}, Cone(), 5, "mesh", Field::kScale, {10.3125f, 11, 10.3125f}},
    {"R146Scrolls", 146, true, {10, 40}, Cone(), 5, "mesh", Field::kScroll, {0.4625f, 0}},
    {"R146Stays", 146, true, {10, 40}, Cone(), 15, "mesh", Field::kAlpha, {1}},
    {"R146Falls", 146, true, {10, 40}, Cone(), 16, "mesh", Field::kAlpha, {0.8f}},
    // 147 (life 16, x 5: s = 4): 5 units back along the blow; blue to red
    // as far as 1 - n / 100 lets it.
    {"R147Back", 147, true, {}, Beam(0), 1, "mesh", Field::kPosition, {0, 0, -5}},
    {"R147Scale", 147, true, {}, Beam(0), 1, "mesh", Field::kScale, {4, 4, 4}},
    {"R147Half", 147, true, {}, Beam(0), 8, "mesh", Field::kColour, {0.5f, 0.25f, 0.5f, 1}},
    {"R147Late", 147, true, {}, Beam(0), 12, "mesh", Field::kColour, {0.75f, 0.125f, 0.25f, 0.5f}},
    {"R147StaysBlue", 147, true, {}, Beam(100), 15, "mesh", Field::kColour, {0, 0.5f, 1, 0.125f}},
    {"R147Scrolls", 147, true, {}, Beam(0), 8, "mesh", Field::kScroll, {-0.3f, 0}},
    {"R147Keyless", 147, true, {}, Beam(0), 1, "", Field::kKey, {-1}},
    // 140: flat on the ground, keeps its key.
    {"R140Key", 140, true, {33}, GroundRing(), 1, "", Field::kKey, {3}},
    {"R140OnTheGround", 140, true, {33}, GroundRing(), 1, "ring", Field::kPosition, {4, 0, 6}},
    {"R140Flat", 140, true, {33}, GroundRing(), 1, "ring", Field::kRotation, {90, 0, 0}},
    {"R140Texture", 140, true, {33}, GroundRing(), 1, "ring", Field::kTexture, {}, "obj/tex_sys16.bmt"},
    {"R140NoBillboard", 140, true, {33}, GroundRing(), 1, "ring", Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"R140Angle", 140, true, {33}, GroundRing(), 1, "ring", Field::kAngle, {33}},
    {"R140AtHalf", 140, true, {33}, GroundRing(), 10, "ring", Field::kAlpha, {1}},
    {"R140Grows", 140, true, {33}, GroundRing(), 10, "ring", Field::kScale, {7}},
    {"R140Fades", 140, true, {33}, GroundRing(), 11, "ring", Field::kAlpha, {0.675f}},
    // 136 and 137 (life 20).
    {"R136Grey", 136, true, {}, At(), 1, "glow", Field::kColour, {0.75f, 0.75f, 0.75f, 1}},
    {"R136AtHalf", 136, true, {}, At(), 10, "glow", Field::kScale, {28}},
    {"R136Fades", 136, true, {}, At(), 11, "glow", Field::kAlpha, {0.9f}},
    {"R137Orange", 137, true, {}, At(), 11, "glow", Field::kColour, {1, 0.5f, 0.25f, 0.9f}},
    // 192: a cross whose arms lengthen from nothing.
    {"R192Arm0", 192, true, {}, At(), 1, "arm0", Field::kAngle, {45}},
    {"R192Arm1", 192, true, {}, At(), 1, "arm1", Field::kAngle, {-45}},
    {"R192ArmsShort", 192, true, {}, At(), 1, "arm0", Field::kSize, {1, 0.05f}},
    {"R192Scale", 192, true, {}, At(), 1, "arm1", Field::kScale, {10}},
    {"R192Fades", 192, true, {}, At(), 11, "arm1", Field::kAlpha, {0.9f}},
    // 521 (life 25, span 13): ring i starts 4 frames after ring i - 1.
    {"R521Ring0First", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 1, "ring0", Field::kColour,
     {0.502959f, 0.005917f, 1, 0.153846f}},
    {"R521Ring0Closes", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 1, "ring0", Field::kScale, {210.414201f}},
    {"R521Ring1Waits", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 1, "ring1", Field::kVisible, {0}},
    {"R521Ring2Waits", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 7, "ring2", Field::kVisible, {0}},
    {"R521Ring2Starts", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 8, "ring2", Field::kVisible, {1}},
    {"R521Ring2Clear", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 8, "ring2", Field::kAlpha, {0}},
    {"R521AllThree", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 9, "ring1", Field::kVisible, {1}},
    {"R521Ring0Late", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 10, "ring0", Field::kAlpha, {0.923077f}},
    {"R521Ring0Full", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 9, "ring0", Field::kAlpha, {1}},
    {"R521Ring0Done", 521, true, {0}, Closing({0.5f, 0, 1, 1}), 14, "ring0", Field::kVisible, {0}},
    {"R521WhiteWithoutColour", 521, true, {0}, Closing({}), 1, "ring0", Field::kColour, {1, 1, 1, 0.153846f}},
};

using RingTest = vq::test::EffectTest;

// Every row of the table above.
TEST_F(RingTest, FrameTable) { CheckFrameTable(kRingFrames); }

// Runs every effect with and without the detail flag; the part counts and the trace at frame 5
// must come out the same either way. Mesh effects and 140 draw with T1, while 136, 137, 192 and
// 521 draw with T0.
TEST_F(RingTest, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    AddCall add;
    int planes, meshes;
    const char* trace;
  };
  // 521 builds 3 planes, but only two P appear in its trace, since at frame 5 its third ring has
  // not started.
  const Case cases[] = {
      {134, Shock({}), 0, 1, "W0 T1 M"},  {191, Shock({}), 0, 1, "W0 T1 M"},
      {146, Cone(), 0, 1, "W0 T1 M"},     {147, Beam(0), 0, 1, "W0 T1 M"},
      {140, GroundRing(), 1, 0, "W0 T1 P"}, {136, At(), 1, 0, "W0 T0 P"},
      {137, At(), 1, 0, "W0 T0 P"},       {192, At(), 2, 0, "W0 T0 P P"},
      // At frame 5 rings 0 and 1 of 521 show; ring 2 waits.
      {521, Closing({1, 0, 0, 1}), 3, 0, "W0 T0 P P"},
  };
  for (const Case& c : cases) {
    for (bool detail : {true, false}) {
      SCOPED_TRACE(std::to_string(c.number) + (detail ? " with detail" : " without detail"));
      UseFlags(detail ? kEffectFlagDetail : 0);
      AddCall a = c.add;
      // Each pass adds another effect without clearing the earlier ones, so the counts are read
      // from Newest() rather than from the head.
      ASSERT_EQ(Add(c.number, a), S_OK);
      EXPECT_EQ(Newest()->PlaneCount(), c.planes);
      EXPECT_EQ(Newest()->MeshCount(), c.meshes);
      // ASSERT stops this case if the effect cannot be stepped to frame 5.
      ASSERT_TRUE(StepTo(5));
      EXPECT_EQ(DrawTrace(), c.trace);
      EXPECT_EQ(lastDraw_, S_OK);
    }
  }
}

// 147 on a turned blow starts 5 units back along it.
TEST_F(RingTest, BeamStartsBackAlongTheBlow) {
  // A nonzero position and vector force the back offset to be turned by the blow and then added to
  // the point, not just applied along -z.
  AddCall a = Beam(0);
  a.position = {10, 20, 30};
  a.vector = {30, 90, 0};
  ASSERT_EQ(Add(147, a), S_OK);
  // The expected offset is computed with the same RotateVector call on (0, 0, -5) and the turn
  // (30, 90, 0), so only the placement is under test.
  const D3DXVECTOR3 turn(30, 90, 0), back(0, 0, -5);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &back, &turn);
  const D3DXVECTOR3& at = Newest()->FindMesh("mesh")->GetPosition();
  EXPECT_NEAR(at.x, 10 + offset.x, 1e-4f);
  EXPECT_NEAR(at.y, 20 + offset.y, 1e-4f);
  EXPECT_NEAR(at.z, 30 + offset.z, 1e-4f);
  EXPECT_GT(std::fabs(offset.x), 1.0f);  // the turn moved it off the z axis
}

// The lifetimes that come from the caller: 134, 140, 146 and 191 end on
// their n-th update; 140 and 146 go with their attack's key, the others stay.
TEST_F(RingTest, CallerLifetimesAndKeys) {
  // n = 3 gives 134 a lifetime of 3; the same call is reused for 136 below, which still reports
  // its own 20.
  AddCall shock = Shock({});
  shock.n = 3;
  ASSERT_EQ(Add(134, shock), S_OK);
  AddCall ring = GroundRing();
  ring.key = 5;
  ASSERT_EQ(Add(140, ring), S_OK);
  AddCall cone = Cone();
  cone.key = 5;
  ASSERT_EQ(Add(146, cone), S_OK);
  ASSERT_EQ(Add(136, shock), S_OK);
  // Removes 140 and 146, both given key 5; 134 reports key -1 whatever it was given, and 136
  // survives as well, so two effects remain in add order.
  manager_.DeleteByKey(5);
  ASSERT_NE(manager_.GetHead(), nullptr);
  EXPECT_EQ(manager_.GetHead()->lifetime, 3);  // 134, keyless
  EXPECT_EQ(manager_.GetHead()->next->lifetime, 20);  // 136
  EXPECT_EQ(manager_.GetHead()->next->next, nullptr);
  // Updates(3) returns 0. After the third update 134 is gone, and 136, still at 20, becomes the
  // head.
  EXPECT_EQ(Updates(3), 0);
  EXPECT_EQ(manager_.GetHead()->lifetime, 20);  // 134 ended on its third update
}

}  // namespace
