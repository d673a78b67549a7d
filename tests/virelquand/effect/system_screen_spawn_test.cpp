// Every number of the system effects, the trail and the screen effects: made
// on the demo data and run to their end without a logged line, and frozen in
// their picture while held.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/spawn_numbers.h"
#include "virelquand/effect/trail/effect_trail.h"

namespace {

std::vector<int> Numbers() { return vq3::test::SystemScreenNumbers(); }

struct Arguments {
  float position[3] = {10, 20, 30};
  float vector[3] = {0, 45, 0};
  float vector2[3] = {0, 30, 10};
  float colour[4] = {0.8f, 0.6f, 0.4f, 1};
};

class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(archives_.missing(), "");
  }
  void TearDown() override { g_currentEffectFlags = 0; }

  vq::test::TestDevice8 device_{800, 600};
  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}};
  CManageD3D environment_;
  CManageGameSystem system_;
};

// Each number, on both sides and with the extra layers, is made from the demo
// data and stepped and drawn to its end; nothing is logged.
TEST_F(SpawnTest, EveryNumberRunsToItsEndOnTheDemoData) {
  vq::SRand(7);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 67u);
  for (int number : numbers) {
    for (int side : {0, 1}) {
      SCOPED_TRACE(std::to_string(number) + " side " + std::to_string(side));
      vq::test::LogCapture log;
      CManageEffect manager;
      ASSERT_EQ(manager.Create(&environment_, &system_, 0xFFFF), S_OK);
      g_currentEffectFlags = 0xFFFF;
      Arguments a;
      // param1: a round (101), a picture (510), else a lifetime or a shade.
      const int param1 = number == 101 ? 1 + 5 * side : (number == 510 ? 3 + 7 * side : 30 + 10 * side);
      ASSERT_EQ(manager.Add(1, number, a.position, a.vector, a.vector2, param1, 5, a.colour, side), S_OK);
      if (number == 110 || number == 158) {
        EXPECT_EQ(manager.GetHead(), nullptr);
        continue;
      }
      ASSERT_NE(manager.GetHead(), nullptr);
      int frames = 0;
      while (manager.GetHead() && frames < 1000) {
        // The trail follows its points.
        a.position[0] += 1.0f;
        a.vector[1] += 0.5f;
        ASSERT_EQ(manager.Draw(), S_OK);
        ASSERT_EQ(manager.Update(), S_OK);
        ++frames;
      }
      EXPECT_EQ(manager.GetHead(), nullptr) << "still running after " << frames << " frames";
      EXPECT_EQ(log.Count(), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
    }
  }
}

class HoldTest : public vq3::test::EffectTest {};

// A held effect keeps its frame and draws the same picture on every frame of
// the hold; it moves on once the hold ends.
TEST_F(HoldTest, HeldEffectsFreezeTheirPicture) {
  for (int number : Numbers()) {
    if (number == 110 || number == 158) continue;
    SCOPED_TRACE(number);
    vq3::test::AddCall add = vq3::test::Args(40, 3);
    add.vector = {0, 45, 0};
    add.vector2 = {0, 30, 10};
    add.colour = {0.8f, 0.6f, 0.4f, 1};
    if (number == 510) add.param1 = 3;
    std::vector<vq3::test::RenderRecord> before;
    RunCase(number, true, {1}, add, 3, &before);
    CEffect* effect = NewestEffect();
    const auto* trail = dynamic_cast<const CEffectTrail*>(effect);
    ASSERT_TRUE(!before.empty() || trail) << "nothing drawn at frame 3";
    const std::vector<CEffectTrail::Vertex> ribbon = trail ? trail->Vertices() : std::vector<CEffectTrail::Vertex>{};
    vq3::test::ScriptedRand rand({1});
    for (int held = 0; held < 3; ++held) {
      ASSERT_EQ(manager_.Hold(-1), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(effect->frame, 3);
      EXPECT_EQ(DrawRecords(), before) << "held step " << held;
      if (trail && held > 0) {
        EXPECT_EQ(std::memcmp(ribbon.data(), trail->Vertices().data(), ribbon.size() * sizeof(ribbon[0])), 0);
      }
    }
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(effect->frame, 4);
  }
}

}  // namespace
