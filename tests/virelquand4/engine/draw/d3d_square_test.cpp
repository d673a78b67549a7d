/*
 * Tests CD3DSquare on a headless Direct3D 9 device through CManageD3D with an 800 x 600 logical
 * screen. The fixture builds the device, an archive holding one 4 x 4 texture, then the
 * environment, and resets the recording surface after each test. Screen types keep corners in clip
 * space, which Pixels maps back to pixels. World types keep corners around the origin and put
 * position and turn in a world matrix that Update rebuilds. Recording around Render checks the
 * constants, stream stride, texture binding and draw call each vertex type sends.
 */
#include "virelquand4/engine/draw/d3d_square.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

struct Point {
  float x, y;
};

// A real environment on the game's 800 x 600 logical screen, with one texture.
class SquareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // 800 and 600 are the logical screen the pixel checks divide by.
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  }
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  std::unique_ptr<CD3DSquare> Make(int type, const float* size = nullptr, const float* position = nullptr,
                                   const char* texture = nullptr, int billboard = 0) {
    auto square = std::make_unique<CD3DSquare>();
    EXPECT_EQ(square->Create(&environment_, type, size, position, nullptr, nullptr, 2, texture, billboard), S_OK);
    return square;
  }
  // The corners of a screen quad in logical pixels.
  static std::vector<Point> Pixels(const CD3DSquare& square) {
    std::vector<Point> out;
    for (int i = 0; i < 4; ++i)
      out.push_back({(square.Corner(i).x + 1.0f) * 400.0f, (1.0f - square.Corner(i).y) * 300.0f});
    return out;
  }
  static void ExpectCorners(const std::vector<Point>& got, const std::vector<Point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "corner " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
  }
  static std::vector<RecordedCall> Calls(Call kind) { return vq::test::RecordedCallsOf(kind); }
  std::vector<float> Constant(int reg, int count = 1) { return vq::test::VertexConstants(device_.device(), reg, count); }

  vq::test::TestDevice device_;
  // Members are destroyed in reverse order, so the environment goes before the archive restores
  // the old reader and the device is released.
  vq::test::TestArchive archive_{{{"obj/sq.bmt", writers::BuildBmt(4, 4, {0xFFFF0000}, std::vector<std::uint32_t>(16, 0))}}};
  CManageD3D environment_;
};

// A 100 x 50 quad centred on (400, 300) spans x 350 to 450 and y 275 to 325.
const float kScreenSize[2] = {100.0f, 50.0f};
const float kCentre[3] = {400.0f, 300.0f, 0.0f};

}  // namespace

TEST_F(SquareTest, ScreenQuadCornersInPixelsAndClipSpace) {
  auto square = Make(VERTEXTYPE_TLV, kScreenSize, kCentre);
  ExpectCorners(Pixels(*square), {{350, 275}, {450, 275}, {450, 325}, {350, 325}});
  // Half extents over half the screen: 50 / 400 = 0.125 and 25 / 300 = 0.0833, with y up.
  const float clip[4][2] = {{-0.125f, 0.0833333f}, {0.125f, 0.0833333f}, {0.125f, -0.0833333f}, {-0.125f, -0.0833333f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square->Corner(i).x, clip[i][0], 1e-5f);
    EXPECT_NEAR(square->Corner(i).y, clip[i][1], 1e-5f);
    EXPECT_EQ(square->Corner(i).z, 0.0f);
  }
}

TEST_F(SquareTest, ScreenQuadExtentsScaleAndAngle) {
  auto square = Make(VERTEXTYPE_TLV_T, kScreenSize, kCentre);
  const float gauge[4] = {0.0f, 1.0f, 1.0f, 1.0f};
  // A first extent of 0 pulls the left edge in to the centre at x 400.
  square->SetExtent(gauge);
  square->Update();
  ExpectCorners(Pixels(*square), {{400, 275}, {450, 275}, {450, 325}, {400, 325}});

  const float full[4] = {1, 1, 1, 1};
  square->SetExtent(full);
  // Scale doubles the size about the centre to 200 x 100: x 300 to 500, y 250 to 350.
  square->SetScale(2.0f);
  square->Update();
  ExpectCorners(Pixels(*square), {{300, 250}, {500, 250}, {500, 350}, {300, 350}});

  square->SetScale(1.0f);
  square->SetAngle(90.0f);
  square->Update();
  // Turned 90 degrees the quad is 50 wide and 100 tall, and corner 0 moves to (375, 350).
  ExpectCorners(Pixels(*square), {{375, 350}, {375, 250}, {425, 250}, {425, 350}});

  // Corners wait for Update.
  const float moved[3] = {100.0f, 100.0f, 0.0f};
  square->SetPosition(moved);
  ExpectCorners(Pixels(*square), {{375, 350}, {375, 250}, {425, 250}, {425, 350}});
}

TEST_F(SquareTest, WorldQuadCornersAroundTheOrigin) {
  const float size[2] = {2.0f, 2.0f};
  const float position[3] = {5.0f, 6.0f, 7.0f};
  auto square = Make(VERTEXTYPE_V, size, position);
  const float want[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(square->Corner(i).x, want[i][0]);
    EXPECT_FLOAT_EQ(square->Corner(i).y, want[i][1]);
    EXPECT_EQ(square->Corner(i).nz, -1.0f);  // lit types face -z
  }
  // The position goes into the matrix, not the corners.
  EXPECT_EQ(square->GetWorldMatrix()._41, 5.0f);
  EXPECT_EQ(square->GetWorldMatrix()._42, 6.0f);
  EXPECT_EQ(square->GetWorldMatrix()._43, 7.0f);
  // _11 of 1 shows no turn or scale went into the matrix.
  EXPECT_EQ(square->GetWorldMatrix()._11, 1.0f);

  // World quads store the negated angle: +90 degrees moves the top-left corner down.
  square->SetAngle(90.0f);
  square->Update();
  const float turned[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square->Corner(i).x, turned[i][0], 1e-5f);
    EXPECT_NEAR(square->Corner(i).y, turned[i][1], 1e-5f);
  }
}

TEST_F(SquareTest, SetUvChangesOnlyTheRightCoordinateSet) {
  const float rect[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  auto plain = Make(VERTEXTYPE_TLV);
  plain->SetUV(rect, 0);
  // Set 0 leaves this type's corner 1 at u = 1, not the rect's 0.75.
  EXPECT_EQ(plain->Corner(1).u, 1.0f);

  auto textured = Make(VERTEXTYPE_TLV_T);
  textured->SetUV(rect, 1);
  EXPECT_EQ(textured->Corner(0).u, 0.0f);  // first set untouched
  EXPECT_EQ(textured->Corner(2).v, 1.0f);
  // Set 1 writes u2; corner 0 takes the rect's left, 0.25.
  EXPECT_EQ(textured->Corner(0).u2, 0.25f);
  textured->SetUV(rect, 0);
  // The rect is left, top, right, bottom, laid on corners top-left, top-right, bottom-right,
  // bottom-left.
  const float want[4][2] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1.0f}, {0.25f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(textured->Corner(i).u, want[i][0]);
    EXPECT_EQ(textured->Corner(i).v, want[i][1]);
  }
}

TEST_F(SquareTest, BillboardFollowsTheCameraOnlyWhenUpdated) {
  auto square = Make(VERTEXTYPE_LV, nullptr, kCentre, nullptr, 1);
  const D3DXVECTOR3 eye(10.0f, 5.0f, -10.0f), target(0, 0, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  const D3DXMATRIX before = square->GetWorldMatrix();
  EXPECT_EQ(before._11, 1.0f);  // made for the default camera straight down z
  square->Update();
  const D3DXMATRIX& view = environment_.GetViewMatrix();
  const D3DXMATRIX& world = square->GetWorldMatrix();
  for (int r = 0; r < 3; ++r) {
    // After Update the world's 3x3 block is the view's transposed, the inverse of its rotation, so
    // the quad faces the camera.
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(world.m[r][c], view.m[c][r]);
    EXPECT_EQ(world.m[r][3], 0.0f);
  }
  EXPECT_EQ(world._44, view._44);
  EXPECT_EQ(world._41, kCentre[0]);
  const D3DXVECTOR3 eye2(-10.0f, 0.0f, -10.0f);
  environment_.SetViewMatrix(&eye2, &target, &up);
  EXPECT_FLOAT_EQ(square->GetWorldMatrix()._11, world._11);  // not updated: unchanged
}

TEST_F(SquareTest, ConstantsUploadedPerType) {
  const float colour[4] = {0.5f, 0.25f, 1.0f, 0.75f};
  struct Case {
    int type;
    std::vector<RecordedCall> constants;  // register, count
  };
  auto c = [](DWORD reg, DWORD count) { return RecordedCall{Call::SetVertexShaderConstantF, reg, count, 0}; };
  const Case cases[] = {
      {VERTEXTYPE_V, {c(0, 4), c(4, 1), c(5, 1), c(6, 1), c(7, 1), c(8, 1)}},
      {VERTEXTYPE_V_T, {c(0, 4), c(4, 1), c(5, 1), c(6, 1), c(7, 1), c(8, 1)}},
      {VERTEXTYPE_LV, {c(0, 4), c(4, 1)}},
      {VERTEXTYPE_LV_T, {c(0, 4), c(4, 1)}},
      {VERTEXTYPE_TLV, {c(0, 1)}},
      {VERTEXTYPE_TLV_T, {c(0, 1)}},
      {VERTEXTYPE_TLV_T2, {c(0, 1)}},
  };
  // Bytes per vertex for types 0 to 6: 12 for position, 12 more for the world types' normal, 8 per
  // texture set.
  const UINT strides[] = {24, 32, 12, 20, 12, 20, 28};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    auto square = Make(k.type);
    square->SetDiffuse(colour);
    platform::d3d9::StartRecording();
    // Recording starts before clearing so only Render's calls remain.
    platform::d3d9::ClearRecordedCalls();
    ASSERT_EQ(square->Render(), S_OK);
    platform::d3d9::StopRecording();
    EXPECT_EQ(Calls(Call::SetVertexShaderConstantF), k.constants);
    std::vector<RecordedCall> streams = Calls(Call::SetStreamSource);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].c, strides[k.type]);
    std::vector<RecordedCall> draws = Calls(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    // Four corners as a triangle fan from vertex 0 make two triangles.
    EXPECT_EQ(draws[0], (RecordedCall{Call::DrawPrimitive, D3DPT_TRIANGLEFAN, 0, 2}));
    // Screen types read diffuse from register 0, world types from register 4 after the matrix.
    std::vector<float> diffuse = Constant(k.type >= 4 ? 0 : 4);
    EXPECT_EQ(diffuse, (std::vector<float>{0.5f, 0.25f, 1.0f, 0.75f}));
    if (k.type <= 1) {
      EXPECT_EQ(Constant(8), (std::vector<float>{1.0f, 0.5f, 0.2f, 0.0f}));
    }
  }
}

TEST_F(SquareTest, WorldConstantsCarryTheTransposedMatrixAndTheLightInObjectSpace) {
  const float position[3] = {1.0f, 2.0f, 3.0f};
  const float rotation[3] = {0.0f, 90.0f, 0.0f};
  CD3DSquare square;
  ASSERT_EQ(square.Create(&environment_, VERTEXTYPE_V, nullptr, position, rotation, nullptr, 0, nullptr, 0), S_OK);
  const float diffuse[4] = {1, 1, 1, 1}, ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  const D3DXVECTOR3 direction(1.0f, 0.0f, 0.0f);
  environment_.SetLight(kDirectionalLight, diffuse, ambient, &direction);
  ASSERT_EQ(square.Render(), S_OK);

  D3DXMATRIX wv, wvp, transposed;
  D3DXMatrixMultiply(&wv, &square.GetWorldMatrix(), &environment_.GetViewMatrix());
  D3DXMatrixMultiply(&wvp, &wv, &environment_.GetProjectionMatrix());
  D3DXMatrixTranspose(&transposed, &wvp);
  std::vector<float> c0 = Constant(0, 4);
  // Registers 0 to 3 hold world times view times projection transposed, so each register is one
  // column.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(c0[i], (&transposed._11)[i], 1e-5f);
  // (1, 0, 0) through the inverse of a 90-degree turn about y is (0, 0, 1).
  std::vector<float> light = Constant(5);
  EXPECT_NEAR(light[0], 0.0f, 1e-5f);
  EXPECT_NEAR(light[1], 0.0f, 1e-5f);
  EXPECT_NEAR(light[2], 1.0f, 1e-5f);
  // Register 7 carries the ambient colour given to SetLight unchanged.
  EXPECT_EQ(Constant(7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(SquareTest, TextureStageZeroFollowsTheTextureNumber) {
  auto named = Make(VERTEXTYPE_TLV_T, nullptr, nullptr, "obj/sq.bmt");
  // The named texture takes slot 1 and a reference; the unnamed quad reports 0.
  EXPECT_EQ(named->GetTextureIndex(), 1);
  EXPECT_EQ(environment_.GetTextureManager()->Slot(1).referenceCount, 1);
  auto unnamed = Make(VERTEXTYPE_TLV_T);
  EXPECT_EQ(unnamed->GetTextureIndex(), 0);

  platform::d3d9::StartRecording();
  named->Render();
  EXPECT_EQ(Calls(Call::SetTexture), (std::vector<RecordedCall>{{Call::SetTexture, 0, 1, 0}}));
  platform::d3d9::ClearRecordedCalls();
  unnamed->Render();  // texture number 0 unbinds stage 0
  EXPECT_EQ(Calls(Call::SetTexture), (std::vector<RecordedCall>{{Call::SetTexture, 0, 0, 0}}));
  platform::d3d9::ClearRecordedCalls();
  unnamed->ReleaseTextures();
  // Releasing marks the quad's texture number -2.
  EXPECT_EQ(unnamed->GetTextureIndex(), -2);
  unnamed->Render();  // -2 leaves stage 0 to the caller
  EXPECT_TRUE(Calls(Call::SetTexture).empty());
  EXPECT_EQ(Calls(Call::DrawPrimitive).size(), 1u);

  named->ReleaseTextures();
  EXPECT_EQ(environment_.GetTextureManager()->Slot(1).texture, nullptr);
  named->ReleaseTextures();  // only once
}

TEST_F(SquareTest, InvisibleQuadsSendNothing) {
  auto square = Make(VERTEXTYPE_TLV_T, nullptr, nullptr, "obj/sq.bmt");
  // Blend mode 0 is set first so any change by Render would show.
  environment_.ChangeBlendMode(0);
  square->SetVisible(0);
  platform::d3d9::StartRecording();
  EXPECT_EQ(square->Render(), S_OK);
  EXPECT_TRUE(platform::d3d9::RecordedCalls().empty());
  EXPECT_EQ(environment_.GetBlendMode(), 0);
}

TEST_F(SquareTest, CreationAndDrawingFailuresAreReported) {
  vq::test::LogCapture log;
  // Only the next vertex buffer creation fails with out-of-memory, which Create reports as E_FAIL.
  platform::d3d9::FailNext(Call::CreateVertexBuffer, E_OUTOFMEMORY);
  {
    CD3DSquare square;
    EXPECT_EQ(square.Create(&environment_, VERTEXTYPE_TLV_T2, nullptr, nullptr, nullptr, nullptr, 2, nullptr, 0), E_FAIL);
    square.SetUV(kScreenSize, 0);  // a half-made quad copes with its setters and its end
    square.Update();
  }
  EXPECT_TRUE(log.Has("平面オブジェクトクラス：クラス生成：頂点バッファ（VERTEXTYPE_TLV_T2）の生成に失敗しました。\n", 1));

  CD3DSquare missing;
  EXPECT_EQ(missing.Create(&environment_, VERTEXTYPE_LV_T, nullptr, nullptr, nullptr, nullptr, 2, "obj/none.bmt", 0),
            E_FAIL);
  // A name absent from the archive fails Create.
  EXPECT_TRUE(log.Has("平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n", 0));

  CD3DSquare unknown;
  // Type 7 is past the last vertex type; Create and Update accept it and only Render rejects it.
  EXPECT_EQ(unknown.Create(&environment_, 7, nullptr, nullptr, nullptr, nullptr, 2, nullptr, 0), S_OK);
  EXPECT_EQ(unknown.Update(), S_OK);
  EXPECT_EQ(unknown.Render(), E_FAIL);
  EXPECT_TRUE(log.Has("平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n", 1));
}
