/*
 * Checks the first set of character effects (1101, 1102, 1103, 1106, 1112, 1113, 1114) through the
 * shared effect fixture. Small builders fill AddCall argument sets, and a frame table checks one
 * field of one named part after a given number of steps. The remaining tests cover part counts and
 * the draw trace, changes sent through the manager by key, following a moving point, lifetime
 * length, refusal of a null point and failure when a mesh or texture file is absent. Each test
 * adds through the fixture and then steps the effect with StepTo or Updates before reading parts
 * by name.
 */
#include "virelquand4/effect/chara/effect_set1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Base argument set: key 9, position (1, 2, 3), n as the life and x as the size, as the table
// comments read them. The other builders start from it and override fields, so a changed default
// here shifts every row that uses any of them.
AddCall Ball(int life = 40, float x = 10) {
  AddCall a;
  a.key = 9;
  a.position = {1, 2, 3};
  a.n = life;
  a.x = x;
  return a;
}
// Life 100 and size 2, moved to (3, 7, 4); the 1102 rows expect (3, 0, 4), the same point put on
// the ground.
AddCall Whirl() {
  AddCall a = Ball(100, 2);
  a.position = {3, 7, 4};
  return a;
}
// Key -1 instead of 9, and a vector (10, 20, 30) that the 1106 and 1113 rows take as the base of
// their rotation.
AddCall Burst() {
  AddCall a = Ball(20, 2);
  a.key = -1;
  a.vector = {10, 20, 30};
  return a;
}
// Key -1 and an explicit colour in p; the rows that pass an empty vector expect a colour the
// effect picks from a scripted draw instead.
AddCall Follower(float x, std::vector<float> colour) {
  AddCall a = Ball(20, x);
  a.key = -1;
  a.p = std::move(colour);
  return a;
}

// Each row names a case and gives the effect number, a flag, the random draws scripted for it, the
// add arguments, the steps to run, the part ("" for the effect itself), the field and the expected
// values, with a texture name for kTexture rows. Some worked values: the 1101 outer ball at step
// 20 is the inner 10.5 times 1.05 = 11.025, and 1114's is 10.5 times 1.1 = 11.55. In 1103, x 1 -
// 1.5 = -0.5 and z 3 - 1.5 = 1.5, while y differs because the puff rises. In 1106, the scroll is
// 0.15 at step 4 and back to 0 at step 10, half of its life of 20.
const FrameCase kSet1Frames[] = {
    // 1101 (life 40, size 10): (d + 0.5) x 10 x 0.7 + the pulse.
    {"C1101Key", 1101, true, {}, Ball(), 1, "", Field::kKey, {9}},
    {"C1101SwellsIn", 1101, true, {}, Ball(), 1, "inner", Field::kScale, {5.45f, 5.45f, 5.45f}},
    {"C1101Full", 1101, true, {}, Ball(), 20, "inner", Field::kScale, {10.5f, 10.5f, 10.5f}},
    {"C1101OuterLarger", 1101, true, {}, Ball(), 20, "outer", Field::kScale, {11.025f, 11.025f, 11.025f}},
    {"C1101ShrinksOut", 1101, true, {}, Ball(), 36, "inner", Field::kScale, {7.2f, 7.2f, 7.2f}},
    {"C1101InnerTurn", 1101, true, {}, Ball(), 2, "inner", Field::kRotation, {10, 40, 0}},
    {"C1101OuterTurn", 1101, true, {}, Ball(), 2, "outer", Field::kRotation, {0, -10, 40}},
    {"C1101Red", 1101, true, {}, Ball(), 2, "inner", Field::kColour, {1, 0.2f, 0.2f, 1}},
    {"C1101Black", 1101, true, {}, Ball(), 2, "outer", Field::kColour, {0, 0, 0, 1}},
    {"C1101AtThePoint", 1101, true, {}, Ball(), 2, "outer", Field::kPosition, {1, 2, 3}},
    // 1114: black, untextured, its outer ball 1.1 times as large.
    {"C1114SwellsIn", 1114, true, {}, Ball(), 1, "inner", Field::kScale, {5.45f, 5.45f, 5.45f}},
    {"C1114Outer", 1114, true, {}, Ball(), 20, "outer", Field::kScale, {11.55f, 11.55f, 11.55f}},
    {"C1114Colours", 1114, true, {}, Ball(), 20, "outer", Field::kColour, {0, 0, 0, 0.5f}},
    // 1102 (life 100, size 2): on the ground.
    {"C1102Floor", 1102, true, {0}, Whirl(), 5, "floor", Field::kAlpha, {0.5f}},
    {"C1102DarkBlends", 1102, true, {0}, Whirl(), 5, "dark", Field::kBlend, {BLEND_ALPHA}},
    {"C1102LightAdds", 1102, true, {0}, Whirl(), 5, "light", Field::kBlend, {BLEND_ADD}},
    {"C1102MeshUnlit", 1102, true, {0}, Whirl(), 5, "light", Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"C1102FloorBlends", 1102, true, {0}, Whirl(), 5, "floor", Field::kBlend, {BLEND_ALPHA}},
    {"C1102PlanesDarken", 1102, true, {0}, Whirl(), 45, "plane9", Field::kBlend, {BLEND_DARKEN}},
    {"C1102FloorTexture", 1102, true, {0}, Whirl(), 5, "floor", Field::kTexture, {}, "obj/tex_eff005.bmt"},
    {"C1102PlaneTexture", 1102, true, {0}, Whirl(), 45, "plane9", Field::kTexture, {}, "obj/tex_eff004.bmt"},
    {"C1102FloorScale", 1102, true, {0}, Whirl(), 5, "floor", Field::kScale, {10.5f}},
    {"C1102FloorAngle", 1102, true, {0}, Whirl(), 5, "floor", Field::kAngle, {-25}},
    {"C1102FloorFlat", 1102, true, {0}, Whirl(), 5, "floor", Field::kRotation, {90, 0, 0}},
    {"C1102OnTheGround", 1102, true, {0}, Whirl(), 5, "dark", Field::kPosition, {3, 0, 4}},
    {"C1102Dark", 1102, true, {0}, Whirl(), 5, "dark", Field::kColour, {0.2f, 0.2f, 0.2f, 0.2f}},
    {"C1102Light", 1102, true, {0}, Whirl(), 5, "light", Field::kAlpha, {0.25f}},
    {"C1102DarkScale", 1102, true, {0}, Whirl(), 5, "dark", Field::kScale, {1.125f, 0.8f, 1.125f}},
    {"C1102LightScale", 1102, true, {0}, Whirl(), 5, "light", Field::kScale, {1.35f, 0.8f, 1.35f}},
    {"C1102Turn", 1102, true, {0}, Whirl(), 5, "light", Field::kRotation, {0, 150, 0}},
    {"C1102Plane9Waits", 1102, true, {0}, Whirl(), 44, "plane9", Field::kVisible, {0}},
    {"C1102Plane9Shows", 1102, true, {0}, Whirl(), 45, "plane9", Field::kVisible, {1}},
    {"C1102Plane0Widest", 1102, true, {0}, Whirl(), 25, "plane0", Field::kExtent, {2, 25, 2, 0}},
    {"C1102Plane0Repeats", 1102, true, {0}, Whirl(), 25, "plane0", Field::kUv, {0, 0, 1, 3}},
    {"C1102Plane0Circles", 1102, true, {0}, Whirl(), 25, "plane0", Field::kPosition, {-1.004576f, 0, 0.806112f}},
    // 1103 (n 12: life 13; draws 0: dark, moved by -1.5 on each axis).
    {"C1103Lifetime", 1103, true, {0}, Ball(12, 2), 1, "", Field::kLifetime, {13}},
    {"C1103Dark", 1103, true, {0}, Ball(12, 2), 1, "puff", Field::kColour, {0, 0, 0, 0.384615f}},
    {"C1103Bright", 1103, true, {1}, Ball(12, 2), 1, "puff", Field::kColour, {1, 1, 1, 0.384615f}},
    {"C1103Rises", 1103, true, {0}, Ball(12, 2), 1, "puff", Field::kPosition, {-0.5f, 0.653846f, 1.5f}},
    {"C1103Scale", 1103, true, {0}, Ball(12, 2), 1, "puff", Field::kScale, {2.153846f}},
    {"C1103Size", 1103, true, {0}, Ball(12, 2), 1, "puff", Field::kSize, {0.5f, 0.5f}},
    // 1106 (draws 10, 40: size 2.2, roll 30 + 40).
    {"C1106Turn", 1106, true, {10, 40}, Burst(), 1, "mesh", Field::kRotation, {10, 20, 70}},
    {"C1106Colour", 1106, true, {10, 40}, Burst(), 1, "mesh", Field::kColour, {1, 0.6f, 0.4f, 1}},
    {"C1106Scale", 1106, true, {10, 40}, Burst(), 10, "mesh", Field::kScale, {1.65f, 1.65f, 0.715f}},
    {"C1106Scroll", 1106, true, {10, 40}, Burst(), 4, "mesh", Field::kScroll, {0, 0.15f}},
    {"C1106ScrollAtHalf", 1106, true, {10, 40}, Burst(), 10, "mesh", Field::kScroll, {0, 0}},
    {"C1106Adds", 1106, true, {10, 40}, Burst(), 1, "mesh", Field::kBlend, {BLEND_ADD}},
    {"C1106Fades", 1106, true, {10, 40}, Burst(), 16, "mesh", Field::kAlpha, {0.8f}},
    {"C1113Turn", 1113, true, {10, 40}, Burst(), 1, "mesh", Field::kRotation, {-35, 20, 70}},
    {"C1113Black", 1113, true, {10, 40}, Burst(), 16, "mesh", Field::kColour, {0, 0, 0, 1}},
    {"C1113Fades", 1113, true, {10, 40}, Burst(), 17, "mesh", Field::kAlpha, {0.75f}},
    {"C1113Scale", 1113, true, {10, 40}, Burst(), 10, "mesh", Field::kScale, {1.65f, 1.65f, 0.77f}},
    // 1112 (draws 4, 10, 20: size 3, pitch -35, yaw 20).
    {"C1112Turn", 1112, true, {4, 10, 20}, Follower(2, {0.5f, 0.5f, 1, 1}), 1, "mesh", Field::kRotation, {-35, 20, 0}},
    {"C1112Scale", 1112, true, {4, 10, 20}, Follower(2, {0.5f, 0.5f, 1, 1}), 1, "mesh", Field::kScale, {3, 3, 3}},
    {"C1112Rising", 1112, true, {4, 10, 20}, Follower(2, {0.5f, 0.5f, 1, 1}), 2, "mesh", Field::kColour,
     {0.5f, 0.5f, 1, 0.4f}},
    {"C1112Fades", 1112, true, {4, 10, 20}, Follower(2, {0.5f, 0.5f, 1, 1}), 17, "mesh", Field::kAlpha, {0.75f}},
    {"C1112Scroll", 1112, true, {4, 10, 20}, Follower(2, {0.5f, 0.5f, 1, 1}), 10, "mesh", Field::kScroll, {0.75f, 0}},
    {"C1112Warm", 1112, true, {4, 10, 20, 1}, Follower(2, {}), 10, "mesh", Field::kColour, {1, 0.9f, 0.8f, 1}},
    {"C1112Dark", 1112, true, {4, 10, 20, 0}, Follower(2, {}), 10, "mesh", Field::kColour, {0, 0, 0, 1}},
    {"C1112Plain", 1112, false, {4}, Follower(2, {}), 1, "", Field::kLifetime, {20}},
};

using Set1Test = vq::test::EffectTest;

// Runs every row of kSet1Frames through the fixture's frame check.
TEST_F(Set1Test, FrameTable) { CheckFrameTable(kSet1Frames); }

// The trace string is the expected draw order with its depth states. 1102 with detail draws 11
// planes and without it 1. 1112 without detail builds no parts and leaves the trace empty.
TEST_F(Set1Test, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    AddCall add;
    bool detail;
    int planes, meshes;
    const char* trace;
  };
  const Case cases[] = {
      {1101, Ball(), true, 0, 2, "W1 T1 M M"},
      {1114, Ball(), true, 0, 2, "W1 T1 M M"},
      {1102, Whirl(), true, 11, 2, "W0 T1 P W1 M W0 M P P"},
      {1102, Whirl(), false, 1, 2, "W0 T1 P W1 M W0 M"},
      {1103, Ball(12, 2), true, 1, 0, "W0 T1 P"},
      {1106, Burst(), true, 0, 1, "W0 T1 M"},
      {1113, Burst(), true, 0, 1, "W0 T1 M"},
      {1112, Follower(2, {}), true, 0, 1, "W0 T1 M"},
      {1112, Follower(2, {}), false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // 1102 and 1112 appear both with and without detail, so the label carries the flag as well as
    // the number.
    SCOPED_TRACE(std::to_string(c.number) + (c.detail ? " with detail" : " without detail"));
    CheckPartsAndTrace(c.number, c.add, c.detail, c.planes, c.meshes, c.trace);
  }
}

// The attack stretches the ball and makes it grow through its key.
TEST_F(Set1Test, BallStretchesAndGrowsByKey) {
  AddCall a = Ball();
  ASSERT_EQ(Add(1101, a), S_OK);
  ASSERT_TRUE(StepTo(12));
  // SetDuration acts on key 9, the key Ball gives, so it reaches the ball already at step 12.
  manager_.SetDuration(9, 30);
  // The lifetime moves from Ball's 40 to 57 once the duration arrives.
  EXPECT_EQ(Newest()->lifetime, 57);

  AddCall b = Ball();
  // The second ball is made with the detail flag, unlike the first.
  UseFlags(kEffectFlagDetail);
  ASSERT_EQ(Add(1101, b), S_OK);
  ASSERT_TRUE(StepTo(10));
  // SetValue carries a float as its bit pattern, so 0.5 goes through FloatBits. Right after it,
  // Growth reads 1 and BaseSize 0, checked before any further step.
  manager_.SetValue(9, vq4::FloatBits(0.5f));
  auto* ball = dynamic_cast<CEffect1101*>(Newest());
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->Growth(), 1.0f);
  EXPECT_FLOAT_EQ(ball->BaseSize(), 0.0f);
  ASSERT_TRUE(StepTo(11));  // (1 + 0.5) x 11 x 0.7 + 0.2: growing, no longer swelling
  EXPECT_FLOAT_EQ(ball->FindMesh("inner")->GetScale().x, 11.75f);
  ASSERT_TRUE(StepTo(33));  // fading by alpha in its last fifth
  EXPECT_NEAR(ball->FindMesh("outer")->GetColor().a, 0.875f, 1e-4f);
}

// 1114 neither stretches nor grows.
TEST_F(Set1Test, BlackBallIgnoresItsAttack) {
  // 1114 is given the same duration and value as the ball above. It keeps its lifetime of 40 and,
  // at step 20, the same 10.5 that C1101Full expects with no attack at all.
  AddCall a = Ball();
  ASSERT_EQ(Add(1114, a), S_OK);
  ASSERT_TRUE(StepTo(12));
  manager_.SetDuration(9, 30);
  manager_.SetValue(9, vq4::FloatBits(0.5f));
  EXPECT_EQ(Newest()->lifetime, 40);
  ASSERT_TRUE(StepTo(20));
  EXPECT_FLOAT_EQ(Newest()->FindMesh("inner")->GetScale().x, 10.5f);
}

// The followers read their point on every step; 1112 with a negative x
// stays where it was made.
TEST_F(Set1Test, FollowersReadTheirPoint) {
  // 1101 and 1114 are read through their "inner" part, and the others through "mesh"; x must
  // become 7, taken from point_ after one update.
  for (int number : {1101, 1106, 1112, 1113, 1114}) {
    SCOPED_TRACE(number);
    AddCall a = number == 1112 ? Follower(2, {}) : number == 1106 || number == 1113 ? Burst() : Ball();
    ASSERT_EQ(Add(number, a), S_OK);
    point_ = D3DVECTOR{7, 8, 9};
    ASSERT_EQ(Updates(1), 0);
    EXPECT_FLOAT_EQ(Newest()->FindMesh(number == 1101 || number == 1114 ? "inner" : "mesh")->GetPosition().x, 7.0f);
    // Ball uses key 9 while Burst and Follower use -1, so both are deleted and each pass starts
    // with an empty list, where Newest() is the effect just added.
    manager_.DeleteByKey(9);
    manager_.DeleteByKey(-1);
  }
  // The single scripted draw 4 feeds 1112's one draw. With x -2 the effect does not follow and
  // keeps size 3.
  vq::test::ScriptedRand rand({4});
  AddCall stay = Follower(-2, {});
  ASSERT_EQ(Add(1112, stay), S_OK);
  auto* mesh = dynamic_cast<CEffect1112*>(Newest());
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->Follows());
  EXPECT_FLOAT_EQ(mesh->BaseSize(), 3.0f);
  point_ = D3DVECTOR{7, 8, 9};
  ASSERT_EQ(Updates(1), 0);
  // The mesh stays at x 1, the position Follower got from Ball, even though point_ moved.
  EXPECT_FLOAT_EQ(mesh->FindMesh("mesh")->GetPosition().x, 1.0f);
}

// 1103 lives n + 1 steps, one of them inside Create.
TEST_F(Set1Test, PuffLivesOneStepMore) {
  // n 12 gives a life of 13. Frame 1 is already spent inside Add, 11 more updates keep the puff,
  // and the 12th removes it.
  AddCall a = Ball(12, 2);
  ASSERT_EQ(Add(1103, a), S_OK);
  EXPECT_EQ(Newest()->frame, 1);
  EXPECT_EQ(Updates(11), 0);
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest(), nullptr);
}

// A follower needs its point: a null one is refused instead of read.
TEST_F(Set1Test, FollowerWithoutAPointIsRefused) {
  vq::test::LogCapture log;
  for (int number : {1101, 1106, 1112, 1113, 1114}) {
    SCOPED_TRACE(number);
    // A null position makes Add return E_FAIL with nothing listed, and the manager logs its
    // creation-failure line with the number in it.
    EXPECT_EQ(manager_.Add(9, number, nullptr, nullptr, 10, 1, nullptr, nullptr, 0), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }
}

TEST_F(Set1Test, MissingMeshOrTextureFailsTheAdd) {
  // Each number is paired with the one mesh (.nmd) or texture (.bmt) file whose absence must make
  // Add fail. All of them use Burst's arguments here.
  for (auto [number, file] : {std::pair{1101, "obj/mod_eff001.nmd"}, {1102, "obj/tex_eff005.bmt"},
                              {1103, "obj/tex_eff006.bmt"}, {1106, "obj/mod_eff003.nmd"}, {1113, "obj/mod_eff007.nmd"},
                              {1112, "obj/mod_eff005.nmd"}}) {
    SCOPED_TRACE(number);
    CheckAddFailsWithout(number, Burst(), file);
  }
}

}  // namespace
