// Character effect set 13 (1301 to 1310): the glows, the solid meshes (lit,
// writing depth, fading over their last ten frames), the mesh seen only
// above the ground, the beam with its ground flash and the screen slash,
// read render by render at the frames where their curves turn; the meshes
// chosen by m; the followed points and rotations.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/set13/effect_set13.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// The fixture adds nothing of its own. Each test uses the base EffectTest helpers, such as Add,
// RunCase, DrawRecords, UseFlags, manager_ and call_.
class EffectSet13 : public vq3::test::EffectTest {};

// Turned keeps Args' point and sets the caller's vector to (10, 20, 30), so rotation rows can show
// how each effect uses it. 1302 shows (10, 20, 30) unchanged, while 1310 shows (-80, 20, 30),
// which is 10 less 90 on x.
AddCall Turned(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {10, 20, 30};
  return a;
}
// Origin fills only param1 and param2 on a default AddCall, so the point is AddCall's default;
// 1307's rows expect it drawn at (0, 0, 0).
AddCall Origin(int life, int size) {
  AddCall a;
  a.param1 = life;
  a.param2 = size;
  return a;
}
// Ground keeps Turned's vector but moves the point to y 0. At that height 1306 renders nothing, as
// the row "1306 on the ground" expects, yet it still lives out its frames.
AddCall Ground(int life, int size) {
  AddCall a = Turned(life, size);
  a.position = {1, 0, 3};
  return a;
}

// 1308's draws: angle, scale, y, x.
const std::vector<int> k1308Draws = {100, 10, 200, 350};

// Each row is rendered at its frame and compared with its space-separated list of part names.
// 1308's row uses frame 29, the last of its 30 frames, and the mark is still drawn there.
const SequenceCase kSequences[] = {
    {"1301", 1301, true, {0}, Args(20, 2), 0, "glow#"},
    {"1302", 1302, true, {0}, Turned(20, 3), 0, "mesh#"},
    {"1306 above the ground", 1306, true, {0}, Turned(20, 3), 0, "mesh#"},
    {"1306 on the ground", 1306, true, {0}, Ground(20, 3), 5, ""},
    {"1307 beam and flash", 1307, true, {0}, Origin(20, 2), 0, "beam flash"},
    {"1308", 1308, true, k1308Draws, {}, 29, "mark"},
    {"1310", 1310, true, {0}, Turned(30, 0), 29, "mesh#"},
};

// CheckSequenceTable runs every row of kSequences, each under its own name.
TEST_F(EffectSet13, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Each row also picks which render of that frame to read, and one field of it. For example, 1307's
// flash is render 1 because the beam is render 0. Worked values: 1301 at frame 19 has p = 0.95, so
// its scale is (1.5 - 0.95) x 2 = 1.1. 1302 fades as (20 - f) / 10, giving 0.9 at frame 11. 1307
// at frame 17 has p = 0.85 and d = 5 x 0.15 = 0.75, so the beam is (0.75 + 1) x 2 = 3.5 wide. The
// flash is always twice the beam's width. 1310's y is 2 + 200 x (1 - f / 20), which is 102 at
// frame 10.
const FrameCase kFrames[] = {
    // 1301, 1303 (life 20, size 2): alpha 2p up to half, kept after; scale (1.5 - p) s.
    {"1301 starts clear", 1301, true, {0}, Args(20, 2), 0, 0, Field::kAlpha, {0}},
    {"1301 starts large", 1301, true, {0}, Args(20, 2), 0, 0, Field::kScale, {3}},
    {"1301 full at half", 1301, true, {0}, Args(20, 2), 10, 0, Field::kAlpha, {1}},
    {"1301 kept", 1301, true, {0}, Args(20, 2), 19, 0, Field::kAlpha, {1}},
    {"1301 shrinks", 1301, true, {0}, Args(20, 2), 19, 0, Field::kScale, {1.1f}},
    {"1301 additive", 1301, true, {0}, Args(20, 2), 5, 0, Field::kBlend, {3}},
    {"1301 at the point", 1301, true, {0}, Args(20, 2), 5, 0, Field::kPosition, {1, 2, 3}},
    {"1303 rises", 1303, true, {0}, Args(20, 2), 5, 0, Field::kAlpha, {0.5f}},
    {"1303 shrinks", 1303, true, {0}, Args(20, 2), 11, 0, Field::kScale, {1.9f}},
    // 1302 (life 20): solid, lit, pass 2, fading over the last ten frames.
    {"1302 lit", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kVertexType, {VERTEXTYPE_V_T}},
    {"1302 turned", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1302 writes depth", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kZWrite, {1}},
    {"1302 depth test", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kZTest, {1}},
    {"1302 alpha blend", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kBlend, {2}},
    {"1302 pass 2", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kPass, {2}},
    {"1302 translucent 2", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kTranslucent, {2}},
    {"1302 m 3 at scale 1", 1302, true, {0}, Turned(20, 3), 0, 0, Field::kScale, {1, 1, 1}},
    {"1302 m 4 at scale 2", 1302, true, {0}, Turned(20, 4), 0, 0, Field::kScale, {2, 2, 2}},
    {"1302 m 0 mirrored", 1302, true, {0}, Turned(20, 0), 0, 0, Field::kScale, {-2, -2, -2}},
    {"1302 m 1 own scale", 1302, true, {0}, Turned(20, 1), 0, 0, Field::kScale, {1, 1, 1}},
    {"1302 opaque at L - 10", 1302, true, {0}, Turned(20, 3), 10, 0, Field::kAlpha, {1}},
    {"1302 fades", 1302, true, {0}, Turned(20, 3), 11, 0, Field::kAlpha, {0.9f}},
    {"1302 last frame", 1302, true, {0}, Turned(20, 3), 19, 0, Field::kAlpha, {0.1f}},
    // 1304 spins about z, 60 degrees a frame, kept in its rotation.
    {"1304 spins", 1304, true, {0}, Turned(20, 9), 2, 0, Field::kRotation, {10, 20, 120}},
    {"1304 lit", 1304, true, {0}, Turned(20, 9), 2, 0, Field::kVertexType, {VERTEXTYPE_V_T}},
    {"1304 fades", 1304, true, {0}, Turned(20, 9), 15, 0, Field::kAlpha, {0.5f}},
    {"1304 writes depth", 1304, true, {0}, Turned(20, 9), 15, 0, Field::kZWrite, {1}},
    // 1305 fades in over its whole life.
    {"1305 fades in", 1305, true, {0}, Turned(20, 9), 5, 0, Field::kAlpha, {0.25f}},
    {"1305 spins", 1305, true, {0}, Turned(20, 9), 5, 0, Field::kRotation, {10, 20, 300}},
    {"1305 no fade-out", 1305, true, {0}, Turned(20, 9), 19, 0, Field::kAlpha, {0.95f}},
    {"1305 writes depth", 1305, true, {0}, Turned(20, 9), 19, 0, Field::kZWrite, {1}},
    // 1306 (life 20, scale 3): additive, no depth writing.
    {"1306 scale", 1306, true, {0}, Turned(20, 3), 0, 0, Field::kScale, {3, 3, 3}},
    {"1306 turned", 1306, true, {0}, Turned(20, 3), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1306 no depth writing", 1306, true, {0}, Turned(20, 3), 0, 0, Field::kZWrite, {0}},
    {"1306 pass 3", 1306, true, {0}, Turned(20, 3), 0, 0, Field::kPass, {3}},
    {"1306 unlit", 1306, true, {0}, Turned(20, 3), 0, 0, Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"1306 fades", 1306, true, {0}, Turned(20, 3), 12, 0, Field::kAlpha, {0.8f}},
    // 1307 (life 20, size 2) at the origin: d = 5p, 1, 5(1 - p); v = (d + 1) s.
    {"1307 beam rises", 1307, true, {0}, Origin(20, 2), 2, 0, Field::kAlpha, {0.5f}},
    {"1307 beam column", 1307, true, {0}, Origin(20, 2), 2, 0, Field::kExtent, {3, 250, 3, 0}},
    {"1307 beam cell", 1307, true, {0}, Origin(20, 2), 2, 0, Field::kUv, {0.5f, 0.3f, 0.75f, 0.45f}},
    {"1307 beam white", 1307, true, {0}, Origin(20, 2), 4, 0, Field::kColour, {1, 1, 1, 1}},
    {"1307 at the origin", 1307, true, {0}, Origin(20, 2), 4, 0, Field::kPosition, {0, 0, 0}},
    {"1307 flash", 1307, true, {0}, Origin(20, 2), 2, 1, Field::kExtent, {6, 6, 6, 6}},
    {"1307 flash cell", 1307, true, {0}, Origin(20, 2), 2, 1, Field::kUv, {0.5f, 0, 0.75f, 0.25f}},
    {"1307 flash lies flat", 1307, true, {0}, Origin(20, 2), 2, 1, Field::kRotation, {90, 0, 0}},
    {"1307 full from 0.2", 1307, true, {0}, Origin(20, 2), 4, 1, Field::kExtent, {8, 8, 8, 8}},
    {"1307 full up to 0.8", 1307, true, {0}, Origin(20, 2), 16, 0, Field::kAlpha, {1}},
    {"1307 falls", 1307, true, {0}, Origin(20, 2), 17, 0, Field::kAlpha, {0.75f}},
    {"1307 narrows", 1307, true, {0}, Origin(20, 2), 17, 0, Field::kExtent, {3.5f, 250, 3.5f, 0}},
    {"1307 without the depth test", 1307, true, {0}, Origin(20, 2), 17, 1, Field::kZTest, {0}},
    // 1308 (30 frames): angle 100, scale 40, at (550, 350) on the screen.
    {"1308 placed", 1308, true, k1308Draws, {}, 0, 0, Field::kPosition, {550, 350, 0}},
    {"1308 angle", 1308, true, k1308Draws, {}, 0, 0, Field::kAngle, {100}},
    {"1308 scale", 1308, true, k1308Draws, {}, 0, 0, Field::kScale, {40}},
    {"1308 size", 1308, true, k1308Draws, {}, 0, 0, Field::kSize, {40, 6}},
    {"1308 cell", 1308, true, k1308Draws, {}, 0, 0, Field::kUv, {0, 0, 1, 0.25f}},
    {"1308 on the screen", 1308, true, k1308Draws, {}, 0, 0, Field::kVertexType, {VERTEXTYPE_TLV_T}},
    {"1308 kept at 0.9", 1308, true, k1308Draws, {}, 27, 0, Field::kAlpha, {1}},
    {"1308 fades", 1308, true, k1308Draws, {}, 28, 0, Field::kAlpha, {0.6666667f}},
    // 1309 (life 20): unlit, solid.
    {"1309 turned", 1309, true, {0}, Turned(20, 0), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1309 unlit", 1309, true, {0}, Turned(20, 0), 0, 0, Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"1309 writes depth", 1309, true, {0}, Turned(20, 0), 0, 0, Field::kZWrite, {1}},
    {"1309 fades", 1309, true, {0}, Turned(20, 0), 18, 0, Field::kAlpha, {0.2f}},
    // 1310 (life 30): drops 200 in 20 frames; turned by the vector less 90 on x.
    {"1310 high", 1310, true, {0}, Turned(30, 0), 0, 0, Field::kPosition, {1, 202, 3}},
    {"1310 falling", 1310, true, {0}, Turned(30, 0), 10, 0, Field::kPosition, {1, 102, 3}},
    {"1310 nearly down", 1310, true, {0}, Turned(30, 0), 19, 0, Field::kPosition, {1, 12, 3}},
    {"1310 in place", 1310, true, {0}, Turned(30, 0), 20, 0, Field::kPosition, {1, 2, 3}},
    {"1310 turned", 1310, true, {0}, Turned(30, 0), 0, 0, Field::kRotation, {-80, 20, 30}},
    {"1310 scale 4", 1310, true, {0}, Turned(30, 0), 0, 0, Field::kScale, {4, 4, 4}},
    {"1310 fades", 1310, true, {0}, Turned(30, 0), 21, 0, Field::kAlpha, {0.9f}},
};

// CheckFrameTable renders each row and compares only the chosen field. The 1302 scale rows show m
// choosing the scale: m 0 gives -2, m 4 gives 2, and m 1 and m 3 give 1.
TEST_F(EffectSet13, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// m chooses 1302's mesh; the others load theirs.
TEST_F(EffectSet13, MeshesByRow) {
  // m is passed as Turned's size argument; file is the mesh path each render record must name.
  struct Case {
    int number, m;
    const char* file;
  };
  // For 1302, m 1, 2 and 3 pick meshes 041 to 043, and m -7 lands on 043 just as 3 does. The other
  // numbers load their own mesh whatever m is.
  const Case cases[] = {
      {1302, 1, "obj/mod_eff041.nmd"}, {1302, 2, "obj/mod_eff042.nmd"}, {1302, 3, "obj/mod_eff043.nmd"},
      {1302, -7, "obj/mod_eff043.nmd"}, {1304, 1, "obj/mod_eff043.nmd"}, {1305, 2, "obj/mod_eff043.nmd"},
      {1306, 2, "obj/mod_eff044.nmd"},  {1309, 2, "obj/mod_eff041.nmd"}, {1310, 2, "obj/mod_eff043.nmd"},
  };
  // Each case adds its effect with a draw of 0 and renders frame 0 into r.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " m " + std::to_string(c.m));
    std::vector<vq3::test::RenderRecord> r;
    RunCase(c.number, true, {0}, Turned(20, c.m), 0, &r);
    // The ASSERT stops the case before r[0] would be read from an empty vector.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].file, c.file);
    // The mesh's texture is the effect's.
    EXPECT_EQ(NewestEffect()->textureIndex, r[0].partTexture);
  }
}

// The followers read their caller's point (1309 also its rotation) every
// frame; the others stay where they were made.
TEST_F(EffectSet13, FollowersReadTheirCallersVectors) {
  // Three followers and three that stay, among others, are each made with life 40 at (1, 2, 3) and
  // drawn at frame 25. Then the caller's x, y and vector x are changed before one more draw.
  for (int number : {1301, 1302, 1303, 1304, 1305, 1306, 1309, 1310}) {
    SCOPED_TRACE(number);
    // UseFlags is called again before each Add, so every number is made with all flag bits set.
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Turned(40, 3)), S_OK);
    std::vector<vq3::test::RenderRecord> r;
    // DrawTo must reach frame 25 before the caller's values are changed. Life 40 keeps every
    // number alive past that frame.
    ASSERT_TRUE(DrawTo(25, &r));
    // The change is made on call_ after creation, so only effects that read the caller every frame
    // move. z stays 3, so a follower is expected at (7, 8, 3), and 1303, 1305 and 1310 stay at (1,
    // 2, 3).
    call_.position[0] = 7;
    call_.position[1] = 8;
    call_.vector[0] = 50;
    r = DrawRecords();
    ASSERT_EQ(r.size(), 1u);
    const bool follows = number == 1301 || number == 1302 || number == 1304 || number == 1306 || number == 1309;
    EXPECT_EQ(r[0].position, follows ? std::vector<float>({7, 8, 3}) : std::vector<float>({1, 2, 3}));
    // Of all these numbers, only 1309 takes the new vector's x of 50 into its rotation.
    if (number == 1309) {
      EXPECT_EQ(r[0].rotation, std::vector<float>({50, 20, 30}));
    }
    // 1304 and 1305 turn their own z each frame. Their x stays the 10 they were made with, even
    // after the vector changes.
    if (number == 1304 || number == 1305) {
      EXPECT_EQ(r[0].rotation[0], 10.0f);
    }
  }
}

// 1306 on or below the ground draws nothing but keeps ageing to its end.
TEST_F(EffectSet13, TheMeshBelowTheGroundAgesUnseen) {
  // Life 12 at point (1, 0, 3), which lies on the ground.
  ASSERT_EQ(Add(1306, Ground(12, 3)), S_OK);
  int steps = 0;
  // Each pass must render nothing and still return S_OK from the draw. Update then advances one
  // frame, until the manager's list is empty.
  while (manager_.GetHead()) {
    EXPECT_TRUE(DrawRecords().empty());
    EXPECT_EQ(lastDraw_, S_OK);
    ASSERT_EQ(manager_.Update(), S_OK);
    ++steps;
  }
  // Twelve steps equal the life, so being below the ground neither ends the effect early nor keeps
  // it longer.
  EXPECT_EQ(steps, 12);
}

// A follower given no point logs it and draws at the origin.
TEST_F(EffectSet13, AMissingPointIsLogged) {
  // Each of these three numbers is made with its point removed and checked the same way.
  for (int number : {1301, 1302, 1309}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    AddCall a = Turned(20, 3);
    // Clearing position leaves the call with no point. Add must still return S_OK, log the missing
    // vector at creation, and draw at (0, 0, 0).
    a.position.clear();
    ASSERT_EQ(Add(number, a), S_OK);
    EXPECT_TRUE(log.Has(kEffectMissingVectorText, 0));
    const std::vector<vq3::test::RenderRecord> r = DrawRecords();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].position, std::vector<float>({0, 0, 0}));
  }
}

}  // namespace
