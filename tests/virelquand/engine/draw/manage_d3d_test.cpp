// The earlier edition's Direct3D environment: creation, its caches (the render
// state keeps one byte, the texture stages the whole value), blend modes, the
// matrices it computes itself, the light, the held textures and the shaders'
// life across a reset, seen through the recording device.
#include "virelquand/engine/draw/manage_d3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/d3d8_test_env.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

// Each test creates the environment on a default test device with an 800 by 600 logical screen and
// the same logger, so failure messages can be checked after setup.
class EarlierEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  // Calls filters the recording down to one kind of call. Record first clears earlier calls, so
  // each check sees only what follows it, and setup's own calls are left out.
  static std::vector<RecordedCall> Calls(Call kind) { return platform::d3d8::RecordedCallsOf(kind); }
  static void Record() {
    platform::d3d8::ClearRecordedCalls();
    platform::d3d8::StartRecording();
  }

  vq::test::TestDevice8 device_;
  vq::test::LogCapture log_;
  CManageD3D env_;
};

TEST_F(EarlierEnvironmentTest, CreateKeepsTheScreenTheTextureManagerAndNineShaders) {
  EXPECT_EQ(env_.GetScreenWidth(), 800.0f);
  EXPECT_EQ(env_.GetScreenHeight(), 600.0f);
  ASSERT_NE(env_.GetTextureManager(), nullptr);
  EXPECT_EQ(env_.GetTextureManager()->ColourDepth(), 32);
  // Every one of the kShaderCount shader handles must have its low bit set.
  for (int i = 0; i < CManageD3D::kShaderCount; ++i) EXPECT_EQ(env_.GetVertexShaderHandle(i) & 1, 1u) << i;
  // Only a view is set; the projection stays cleared until a camera sets one.
  const D3DXMATRIX& projection = env_.GetProjectionMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(projection.m[r][c], 0.0f);
  EXPECT_FLOAT_EQ(env_.GetViewMatrix()._43, 3.0f) << "the eye at z -3 looking at the origin";

  // A null device gives E_POINTER and one log line, but the screen size is stored first, so 640 is
  // still read back.
  CManageD3D none;
  EXPECT_EQ(none.Create(nullptr, 32, 0xFF00FF, 0, 640, 480), E_POINTER);
  EXPECT_TRUE(
      log_.Has("Direct3D 環境管理クラス：クラス生成：レンダリングデバイスに NULL を指定しました。\n", 1));
  EXPECT_EQ(none.GetScreenWidth(), 640.0f);
}

// The adapter is shaped to report vertex shader version 0.0. Every one of the nine shaders is then
// created with D3DUSAGE_SOFTWAREPROCESSING as its usage, and the environment reports version 0.0.
TEST_F(EarlierEnvironmentTest, ADeviceWithoutHardwareShadersGetsSoftwareProcessingShaders) {
  platform::d3d8::AdapterShape shape;
  shape.halCaps.VertexShaderVersion = D3DVS_VERSION(0, 0);
  platform::d3d8::ShapeAdapters({shape});
  vq::test::TestDevice8 weak(64, 64, true);
  ASSERT_NE(weak.device(), nullptr);
  Record();
  CManageD3D env;
  ASSERT_EQ(env.Create(weak.device(), 32, 0xFF00FF, 0, 640, 480), S_OK);
  const std::vector<RecordedCall> created = Calls(Call::CreateVertexShader);
  ASSERT_EQ(created.size(), 9u);
  for (const RecordedCall& c : created) EXPECT_EQ(c.a, static_cast<DWORD>(D3DUSAGE_SOFTWAREPROCESSING));
  EXPECT_EQ(env.GetVertexShaderVersion(), D3DVS_VERSION(0, 0));
}

// The first CreateVertexShader fails, so Create returns E_FAIL, and both the shader step and
// Create log their messages.
TEST_F(EarlierEnvironmentTest, ShaderCreationFailuresAreLoggedSilently) {
  platform::d3d8::FailNext(Call::CreateVertexShader, D3DERR_INVALIDCALL);
  CManageD3D env;
  EXPECT_EQ(env.Create(device_.device(), 32, 0xFF00FF, 0, 640, 480), E_FAIL);
  EXPECT_TRUE(log_.Has("Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダの作成に失敗しました。\n", 0));
  EXPECT_TRUE(log_.Has("Direct3D 環境管理クラス：クラス生成：頂点シェーダの生成に失敗しました。\n", 0));
}

// SetRenderState sends the full 0x1FF but caches only its low byte, 0xFF. ChangeRenderState
// compares against that byte: 0x1FF differs and is sent, 0xFF matches and is skipped, and
// ALPHAREF's unset byte of 0 matches 0 and is skipped. RestoreRenderState then sends 0xFF, not
// 0x1FF.
TEST_F(EarlierEnvironmentTest, TheRenderStateCacheKeepsOnlyTheLowByte) {
  Record();
  env_.SetRenderState(D3DRS_TEXTUREFACTOR, 0x1FF);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_TEXTUREFACTOR), 0xFF);
  env_.ChangeRenderState(D3DRS_TEXTUREFACTOR, 0x1FF);  // above 255: never equal to the byte, always sent
  env_.ChangeRenderState(D3DRS_TEXTUREFACTOR, 0xFF);   // equal to the byte: not sent
  env_.ChangeRenderState(D3DRS_ALPHAREF, 0);           // never set: the byte is 0, not sent
  env_.RestoreRenderState(D3DRS_TEXTUREFACTOR);        // sends the byte, not the value
  EXPECT_EQ(Calls(Call::SetRenderState),
            (std::vector<RecordedCall>{{Call::SetRenderState, D3DRS_TEXTUREFACTOR, 0x1FF},
                                       {Call::SetRenderState, D3DRS_TEXTUREFACTOR, 0x1FF},
                                       {Call::SetRenderState, D3DRS_TEXTUREFACTOR, 0xFF}}));
}

// The stage cache keeps the whole DWORD, so 0x100 is stored as 0x100 and the identical change is
// skipped. A byte cache would have stored it as 0. An equal MAGFILTER change is skipped, and a
// different one is sent.
TEST_F(EarlierEnvironmentTest, TheTextureStageCacheKeepsWholeValuesOfEightStages) {
  Record();
  env_.SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  env_.ChangeTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  env_.ChangeTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  env_.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0x100);
  env_.ChangeTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0x100);  // the whole value is kept
  EXPECT_EQ(env_.GetCachedStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), 0x100u);
  EXPECT_EQ(Calls(Call::SetTextureStageState),
            (std::vector<RecordedCall>{{Call::SetTextureStageState, 1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
                                       {Call::SetTextureStageState, 1, D3DTSS_MAGFILTER, D3DTEXF_POINT},
                                       {Call::SetTextureStageState, 0, D3DTSS_TEXTURETRANSFORMFLAGS, 0x100}}));
}

// SetBlendMode(7) only records the mode. ChangeBlendMode(2) sends enable, source and destination
// through the cache. Repeating the current mode returns before any state is touched.
TEST_F(EarlierEnvironmentTest, BlendModesSetTheirStatesDirectlyOrThroughTheCache) {
  Record();
  env_.SetBlendMode(7);  // stored, sets nothing
  EXPECT_EQ(env_.GetBlendMode(), 7);
  EXPECT_TRUE(Calls(Call::SetRenderState).empty());
  env_.ChangeBlendMode(2);  // each state through the cache
  env_.ChangeBlendMode(2);  // the current mode: nothing
  const std::vector<RecordedCall> alpha = {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                                           {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                           {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
  EXPECT_EQ(Calls(Call::SetRenderState), alpha);

  Record();
  // Mode 2 is sent in full even though the cache already holds it. Mode 5 goes through the cache:
  // blending is already enabled, so only the two blend factors are sent. Mode 0 sends only
  // ALPHABLENDENABLE FALSE.
  env_.SetBlendMode(2);  // modes 0 to 3 always reach the device
  env_.SetBlendMode(5);  // modes 4 and 5 through the cache: only what differs
  env_.SetBlendMode(0);
  EXPECT_EQ(Calls(Call::SetRenderState),
            (std::vector<RecordedCall>{alpha[0], alpha[1], alpha[2],
                                       {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR},
                                       {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_SRCALPHA},
                                       {Call::SetRenderState, D3DRS_ALPHABLENDENABLE, FALSE}}));
  Record();
  // RestoreBlendMode sends the three cached states in the order enable, source, destination. It
  // sends FALSE from mode 0 together with the factors left by mode 5.
  env_.RestoreBlendMode();
  EXPECT_EQ(Calls(Call::SetRenderState),
            (std::vector<RecordedCall>{{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, FALSE},
                                       {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR},
                                       {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_SRCALPHA}}));
}

// Index i reads row i / 4 and column i % 4, so want lists the matrix row by row.
void ExpectMatrix(const D3DXMATRIX& got, const float (&want)[16], float eps = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i / 4][i % 4], want[i], eps) << "element " << i;
}

TEST_F(EarlierEnvironmentTest, LookAtIsLeftHandedFromTheEyeTowardsTheTarget) {
  // Eye on the x axis looking at the origin: z = (-1, 0, 0), x = up × z = (0, 0, 1), y = (0, 1, 0).
  const D3DXVECTOR3 eye(4, 0, 0), target(0, 0, 0), up(0, 1, 0);
  Record();
  ASSERT_EQ(env_.SetViewMatrix(&eye, &target, &up), S_OK);
  // The last row is minus each axis dotted with the eye: x (0, 0, 1) gives 0, y gives 0, and z
  // (-1, 0, 0) gives 4. The same matrix reaches the device through one SetTransform on D3DTS_VIEW.
  ExpectMatrix(env_.GetViewMatrix(), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 4, 1});
  EXPECT_EQ(Calls(Call::SetTransform), (std::vector<RecordedCall>{{Call::SetTransform, D3DTS_VIEW}}));
  D3DMATRIX onDevice{};
  device_.device()->GetTransform(D3DTS_VIEW, &onDevice);
  ExpectMatrix(onDevice, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 4, 1});
  // A tilted up vector is squared to the view direction.
  const D3DXVECTOR3 eye2(0, 0, -3), tilted(0, 2, 2);
  env_.SetViewMatrix(&eye2, &target, &tilted);
  ExpectMatrix(env_.GetViewMatrix(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1});
}

// Holds the projection inputs and the expected _11 and _22. The z terms are derived inside the
// test from near and far.
struct ProjectionCase {
  float fov, aspect, zNear, zFar;
  float xScale, yScale;
};

class EarlierProjectionTest : public EarlierEnvironmentTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(EarlierProjectionTest, TheAspectMultipliesTheXScale) {
  const ProjectionCase& c = GetParam();
  ASSERT_EQ(env_.SetProjectionMatrix(c.fov, c.aspect, c.zNear, c.zFar), S_OK);
  // q = far / (far - near). For the third case this is 10 / 8 = 1.25, so _43 is -2 × 1.25 = -2.5
  // and _34 is 1.
  const float q = c.zFar / (c.zFar - c.zNear);
  ExpectMatrix(env_.GetProjectionMatrix(), {c.xScale, 0, 0, 0, 0, c.yScale, 0, 0, 0, 0, q, 1, 0, 0, -c.zNear * q, 0});
  D3DMATRIX onDevice{};
  device_.device()->GetTransform(D3DTS_PROJECTION, &onDevice);
  EXPECT_NEAR(onDevice._11, c.xScale, 1e-5f);
}

// Each case's yScale is cot(fov / 2): 90 degrees gives 1, 60 gives 1.732 and 30 gives 3.732.
// xScale is that value times the aspect, for example 0.75 × 1.732 for the second case.
INSTANTIATE_TEST_SUITE_P(Values, EarlierProjectionTest,
                         ::testing::Values(ProjectionCase{90, 0.75f, 1, 5000, 0.75f, 1.0f},
                                           ProjectionCase{60, 0.75f, 1, 5000, 0.75f * 1.7320508f, 1.7320508f},
                                           ProjectionCase{30, 1.0f, 2, 10, 3.7320508f, 3.7320508f}));

TEST_F(EarlierEnvironmentTest, TheLightIsStoredNormalisedAndSentNowhere) {
  const float diffuse[4] = {1, 0.5f, 0.25f, 1}, ambient[4] = {0.5f, 0, 0, 1};
  const D3DXVECTOR3 direction(0, -3, 4);
  Record();
  // (0, -3, 4) has length 5, so the stored direction is (0, -0.6, 0.8). No device call is
  // recorded, because the light is only kept for later use.
  EXPECT_EQ(env_.SetLight(kDirectionalLight, diffuse, ambient, &direction), S_OK);
  EXPECT_TRUE(platform::d3d8::RecordedCalls().empty());
  EXPECT_NEAR(env_.GetLightDirection().y, -0.6f, 1e-6f);
  EXPECT_NEAR(env_.GetLightDirection().z, 0.8f, 1e-6f);
  EXPECT_EQ(env_.GetLightDiffuse()[1], 0.5f);
  EXPECT_EQ(env_.GetLightAmbient()[0], 0.5f);
}

TEST_F(EarlierEnvironmentTest, The1000thHeldTextureIsRefused) {
  // A null name is accepted 999 times. The thousandth call returns 1 and the count stays at 999.
  for (int i = 0; i < 999; ++i) ASSERT_EQ(env_.AddKeepTexture(nullptr), S_OK) << i;
  EXPECT_EQ(env_.AddKeepTexture(nullptr), 1);
  EXPECT_EQ(env_.GetKeepTextureCount(), 999);
  EXPECT_EQ(env_.ClearKeepTextures(), S_OK);
  EXPECT_EQ(env_.GetKeepTextureCount(), 0);
  // A name that cannot be loaded returns E_FAIL and logs the texture failure.
  EXPECT_EQ(env_.AddKeepTexture("obj/none.bmt"), E_FAIL);
  EXPECT_TRUE(log_.Has("Direct3D 環境管理クラス：常時保持テクスチャの追加：テクスチャの生成に失敗しました。\n", 0));
}

TEST_F(EarlierEnvironmentTest, RestoreTransformsRemakesTheShadersAndSetsBothMatrices) {
  env_.SetProjectionMatrix(45, 0.75f, 1, 5000);
  DWORD before[CManageD3D::kShaderCount];
  for (int i = 0; i < CManageD3D::kShaderCount; ++i) before[i] = env_.GetVertexShaderHandle(i);
  Record();
  ASSERT_EQ(env_.RestoreTransforms(), S_OK);
  // The old handles are deleted before nine new ones are created, and every new handle differs
  // from its old one. View is set before projection.
  EXPECT_EQ(Calls(Call::DeleteVertexShader).size(), 9u) << "the earlier shaders are deleted, not left behind";
  EXPECT_EQ(Calls(Call::CreateVertexShader).size(), 9u);
  EXPECT_EQ(Calls(Call::SetTransform), (std::vector<RecordedCall>{{Call::SetTransform, D3DTS_VIEW},
                                                                   {Call::SetTransform, D3DTS_PROJECTION}}));
  for (int i = 0; i < CManageD3D::kShaderCount; ++i) EXPECT_NE(env_.GetVertexShaderHandle(i), before[i]);
  Record();
  env_.SetVertexShader(5);
  EXPECT_EQ(Calls(Call::SetVertexShader), (std::vector<RecordedCall>{{Call::SetVertexShader, env_.GetVertexShaderHandle(5)}}));
  // Index 9 is one past the nine shaders and is refused with E_INVALIDARG.
  EXPECT_EQ(env_.SetVertexShader(9), E_INVALIDARG);
}

}  // namespace
