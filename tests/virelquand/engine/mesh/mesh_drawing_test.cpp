// The earlier edition's mesh drawn on a headless Direct3D 8 device: the pass
// that selects opaque and translucent materials, the add colour's shader and
// constant, and the shadow flattened onto the ground, read back as pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/manage_camera.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/mesh/d3d_model.h"

using namespace vq3;

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr DWORD kClear = 0x000040;

// A square of 4 × 4 units facing the eye: its left half red and opaque, its
// right half green at alpha 0.5, both on the texture given.
writers::NmdMesh Square(const std::string& texture) {
  writers::NmdMesh m;
  m.name = "square";
  const float xs[3] = {-2, 0, 2};
  for (float x : xs) {
    for (float y : {-2.0f, 2.0f}) {
      writers::NmdVertex v;
      v.position = {x, y, 0};
      v.normal = {0, 0, -1};
      v.u = (x + 2) / 4;
      v.v = y < 0 ? 1.0f : 0.0f;
      m.vertices.push_back(v);
    }
  }
  // Vertices: 0 (-2,-2) 1 (-2,2) 2 (0,-2) 3 (0,2) 4 (2,-2) 5 (2,2).
  m.indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
  writers::NmdMaterial left;
  left.name = "left";
  left.diffuse = {1, 0, 0, 1};
  left.texture = texture;
  left.triangleCount = 2;
  writers::NmdMaterial right = left;
  right.name = "right";
  right.diffuse = {0, 1, 0, 0.5f};
  right.firstTriangle = 2;
  m.materials = {left, right};
  return m;
}

class MeshDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 640, 480), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(camera_.Create(&env_, 45.0f, 0.75f, 1.0f, 5000.0f), S_OK);
    const D3DXVECTOR3 eye(0, 0, -10), target(0, 0, 0);
    camera_.MoveEye(&eye, 0);
    camera_.MoveTarget(&target, 0);
    camera_.ChangeFov(45.0f, 0);
    ASSERT_EQ(camera_.Update(1, 1), S_OK);
    const float white[4] = {1, 1, 1, 1}, ambient[4] = {0, 0, 0, 1};
    const D3DXVECTOR3 straight(0, 0, 1);
    env_.SetLight(kDirectionalLight, white, ambient, &straight);
    Clear();
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  void Clear() { device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000 | kClear, 1.0f, 0); }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }
  DWORD Left() { return Pixel(kWidth / 2 - 10, kHeight / 2); }
  DWORD Right() { return Pixel(kWidth / 2 + 10, kHeight / 2); }

  vq::test::TestDevice8 device_{kWidth, kHeight};
  vq::test::TestArchive archive_{{{"obj/square.nmd", writers::BuildNmd(Square("white.bmt"))},
                                  {"obj/plain.nmd", writers::BuildNmd(Square(""))},
                                  {"obj/white.bmt", writers::BuildBmt(1, 1, {0xFFFFFFFF}, {0})}}};
  CManageD3D env_;
  CManageCamera camera_;
};

TEST_F(MeshDrawingTest, PassesSelectOpaqueAndTranslucentMaterials) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&env_, "obj/square.nmd", "obj/", VERTEXTYPE_V_T), S_OK);
  EXPECT_NE(model.GetTextureIndex(), 0);
  env_.ChangeBlendMode(BLEND_ALPHA);
  ASSERT_EQ(model.Render(0, 0), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Left(), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Right(), kClear)) << "the translucent half waits for its pass";
  ASSERT_EQ(model.Render(1, 0), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Right(), 0x008020, 3));
  EXPECT_TRUE(vq::test::ColourNear(Left(), 0xFF0000));

  // A translucent model draws everything in the second pass and nothing in the first.
  Clear();
  model.SetTranslucent(1);
  ASSERT_EQ(model.Render(0, 0), S_OK);
  ASSERT_EQ(model.Render(-1, 0), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Left(), kClear));
  ASSERT_EQ(model.Render(1, 0), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Left(), 0xFF0000));

  // Moved by the setters alone, drawn at its new place.
  Clear();
  const D3DXVECTOR3 aside(2, 0, 0);
  model.SetPosition(&aside);
  ASSERT_EQ(model.Render(1, 0), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Right(), 0xFF0000));
}

TEST_F(MeshDrawingTest, TheAddColourTakesTheEmissiveShader) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&env_, "obj/plain.nmd", nullptr, VERTEXTYPE_V), S_OK);
  EXPECT_EQ(model.GetTextureIndex(), 0);
  env_.ChangeBlendMode(BLEND_NONE);
  const float blue[4] = {0, 0, 1, 0};
  model.SetAddColor(blue);
  ASSERT_EQ(model.Render(0, 0), S_OK);
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 9), (std::vector<float>{0, 0, 1, 0}));
  EXPECT_TRUE(vq::test::ColourNear(Left(), 0xFF00FF)) << "red lit, blue added";
  // Light c5 in the mesh's own space, the fixed c8.
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 8), (std::vector<float>{1.0f, 0.5f, 0.2f, 0.0f}));
}

TEST_F(MeshDrawingTest, TheShadowFallsFlatOnTheGroundAlongTheLight) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&env_, "obj/square.nmd", "obj/", VERTEXTYPE_V_T), S_OK);
  // Looking down on the ground from above; the square stands on y = 0 to 4.
  const D3DXVECTOR3 eye(0, 20, -0.01f), target(0, 0, 0);
  camera_.MoveEye(&eye, 0);
  camera_.MoveTarget(&target, 0);
  ASSERT_EQ(camera_.Update(1, 1), S_OK);
  const D3DXVECTOR3 lifted(0, 2, 0);
  model.SetPosition(&lifted);
  // The light falls along +z as much as down: the shadow lies at z = y.
  const float white[4] = {1, 1, 1, 1}, ambient[4] = {0, 0, 0, 1};
  const D3DXVECTOR3 slanted(0, -1, 1);
  env_.SetLight(kDirectionalLight, white, ambient, &slanted);
  env_.ChangeBlendMode(BLEND_ALPHA);
  ASSERT_EQ(model.Render(0, 1), S_OK);
  // Seen from above, +z is up the screen: the left half's shadow covers x -2 to 0, z 0 to 4.
  const float halfView = 20.0f * std::tan(22.5f * 3.14159265f / 180.0f);
  const int row = static_cast<int>(kHeight / 2 - 2.0f / halfView * kHeight / 2);
  const int column = static_cast<int>(kWidth / 2 - 1.0f / (halfView / 0.75f) * kWidth / 2);
  // Black at 0.7 over the clear colour.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(column, row), 0x000013, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(column, kHeight / 2 + 10), kClear)) << "nothing in front of z = 0";
}

}  // namespace
