// The earlier edition's plane object: the shared geometry, drawing that brings
// the quad up to date by itself and leaves blend mode and texture to the caller,
// the shader constants of each vertex type, and the bounded vertex-buffer lock.
#include "virelquand/engine/draw/d3d_square.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

class EarlierSquareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // The environment is created on the test device with a logical screen of 800 by 600, and the
    // corner checks below convert from that screen.
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  }
  // Resetting the test surface keeps injected failures and recording from carrying over into the
  // next test.
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  // Every quad made here gets blend mode 3 and an optional texture name. Create's result is
  // checked, but the quad is returned either way.
  std::unique_ptr<CD3DSquare> Make(int type, const float* size, const float* position,
                                   const char* texture = nullptr) {
    auto square = std::make_unique<CD3DSquare>();
    EXPECT_EQ(square->Create(&env_, type, size, position, nullptr, nullptr, 3, texture, 0), S_OK);
    return square;
  }
  // The old calls are cleared before recording starts, so only calls made after this point are
  // seen.
  static void Record() {
    platform::d3d8::ClearRecordedCalls();
    platform::d3d8::StartRecording();
  }

  vq::test::TestDevice8 device_{64, 64};
  // This supplies obj/sq.bmt, a 2 by 2 texture that the textured quad loads.
  vq::test::TestArchive archive_{{{"obj/sq.bmt", writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0})}}};
  vq::test::LogCapture log_;
  CManageD3D env_;
};

TEST_F(EarlierSquareTest, ScreenCornersAreLogicalPixelsInClipSpace) {
  const float size[2] = {100, 50}, position[3] = {400, 300, 0};
  auto square = Make(VERTEXTYPE_TLV, size, position);
  // For a size of 100 by 50 at (400, 300) on the 800 by 600 screen, the half-width is 50 / 400 =
  // 0.125 and the half-height is 25 / 300 = 1/12. The corners run top-left, top-right,
  // bottom-right, bottom-left.
  const float x[4] = {-0.125f, 0.125f, 0.125f, -0.125f}, y[4] = {1 / 12.0f, 1 / 12.0f, -1 / 12.0f, -1 / 12.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square->Corner(i).x, x[i], 1e-5f) << i;
    EXPECT_NEAR(square->Corner(i).y, y[i], 1e-5f) << i;
  }
  // A new position is drawn where it is, with no other call: Render brings the quad up to date.
  const float moved[3] = {200, 150, 0};
  square->SetPosition(moved);
  ASSERT_EQ(square->Render(), S_OK);
  // The left edge sits at 200 − 50 = 150 pixels, which gives 150 / 400 − 1 = −0.625. The top edge
  // sits at 125 pixels, which gives 1 − 125 / 300.
  EXPECT_NEAR(square->Corner(0).x, (200.0f - 50.0f) / 400.0f - 1.0f, 1e-5f);
  EXPECT_NEAR(square->Corner(0).y, 1.0f - (150.0f - 25.0f) / 300.0f, 1e-5f);
}

TEST_F(EarlierSquareTest, RenderLeavesBlendModeAndTextureToTheCaller) {
  const float size[2] = {10, 10}, position[3] = {400, 300, 0};
  auto square = Make(VERTEXTYPE_TLV_T, size, position, "obj/sq.bmt");
  EXPECT_EQ(square->GetBlendMode(), 3);
  // Loading the texture gave its slot exactly one reference, held by this quad.
  EXPECT_EQ(env_.GetTextureManager()->Slot(square->GetTextureIndex()).referenceCount, 1);
  env_.SetBlendMode(BLEND_ALPHA);
  Record();
  ASSERT_EQ(square->Render(), S_OK);
  platform::d3d8::StopRecording();
  // No render state or texture call was recorded, so the BLEND_ALPHA set just before Render
  // survives.
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(Call::SetRenderState).empty()) << "blend mode 3 is not set";
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(Call::SetTexture).empty());
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ALPHA);
  // A single draw is expected: one stream source, the environment's vertex shader for
  // VERTEXTYPE_TLV_T, and one fan of two triangles.
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::SetStreamSource),
            (std::vector<RecordedCall>{{Call::SetStreamSource, 0, 0, 20}}));
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::SetVertexShader),
            (std::vector<RecordedCall>{{Call::SetVertexShader, env_.GetVertexShaderHandle(VERTEXTYPE_TLV_T)}}));
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::DrawPrimitive),
            (std::vector<RecordedCall>{{Call::DrawPrimitive, D3DPT_TRIANGLEFAN, 0, 2}}));
  // Constant c0 receives the quad's diffuse colour, which is white because none was set.
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 0), (std::vector<float>{1, 1, 1, 1}));
  // An invisible quad does nothing at all.
  square->SetVisible(0);
  Record();
  EXPECT_EQ(square->Render(), S_OK);
  EXPECT_TRUE(platform::d3d8::RecordedCalls().empty());
  square.reset();
  // The quad held the only reference, so destroying it empties the slot.
  EXPECT_EQ(env_.GetTextureManager()->Slot(1).texture, nullptr) << "the quad gave its texture back";
}

TEST_F(EarlierSquareTest, LitWorldQuadsGetTheLightInTheirOwnSpace) {
  const float diffuse[4] = {1, 1, 1, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  const D3DXVECTOR3 direction(1, 0, 0);
  env_.SetLight(kDirectionalLight, diffuse, ambient, &direction);
  env_.SetProjectionMatrix(45.0f, 0.75f, 1.0f, 5000.0f);
  const float size[2] = {2, 2}, position[3] = {0, 0, 5}, turned[3] = {0, 90, 0};
  auto square = Make(VERTEXTYPE_V, size, position);
  // The quad is turned 90 degrees about y, which is why the light lands along z in its own space.
  square->SetRotation(turned);
  const float red[4] = {1, 0, 0, 0.5f};
  square->SetDiffuse(red);
  ASSERT_EQ(square->Render(), S_OK);
  // The world turned a quarter about y: the light along x lies along z in the quad's space.
  const std::vector<float> light = vq::test::VertexConstants8(device_.device(), 5);
  EXPECT_NEAR(light[0], 0.0f, 1e-5f);
  EXPECT_NEAR(light[2], 1.0f, 1e-5f);
  // Constant c4 holds the quad's diffuse colour and c7 the ambient light. c8 must hold the fixed
  // values shown.
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 4), (std::vector<float>{1, 0, 0, 0.5f}));
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 7), (std::vector<float>{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 8), (std::vector<float>{1, 0.5f, 0.2f, 0}));
  // c0-c3 hold world × view × projection transposed: the world's translation
  // appears in the fourth column.
  const std::vector<float> matrix = vq::test::VertexConstants8(device_.device(), 0, 4);
  // The product is built in D3DX row-vector order, and each shader constant at r, c is compared
  // against wvp at c, r.
  const D3DXMATRIX wvp = square->GetWorldMatrix() * env_.GetViewMatrix() * env_.GetProjectionMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(matrix[r * 4 + c], wvp.m[c][r], 1e-4f);
}

TEST_F(EarlierSquareTest, ABillboardFollowsTheViewAtEveryRender) {
  const float size[2] = {1, 1}, position[3] = {1, 2, 3};
  auto square = Make(VERTEXTYPE_LV, size, position);
  square->SetBillboard(1);
  const D3DXVECTOR3 eye(5, 0, 0), target(0, 0, 0), up(0, 1, 0);
  env_.SetViewMatrix(&eye, &target, &up);
  // Render rebuilds the world matrix from the current view, so the view set just before is the one
  // followed.
  ASSERT_EQ(square->Render(), S_OK);
  const D3DXMATRIX& view = env_.GetViewMatrix();
  const D3DXMATRIX& world = square->GetWorldMatrix();
  // For a billboard, the world's 3x3 part is the transpose of the view's, which undoes the view's
  // rotation.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(world.m[r][c], view.m[c][r]);
  // The position stays in the translation row: x is 1 and z is 3.
  EXPECT_EQ(world._41, 1.0f);
  EXPECT_EQ(world._43, 3.0f);
}

TEST_F(EarlierSquareTest, AFailingLockIsTriedAFewTimesThenGivenUpWithALine) {
  const char kLockText[] =
      "平面オブジェクトクラス：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_TLV）のロックに失敗しました。\n";
  const float size[2] = {10, 10}, position[3] = {100, 100, 0}, bigger[2] = {20, 20};
  auto square = Make(VERTEXTYPE_TLV, size, position);
  // The lock fails one time fewer than the retry limit, so the final try succeeds and nothing is
  // logged.
  platform::d3d8::FailNext(Call::LockBuffer, D3DERR_WASSTILLDRAWING, CD3DSquare::kLockTries - 1);
  square->SetSize(bigger);
  ASSERT_EQ(square->Render(), S_OK);
  EXPECT_FALSE(log_.Contains("ロックに失敗")) << "the last try succeeded";

  // A thousand failures outlast any retry count.
  platform::d3d8::FailNext(Call::LockBuffer, D3DERR_WASSTILLDRAWING, 1000);
  square->SetSize(size);
  square->ComputeCorners();
  // WriteVertices is called directly after ComputeCorners, so its own result and log line can be
  // checked.
  EXPECT_EQ(square->WriteVertices(), E_FAIL);
  EXPECT_TRUE(log_.Has(kLockText, 1));
  // Resetting here clears the unused injected failures before the quad is destroyed.
  platform::d3d8::ResetTestSurface();
}

TEST_F(EarlierSquareTest, CreationAndDrawingFailuresAreReported) {
  // Vertex-buffer creation fails once. The quad in the block must still accept SetUV and be
  // destroyed without trouble.
  platform::d3d8::FailNext(Call::CreateVertexBuffer, E_OUTOFMEMORY);
  {
    CD3DSquare square;
    EXPECT_EQ(square.Create(&env_, VERTEXTYPE_TLV_T2, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), E_FAIL);
    const float rect[4] = {0, 0, 1, 1};
    square.SetUV(rect, 1);
  }
  EXPECT_TRUE(log_.Has("平面オブジェクトクラス：クラス生成：頂点バッファ（VERTEXTYPE_TLV_T2）の生成に失敗しました。\n", 1));
  CD3DSquare missing;
  EXPECT_EQ(missing.Create(&env_, VERTEXTYPE_LV_T, nullptr, nullptr, nullptr, nullptr, 0, "obj/none.bmt", 0), E_FAIL);
  EXPECT_TRUE(log_.Has("平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n", 0));
  // A texture that fails to load leaves the index at 0.
  EXPECT_EQ(missing.GetTextureIndex(), 0);
  CD3DSquare unknown;
  // Create accepts vertex type 7, but Render rejects it with E_FAIL and the bad-type text.
  EXPECT_EQ(unknown.Create(&env_, 7, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), S_OK);
  EXPECT_EQ(unknown.Render(), E_FAIL);
  EXPECT_TRUE(log_.Has("平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n", 1));
}

}  // namespace
