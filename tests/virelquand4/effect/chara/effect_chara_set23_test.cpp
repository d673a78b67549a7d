/*
 * Checks the set 2 and set 3 character effects (1201 to 1313) through the shared effect fixture,
 * all built from one argument builder. A frame table checks single fields after a number of steps.
 * Other tests check parts and the draw trace, following the point (and for 1313 the direction),
 * ending when the point reaches the floor, deletion by key, refusal of null pointers and missing
 * files. A pixel test draws 1201 on a device and reads the screen centre to confirm the sheet cell
 * it samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/chara/effect_set2.h"
#include "virelquand4/effect/chara/effect_set3.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Key 9, position (1, 2, 3), vector (10, 20, 30), n as life (for 1201 the cell index), and x
// defaulting to 1.9.
AddCall Carried(int life, float x = 1.9f) {
  AddCall a;
  a.key = 9;
  a.position = {1, 2, 3};
  a.vector = {10, 20, 30};
  a.n = life;
  a.x = x;
  return a;
}

// Worked cell: cell 4 of a 3-wide grid of 160-texel cells is column 1, row 1, so left = top = (160
// + 0.5) / 512 = 0.3134765625 and right = bottom = (320 + 0.5) / 512 = 0.6259765625. 1202 moves
// (1, 2, 3) by -3 on x and +3 on z, giving (-2, 2, 6). For 1302, the rise is 1/5 = 0.2 at step 1,
// and the fall is (30 - 21) / 10 = 0.9 at step 21. 1304 with life 12 at step 3 takes the fall, (12
// - 3) / 10 = 0.9, over the rise's 0.6. 1308's height follows 25 x (t / 9)^2 while opening and 25
// x ((18 - t) / 9)^2 while closing: 25 x 16 / 81 = 4.938272 at step 4 and 25 / 9 = 2.777778 at
// step 15. 1311's shell alpha is 0.75 of the mesh's: 0.15 against 0.2, and 0.375 against 0.5.
const FrameCase kSet23Frames[] = {
    // 1201: cell 4 of the 3-wide sheet, sliding apart.
    {"C1201Cell", 1201, true, {}, Carried(4), 1, "right", Field::kUv,
     {0.3134765625f, 0.3134765625f, 0.6259765625f, 0.6259765625f}},
    {"C1201Lifetime", 1201, true, {}, Carried(4), 1, "", Field::kLifetime, {20}},
    {"C1201Key", 1201, true, {}, Carried(4), 1, "", Field::kKey, {9}},
    {"C1201Size", 1201, true, {}, Carried(4), 1, "left", Field::kSize, {160, 160}},
    {"C1201Scale", 1201, true, {}, Carried(4), 1, "left", Field::kScale, {3}},
    {"C1201Right", 1201, true, {}, Carried(4), 10, "right", Field::kPosition, {450, 300, 0}},
    {"C1201Left", 1201, true, {}, Carried(4), 10, "left", Field::kPosition, {350, 300, 0}},
    {"C1201Angle", 1201, true, {}, Carried(4), 10, "left", Field::kAngle, {30}},
    {"C1201Alpha", 1201, true, {}, Carried(4), 10, "right", Field::kAlpha, {0.25f}},
    // 1202: draws 0, 6, 10: moved (-3, +3), scale 1.5.
    {"C1202Moved", 1202, true, {0, 6, 10}, Carried(0), 1, "mark", Field::kPosition, {-2, 2, 6}},
    {"C1202Scale", 1202, true, {0, 6, 10}, Carried(0), 1, "mark", Field::kScale, {1.5f}},
    {"C1202Red", 1202, true, {0, 6, 10}, Carried(0), 30, "mark", Field::kColour, {0.8f, 0, 0, 1}},
    {"C1202Fades", 1202, true, {0, 6, 10}, Carried(0), 31, "mark", Field::kAlpha, {0.966667f}},
    {"C1202Flat", 1202, true, {0, 6, 10}, Carried(0), 1, "mark", Field::kRotation, {90, 0, 0}},
    {"C1202Lifetime", 1202, true, {0, 6, 10}, Carried(0), 1, "", Field::kLifetime, {60}},
    // 1301 (life 20, size 2).
    {"C1301Rising", 1301, true, {}, Carried(20, 2), 5, "a", Field::kAlpha, {0.5f}},
    {"C1301CRising", 1301, true, {}, Carried(20, 2), 5, "c", Field::kAlpha, {0.125f}},
    {"C1301Keeps", 1301, true, {}, Carried(20, 2), 15, "b", Field::kAlpha, {1}},
    {"C1301AScale", 1301, true, {}, Carried(20, 2), 5, "a", Field::kScale, {2.5f}},
    {"C1301AAngle", 1301, true, {}, Carried(20, 2), 5, "a", Field::kAngle, {11.25f}},
    {"C1301BAngle", 1301, true, {}, Carried(20, 2), 5, "b", Field::kAngle, {247.5f}},
    {"C1301CScale", 1301, true, {}, Carried(20, 2), 5, "c", Field::kScale, {3}},
    // The follower fade (life 30): in over 5 steps, out over the last 10.
    {"C1302In", 1302, true, {}, Carried(30), 1, "mesh", Field::kAlpha, {0.2f}},
    {"C1302Full", 1302, true, {}, Carried(30), 5, "mesh", Field::kAlpha, {1}},
    {"C1302Keeps", 1302, true, {}, Carried(30), 20, "mesh", Field::kAlpha, {1}},
    {"C1302Out", 1302, true, {}, Carried(30), 21, "mesh", Field::kAlpha, {0.9f}},
    {"C1302Last", 1302, true, {}, Carried(30), 29, "mesh", Field::kAlpha, {0.1f}},
    {"C1302Turn", 1302, true, {}, Carried(30), 1, "mesh", Field::kRotation, {10, 20, 30}},
    {"C1302ShortLife", 1302, true, {}, Carried(12), 3, "mesh", Field::kAlpha, {0.6f}},
    // 1304 applies both tests: the fall wins for short lives.
    {"C1304ShortLife", 1304, true, {}, Carried(12), 3, "mesh", Field::kAlpha, {0.9f}},
    {"C1304Rolls", 1304, true, {}, Carried(12), 2, "mesh", Field::kRotation, {10, 20, 130}},
    {"C1306Scale", 1306, true, {}, Carried(30, 2), 1, "mesh", Field::kScale, {2, 2, 2}},
    {"C1306In", 1306, true, {}, Carried(30, 2), 2, "mesh", Field::kAlpha, {0.4f}},
    // 1308: draws 15: no offset, angle 15; opens and closes over 18 steps.
    {"C1308Lifetime", 1308, true, {15}, Carried(0), 1, "", Field::kLifetime, {18}},
    {"C1308Half", 1308, true, {15}, Carried(0), 9, "line", Field::kSize, {100, 25}},
    {"C1308Opening", 1308, true, {15}, Carried(0), 4, "line", Field::kSize, {100, 4.938272f}},
    {"C1308Closing", 1308, true, {15}, Carried(0), 15, "line", Field::kSize, {100, 2.777778f}},
    {"C1308Cell", 1308, true, {15}, Carried(0), 1, "line", Field::kUv, {0, 0, 1, 0.25f}},
    {"C1308Angle", 1308, true, {15}, Carried(0), 1, "line", Field::kAngle, {15}},
    {"C1308At", 1308, true, {15}, Carried(0), 1, "line", Field::kPosition, {1, 2, 3}},
    // 1311: draws 40: R = (50, 20, 30), 50 more per step.
    {"C1311Turn", 1311, true, {40}, Carried(30), 1, "shell", Field::kRotation, {100, 20, 30}},
    {"C1311In", 1311, true, {40}, Carried(30), 1, "mesh", Field::kAlpha, {0.2f}},
    {"C1311ShellIn", 1311, true, {40}, Carried(30), 1, "shell", Field::kAlpha, {0.15f}},
    {"C1311Out", 1311, true, {40}, Carried(30), 25, "mesh", Field::kAlpha, {0.5f}},
    {"C1311ShellOut", 1311, true, {40}, Carried(30), 25, "shell", Field::kAlpha, {0.375f}},
    // 1312: draws 40: R = (10, 20, 40), 25 more per step.
    {"C1312Turn", 1312, true, {40}, Carried(20), 1, "mesh", Field::kRotation, {10, 20, 65}},
    {"C1312In", 1312, true, {40}, Carried(20), 1, "mesh", Field::kAlpha, {0.25f}},
    {"C1312Widens", 1312, true, {40}, Carried(20), 10, "mesh", Field::kScale, {1.375f, 1.375f, 1}},
    {"C1312Out", 1312, true, {40}, Carried(20), 17, "mesh", Field::kAlpha, {0.75f}},
    {"C1313In", 1313, true, {}, Carried(30), 1, "mesh", Field::kAlpha, {0.2f}},
    {"C1313Turn", 1313, true, {}, Carried(30), 1, "mesh", Field::kRotation, {10, 20, 30}},
};

using Set23Test = vq::test::EffectTest;

// Runs every row of kSet23Frames through the fixture's frame check.
TEST_F(Set23Test, FrameTable) { CheckFrameTable(kSet23Frames); }

// Expected plane and mesh counts and draw trace for each number, all with detail on. 1303 shares
// 1301's class and layout.
TEST_F(Set23Test, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    int planes, meshes;
    const char* trace;
  };
  const Case cases[] = {
      {1201, 2, 0, "W0 T0 P P"}, {1202, 1, 0, "W0 T1 P"},      {1301, 3, 0, "W0 T1 P P P"},
      {1303, 3, 0, "W0 T1 P P P"}, {1302, 0, 1, "W1 T1 M"},    {1304, 0, 1, "W1 T1 M"},
      {1306, 0, 1, "W0 T1 M"},   {1308, 1, 0, "W0 T0 P"},      {1311, 0, 2, "W1 T1 M W0 M"},
      {1312, 0, 1, "W0 T1 M"},   {1313, 0, 1, "W1 T1 M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // 1201 takes n as its cell, so it gets 4; the others get a life of 30.
    CheckPartsAndTrace(c.number, Carried(c.number == 1201 ? 4 : 30), true, c.planes, c.meshes, c.trace);
  }
}

// The carried effects take their point on every step (1313 its direction
// too); 1303 stays where it was made.
TEST_F(Set23Test, CarriedEffectsFollowTheirAttack) {
  // Each pass moves the point to (7, 8, 9) and the direction to (40, 50, 60), then runs one
  // update.
  for (int number : {1301, 1302, 1303, 1304, 1306, 1311, 1312, 1313}) {
    SCOPED_TRACE(number);
    AddCall a = Carried(30);
    ASSERT_EQ(Add(number, a), S_OK);
    point_ = D3DVECTOR{7, 8, 9};
    vector_ = D3DVECTOR{40, 50, 60};
    ASSERT_EQ(Updates(1), 0);
    // 1301 and 1303 are built of planes, so x is read from plane "a"; the rest are read from
    // "mesh".
    const float x = number >= 1302 && number != 1303 ? Newest()->FindMesh("mesh")->GetPosition().x
                                                     : Newest()->FindPlane("a")->GetPosition().x;
    // 1303 keeps the x of 1 it was made at, while every other number takes 7 from point_.
    EXPECT_FLOAT_EQ(x, number == 1303 ? 1.0f : 7.0f);
    if (number == 1313) {
      const D3DXVECTOR3& turn = Newest()->FindMesh("mesh")->GetRotation();
      // The y of 50 comes from vector_'s y, so 1313's direction is read on every step as well.
      EXPECT_FLOAT_EQ(turn.y, 50.0f);
    }
    // Deleting key 9 empties the list, so Newest() in the next pass is the effect just added.
    manager_.DeleteByKey(9);
  }
}

// 1306 ends on the step its point reaches the floor, early in its life.
TEST_F(Set23Test, GlowEndsOnTheFloor) {
  AddCall a = Carried(30);
  ASSERT_EQ(Add(1306, a), S_OK);
  // Three updates with the point above the floor leave the glow alive.
  ASSERT_EQ(Updates(3), 0);
  ASSERT_NE(Newest(), nullptr);
  // Putting the point on y 0 makes the next update end the effect, long before its life of 30.
  point_.y = 0.0f;
  ASSERT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest(), nullptr);
}

// The set's effects go with their attack's key.
TEST_F(Set23Test, DeleteByKeyTakesTheSet) {
  // All eleven are added under key 9, so one DeleteByKey must leave the list empty.
  for (int number : {1201, 1202, 1301, 1302, 1303, 1304, 1306, 1308, 1311, 1312, 1313}) {
    AddCall a = Carried(30);
    ASSERT_EQ(Add(number, a), S_OK) << number;
  }
  manager_.DeleteByKey(9);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// A carried effect needs its point (1313 also its direction).
TEST_F(Set23Test, CarriedWithoutAPointIsRefused) {
  vq::test::LogCapture log;
  // A zero direction is passed, so only the null position can cause the refusal.
  const D3DVECTOR turn{0, 0, 0};
  for (int number : {1301, 1302, 1303, 1304, 1306, 1311, 1312, 1313}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(manager_.Add(9, number, nullptr, &turn, 10, 1, nullptr, nullptr, 0), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }
  // 1313 also fails when the position is given and the direction is null.
  EXPECT_EQ(manager_.Add(9, 1313, &turn, nullptr, 10, 1, nullptr, nullptr, 0), E_FAIL);
}

TEST_F(Set23Test, MissingMeshOrTextureFailsTheAdd) {
  // Each number with the one file whose absence must make Add fail; all use Carried(30).
  for (auto [number, file] : {std::pair{1201, "obj/tex_eff021.bmt"}, {1202, "obj/tex_eff022.bmt"},
                              {1301, "obj/tex_eff046.bmt"}, {1304, "obj/mod_eff043.nmd"}, {1306, "obj/mod_eff044.nmd"},
                              {1311, "obj/mod_eff047.nmd"}, {1312, "obj/mod_eff048.nmd"}}) {
    SCOPED_TRACE(number);
    CheckAddFailsWithout(number, Carried(30), file);
  }
}

// ---- pixels ----------------------------------------------------------------------------

// 1201 shows the cell it is given: on a sheet whose cell 4 alone is green,
// the screen's centre turns green and never red.
TEST_F(Set23Test, PictureCellShowsItsCell) {
  vq::test::SetFrameDrawStates(environment_);
  std::vector<std::uint32_t> indices(512 * 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      indices[static_cast<std::size_t>(y) * 512 + x] = (x >= 160 && x < 320 && y >= 160 && y < 320) ? 1 : 0;
  std::vector<writers::Dat1File> files = vq::test::EffectFiles();
  for (writers::Dat1File& f : files)
    if (f.name == "obj/tex_eff021.bmt") f.data = writers::BuildBmt(512, 512, {0xFFFF0000, 0xFF00FF00}, indices);
  // The archive is built from the edited file list, so 1201 loads the two-colour sheet instead of
  // its usual texture.
  vq::test::TestArchive sheet{files};
  AddCall a = Carried(4);
  ASSERT_EQ(Add(1201, a), S_OK);
  ASSERT_TRUE(StepTo(2));
  IDirect3DDevice9* d = device_.device();
  // An opaque black clear makes any red or green at the centre come only from the drawn parts.
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  ASSERT_EQ(manager_.Draw(), S_OK);
  d->EndScene();
  // (400, 300) lies midway between the left part at x 350 and the right part at x 450 that the
  // table expects.
  const DWORD centre = platform::d3d9::ReadPixel(d, 400, 300);
  // With ARGB packing, bits 8 to 15 hold green and bits 16 to 23 hold red.
  EXPECT_GT(static_cast<int>(centre >> 8 & 0xFF), 100) << std::hex << centre;
  EXPECT_EQ(centre >> 16 & 0xFF, 0u) << std::hex << centre;
}

}  // namespace
