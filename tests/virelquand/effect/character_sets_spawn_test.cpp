// Every number of character effect sets 11 and 13 to 17: made on the demo
// data and run to their end without a logged line (with the detail layers
// and without), frozen in their picture while held, and drawn by the common
// rules (depth writing only for the solid meshes, each part's own texture
// bound before it is rendered).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/effect/demo_data_spawn.h"
#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/spawn_numbers.h"

namespace {

std::vector<int> SetNumbers() { return vq3::test::EarlySetNumbers(); }

// The meshes that write depth.
const std::set<int> kSolid = {1302, 1304, 1305, 1309, 1310, 1501, 1502, 1615};

class SetSpawnTest : public vq3::test::DemoDataSpawnTest {};

// Each number, on both sides, with the detail layers (side 0) and without
// (side 1), is made from the demo data and stepped and drawn to its end;
// nothing is logged. The followers' points move meanwhile.
TEST_F(SetSpawnTest, EveryNumberRunsToItsEndOnTheDemoData) {
  vq::SRand(11);
  const std::vector<int> numbers = SetNumbers();
  ASSERT_EQ(numbers.size(), 65u);
  for (int number : numbers) {
    for (int side : {0, 1}) {
      SCOPED_TRACE(std::to_string(number) + " side " + std::to_string(side));
      vq::test::LogCapture log;
      CManageEffect manager;
      vq3::test::SpawnRun run;
      run.number = number;
      run.side = side;
      run.flags = side == 0 ? 0xFFFF : 0xFFFE;
      run.param1 = 30 + 10 * side;
      run.limit = 1100;
      run.arguments.vector2[0] = 20;
      run.arguments.vector2[2] = -10;
      run.move = [](vq3::test::SpawnArguments& a) {
        a.position[0] += 0.5f;
        a.position[1] -= 0.25f;
        a.vector[1] += 1.0f;
      };
      ASSERT_NO_FATAL_FAILURE(Add(manager, run));
      ASSERT_NE(manager.GetHead(), nullptr);
      int frames = 0;
      ASSERT_NO_FATAL_FAILURE(RunFrames(manager, run, &frames));
      ExpectEndedQuietly(manager, frames, log);
    }
  }
}

// The demo meshes as the sets draw them: the lit ones (vertex type 2) carry
// normals, and those drawn in the opaque pass (blend 0: 1501, 1502, 1615)
// have no material marked translucent, so that the pass draws them.
TEST_F(SetSpawnTest, DemoMeshesSuitTheirPasses) {
  struct Case {
    const char* file;
    int vertexType;
    bool opaque;
  };
  const Case cases[] = {
      {"obj/mod_eff041.nmd", VERTEXTYPE_V_T, false}, {"obj/mod_eff042.nmd", VERTEXTYPE_V_T, false},
      {"obj/mod_eff043.nmd", VERTEXTYPE_V_T, false}, {"obj/mod_eff081.nmd", VERTEXTYPE_V_T, true},
      {"obj/mod_eff104.nmd", VERTEXTYPE_LV_T, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CD3DModel mesh;
    ASSERT_EQ(mesh.Create(&environment_, c.file, "obj/", c.vertexType), S_OK);
    ASSERT_FALSE(mesh.GetMesh().vertices.empty());
    for (const MeshVertex& v : mesh.GetMesh().vertices)
      ASSERT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f);
    if (c.opaque) {
      for (const CD3DModel::MaterialState& m : mesh.GetMaterialStates()) EXPECT_EQ(m.translucent, 0);
      // The opaque pass draws it.
      platform::d3d8::StartRecording();
      platform::d3d8::ClearRecordedCalls();
      ASSERT_EQ(mesh.Render(0, 0), S_OK);
      EXPECT_FALSE(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawIndexedPrimitive).empty());
      platform::d3d8::StopRecording();
    }
  }
}

class SetRulesTest : public vq3::test::EffectTest {
 protected:
  static vq3::test::AddCall Arguments() {
    vq3::test::AddCall add = vq3::test::Args(40, 3);
    add.vector = {0, 45, 0};
    add.vector2 = {20, 30, -10};
    add.colour = {0.8f, 0.6f, 0.4f, 1};
    return add;
  }
};

// A held effect keeps its frame and draws the same picture on every frame of
// the hold, and moves on once the hold ends. The thrown mesh (1502) keeps
// flying while held: only its turn stands still. The swinging blades (1607,
// 1609) swing on in each drawing step: only their angle moves.
TEST_F(SetRulesTest, HeldEffectsFreezeTheirPicture) {
  for (int number : SetNumbers()) {
    SCOPED_TRACE(number);
    std::vector<vq3::test::RenderRecord> before;
    RunCase(number, true, {1}, Arguments(), 3, &before);
    ASSERT_FALSE(before.empty()) << "nothing drawn at frame 3";
    CEffect* effect = NewestEffect();
    vq3::test::ScriptedRand rand({1});
    for (int held = 0; held < 3; ++held) {
      ASSERT_EQ(manager_.Hold(-1), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(effect->frame, 3);
      const std::vector<vq3::test::RenderRecord> now = DrawRecords();
      if (number == 1502) {
        ASSERT_EQ(now.size(), before.size());
        EXPECT_EQ(now[0].rotation, before[0].rotation);
        EXPECT_NE(now[0].position, before[0].position);
      } else if (number == 1607 || number == 1609) {
        ASSERT_EQ(now.size(), before.size());
        // Toward 25 by 0.5 from 1 (1607), toward 15 by 1 from -9 (1609, whose
        // front shows the angle turned the other way).
        const float turn = number == 1607 ? 0.5f : -1.0f;
        EXPECT_FLOAT_EQ(now[0].angle, before[0].angle + turn * static_cast<float>(held + 1));
        std::vector<vq3::test::RenderRecord> rest = now;
        for (std::size_t i = 0; i < rest.size(); ++i) rest[i].angle = before[i].angle;
        EXPECT_EQ(rest, before) << "held step " << held;
      } else {
        EXPECT_EQ(now, before) << "held step " << held;
      }
    }
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(effect->frame, 4);
  }
}

// Every render of every frame: depth writing only for the solid meshes,
// the part's own texture bound, the meshes of set 11 but 1106 in pass 2 and
// the others in their blend mode's.
TEST_F(SetRulesTest, EveryRenderFollowsTheCommonRules) {
  for (int number : SetNumbers()) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    vq3::test::ScriptedRand rand({7, 3, 11});
    ASSERT_EQ(Add(number, Arguments()), S_OK);
    int frames = 0;
    std::size_t renders = 0;
    while (NewestEffect() && frames < 1100) {
      for (const vq3::test::RenderRecord& r : DrawRecords()) {
        ++renders;
        EXPECT_EQ(r.zWrite, kSolid.count(number) ? 1 : 0) << r.part << " frame " << frames;
        EXPECT_EQ(r.boundTexture, r.partTexture) << r.part;
        EXPECT_NE(r.partTexture, 0) << r.part;
        if (r.mesh) {
          const bool setElevenPass = number / 100 == 11 && number != 1106;
          EXPECT_EQ(r.pass, setElevenPass ? 2 : r.blend) << r.part;
        }
      }
      ASSERT_EQ(manager_.Update(), S_OK);
      ++frames;
    }
    EXPECT_GT(renders, 0u);
  }
}

}  // namespace
