// Every number of the system effects, the trail and the screen effects: made
// on the demo data and run to their end without a logged line, and frozen in
// their picture while held.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/effect/demo_data_spawn.h"
#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/spawn_numbers.h"
#include "virelquand/effect/trail/effect_trail.h"

namespace {

std::vector<int> Numbers() { return vq3::test::SystemScreenNumbers(); }

class SpawnTest : public vq3::test::DemoDataSpawnTest {};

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
      vq3::test::SpawnRun run;
      run.number = number;
      run.side = side;
      // param1: a round (101), a picture (510), else a lifetime or a shade.
      run.param1 = number == 101 ? 1 + 5 * side : (number == 510 ? 3 + 7 * side : 30 + 10 * side);
      // The trail follows its points.
      run.move = [](vq3::test::SpawnArguments& a) {
        a.position[0] += 1.0f;
        a.vector[1] += 0.5f;
      };
      ASSERT_NO_FATAL_FAILURE(Add(manager, run));
      if (number == 110 || number == 158) {
        EXPECT_EQ(manager.GetHead(), nullptr);
        continue;
      }
      ASSERT_NE(manager.GetHead(), nullptr);
      int frames = 0;
      ASSERT_NO_FATAL_FAILURE(RunFrames(manager, run, &frames));
      ExpectEndedQuietly(manager, frames, log);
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
