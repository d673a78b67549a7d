// A Direct3D 8 device opened headless draws through the earlier edition's
// environment: a textured plane on the logical screen and a lit plane in the
// world under the camera, with the pixels their colours, texture and light give.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_camera.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class PlaneDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // The logical screen is four times the back buffer: planes are laid out in its units.
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 4.0f * kWidth, 4.0f * kHeight), S_OK);
    // The device states the application sets: no culling or depth, texture times colour.
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }

  vq::test::TestDevice8 device_{kWidth, kHeight};
  // Left half red, right half green.
  vq::test::TestArchive archive_{
      {{"obj/plane.bmt", writers::BuildBmt(2, 2, {0xFFFF0000, 0xFF00FF00}, {0, 1, 0, 1})}}};
  CManageD3D env_;
};

TEST_F(PlaneDrawingTest, ATexturedPlaneOnTheScreen) {
  CD3DSquare plane;
  const float size[2] = {320, 240}, centre[3] = {320, 240, 0}, tint[4] = {1, 1, 1, 1};
  ASSERT_EQ(plane.Create(&env_, VERTEXTYPE_TLV_T, size, centre, nullptr, tint, BLEND_NONE, "obj/plane.bmt", 0), S_OK);
  // The caller binds the plane's texture and sets the blend mode.
  ASSERT_EQ(env_.GetTextureManager()->SetTexture(plane.GetTextureIndex(), 0), S_OK);
  env_.ChangeBlendMode(plane.GetBlendMode());
  ASSERT_EQ(plane.Render(), S_OK);
  // The plane covers back-buffer pixels 40 to 120 across and 30 to 90 down.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(50, 60), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(110, 60), 0x00FF00));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(20, 60), 0x000040)) << "outside: the clear colour";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(80, 20), 0x000040));

  // Half alpha blended over the clear colour, with a new texture rectangle
  // showing only the green column.
  const float rect[4] = {0.5f, 0.0f, 1.0f, 1.0f};
  plane.SetUV(rect, 0);
  plane.SetAlpha(0.5f);
  env_.ChangeBlendMode(BLEND_ALPHA);
  device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
  ASSERT_EQ(plane.Render(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(50, 60), 0x008020, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(110, 60), 0x008020, 3));
}

TEST_F(PlaneDrawingTest, ALitPlaneInTheWorldUnderTheCamera) {
  CManageCamera camera;
  ASSERT_EQ(camera.Create(&env_, 45.0f, 0.75f, 1.0f, 5000.0f), S_OK);
  const D3DXVECTOR3 eye(0, 0, -10), target(0, 0, 0);
  camera.MoveEye(&eye, 0);
  camera.MoveTarget(&target, 0);
  camera.ChangeFov(45.0f, 0);
  ASSERT_EQ(camera.Update(1, 1), S_OK);

  const float white[4] = {1, 1, 1, 1}, ambient[4] = {0.1f, 0.1f, 0.1f, 1};
  // The plane faces -z (towards the eye); a light travelling along +z falls on it straight.
  const D3DXVECTOR3 straight(0, 0, 1);
  env_.SetLight(kDirectionalLight, white, ambient, &straight);
  CD3DSquare plane;
  const float size[2] = {4, 4}, material[4] = {0.5f, 1.0f, 0.25f, 1.0f};
  ASSERT_EQ(plane.Create(&env_, VERTEXTYPE_V, size, nullptr, nullptr, material, BLEND_NONE, nullptr, 0), S_OK);
  env_.ChangeBlendMode(BLEND_NONE);
  ASSERT_EQ(env_.GetTextureManager()->SetTexture(0, 0), S_OK);  // untextured: the stage reads white
  ASSERT_EQ(plane.Render(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(kWidth / 2, kHeight / 2), 0x80FF40));
  // The plane spans 4 of the 8.28 units the view shows at its distance.
  const float halfView = 10.0f * std::tan(22.5f * 3.14159265f / 180.0f);
  const int edge = static_cast<int>(kHeight / 2 * (1.0f - 2.0f / halfView));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(kWidth / 2, edge + 3), 0x80FF40));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(kWidth / 2, edge - 3), 0x000040));
  // The plane is narrower on the screen than it is tall by the aspect 0.75.
  const int side = static_cast<int>(kWidth / 2 * (1.0f - 0.75f * 2.0f / halfView));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(side + 3, kHeight / 2), 0x80FF40));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(side - 3, kHeight / 2), 0x000040));

  // A light at 60 degrees from the normal gives half its colour.
  const D3DXVECTOR3 slanted(0, -std::sqrt(3.0f), 1);
  env_.SetLight(kDirectionalLight, white, ambient, &slanted);
  ASSERT_EQ(plane.Render(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(kWidth / 2, kHeight / 2), 0x408020));
  // Turned away from the light the plane shows the ambient colour only.
  const D3DXVECTOR3 behind(0, 0, -1);
  env_.SetLight(kDirectionalLight, white, ambient, &behind);
  ASSERT_EQ(plane.Render(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(kWidth / 2, kHeight / 2), 0x0D1A06));
}

}  // namespace
