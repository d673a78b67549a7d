/*
 * Checks the hit flash effects through the shared effect fixture. It covers a frame table of
 * expected part values, part counts and draw traces with and without detail, 151's late flat
 * rings, detail parts that stop changing when detail turns off, end of life, adds that fail when a
 * texture or mesh file is missing, and one rendered pixel check. Rows with a draw list such as
 * {0}, {10, 30} or {77} feed the effect's random calls in order, and an empty list scripts no
 * draws. Parts are looked up by the names the table gives, such as "flash", "ring", "streak5" or
 * "mesh0".
 */
#include "virelquand4/effect/flash/effect_hit_flash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Every plain add here sits at (1, 2, 3), the position F152AtThePoint expects for the flash.
AddCall At() {
  AddCall a;
  a.position = {1, 2, 3};
  return a;
}
// Keeps the point of At and adds a colour in p. The table uses it for 151, and
// F151WhiteWithoutColour shows the mesh drawn white when p is empty.
AddCall Coloured(std::vector<float> colour) {
  AddCall a = At();
  a.p = std::move(colour);
  return a;
}

// Worked numbers: F152HalfColour is frame 15 of 30, t = 0.5, so white moves halfway to (0, 0.5,
// 1), giving (0.5, 0.75, 1). F152FlashFades at t = 0.8 gives 1 - 4 * (0.8 - 0.75) = 0.8. The ring
// keeps 0.75 through t = 0.8 and then falls at a slope of 5, so t = 0.8333 gives 0.75 * 0.8333 =
// 0.625. For 166, streak pair k starts at frame k with phase (frame - k) / 12. At frame 10,
// streak0 has phase 0.833, green and blue are 0.833, and alpha is 1 - 4 * (0.833 - 0.75) = 0.667.
const FrameCase kFlashFrames[] = {
    // 152 (life 30, colour (0, 0.5, 1)): white turning to the colour.
    {"F152Keyless", 152, true, {}, At(), 1, "", Field::kKey, {-1}},
    {"F152AtThePoint", 152, true, {}, At(), 1, "flash", Field::kPosition, {1, 2, 3}},
    {"F152HalfColour", 152, true, {}, At(), 15, "flash", Field::kColour, {0.5f, 0.75f, 1, 1}},
    {"F152FlashGrows", 152, true, {}, At(), 15, "flash", Field::kScale, {37.5f}},
    {"F152FlashFades", 152, true, {}, At(), 24, "flash", Field::kAlpha, {0.8f}},
    {"F152CrossBelowHalf", 152, true, {}, At(), 14, "cross", Field::kExtent, {9.333333f, 87.111111f, 9.333333f, 87.111111f}},
    {"F152CrossAtHalf", 152, true, {}, At(), 15, "cross", Field::kExtent, {5, 200, 5, 200}},
    {"F152CrossTurned", 152, true, {}, At(), 15, "cross", Field::kAngle, {90}},
    {"F152RingKeepsItsAlpha", 152, true, {}, At(), 24, "ring", Field::kAlpha, {0.75f}},
    {"F152RingFades", 152, true, {}, At(), 25, "ring", Field::kAlpha, {0.625f}},
    {"F152RingColour", 152, true, {}, At(), 1, "ring", Field::kColour, {0, 0.5f, 1, 0.75f}},
    {"F152Mesh2Waits", 152, true, {0}, At(), 5, "mesh2", Field::kVisible, {0}},
    {"F152Mesh2Starts", 152, true, {0}, At(), 6, "mesh2", Field::kVisible, {1}},
    {"F152Mesh0Rising", 152, true, {0}, At(), 3, "mesh0", Field::kColour, {0.25f, 0.625f, 1, 0.625f}},
    {"F152Mesh0White", 152, true, {0}, At(), 12, "mesh0", Field::kColour, {1, 1, 1, 1}},
    // The tumbling meshes: scaled (6, 8, 6) and turned by 360 w about y (the
    // drawn orientations are 0 here).
    {"F152Mesh0Quarter", 152, true, {0}, At(), 6, "mesh0", Field::kMatrix, {6, 8, 6, 90}},
    {"F152Mesh0Later", 152, true, {0}, At(), 15, "mesh0", Field::kMatrix, {6, 8, 6, 225}},
    {"F152Mesh1Later", 152, true, {0}, At(), 15, "mesh1", Field::kMatrix, {6, 8, 6, 180}},
    {"F152FlashTexture", 152, true, {}, At(), 1, "flash", Field::kTexture, {}, "obj/tex_sys61.bmt"},
    {"F152CrossTexture", 152, true, {}, At(), 1, "cross", Field::kTexture, {}, "obj/tex_sys56.bmt"},
    {"F152RingTexture", 152, true, {}, At(), 1, "ring", Field::kTexture, {}, "obj/tex_sys56.bmt"},
    {"F154Green", 154, true, {}, At(), 29, "cross", Field::kColour, {0.275f, 1, 0.033333f, 1}},
    {"F157Orange", 157, true, {}, At(), 1, "ring", Field::kColour, {1, 0.5f, 0, 0.75f}},
    {"F159Yellow", 159, true, {}, At(), 1, "ring", Field::kColour, {1, 1, 0.25f, 0.75f}},
    {"F165Red", 165, true, {}, At(), 1, "ring", Field::kColour, {1, 0, 0, 0.75f}},
    // 166 (life 20, red): a ring that turns white; streak pairs one frame
    // apart, each over 12 frames.
    {"F166Lifetime", 166, true, {}, At(), 1, "", Field::kLifetime, {20}},
    {"F166RingStartsRed", 166, true, {}, At(), 1, "ring", Field::kColour, {1, 0.05f, 0.05f, 1}},
    {"F166RingScale", 166, true, {}, At(), 1, "ring", Field::kScale, {20}},
    {"F166RingFades", 166, true, {}, At(), 17, "ring", Field::kAlpha, {0.75f}},
    {"F166StreakSize", 166, true, {10, 30}, At(), 1, "streak0", Field::kSize, {1, 0.6f}},
    {"F166StreakAngle", 166, true, {10, 30}, At(), 1, "streak0", Field::kAngle, {30}},
    {"F166Streak5Waits", 166, true, {}, At(), 1, "streak5", Field::kVisible, {0}},
    {"F166Streak5Shows", 166, true, {}, At(), 2, "streak5", Field::kVisible, {1}},
    {"F166Streak5Last", 166, true, {}, At(), 14, "streak5", Field::kVisible, {1}},
    {"F166Streak5Gone", 166, true, {}, At(), 15, "streak5", Field::kVisible, {0}},
    {"F166Streak5HalfExtent", 166, true, {}, At(), 8, "streak5", Field::kExtent, {0.8f, 140, 0.8f, 0}},
    {"F166Streak5HalfUv", 166, true, {}, At(), 8, "streak5", Field::kUv, {0, 0.25f, 0.25f, 0.5f}},
    {"F166Streak0Early", 166, true, {}, At(), 3, "streak0", Field::kUv, {0, 0.25f, 0.25f, 0.75f}},
    {"F166Streak0EarlyExtent", 166, true, {}, At(), 3, "streak0", Field::kExtent, {0.75f, 140, 0.75f, 0}},
    {"F166Streak0Colour", 166, true, {}, At(), 3, "streak0", Field::kColour, {1, 0.25f, 0.25f, 1}},
    {"F166Streak0Late", 166, true, {}, At(), 10, "streak0", Field::kColour, {1, 0.833333f, 0.833333f, 0.666667f}},
    {"F167Blue", 167, true, {}, At(), 1, "ring", Field::kColour, {0.05f, 0.525f, 1, 1}},
    // 150 (life 20): two crosses turning apart, a bluish ring, streaks.
    {"F150CrossQuarter", 150, true, {}, At(), 5, "cross0", Field::kExtent, {2.5f, 100, 2.5f, 100}},
    {"F150CrossHalf", 150, true, {}, At(), 10, "cross1", Field::kExtent, {5, 200, 5, 200}},
    {"F150Cross0Angle", 150, true, {}, At(), 5, "cross0", Field::kAngle, {63.75f}},
    {"F150Cross1Angle", 150, true, {}, At(), 5, "cross1", Field::kAngle, {153.75f}},
    {"F150Ring", 150, true, {}, At(), 1, "ring", Field::kColour, {0.5f, 0.5f, 1, 1}},
    {"F150RingFades", 150, true, {}, At(), 17, "ring", Field::kAlpha, {0.75f}},
    {"F150FlashScale", 150, true, {}, At(), 10, "flash", Field::kScale, {37.5f}},
    {"F150StreakBlue", 150, true, {}, At(), 4, "streak0", Field::kColour, {0.333333f, 0.333333f, 1, 1}},
    {"F150StreakLonger", 150, true, {10, 30}, At(), 1, "streak3", Field::kSize, {1, 1.2f}},
    // 151 (life 45, red).
    {"F151Core", 151, true, {10}, Coloured({1, 0, 0, 1}), 5, "core", Field::kScale, {8.888889f}},
    {"F151CoreAlpha", 151, true, {10}, Coloured({1, 0, 0, 1}), 5, "core", Field::kAlpha, {0.444444f}},
    {"F151Ring1Waits", 151, true, {10}, Coloured({1, 0, 0, 1}), 1, "ring1", Field::kVisible, {0}},
    {"F151Ring1Shows", 151, true, {10}, Coloured({1, 0, 0, 1}), 2, "ring1", Field::kVisible, {1}},
    {"F151Ring0Colour", 151, true, {10}, Coloured({1, 0, 0, 1}), 14, "ring0", Field::kColour,
     {1, 0.965517f, 0.965517f, 1}},
    {"F151Ring0Extent", 151, true, {10}, Coloured({1, 0, 0, 1}), 14, "ring0", Field::kExtent,
     {9.655172f, 0, 9.655172f, 200}},
    {"F151Ring0Angle", 151, true, {10}, Coloured({1, 0, 0, 1}), 14, "ring0", Field::kAngle, {86.896552f}},
    {"F151Flat1TurnedOver", 151, true, {10}, Coloured({1, 0, 0, 1}), 1, "flat1", Field::kRotation, {250, 10, 0}},
    {"F151Flat2", 151, true, {10}, Coloured({1, 0, 0, 1}), 1, "flat2", Field::kRotation, {70, 10, 0}},
    {"F151FlatGrown", 151, true, {10}, Coloured({1, 0, 0, 1}), 30, "flat0", Field::kScale, {64}},
    {"F151FlatColour", 151, true, {10}, Coloured({1, 0, 0, 1}), 30, "flat3", Field::kColour, {1, 0.6f, 0.6f, 1}},
    {"F151FlatFading", 151, true, {10}, Coloured({1, 0, 0, 1}), 40, "flat3", Field::kAlpha, {0.4f}},
    {"F151MeshTurn", 151, true, {10}, Coloured({1, 0, 0, 1}), 1, "mesh1", Field::kRotation, {-20, 135, 0}},
    {"F151MeshEarly", 151, true, {10}, Coloured({1, 0, 0, 1}), 10, "mesh0", Field::kColour, {1, 0.5f, 0.5f, 1}},
    {"F151MeshEarlyScale", 151, true, {10}, Coloured({1, 0, 0, 1}), 10, "mesh0", Field::kScale, {15, 15, 15}},
    {"F151MeshEarlyScroll", 151, true, {10}, Coloured({1, 0, 0, 1}), 10, "mesh0", Field::kScroll, {0.75f, 0}},
    {"F151MeshLate", 151, true, {10}, Coloured({1, 0, 0, 1}), 25, "mesh1", Field::kColour, {1, 0.8f, 0.8f, 0.8f}},
    {"F151MeshLateScale", 151, true, {10}, Coloured({1, 0, 0, 1}), 25, "mesh1", Field::kScale, {7.93f, 7.93f, 7.93f}},
    {"F151MeshLateScroll", 151, true, {10}, Coloured({1, 0, 0, 1}), 25, "mesh1", Field::kScroll, {0.9f, 0}},
    {"F151WhiteWithoutColour", 151, true, {10}, At(), 10, "mesh0", Field::kColour, {1, 1, 1, 1}},
    // 153 (life 30).
    {"F153GlowScale", 153, true, {}, At(), 15, "glow", Field::kScale, {22.5f}},
    {"F153StarScale", 153, true, {}, At(), 15, "star", Field::kScale, {45}},
    {"F153StarLate", 153, true, {}, At(), 18, "star", Field::kColour, {1, 0.9f, 1, 0.8f}},
    {"F153GlowLate", 153, true, {}, At(), 18, "glow", Field::kAlpha, {0.8f}},
    {"F153StarAngle", 153, true, {77}, At(), 1, "star", Field::kAngle, {77}},
    {"F153Mesh1Waits", 153, true, {}, At(), 1, "mesh1", Field::kVisible, {0}},
    {"F153Mesh1Alpha", 153, true, {}, At(), 4, "mesh1", Field::kAlpha, {0.5f}},
    {"F153Mesh1Scale", 153, true, {}, At(), 4, "mesh1", Field::kScale, {4.68f, 4.68f, 4.68f}},
    {"F153Mesh1Scroll", 153, true, {}, At(), 4, "mesh1", Field::kScroll, {0.55f, 0}},
    {"F153MeshPink", 153, true, {}, At(), 14, "mesh0", Field::kColour, {1, 0.75f, 1, 1}},
    // 173 (life 20).
    {"F173BeamRising", 173, true, {}, At(), 2, "beam0", Field::kAlpha, {0.4f}},
    {"F173BeamRisen", 173, true, {}, At(), 5, "beam1", Field::kAlpha, {1}},
    {"F173BeamScale", 173, true, {}, At(), 5, "beam0", Field::kScale, {45}},
    {"F173BeamWidens", 173, true, {}, At(), 5, "beam0", Field::kSize, {0.4f, 1}},
    {"F173Beam1Angle", 173, true, {}, At(), 5, "beam1", Field::kAngle, {135}},
    {"F173RingRising", 173, true, {}, At(), 2, "ring", Field::kAlpha, {0.2f}},
    {"F173RingFades", 173, true, {}, At(), 17, "ring", Field::kAlpha, {0.75f}},
    {"F173RingScale", 173, true, {}, At(), 17, "ring", Field::kScale, {9}},
};

using FlashTest = vq::test::EffectTest;

// Runs every row of kFlashFrames through the fixture.
TEST_F(FlashTest, FrameTable) { CheckFrameTable(kFlashFrames); }

// Parts with and without detail, and the draw order at frame 5.
TEST_F(FlashTest, PartsDrawOrderAndDepthStates) {
  // One row per effect and detail setting: the plane and mesh counts expected after the add, and
  // the draw trace expected at frame 5.
  struct Case {
    int number;
    bool detail;
    int planes, meshes;
    const char* trace;
  };
  // Twelve " P" entries, one per streak of pairs 0 to 5. 166's 19 planes are its 3 base planes
  // plus 16 streaks, and pairs 6 and 7 have not started by frame 5, so only these 12 draw after
  // the base planes.
  const std::string streaks = " P P P P P P P P P P P P";  // pairs 0 to 5 show at frame 5
  const std::string detailed166 = "W0 T0 P P P" + streaks;
  const std::string detailed150 = "W0 T0 P P P P" + streaks;
  // 151 builds and draws the same 13 planes and 3 meshes whether or not detail is on, while 152
  // and 153 drop their meshes and 166 and 150 drop their streaks without it. 173 is checked with
  // detail only.
  const Case cases[] = {
      {152, true, 3, 3, "W0 T0 P P P T1 M M"}, {152, false, 3, 0, "W0 T0 P P P T1"},
      {166, true, 19, 0, detailed166.c_str()},   {166, false, 3, 0, "W0 T0 P P P"},
      {150, true, 20, 0, detailed150.c_str()},   {150, false, 4, 0, "W0 T0 P P P P"},
      {151, true, 13, 3, "W0 T1 M M M T0 P P P P"}, {151, false, 13, 3, "W0 T1 M M M T0 P P P P"},
      {153, true, 3, 5, "W0 T0 P P P T1 M M M"},  {153, false, 3, 0, "W0 T0 P P P T1"},
      {173, true, 3, 0, "W0 T0 P P P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.detail ? " with detail" : " without detail"));
    // All rows use the same red colour in p.
    CheckPartsAndTrace(c.number, Coloured({1, 0, 0, 1}), c.detail, c.planes, c.meshes, c.trace);
  }
}

// 151's flat rings draw from frame 21 on.
TEST_F(FlashTest, FlatRingsDrawAfterFrameTwenty) {
  AddCall a = Coloured({1, 0, 0, 1});
  ASSERT_EQ(Add(151, a), S_OK);
  // The frame 20 trace is the baseline, and from frame 21 the four flat planes flat0 to flat3 join
  // it.
  ASSERT_TRUE(StepTo(20));
  const std::string before = DrawTrace();
  ASSERT_TRUE(StepTo(21));
  const std::string after = DrawTrace();
  EXPECT_EQ(after.size(), before.size() + 8);  // four more " P"
}

// A detail part made with detail is left alone once detail goes off.
TEST_F(FlashTest, DetailPartsRestWhenDetailGoesOff) {
  AddCall a = At();
  ASSERT_EQ(Add(166, a), S_OK);
  ASSERT_TRUE(StepTo(1));
  // Detail is turned off globally after the streaks were made with it, so they stay in the manager
  // but are no longer stepped or drawn.
  g_effectDetail = 0;
  ASSERT_TRUE(StepTo(4));
  // Still as it was at frame 1 (phase 0), and not drawn.
  EXPECT_EQ(vq::test::UvOf(*Newest()->FindPlane("streak2")), (std::vector<float>{0, 0.25f, 0.25f, 1}));
  // Only the three base planes draw, the same trace as 166 added without detail.
  EXPECT_EQ(DrawTrace(), "W0 T0 P P P");
}

// These lifetimes match the ones the frame table notes for each effect.
TEST_F(FlashTest, EndByAge) {
  for (auto [number, life] : {std::pair{150, 20}, {151, 45}, {152, 30}, {153, 30}, {166, 20}, {173, 20}}) {
    SCOPED_TRACE(number);
    CheckEndsAfter(number, At(), life);
  }
}

// 152 and 153 fail on a missing mesh file, and the others on a missing texture.
TEST_F(FlashTest, MissingTextureOrMeshFailsTheAdd) {
  for (auto [number, file] : {std::pair{150, "obj/tex_sys61.bmt"}, {151, "obj/tex_sys73.bmt"},
                              {152, "obj/mod_sys009.nmd"}, {153, "obj/mod_eff005.nmd"}, {173, "obj/tex_sys56.bmt"}}) {
    SCOPED_TRACE(number);
    CheckAddFailsWithout(number, At(), file);
  }
}

// ---- pixels ----------------------------------------------------------------------------

// 152 at the point the camera looks at: its flash lights the centre in the
// colour it turns to, and leaves the corners dark.
TEST_F(FlashTest, FlashLightsThePointInItsColour) {
  // The camera sits 60 units in front of the origin, looking at it, so an effect at the origin
  // lands at the centre pixel (400, 300) of the 800 x 600 target.
  vq::test::SetFrameDrawStates(environment_);
  const D3DXVECTOR3 eye(0, 0, -60), target(0, 0, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  environment_.SetProjectionMatrix(45.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
  // Runs without kEffectFlagDetail, so only the base parts of 165 draw.
  UseFlags(0);
  AddCall a;
  a.position = {0, 0, 0};
  ASSERT_EQ(Add(165, a), S_OK);  // red
  // Frame 20 of a 30-frame life; the flash has moved two thirds of the way from white to red, so
  // green and blue are 1 - 2/3.
  ASSERT_TRUE(StepTo(20));       // t = 2/3: (1, 1/3, 1/3)
  IDirect3DDevice9* d = device_.device();
  // Clearing to opaque black makes any pixel left unlit read 0 in its colour bits.
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  ASSERT_EQ(manager_.Draw(), S_OK);
  d->EndScene();
  const DWORD centre = platform::d3d9::ReadPixel(d, 400, 300);
  // Bits 16 to 23 hold red, which must be at full strength at the centre.
  EXPECT_EQ(centre >> 16 & 0xFF, 0xFFu) << std::hex << centre;
  // Blue is below 0xF0, so the centre is tinted and not white.
  EXPECT_LT(static_cast<int>(centre & 0xFF), 0xF0) << std::hex << centre;  // not white: tinted
  // The corner pixel (5, 5) must stay black in all three colour channels.
  EXPECT_EQ(platform::d3d9::ReadPixel(d, 5, 5) & 0xFFFFFF, 0u);
}

}  // namespace
