/*
 * Tests the dust-type effect numbers: 182, 183 and 185 (puffs), 181 (wave), 184 (mark), 178
 * (smoke) and 175 to 177 (blood). A table of frame cases is checked row by row through the
 * fixture. Other tests check part counts and draw traces, flag gating, lifetimes, deletion by key,
 * failure on missing files, and the blood colour on screen. The small builders give the Add
 * arguments that rows and tests share. Each builder returns a fresh AddCall, so a test may change
 * its copy freely.
 */
#include "virelquand4/effect/dust/effect_dust.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// The base call: key 3, point (10, 5, 20), n 20 and x 4 at the chosen field. The table's rows show
// n as 182's lifetime (20) and x as its size (k = 0.5 x = 2).
AddCall Dust(int field) {
  AddCall a;
  a.key = 3;
  a.position = {10, 5, 20};
  a.n = 20;
  a.x = 4;
  a.field = field;
  return a;
}
// Dust plus a vector whose y of 30 appears as the wave's turn in D181NotTurned. A negative x adds
// half a turn: D181TurnedRound reads 30 + 180 = 210.
AddCall Wave(float x, int field) {
  AddCall a = Dust(field);
  a.vector = {0, 30, 0};
  a.x = x;
  return a;
}
// 184 ignores n (its lifetime is 300 in every row), so only x 5 and the scripted turn shape the
// mark.
AddCall Mark() {
  AddCall a = Dust(0);
  a.n = 7;
  a.x = 5;
  return a;
}
// Key 7 is kept by 178 (D178Key), unlike the keyless puffs. n 12 gives a lifetime of 13, one step
// more than n.
AddCall Smoke() {
  AddCall a = Dust(0);
  a.key = 7;
  a.n = 12;
  a.x = 2;
  return a;
}
// No key, no vector and n 0; only position, x 10 and m matter. m picks the side: in 176, Blood(0)
// gives angle 17 and Blood(1) gives -107.
AddCall Blood(int side) {
  AddCall a;
  a.position = {1, 2, 3};
  a.x = 10;
  a.m = side;
  return a;
}

// The rand draws of 182: each puff's size (0 -> 50: k = 0.5 x = 2), then
// its turn (0): puff 0 stands 2k = 4 ahead of the point on z.
const FrameCase kDustFrames[] = {
    {"D182Keyless", 182, true, {0}, Dust(0), 1, "", Field::kKey, {-1}},
    {"D182Lifetime", 182, true, {0}, Dust(0), 1, "", Field::kLifetime, {20}},
    {"D182Size", 182, true, {0}, Dust(0), 1, "puff0", Field::kScale, {2, 2, 2}},
    {"D182Lit", 182, true, {0}, Dust(0), 1, "puff0", Field::kVertexType, {VERTEXTYPE_V_T}},
    {"D182BlendsAsTheEffect", 182, true, {0}, Dust(0), 1, "puff3", Field::kBlend, {BLEND_ALPHA}},
    {"D182Rising", 182, true, {0}, Dust(0), 10, "puff0", Field::kPosition, {10, 3.75f, 24}},
    {"D182Leaning", 182, true, {0}, Dust(0), 10, "puff0", Field::kRotation, {-28.125f, 0, 0}},
    {"D183LeansTheOtherWay", 183, true, {0}, Dust(0), 10, "puff0", Field::kRotation, {28.125f, 0, 0}},
    {"D182Quarter", 182, true, {0, 0, 0, 30}, Dust(0), 1, "puff1", Field::kRotation, {-5.564813f, 120, 0}},
    {"D182Fades", 182, true, {0}, Dust(0), 17, "puff3", Field::kAlpha, {0.75f}},
    {"D185StaysLow", 185, true, {0}, Dust(0), 10, "puff0", Field::kPosition, {10, -0.2f, 24}},
    {"D185Tilted", 185, true, {0}, Dust(0), 10, "puff2", Field::kRotation, {-3, 180, 0}},
    {"D185Fades", 185, true, {0}, Dust(0), 17, "puff0", Field::kAlpha, {0.75f}},
    // 181 (life 20): a negative size turns it round.
    {"D181OnTheGround", 181, true, {}, Wave(-10, 0), 1, "wave", Field::kPosition, {10, 0, 20}},
    {"D181TurnedRound", 181, true, {}, Wave(-10, 0), 1, "wave", Field::kRotation, {0, 210, 0}},
    {"D181Grown", 181, true, {}, Wave(-10, 0), 5, "wave", Field::kScale, {3.75f, 3.75f, 3.75f}},
    {"D181KeepsSize", 181, true, {}, Wave(10, 0), 8, "wave", Field::kScale, {3.75f, 3.75f, 3.75f}},
    {"D181NotTurned", 181, true, {}, Wave(10, 0), 1, "wave", Field::kRotation, {0, 30, 0}},
    {"D181Warm", 181, true, {}, Wave(10, 0), 1, "wave", Field::kColour, {1, 0.9f, 0.8f, 1}},
    {"D181WhiteOnField2", 181, true, {}, Wave(10, 2), 1, "wave", Field::kColour, {1, 1, 1, 1}},
    {"D181Scroll", 181, true, {}, Wave(10, 0), 10, "wave", Field::kScroll, {-0.375f, 0}},
    {"D181Fades", 181, true, {}, Wave(10, 0), 17, "wave", Field::kAlpha, {0.75f}},
    // 184: 300 steps whatever n says.
    {"D184Lifetime", 184, true, {40}, Mark(), 1, "", Field::kLifetime, {300}},
    {"D184Mark", 184, true, {40}, Mark(), 1, "mark", Field::kScale, {10, 3, 10}},
    {"D184OnTheGround", 184, true, {40}, Mark(), 1, "mark", Field::kPosition, {10, 0, 20}},
    {"D184Turn", 184, true, {40}, Mark(), 1, "mark", Field::kRotation, {0, 40, 0}},
    {"D184Grey", 184, true, {40}, Mark(), 240, "mark", Field::kColour, {0.5f, 0.5f, 0.5f, 1}},
    {"D184Fades", 184, true, {40}, Mark(), 241, "mark", Field::kAlpha, {0.983333f}},
    // 178: draws 50 put it at the point, size 0.5 x 0.5, angle 5, quarter 0.
    {"D178Key", 178, true, {50}, Smoke(), 1, "", Field::kKey, {7}},
    {"D178Lifetime", 178, true, {50}, Smoke(), 1, "", Field::kLifetime, {13}},
    {"D178Size", 178, true, {50}, Smoke(), 1, "puff", Field::kSize, {0.5f, 0.5f}},
    {"D178Angle", 178, true, {50}, Smoke(), 1, "puff", Field::kAngle, {5}},
    {"D178Quarter", 178, true, {50}, Smoke(), 1, "puff", Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"D178OtherQuarter", 178, true, {50, 50, 50, 50, 50, 50, 1, 0}, Smoke(), 1, "puff", Field::kUv,
     {0.5f, 0, 1, 0.5f}},
    {"D178FirstStep", 178, true, {50}, Smoke(), 1, "puff", Field::kAlpha, {0.384615f}},
    {"D178Scale", 178, true, {50}, Smoke(), 1, "puff", Field::kScale, {2.153846f}},
    {"D178Rises", 178, true, {50}, Smoke(), 7, "puff", Field::kPosition, {10, 6.615385f, 20}},
    {"D178Fades", 178, true, {50}, Smoke(), 7, "puff", Field::kAlpha, {0.923077f}},
    {"D178Moved", 178, true, {20}, Smoke(), 1, "", Field::kPosition, {9.1f, 4.1f, 19.1f}},
    // Blood (draws 2): lifetime 17, moved by +1 on x and z, size 5.2, red 2.6.
    {"D175Lifetime", 175, true, {2}, Blood(1), 1, "", Field::kLifetime, {17}},
    {"D175Moved", 175, true, {2}, Blood(1), 1, "drop", Field::kPosition, {2, 2, 4}},
    {"D175RedAboveOne", 175, true, {2}, Blood(1), 1, "drop", Field::kColour, {2.6f, 0, 0, 1}},
    {"D175Cell", 175, true, {2}, Blood(1), 1, "drop", Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"D175Angle", 175, true, {2}, Blood(1), 1, "drop", Field::kAngle, {197}},
    {"D175Grows", 175, true, {2}, Blood(1), 8, "drop", Field::kExtent, {0, 0, 2.447059f, 2.447059f}},
    {"D175Fades", 175, true, {2}, Blood(1), 14, "drop", Field::kAlpha, {0.705882f}},
    {"D176LeftSide", 176, true, {2}, Blood(0), 1, "drop", Field::kAngle, {17}},
    {"D176LeftCell", 176, true, {2}, Blood(0), 1, "drop", Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"D176RightSide", 176, true, {2}, Blood(1), 1, "drop", Field::kAngle, {-107}},
    {"D176RightCell", 176, true, {2}, Blood(1), 1, "drop", Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"D176Lifetime", 176, true, {2}, Blood(1), 1, "", Field::kLifetime, {17}},
    {"D177Lifetime", 177, true, {2}, Blood(1), 1, "", Field::kLifetime, {22}},
    {"D177Angle", 177, true, {2}, Blood(1), 1, "drop", Field::kAngle, {162}},
    {"D177Falls", 177, true, {2}, Blood(1), 11, "drop", Field::kPosition, {2, -0.5f, 4}},
    {"D177Grows", 177, true, {2}, Blood(1), 11, "drop", Field::kExtent, {0, 0, 6.1f, 6.1f}},
    {"D177Fades", 177, true, {2}, Blood(1), 12, "drop", Field::kAlpha, {0.909091f}},
    {"D177Keyless", 177, true, {2}, Blood(1), 1, "", Field::kKey, {-1}},
};

// Replaces the base fixture's manager with one allowing blood (and detail but no cut-in). Every
// UseFlags call makes a new, empty manager.
class DustTest : public vq::test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    UseFlags(kEffectFlagDetail | kEffectFlagBlood);
  }
};

// Each row runs on its own new manager and scripted rand, so rows cannot disturb one another.
TEST_F(DustTest, FrameTable) { CheckFrameTable(kDustFrames); }

TEST_F(DustTest, PartsDrawOrderAndDepthStates) {
  struct Case {
    int number;
    AddCall add;
    int planes, meshes;
    const char* trace;
  };
  // Puffs write depth and draw four meshes. The wave and smoke test depth without writing it. Mark
  // and blood turn both depth states off.
  const Case cases[] = {
      {182, Dust(0), 0, 4, "W1 T1 M M M M"}, {185, Dust(0), 0, 4, "W1 T1 M M M M"},
      {181, Wave(10, 0), 0, 1, "W0 T1 M"},   {184, Mark(), 0, 1, "W0 T0 M"},
      {178, Smoke(), 1, 0, "W0 T1 P"},       {175, Blood(0), 1, 0, "W0 T0 P"},
      {176, Blood(0), 1, 0, "W0 T0 P"},      {177, Blood(0), 1, 0, "W0 T0 P"},
  };
  for (const Case& c : cases) {
    // Tags any failure with the effect number, since one loop covers eight effects.
    SCOPED_TRACE(c.number);
    CheckPartsAndTrace(c.number, c.add, true, c.planes, c.meshes, c.trace);
  }
}

// Blood needs bit 3 of the flags: without it the add answers 0 and makes
// nothing.
TEST_F(DustTest, BloodNeedsItsFlag) {
  // A manager without the blood bit: Add still returns S_OK but the list stays empty.
  UseFlags(kEffectFlagDetail);
  // All three blood numbers are gated the same way.
  for (int number : {175, 176, 177}) {
    AddCall a = Blood(0);
    EXPECT_EQ(Add(number, a), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
}

// 178 lives n + 1 steps, one of them inside Create; only it goes with its
// attack's key.
TEST_F(DustTest, SmokeLivesOneStepMoreAndGoesWithItsKey) {
  AddCall a = Smoke();
  ASSERT_EQ(Add(178, a), S_OK);
  // Create already ran one step, so the effect starts at frame 1. After 11 more updates it is
  // alive, and the 12th update ends it: 13 steps in total, n + 1.
  EXPECT_EQ(Newest()->frame, 1);
  EXPECT_EQ(Updates(11), 0);
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest(), nullptr);

  AddCall smoke = Smoke();
  ASSERT_EQ(Add(178, smoke), S_OK);
  AddCall dust = Dust(0);
  dust.key = 7;
  // The dust is given key 7 as well, to show that the key does not stay with 182.
  ASSERT_EQ(Add(182, dust), S_OK);
  // Only the smoke goes; 182 stores -1 whatever key it was given (see D182Keyless), so it
  // survives.
  manager_.DeleteByKey(7);
  ASSERT_NE(manager_.GetHead(), nullptr);
  EXPECT_EQ(manager_.GetHead()->next, nullptr);
  EXPECT_EQ(manager_.GetHead()->key, -1);
}

TEST_F(DustTest, EndByAge) {
  // Wave(10, 0) serves all three numbers. 182 and 181 live n = 20 steps, while 184 always lives
  // 300.
  for (auto [number, life] : {std::pair{182, 20}, {181, 20}, {184, 300}}) {
    SCOPED_TRACE(number);
    CheckEndsAfter(number, Wave(10, 0), life);
  }
  // Blood lives its drawn lifetime: 15 to 19 steps for 175.
  vq::test::ScriptedRand rand({4});
  // With rand drawing 4, the lifetime is 15 + 4 = 19. After 18 updates the drop is alive, and the
  // 19th update removes it.
  AddCall a = Blood(0);
  ASSERT_EQ(Add(175, a), S_OK);
  EXPECT_EQ(Updates(18), 0);
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(Newest(), nullptr);
}

// The dust of field 2 is another mesh: an archive without the usual one
// still makes it there, and fails elsewhere with the manager's line.
TEST_F(DustTest, FieldTwoTakesTheWhiterDust) {
  vq::test::LogCapture log;
  // The full file set minus mod_sys015.nmd, the mesh that field-0 dust loads.
  vq::test::TestArchive without{[] {
    std::vector<writers::Dat1File> files;
    for (writers::Dat1File& f : vq::test::EffectFiles())
      if (f.name != "obj/mod_sys015.nmd") files.push_back(f);
    return files;
  }()};
  AddCall pale = Dust(2);
  EXPECT_EQ(Add(182, pale), S_OK);
  AddCall plain = Dust(0);
  // Field 0 asks for the removed mesh, so the add fails and the manager logs its line once, with
  // ID 183.
  EXPECT_EQ(Add(183, plain), E_FAIL);
  EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 183）\n", 1));
}

TEST_F(DustTest, MissingMeshOrTextureFailsTheAdd) {
  for (auto [number, file] : {std::pair{181, "obj/mod_sys014.nmd"}, {184, "obj/mod_sys019.nmd"},
                              {178, "obj/tex_sys77.bmt"}, {175, "obj/tex_sys36.bmt"}, {177, "obj/tex_sys36.bmt"}}) {
    SCOPED_TRACE(number);
    // Numbers 178 and above get a wave call; the blood numbers get Blood(0), since SetUp already
    // allows blood.
    CheckAddFailsWithout(number, number >= 178 ? Wave(10, 0) : Blood(0), file);
  }
}

// ---- pixels ----------------------------------------------------------------------------

// A blood drop's red is 0.6 plus a whole number: above 1 it saturates to
// full red on the screen instead of wrapping or going dark.
TEST_F(DustTest, BloodRedSaturates) {
  vq::test::SetFrameDrawStates(environment_);
  // The eye is 60 units in front of the origin, looking straight at it, so a drop at the origin
  // lands near the centre of the 800 x 600 screen.
  const D3DXVECTOR3 eye(0, 0, -60), target(0, 0, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  environment_.SetProjectionMatrix(45.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
  IDirect3DDevice9* d = device_.device();
  // Draw 1 gives red 1.6, which must show as 0xFF. Draw 0 gives 0.6, and 0.6 x 255 = 153 = 0x99.
  for (auto [draw, red] : {std::pair{1, 0xFF}, {0, 0x99}}) {
    SCOPED_TRACE(draw);
    // A new manager each round, with only the blood bit set.
    UseFlags(kEffectFlagBlood);
    // Lifetime 15, no offset (draw 1 on x and z), size 50 x 0.4, red 0.6 + draw.
    vq::test::ScriptedRand rand({0, 1, 1, 0, draw, 0});
    AddCall a;
    a.position = {0, 0, 0};
    a.x = 40;
    ASSERT_EQ(Add(175, a), S_OK);
    // False if the drop ends or skips frame 10; with lifetime 15 it is still alive.
    ASSERT_TRUE(StepTo(10));  // the drop reaches 2/3 of 20 units from the centre
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    ASSERT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
    // Somewhere in the drop's quad the white texture shows the drop's red.
    DWORD brightest = 0;
    // Samples every fourth pixel of the central 200 x 200 square and keeps the largest red byte
    // (bits 16 to 23).
    for (int y = 200; y < 400; y += 4)
      for (int x = 300; x < 500; x += 4) brightest = std::max(brightest, platform::d3d9::ReadPixel(d, x, y) >> 16 & 0xFF);
    EXPECT_NEAR(static_cast<int>(brightest), red, 3);
    // Blood stores key -1, so this removes the drop before the next round.
    manager_.DeleteByKey(-1);
  }
}

}  // namespace
