/*
 * Checks the effects numbered 1402 to 1411, 1501 and 1502 through the shared effect fixture. Most
 * checks are rows of kSetFrames, run by CheckFrameTable: each row names an effect, its scripted
 * random draws, an Add call, a frame, and the value one part's field must hold there. The other
 * tests cover part counts with draw traces, mesh kinds, points and matrices read on every update,
 * holds, removal by key, and refusal of a null point. Move, Turned and Throw build the Add calls,
 * all under key 9, so DeleteByKey(9) and Hold(9) reach them.
 */
#include "virelquand4/effect/sets/effect_set4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/sets/effect_set5.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Key 9 is the one the tests hold and delete; n and x go into the call unchanged.
AddCall Move(std::vector<float> at, int n, float x) {
  AddCall a;
  a.key = 9;
  a.position = std::move(at);
  a.n = n;
  a.x = x;
  return a;
}
// Adds a vector to Move's call; the rows pass angles through it, as 1408's {0, 45, 0} reappears as
// its rotation.
AddCall Turned(std::vector<float> at, std::vector<float> vector, int n, float x) {
  AddCall a = Move(std::move(at), n, x);
  a.vector = std::move(vector);
  return a;
}
AddCall Throw() {
  // Starts at the origin with no turn, n 20 and x 60. With q {6, 0, 12} this is the throw the 1502
  // rows check: 0.1 in x and 0.2 in z per update, that is 6 and 12 divided by 60.
  AddCall a = Turned({0, 0, 0}, {0, 0, 0}, 20, 60);
  a.q = {6, 0, 12};
  return a;
}

// Each row holds a name, the effect number, a flag, the random draws the effect will get, the Add
// call, the frame reached, the part checked (empty for the effect itself), the field and its
// expected values, and for texture rows a path. For example, 1402 with life 10 rises over 0.2 x 10
// = 2 frames, alpha 0.5 then 1, and falls after 0.8 x 10 = 8, so it is 0.5 at frame 9. For 1406,
// the draws {1, 0, 5} pick column 1 and row 0, the upper right quarter {0.5, 0, 1, 0.5}, while {0,
// 1, 5} picks the lower left.
const FrameCase kSetFrames[] = {
    // 1402 (life 10): in over 0.2, out after 0.8, the alpha left between.
    {"E1402Key", 1402, true, {}, Move({1, 2, 3}, 10, 2), 1, "", Field::kKey, {9}},
    {"E1402Rises", 1402, true, {}, Move({1, 2, 3}, 10, 2), 1, "mesh", Field::kAlpha, {0.5f}},
    {"E1402Risen", 1402, true, {}, Move({1, 2, 3}, 10, 2), 2, "mesh", Field::kAlpha, {1}},
    {"E1402Stays", 1402, true, {}, Move({1, 2, 3}, 10, 2), 8, "mesh", Field::kAlpha, {1}},
    {"E1402Falls", 1402, true, {}, Move({1, 2, 3}, 10, 2), 9, "mesh", Field::kAlpha, {0.5f}},
    {"E1402OnThePoint", 1402, true, {}, Move({1, 2, 3}, 10, 2), 1, "mesh", Field::kPosition, {1, 2, 3}},
    {"E1402Scrolls", 1402, true, {}, Move({1, 2, 3}, 10, 2), 1, "mesh", Field::kScroll, {0, 0.1f}},
    // 1403: s = (draw + 150) x x 0.001; the column stands 6 below the point.
    {"E1403Tent", 1403, true, {50}, Move({1, 10, 3}, 10, 2), 5, "mesh", Field::kAlpha, {0.8f}},
    {"E1403Column", 1403, true, {50}, Move({1, 10, 3}, 10, 2), 5, "mesh", Field::kScale, {0.45f, 0.9f, 0.45f}},
    {"E1403Below", 1403, true, {50}, Move({1, 10, 3}, 10, 2), 5, "mesh", Field::kPosition, {1, 4, 3}},
    {"E1403Turns", 1403, true, {50}, Move({1, 10, 3}, 10, 2), 5, "mesh", Field::kRotation, {0, -60, 0}},
    {"E1403Scrolls", 1403, true, {50}, Move({1, 10, 3}, 10, 2), 5, "mesh", Field::kScroll, {0, 0.25f}},
    // 1404 (life 40, span 16): ring i starts 6 frames after ring i - 1.
    {"E1404GlowRises", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 10, "glow", Field::kAlpha, {0.5f}},
    {"E1404GlowTexture", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 1, "glow", Field::kTexture, {}, "obj/tex_eff064.bmt"},
    {"E1404RingTexture", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 1, "ring3", Field::kTexture, {}, "obj/tex_eff063.bmt"},
    {"E1404GlowPeak", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 20, "glow", Field::kAlpha, {1}},
    {"E1404GlowScale", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 10, "glow", Field::kScale, {5}},
    {"E1404Ring0First", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 1, "ring0", Field::kAlpha, {0.125f}},
    {"E1404Ring0Shrinks", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 1, "ring0", Field::kScale, {23.75f}},
    {"E1404Ring0Last", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 16, "ring0", Field::kVisible, {1}},
    {"E1404Ring0Done", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 17, "ring0", Field::kVisible, {0}},
    {"E1404Ring3Waits", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 17, "ring3", Field::kVisible, {0}},
    {"E1404Ring3Starts", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 18, "ring3", Field::kScale, {25}},
    {"E1404Ring3Shows", 1404, true, {0}, Move({0, 0, 0}, 40, 10), 18, "ring3", Field::kVisible, {1}},
    // A lifetime equal to the rings' own 24 frames leaves no span: hidden.
    {"E1404NoSpanHidden", 1404, true, {0}, Move({0, 0, 0}, 24, 10), 6, "ring1", Field::kVisible, {0}},
    {"E1404NoSpanGlow", 1404, true, {0}, Move({0, 0, 0}, 24, 10), 6, "glow", Field::kAlpha, {0.5f}},
    // 1406 (lives n + 1): on the ground under the point, a random quarter
    // (column draw, row draw) and a random scale (third draw).
    {"E1406Lifetime", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 1, "", Field::kLifetime, {11}},
    {"E1406OnTheGround", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 1, "flame", Field::kPosition, {3, 1, 4}},
    {"E1406Quarter", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 1, "flame", Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"E1406LowerLeft", 1406, true, {0, 1, 5}, Move({3, 50, 4}, 10, 1), 1, "flame", Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"E1406Scale", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 1, "flame", Field::kScale, {5.727273f}},
    {"E1406Opaque", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 8, "flame", Field::kAlpha, {1}},
    {"E1406Fades", 1406, true, {1, 0, 5}, Move({3, 50, 4}, 10, 1), 9, "flame", Field::kAlpha, {0.727273f}},
    // 1407 (life 40): owner key 0 whatever it is given; on the ground.
    {"E1407Keyless", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "", Field::kKey, {0}},
    {"E1407OnTheGround", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "base", Field::kPosition, {2, 0, 3}},
    {"E1407BaseFlat", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "base", Field::kRotation, {90, 0, 0}},
    {"E1407BaseScale", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "base", Field::kScale, {80}},
    {"E1407BaseRises", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 10, "base", Field::kAlpha, {0.5f}},
    {"E1407Column0", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "column0", Field::kScale,
     {3.107143f, 5.012755f, 3.107143f}},
    {"E1407Column0Alpha", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "column0", Field::kAlpha, {0.071429f}},
    {"E1407Column0Turns", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "column0", Field::kRotation, {0, -4.285714f, 0}},
    {"E1407Column0Scrolls", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 1, "column0", Field::kScroll, {0, 0.017857f}},
    {"E1407Column1Waits", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 3, "column1", Field::kVisible, {0}},
    {"E1407Column1Starts", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 4, "column1", Field::kScale, {3, 5, 3}},
    {"E1407Column1Shows", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 4, "column1", Field::kVisible, {1}},
    {"E1407ShadowWaits", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 5, "shadow", Field::kVisible, {0}},
    {"E1407ShadowShows", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "shadow", Field::kAlpha, {0.18f}},
    {"E1407ShadowScale", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "shadow", Field::kScale, {27.2f}},
    {"E1407ShadowHeight", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "shadow", Field::kPosition, {2, 2, 3}},
    {"E1407ShadowBlack", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 29, "shadow", Field::kColour, {0, 0, 0, 0.072f}},
    {"E1407ShadowGone", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 30, "shadow", Field::kVisible, {0}},
    {"E1407GlowWaits", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 5, "glow", Field::kVisible, {0}},
    {"E1407GlowShows", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "glow", Field::kAlpha, {0.2f}},
    {"E1407GlowScale", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "glow", Field::kScale, {29.75f}},
    {"E1407GlowHeight", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 6, "glow", Field::kPosition, {2, 7, 3}},
    {"E1407GlowLast", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 24, "glow", Field::kColour, {1, 0.75f, 0.5f, 0.08f}},
    {"E1407GlowGone", 1407, true, {0}, Move({2, 5, 3}, 40, 10), 25, "glow", Field::kVisible, {0}},
    {"E1407NoSpanHidden", 1407, true, {0}, Move({2, 5, 3}, 12, 10), 2, "column0", Field::kVisible, {0}},
    // 1408: s = (draw + 100) x x 0.01; the alpha stays between its edges.
    {"E1408Rises", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 2, "mesh", Field::kAlpha, {0.6f}},
    {"E1408Stays", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 12, "mesh", Field::kAlpha, {0.6f}},
    {"E1408Falls", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 13, "mesh", Field::kAlpha, {0.525f}},
    {"E1408Swells", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 2, "mesh", Field::kScale, {2.53f, 2.53f, 2.53f}},
    {"E1408Turned", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 2, "mesh", Field::kRotation, {0, 45, 0}},
    {"E1408Scrolls", 1408, true, {10}, Turned({1, 2, 3}, {0, 45, 0}, 20, 2), 2, "mesh", Field::kScroll, {0, 0.45f}},
    // 1411: the turn is drawn before the tilt.
    {"E1411Tilt", 1411, true, {100, 80}, Move({1, 2, 3}, 10, 3), 1, "mesh", Field::kRotation, {35, 100, 0}},
    {"E1411Scale", 1411, true, {100, 80}, Move({1, 2, 3}, 10, 3), 1, "mesh", Field::kScale, {3, 3, 3}},
    {"E1411Risen", 1411, true, {100, 80}, Move({1, 2, 3}, 10, 3), 2, "mesh", Field::kAlpha, {1}},
    {"E1411Falls", 1411, true, {100, 80}, Move({1, 2, 3}, 10, 3), 9, "mesh", Field::kAlpha, {0.5f}},
    {"E1411Scrolls", 1411, true, {100, 80}, Move({1, 2, 3}, 10, 3), 2, "mesh", Field::kScroll, {0, 0.1f}},
    // 1501: a solid mesh standing still.
    {"E1501Turned", 1501, true, {}, Turned({1, 2, 3}, {10, 20, 30}, 30, 0), 5, "mesh", Field::kRotation, {-80, 20, -60}},
    {"E1501Still", 1501, true, {}, Turned({1, 2, 3}, {10, 20, 30}, 30, 0), 5, "mesh", Field::kPosition, {1, 2, 3}},
    {"E1501Key", 1501, true, {}, Turned({1, 2, 3}, {10, 20, 30}, 30, 0), 5, "", Field::kKey, {9}},
    // 1502: thrown from (0, 7, -4) at (6, 60, 12) per second; two frames
    // per update.
    {"E1502FirstFlight", 1502, true, {}, Throw(), 2, "mesh", Field::kPosition, {0.1f, 7.944444f, -3.8f}},
    {"E1502FirstTumble", 1502, true, {}, Throw(), 2, "mesh", Field::kRotation, {56.5f, 0, 0}},
    {"E1502SecondFlight", 1502, true, {}, Throw(), 4, "mesh", Field::kPosition, {0.2f, 8.833333f, -3.6f}},
    {"E1502SecondTumble", 1502, true, {}, Throw(), 4, "mesh", Field::kRotation, {79.5f, 0, 0}},
};

using SetTest = vq::test::EffectTest;

// Every row of the table above.
TEST_F(SetTest, FrameTable) { CheckFrameTable(kSetFrames); }

// Each case runs with its own detail flag and a fixed random draw. It then checks how many planes
// and meshes the effect owns and the whole draw trace at that frame, so part order and the states
// set before each part all count.
TEST_F(SetTest, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    bool detail;
    int frame;
    int planes, meshes;
    const char* trace;
  };
  const Case cases[] = {
      {1402, true, 5, 0, 1, "W0 T1 M"},
      {1403, true, 5, 0, 1, "W0 T1 M"},
      // 1404 at frame 8: the glow and rings 0 and 1.
      {1404, true, 8, 5, 0, "W0 T0 P P P"},
      {1406, true, 5, 1, 0, "W0 T1 P"},
      // 1407: the base, the shadow and the glow when shown, then the columns
      // that have started.
      {1407, true, 5, 3, 3, "W0 T1 P M M"},
      {1407, true, 6, 3, 3, "W0 T1 P P P M M"},
      {1407, false, 6, 1, 3, "W0 T1 P M M"},
      {1408, true, 5, 0, 1, "W0 T1 M"},
      {1411, true, 5, 0, 1, "W0 T1 M"},
      {1501, true, 5, 0, 1, "W1 T1 M"},
      {1502, true, 4, 0, 1, "W1 T1 M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " at frame " + std::to_string(c.frame));
    // Without the detail flag, 1407 keeps one plane instead of three, and its trace at frame 6
    // loses the shadow and glow planes.
    UseFlags(c.detail ? kEffectFlagDetail : 0);
    // A single scripted draw of 0 makes the parts that depend on random values repeat from run to
    // run.
    vq::test::ScriptedRand rand({0});
    // 1502 needs Throw's values; every other number takes the same point, vector and lifetime 40.
    AddCall a = c.number == 1502 ? Throw() : Turned({1, 2, 3}, {0, 0, 0}, 40, 2);
    ASSERT_EQ(Add(c.number, a), S_OK);
    EXPECT_EQ(Newest()->PlaneCount(), c.planes);
    EXPECT_EQ(Newest()->MeshCount(), c.meshes);
    ASSERT_TRUE(StepTo(c.frame));
    EXPECT_EQ(DrawTrace(), c.trace);
    EXPECT_EQ(lastDraw_, S_OK);
  }
}

// The set's meshes are additive and textured; set 5's are solid and lit.
TEST_F(SetTest, MeshKindsAndBlendModes) {
  for (int number : {1402, 1403, 1407, 1408, 1411, 1501, 1502}) {
    SCOPED_TRACE(number);
    AddCall a = number == 1502 ? Throw() : Turned({1, 2, 3}, {0, 0, 0}, 40, 2);
    ASSERT_EQ(Add(number, a), S_OK);
    // Numbers from 1500 up must give an unblended mesh with vertex type V_T; the others an
    // additive one with LV_T.
    const bool solid = number >= 1500;
    // 1407 has no part named mesh, so its first column stands in.
    const CD3DModelObj* mesh = Newest()->FindMesh(number == 1407 ? "column0" : "mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexType(), solid ? VERTEXTYPE_V_T : VERTEXTYPE_LV_T);
    EXPECT_EQ(mesh->GetBlendMode(), solid ? BLEND_NONE : BLEND_ADD);
  }
}

// The followed point is read again on every update.
TEST_F(SetTest, FollowersReadTheirPointEveryUpdate) {
  for (int number : {1402, 1403, 1406, 1408, 1411}) {
    SCOPED_TRACE(number);
    AddCall a = Turned({1, 2, 3}, {0, 0, 0}, 40, 2);
    ASSERT_EQ(Add(number, a), S_OK);
    // point_ is written after Add, and the next update must already show it, so the effect reads
    // the point again rather than keeping its first value.
    point_ = D3DVECTOR{10, 20, 30};
    ASSERT_EQ(Updates(1), 0);
    const D3DXVECTOR3 at = number == 1406 ? Newest()->FindPlane("flame")->GetPosition()
                                          : Newest()->FindMesh("mesh")->GetPosition();
    EXPECT_EQ(at.x, 10.0f);
    // 1403's column stands 6 below the point, 20 - 6 = 14, and 1406's flame sits on the ground at
    // height 1.
    EXPECT_EQ(at.y, number == 1403 ? 14.0f : number == 1406 ? 1.0f : 20.0f);
    EXPECT_EQ(at.z, 30.0f);
    manager_.DeleteByKey(9);
  }
}

// 1402 follows a matrix once SetTarget gives one: scaling (s, s, s), then
// the matrix.
TEST_F(SetTest, AuraFollowsAMatrixOnceGivenOne) {
  AddCall a = Move({1, 2, 3}, 40, 2);
  ASSERT_EQ(Add(1402, a), S_OK);
  ASSERT_EQ(Updates(1), 0);
  const CD3DModelObj* aura = Newest()->FindMesh("mesh");
  // Before any matrix, _11 is 1 and _42 holds the point's y, 2.
  EXPECT_EQ(aura->GetWorldMatrix()._11, 1.0f);
  EXPECT_EQ(aura->GetWorldMatrix()._42, 2.0f);
  // A quarter turn about y, then a move to (5, 6, 7).
  float matrix[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
  // From here the matrix is used: the quarter turn scaled by 2 gives _13 of -2, _22 of 2 and _31
  // of 2, and the move lands unscaled in _41 to _43.
  manager_.SetTarget(9, matrix, 123);
  ASSERT_EQ(Updates(1), 0);
  const D3DXMATRIX& world = aura->GetWorldMatrix();
  EXPECT_FLOAT_EQ(world._13, -2.0f);
  EXPECT_FLOAT_EQ(world._22, 2.0f);
  EXPECT_FLOAT_EQ(world._31, 2.0f);
  EXPECT_FLOAT_EQ(world._41, 5.0f);
  EXPECT_FLOAT_EQ(world._42, 6.0f);
  EXPECT_FLOAT_EQ(world._43, 7.0f);
  matrix[12] = 8;  // read again on every update
  ASSERT_EQ(Updates(1), 0);
  EXPECT_FLOAT_EQ(aura->GetWorldMatrix()._41, 8.0f);
}

// A hold freezes the frame, not the algorithm: a held 1406 still picks a
// new quarter of its texture at the same frame.
TEST_F(SetTest, HeldFlamePicksANewQuarter) {
  // Draws 1 and 1 pick the lower right quarter on the first update. The held update takes 0 and 0
  // and moves to the upper left while the frame stays at 1.
  vq::test::ScriptedRand rand({1, 1, 0, 0, 0, 0});
  AddCall a = Move({3, 50, 4}, 10, 1);
  ASSERT_EQ(Add(1406, a), S_OK);
  ASSERT_EQ(Updates(1), 0);
  CD3DSquare* flame = Newest()->FindPlane("flame");
  EXPECT_EQ(vq::test::UvOf(*flame), (std::vector<float>{0.5f, 0.5f, 1, 1}));
  manager_.Hold(9);
  ASSERT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest()->frame, 1);
  EXPECT_EQ(vq::test::UvOf(*flame), (std::vector<float>{0, 0, 0.5f, 0.5f}));
}

// 1502 ages two frames an update: lifetime 20 ends at the 10th update; a
// held update still moves it and ages it by one.
TEST_F(SetTest, ThrownMeshAgesTwiceAndMovesUnderAHold) {
  AddCall a = Throw();
  ASSERT_EQ(Add(1502, a), S_OK);
  // Nine updates at two frames each reach frame 18; the tenth reaches 20 and removes the effect.
  ASSERT_EQ(Updates(9), 0);
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Newest()->frame, 18);
  ASSERT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest(), nullptr);

  ASSERT_EQ(Add(1502, a), S_OK);
  ASSERT_EQ(Updates(1), 0);
  const D3DXVECTOR3 before = Newest()->FindMesh("mesh")->GetPosition();
  // The held update still moves the mesh, x from 0.1 to 0.2, and ages it from 2 to 3 instead of 4.
  manager_.Hold(9);
  ASSERT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest()->frame, 3);
  EXPECT_GT(Newest()->FindMesh("mesh")->GetPosition().y, before.y);
  EXPECT_FLOAT_EQ(Newest()->FindMesh("mesh")->GetPosition().x, 0.2f);
}

// Keys: the set's effects go with their attack, 1407 only by age.
TEST_F(SetTest, DeleteByKeyLeavesTheEruption) {
  // Every effect is added under key 9. 1407 keeps key 0 whatever it is given, so it alone survives
  // DeleteByKey(9).
  for (int number : {1402, 1403, 1404, 1406, 1407, 1408, 1411, 1501, 1502}) {
    AddCall a = number == 1502 ? Throw() : Turned({1, 2, 3}, {0, 0, 0}, 40, 2);
    ASSERT_EQ(Add(number, a), S_OK) << number;
  }
  manager_.DeleteByKey(9);
  ASSERT_NE(manager_.GetHead(), nullptr);
  EXPECT_EQ(manager_.GetHead()->next, nullptr);
  EXPECT_NE(dynamic_cast<CEffect1407*>(manager_.GetHead()), nullptr);
}

// A follower needs its point: a null one is refused instead of read.
TEST_F(SetTest, FollowerWithoutAPointIsRefused) {
  vq::test::LogCapture log;
  for (int number : {1402, 1403, 1406, 1408, 1411}) {
    SCOPED_TRACE(number);
    // Passes a null position straight to the manager. Each number must fail with E_FAIL, leave the
    // list empty, and log the line carrying that number.
    EXPECT_EQ(manager_.Add(9, number, nullptr, nullptr, 10, 1, nullptr, nullptr, 0), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }
}

}  // namespace
