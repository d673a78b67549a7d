// The demo data's stages as the battle's camera sees them: every row of
// "dat/field.dat" loads with its meshes and textures, and each stage shows
// its sky above the horizon, its wall or hills at the fighters' height and
// its floor below, darker at night than by day.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/pixels.h"
#include "tests/support/test_archive.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/engine/draw/manage_camera.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

constexpr int kWidth = 160, kHeight = 120;

int Brightness(DWORD argb) {
  return vq::test::Channel(argb, 16) + vq::test::Channel(argb, 8) + vq::test::Channel(argb, 0);
}

bool Differs(DWORD a, DWORD b) { return !vq::test::ColourNear(a, b, 24); }

DWORD SkyOf(const float* rgba) { return CManageField::ClearColour(rgba) & 0xFFFFFF; }

class DemoStagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archives_.missing(), "");
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0, 0, 800, 600), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // The battle's view: field of view 30, level with the fighters' chests.
    ASSERT_EQ(camera_.Create(&env_, 30.0f, 0.75f, 1.0f, 5000.0f), S_OK);
    const D3DXVECTOR3 eye(0, 35, -150), target(0, 35, 0);
    camera_.MoveEye(&eye, 0);
    camera_.MoveTarget(&target, 0);
    camera_.ChangeFov(30.0f, 0);
    ASSERT_EQ(camera_.Update(1, 1), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  // The row drawn as the battle draws it: clear, light, centre, meshes.
  void DrawRow(int row) {
    ASSERT_EQ(field_.Create(&env_, row), S_OK) << row;
    ASSERT_EQ(field_.SetLights(), S_OK);
    const D3DXVECTOR3 centre(0, 0, 0);
    ASSERT_EQ(field_.Update(&centre), S_OK);
    ASSERT_EQ(field_.ClearBackground(), S_OK);
    ASSERT_EQ(field_.Draw(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y) & 0xFFFFFF; }
  DWORD Top() { return Pixel(kWidth / 2, 2); }
  DWORD Horizon() { return Pixel(kWidth / 2, kHeight / 2); }
  DWORD Floor() { return Pixel(kWidth / 2, kHeight - 3); }

  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj.dat", "vsdat.dat"}};
  vq::test::TestDevice8 device_{kWidth, kHeight};
  vq::test::LogCapture log_;
  CManageD3D env_;
  CManageCamera camera_;
  CManageField field_;
};

TEST_F(DemoStagesTest, EveryRowTheBattleMayAskForLoads) {
  for (int row = 0; row <= 8; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(field_.Create(&env_, row), S_OK);
    EXPECT_GE(field_.GetMeshCount(), 2);
    EXPECT_EQ(field_.showField, 1);
    // Ambient effects are field effects or none; the first slot always names one.
    for (int slot = 0; slot < 2; ++slot) {
      const int number = field_.GetAmbientEffect(slot);
      EXPECT_TRUE(number == 0 || (number >= 601 && number <= 642)) << number;
    }
    EXPECT_NE(field_.GetAmbientEffect(0), 0);
    EXPECT_GT(field_.GetClearColour()[3], 0.0f) << "the sky clears the picture";
  }
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(DemoStagesTest, EachStageShowsSkyWallAndFloor) {
  DWORD floors[3] = {};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    DrawRow(row);
    const DWORD sky = SkyOf(field_.GetClearColour());
    EXPECT_TRUE(vq::test::ColourNear(Top(), sky)) << "the sky above the horizon";
    EXPECT_TRUE(Differs(Horizon(), sky)) << "a wall or hills where the fighters stand";
    EXPECT_TRUE(Differs(Floor(), sky)) << "a floor below";
    EXPECT_TRUE(Differs(Floor(), Horizon()));
    floors[row] = Floor();
  }
  EXPECT_TRUE(Differs(floors[0], floors[1]) && Differs(floors[1], floors[2]) && Differs(floors[0], floors[2]))
      << "three stages, three floors";
}

TEST_F(DemoStagesTest, NightIsDarkerThanDay) {
  for (int stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE(stage);
    DrawRow(stage);
    const DWORD day = Floor(), daySky = Top();
    DrawRow(stage + 6);
    EXPECT_LT(Brightness(Floor()), Brightness(day));
    EXPECT_LT(Brightness(Top()), Brightness(daySky));
  }
}

}  // namespace
