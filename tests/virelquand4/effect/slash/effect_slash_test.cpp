/*
 * Checks effects 190 and 200 through the shared effect fixture. It covers per-frame field values
 * from a table, the parts and depth states each draws, how long 200 lives, failure when a texture
 * is absent, and a rendered frame in which 200's lit stretch moves across its quad. Each case
 * first sets the detail flag and, where it matters, a ScriptedRand whose values the effect's
 * random draws return. It then adds the effect from an AddCall built by Blow or Streak and steps
 * or draws it.
 */
#include "virelquand4/effect/slash/effect_slash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Builds an add at the origin with the given direction as its vector and n as its life;
// S190Lifetime passes 12 and reads back a lifetime of 12, while the other rows keep the default
// 20.
AddCall Blow(std::vector<float> direction, int life = 20) {
  AddCall a;
  a.position = {0, 0, 0};
  a.vector = std::move(direction);
  a.n = life;
  return a;
}
// Starts from Blow, so n stays 20 and the vector is (10, 20, 30), then moves the position to (1,
// 2, 3) and puts the colour in p; most 200 rows pass an empty colour, which leaves p empty.
AddCall Streak(std::vector<float> colour) {
  AddCall a = Blow({10, 20, 30});
  a.position = {1, 2, 3};
  a.p = std::move(colour);
  return a;
}

// 200's draws: the position's three offsets (50: none), then d.
const FrameCase kSlashFrames[] = {
    {"S190Ahead", 190, true, {}, Blow({0, 0, 0}), 1, "front", Field::kPosition, {0, 0, 3}},
    {"S190Front", 190, true, {}, Blow({5, 6, 7}), 1, "front", Field::kRotation, {5, 6, 7}},
    {"S190Back", 190, true, {}, Blow({5, 6, 7}), 1, "back", Field::kRotation, {185, 6, 7}},
    {"S190Colour", 190, true, {}, Blow({0, 0, 0}), 10, "back", Field::kColour, {1, 0.5f, 0.5f, 1}},
    {"S190Grows", 190, true, {}, Blow({0, 0, 0}), 10, "front", Field::kScale, {20}},
    {"S190Last", 190, true, {}, Blow({0, 0, 0}), 19, "front", Field::kScale, {38}},
    {"S190Fades", 190, true, {}, Blow({0, 0, 0}), 19, "back", Field::kAlpha, {0.1f}},
    {"S190Lifetime", 190, true, {}, Blow({0, 0, 0}, 12), 1, "", Field::kLifetime, {12}},
    {"S200Lifetime", 200, true, {50, 50, 50, 25}, Streak({0.5f, 0.5f, 0.5f, 0.5f}), 1, "", Field::kLifetime, {37}},
    {"S200Lightened", 200, true, {50, 50, 50, 25}, Streak({0.5f, 0.5f, 0.5f, 0.5f}), 1, "front", Field::kColour,
     {0.75f, 0.75f, 0.75f, 0.081081f}},
    // Between the edges the alpha stays where frame 9 left it.
    {"S200AtMostOne", 200, true, {50, 50, 50, 25}, Streak({1, 0.9f, 0.2f, 1}), 12, "back", Field::kColour,
     {1, 1, 0.45f, 0.972973f}},
    {"S200Moved", 200, true, {50, 50, 60, 0}, Streak({}), 1, "front", Field::kPosition, {1, 2, 13}},
    {"S200Front", 200, true, {50, 50, 50, 0}, Streak({}), 1, "front", Field::kRotation, {10, -70, 30}},
    {"S200Back", 200, true, {50, 50, 50, 0}, Streak({}), 1, "back", Field::kRotation, {190, -70, -30}},
    {"S200Cell", 200, true, {50, 50, 50, 0}, Streak({}), 1, "back", Field::kUv, {0, 0, 1, 0.25f}},
    {"S200Rising", 200, true, {50, 50, 50, 0}, Streak({}), 3, "front", Field::kAlpha, {0.4f}},
    {"S200Start", 200, true, {50, 50, 50, 0}, Streak({}), 3, "front", Field::kExtent, {108, 4, -84, 4}},
    {"S200Half", 200, true, {50, 50, 50, 0}, Streak({}), 15, "back", Field::kExtent, {60, 4, 60, 4}},
    {"S200End", 200, true, {50, 50, 50, 0}, Streak({}), 27, "front", Field::kExtent, {-84, 4, 108, 4}},
    {"S200Falling", 200, true, {50, 50, 50, 0}, Streak({}), 27, "front", Field::kAlpha, {0.4f}},
    {"S200Keyless", 200, true, {50, 50, 50, 0}, Streak({}), 1, "", Field::kKey, {-1}},
    // Without detail: nothing made, 30 steps.
    {"S200PlainLifetime", 200, false, {}, Streak({}), 1, "", Field::kLifetime, {30}},
};

using SlashTest = vq::test::EffectTest;

TEST_F(SlashTest, FrameTable) { CheckFrameTable(kSlashFrames); }

TEST_F(SlashTest, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    bool detail;
    int planes;
    const char* trace;
  };
  // 190 draws the same two planes with or without detail, with depth testing on (T1); 200 with
  // detail tests no depth (T0), and 200 without detail makes no planes, so its trace is empty.
  for (const Case& c : {Case{190, true, 2, "W0 T1 P P"}, Case{190, false, 2, "W0 T1 P P"},
                        Case{200, true, 2, "W0 T0 P P"}, Case{200, false, 0, ""}}) {
    SCOPED_TRACE(std::to_string(c.number) + (c.detail ? " with detail" : " without detail"));
    CheckPartsAndTrace(c.number, Streak({}), c.detail, c.planes, 0, c.trace);
  }
}

// 200 without detail lives its 30 steps; with it, 30 (d + 1).
TEST_F(SlashTest, EndByAge) {
  // The ScriptedRand is made inside each pass, so each add reads the script from its start; with
  // detail the effect lives 44 steps instead of 30.
  for (auto [detail, life] : {std::pair{false, 30}, {true, 44}}) {
    SCOPED_TRACE(detail);
    UseFlags(detail ? kEffectFlagDetail : 0);
    vq::test::ScriptedRand rand({50, 50, 50, 49, 0});
    CheckEndsAfter(200, Streak({}), life);
  }
}

TEST_F(SlashTest, MissingTextureFailsTheAdd) {
  for (auto [number, file] : {std::pair{190, "obj/tex_sys83.bmt"}, {200, "obj/tex_sys66.bmt"}}) {
    SCOPED_TRACE(number);
    CheckAddFailsWithout(number, Streak({}), file);
  }
}

// ---- pixels ----------------------------------------------------------------------------

// 200's lit stretch sweeps across its quad: at t = 0.5 it lies symmetric
// about the position, later it lies wholly on one side.
TEST_F(SlashTest, StreakSweepsAcross) {
  // The position at the origin, seen straight down the z axis, lands on column 400 of row 300, the
  // middle of the 800 by 600 target.
  vq::test::SetFrameDrawStates(environment_);
  const D3DXVECTOR3 eye(0, 0, -200), target(0, 0, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  environment_.SetProjectionMatrix(90.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
  // No offset, d = 0: width 4, C = 120, 30 steps. The direction (0, 90, 0)
  // stands the quad (and its back face) upright, facing the camera.
  vq::test::ScriptedRand rand({50, 50, 50, 0});
  AddCall a;
  a.position = {0, 0, 0};
  a.vector = {0, 90, 0};
  ASSERT_EQ(Add(200, a), S_OK);
  IDirect3DDevice9* d = device_.device();
  // The first and last lit column of the row through the position.
  auto litSpan = [&] {
    // Each call clears to opaque black and full depth before drawing, so only this frame counts;
    // the alpha byte is masked off when testing for black, and (-1, -1) comes back when nothing on
    // the row is lit.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    EXPECT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x) {
      if ((platform::d3d9::ReadPixel(d, x, 300) & 0xFFFFFF) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    return std::pair{first, last};
  };
  // With 30 steps, step 15 is t = 0.5; the span must be wider than 20 pixels, and its ends summing
  // to within 4 of 800 puts its centre within 2 pixels of column 400.
  ASSERT_TRUE(StepTo(15));
  auto [first, last] = litSpan();
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, 20);
  EXPECT_NEAR(first + last, 800, 4);  // symmetric about the centre
  ASSERT_TRUE(StepTo(25));            // t = 5/6: from C/2 to 5C/6 on one side
  auto [later, latest] = litSpan();
  ASSERT_GE(later, 0);
  // One side means the whole span lies more than five pixels right or left of the centre column.
  EXPECT_TRUE(later > 405 || latest < 395) << later << " to " << latest;
}

}  // namespace
