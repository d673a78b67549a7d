#pragma once
// What the spawn tests share: an effect manager's surroundings on the demo
// data (the headless device, the archives, the game system), and one
// number's run from its Add to its end with its points moving meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand/effect/effect_test_fixture.h"

namespace vq3::test {

// The points and colour a spawn run adds its number with.
struct SpawnArguments {
  float position[3] = {10, 20, 30};
  float vector[3] = {0, 45, 0};
  float vector2[3] = {0, 30, 10};
  float colour[4] = {0.8f, 0.6f, 0.4f, 1};
};

// One number's run: the manager's flags, Add's key, param1 and side (param2
// is 5), the frames it may take and how its points move before each frame.
struct SpawnRun {
  int number = 0;
  int key = 1;
  int param1 = 0;
  int side = 0;
  DWORD flags = 0xFFFF;
  int limit = 1000;
  SpawnArguments arguments;
  std::function<void(SpawnArguments&)> move;
};

class DemoDataSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(archives_.missing(), "");
  }
  void TearDown() override { g_currentEffectFlags = 0; }

  // Creates `manager` with the run's flags (the current flags too) and adds
  // the run's number.
  void Add(CManageEffect& manager, SpawnRun& run) {
    ASSERT_EQ(manager.Create(&environment_, &system_, run.flags), S_OK);
    g_currentEffectFlags = run.flags;
    SpawnArguments& a = run.arguments;
    ASSERT_EQ(manager.Add(run.key, run.number, a.position, a.vector, a.vector2, run.param1, 5, a.colour, run.side),
              S_OK);
  }
  // Moves the points, draws and steps until the manager is empty or the run's
  // limit is reached; *frames counts the frames run.
  void RunFrames(CManageEffect& manager, SpawnRun& run, int* frames) {
    *frames = 0;
    while (manager.GetHead() && *frames < run.limit) {
      if (run.move) run.move(run.arguments);
      ASSERT_EQ(manager.Draw(), S_OK);
      ASSERT_EQ(manager.Update(), S_OK);
      ++*frames;
    }
  }
  // The run ended and logged nothing.
  static void ExpectEndedQuietly(const CManageEffect& manager, int frames, const LogCapture& log) {
    EXPECT_EQ(manager.GetHead(), nullptr) << "still running after " << frames << " frames";
    EXPECT_EQ(log.Count(), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
  }

  TestDevice8 device_{800, 600};
  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}};
  CManageD3D environment_;
  CManageGameSystem system_;
};

}  // namespace vq3::test
