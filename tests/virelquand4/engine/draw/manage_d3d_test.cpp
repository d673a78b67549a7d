/*
 * Checks the Direct3D environment manager against a test device that records every call sent to
 * it. The areas covered are its eleven vertex shaders and default camera, the blend-mode table,
 * the caches for render, texture-stage and sampler states, light storage, transform restore, the
 * list of kept textures, and the lighting maths of several shaders, checked by reading a drawn
 * pixel. The fixture starts recording before Create so that the calls Create makes can be
 * inspected. Sent clears the record around a single action, so each check sees only the calls that
 * action made. Change methods skip a value equal to the cached one, Set methods always send, and
 * Restore methods send the cached value again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/log_capture.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

class ManageD3DTest : public ::testing::Test {
 protected:
  // The surface is reset first, so that injected failures and state from earlier tests do not
  // reach this Create.
  void SetUp() override {
    platform::d3d9::ResetTestSurface();
    testDevice_ = std::make_unique<vq::test::TestDevice>(kSize, kSize, D3DFMT_D24X8);
    device_ = testDevice_->device();
    ASSERT_NE(device_, nullptr);
    platform::d3d9::StartRecording();
    env_ = std::make_unique<CManageD3D>();
    ASSERT_EQ(env_->Create(device_, 24, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  }

  // The environment is destroyed before the device it was created on.
  void TearDown() override {
    env_.reset();
    testDevice_.reset();
    platform::d3d9::ResetTestSurface();
  }

  // The calls that reach the device while `action` runs.
  template <typename F>
  std::vector<RecordedCall> Sent(F action) {
    // Clearing first keeps calls made during SetUp or earlier steps out of the result.
    platform::d3d9::ClearRecordedCalls();
    action();
    return platform::d3d9::RecordedCalls();
  }

  // Counts over the whole recording since SetUp, so the calls made by Create are included.
  static int Count(Call call) {
    const auto& calls = platform::d3d9::RecordedCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.call == call; }));
  }

  static constexpr int kSize = 64;
  vq::test::LogCapture log_;
  std::unique_ptr<vq::test::TestDevice> testDevice_;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<CManageD3D> env_;
};

// Create builds a vertex declaration and a shader for each of the eleven shaders, and sends the
// view before the projection.
TEST_F(ManageD3DTest, CreationBuildsElevenShadersAndTheDefaultCamera) {
  EXPECT_EQ(Count(Call::CreateVertexDeclaration), 11);
  EXPECT_EQ(Count(Call::CreateVertexShader), 11);
  const auto& calls = platform::d3d9::RecordedCalls();
  auto view = std::find(calls.begin(), calls.end(), RecordedCall{Call::SetTransform, D3DTS_VIEW});
  auto proj = std::find(calls.begin(), calls.end(), RecordedCall{Call::SetTransform, D3DTS_PROJECTION});
  ASSERT_NE(view, calls.end());
  ASSERT_NE(proj, calls.end());
  EXPECT_LT(view, proj);
  EXPECT_EQ(env_->GetScreenWidth(), 800.0f);
  EXPECT_EQ(env_->GetScreenHeight(), 600.0f);
  EXPECT_EQ(env_->GetVertexShaderVersion(), D3DVS_VERSION(1, 1));
  ASSERT_NE(env_->GetTextureManager(), nullptr);
  EXPECT_EQ(env_->GetBlendMode(), 0);
  // Eye at (0, 0, -3) looking at the origin: the view moves the scene 3 forward.
  EXPECT_FLOAT_EQ(env_->GetViewMatrix()._43, 3.0f);
  // 45 degrees, aspect 4 / 3: y scale 1 / tan(22.5 degrees).
  EXPECT_NEAR(env_->GetProjectionMatrix()._22, 1.0f / std::tan(0.3926990817f), 1e-5f);
  // _11 is _22 divided by the aspect ratio: 1 / (4 / 3) is 0.75.
  EXPECT_NEAR(env_->GetProjectionMatrix()._11, env_->GetProjectionMatrix()._22 * 0.75f, 1e-5f);
}

TEST_F(ManageD3DTest, ShaderTwoIsTheGivenText) {
  // Every shader text starts with the same version line, and an index equal to the count returns
  // nullptr.
  EXPECT_STREQ(CManageD3D::ShaderText(2), "vs_1_0\ndcl_position  v0\nm4x4 oPos,  v0,  c0\nmov  oD0.rgba,  c4.rgba\n");
  for (int i = 0; i < CManageD3D::kShaderCount; ++i)
    EXPECT_EQ(std::strncmp(CManageD3D::ShaderText(i), "vs_1_0\n", 7), 0) << i;
  EXPECT_EQ(CManageD3D::ShaderText(11), nullptr);
}

TEST_F(ManageD3DTest, FailedShaderCreationIsReported) {
  // The fixture's environment is dropped first, so the injected failure hits the new Create and
  // not some other call.
  env_.reset();
  // Only the next CreateVertexShader call fails. The test expects two silent errors: one from the
  // shader step and one from Create.
  platform::d3d9::FailNext(Call::CreateVertexShader, E_FAIL);
  CManageD3D env;
  EXPECT_EQ(env.Create(device_, 24, 0xFF00FF, 0, 640.0f, 480.0f), E_FAIL);
  EXPECT_THAT(log_.SilentErrors(),
              ::testing::Contains("Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダ命令の作成に失敗しました。\n"));
  EXPECT_THAT(log_.SilentErrors(),
              ::testing::Contains("Direct3D 環境管理クラス：クラス生成：頂点シェーダの生成に失敗しました。\n"));
}

// One blend mode and the exact render-state calls it is expected to send, in order.
struct BlendCase {
  int mode;
  std::vector<RecordedCall> sent;
};

class BlendModeTest : public ManageD3DTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModeTest, ModesSendTheirStates) {
  const BlendCase& c = GetParam();
  // The same set of calls is expected from a fresh cache and again from a restore, and asking for
  // the current mode again sends nothing.
  EXPECT_EQ(Sent([&] { env_->SetBlendMode(c.mode); }), c.sent);
  EXPECT_EQ(env_->GetBlendMode(), c.mode);
  EXPECT_TRUE(Sent([&] { env_->ChangeBlendMode(c.mode); }).empty());  // same mode: nothing
  // Restoring after a reset sends the mode in full, 4 and 5 included.
  EXPECT_EQ(Sent([&] { env_->RestoreBlendMode(); }), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlendModeTest,
    ::testing::Values(
        BlendCase{0, {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, FALSE}}},
        BlendCase{1,
                  {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                   {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_ZERO},
                   {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR}}},
        BlendCase{2,
                  {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                   {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                   {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}},
        BlendCase{3,
                  {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                   {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                   {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_ONE}}},
        // 4 and 5 go through the change operation: from a fresh cache all three differ.
        BlendCase{4,
                  {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                   {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR},
                   {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_SRCALPHA}}},
        BlendCase{5,
                  {{Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},
                   {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR},
                   {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_SRCALPHA}}},
        BlendCase{7, {}}),  // stored, nothing sent
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// Modes 4 and 5 differ only in the source blend, so switching between them sends just that one
// state.
TEST_F(ManageD3DTest, ModesFourAndFiveSendOnlyWhatChanged) {
  env_->SetBlendMode(4);
  EXPECT_EQ(Sent([&] { env_->SetBlendMode(5); }),
            (std::vector<RecordedCall>{{Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR}}));
}

TEST_F(ManageD3DTest, RenderStateCacheKeepsTheLowByte) {
  // Only the low byte is cached. 0x12345678 is stored as 0x78, so it never matches and is sent
  // every time, and a restore sends 0x78.
  EXPECT_EQ(Sent([&] { env_->ChangeRenderState(D3DRS_ALPHAREF, 64); }).size(), 1u);
  EXPECT_TRUE(Sent([&] { env_->ChangeRenderState(D3DRS_ALPHAREF, 64); }).empty());
  EXPECT_EQ(Sent([&] { env_->SetRenderState(D3DRS_ALPHAREF, 64); }).size(), 1u);  // Set always sends
  // A value above 255 never matches its cached byte, so it is always sent.
  EXPECT_EQ(Sent([&] { env_->ChangeRenderState(D3DRS_TEXTUREFACTOR, 0x12345678); }).size(), 1u);
  EXPECT_EQ(Sent([&] { env_->ChangeRenderState(D3DRS_TEXTUREFACTOR, 0x12345678); }).size(), 1u);
  EXPECT_EQ(Sent([&] { env_->RestoreRenderState(D3DRS_TEXTUREFACTOR); }),
            (std::vector<RecordedCall>{{Call::SetRenderState, D3DRS_TEXTUREFACTOR, 0x78}}));
}

TEST_F(ManageD3DTest, StageAndSamplerCaches) {
  // A stage or sampler above the highest one set so far returns 1 and sends nothing.
  EXPECT_EQ(env_->RestoreTextureStageState(1, D3DTSS_COLOROP), 1);  // above every stage set so far
  EXPECT_EQ(env_->RestoreSamplerState(1, D3DSAMP_MINFILTER), 1);
  EXPECT_TRUE(platform::d3d9::RecordedCalls().empty() ||
              std::none_of(platform::d3d9::RecordedCalls().begin(), platform::d3d9::RecordedCalls().end(),
                           [](const RecordedCall& c) {
                             return c.call == Call::SetTextureStageState || c.call == Call::SetSamplerState;
                           }));

  env_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  EXPECT_TRUE(Sent([&] { env_->ChangeTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD); }).empty());
  EXPECT_EQ(Sent([&] { env_->ChangeTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE); }).size(), 1u);
  // After stage 1 is set, a restore returns 0 and sends the last value that reached the device:
  // MODULATE, not ADD.
  EXPECT_EQ(Sent([&] { EXPECT_EQ(env_->RestoreTextureStageState(1, D3DTSS_COLOROP), 0); }),
            (std::vector<RecordedCall>{{Call::SetTextureStageState, 1, D3DTSS_COLOROP, D3DTOP_MODULATE}}));
  EXPECT_EQ(env_->RestoreTextureStageState(2, D3DTSS_COLOROP), 1);

  env_->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  EXPECT_EQ(Sent([&] { EXPECT_EQ(env_->RestoreSamplerState(3, D3DSAMP_ADDRESSU), 0); }),
            (std::vector<RecordedCall>{{Call::SetSamplerState, 3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}}));
  EXPECT_EQ(env_->RestoreSamplerState(4, D3DSAMP_ADDRESSU), 1);
}

TEST_F(ManageD3DTest, StagesAndSamplersBeyondTheCacheAreSentButNotKept) {
  // The stage is taken modulo 256; stage 300 is stage 44, past the 8 cached.
  EXPECT_EQ(Sent([&] { env_->SetTextureStageState(300, D3DTSS_COLOROP, D3DTOP_ADD); }),
            (std::vector<RecordedCall>{{Call::SetTextureStageState, 44, D3DTSS_COLOROP, D3DTOP_ADD}}));
  EXPECT_EQ(env_->RestoreTextureStageState(7, D3DTSS_COLOROP), 1);  // the highest mark did not move
  // Setting sampler 20 does not raise the mark far enough to cover sampler 15, which still returns
  // 1.
  env_->SetSamplerState(20, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  EXPECT_EQ(env_->RestoreSamplerState(15, D3DSAMP_MAGFILTER), 1);
}

TEST_F(ManageD3DTest, LightIsStoredNormalisedAndNotSent) {
  const float diffuse[4] = {1.0f, 0.5f, 0.25f, 1.0f};
  const float ambient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  D3DXVECTOR3 direction(0.0f, -3.0f, 4.0f);
  // The light is only stored, for later use, and nothing reaches the device. The direction (0, -3,
  // 4) has length 5, so it is stored as (0, -0.6, 0.8).
  EXPECT_TRUE(Sent([&] { env_->SetLight(kDirectionalLight, diffuse, ambient, &direction); }).empty());
  EXPECT_EQ(env_->GetLightType(), kDirectionalLight);
  EXPECT_FLOAT_EQ(env_->GetLightDirection().y, -0.6f);
  EXPECT_FLOAT_EQ(env_->GetLightDirection().z, 0.8f);
  EXPECT_FLOAT_EQ(env_->GetLightDiffuse()[2], 0.25f);
  EXPECT_FLOAT_EQ(env_->GetLightAmbient()[1], 0.2f);
}

TEST_F(ManageD3DTest, RestoreTransformsSendsProjectionThenView) {
  // Restore sends the projection first and then the view, which is the reverse of the order Create
  // uses.
  EXPECT_EQ(Sent([&] { env_->RestoreTransforms(); }),
            (std::vector<RecordedCall>{{Call::SetTransform, D3DTS_PROJECTION}, {Call::SetTransform, D3DTS_VIEW}}));
}

TEST_F(ManageD3DTest, KeptTexturesStopAt999) {
  // nullptr is accepted as an entry here. The list holds 999 entries, and the 1000th returns 1 and
  // leaves the count unchanged.
  for (int i = 0; i < 998; ++i) ASSERT_EQ(env_->AddKeepTexture(nullptr), S_OK) << i;
  EXPECT_EQ(env_->AddKeepTexture(nullptr), S_OK);  // the 999th
  EXPECT_EQ(env_->GetKeepTextureCount(), 999);
  EXPECT_EQ(env_->AddKeepTexture(nullptr), 1);  // the 1000th
  EXPECT_EQ(env_->GetKeepTextureCount(), 999);
  EXPECT_EQ(env_->ClearKeepTextures(), S_OK);
  EXPECT_EQ(env_->GetKeepTextureCount(), 0);
}

TEST_F(ManageD3DTest, AMissingKeptTextureFails) {
  // A texture that cannot be loaded is not added, and the failure is logged as a silent error.
  EXPECT_EQ(env_->AddKeepTexture("no/such/texture.bma"), E_FAIL);
  EXPECT_EQ(env_->GetKeepTextureCount(), 0);
  EXPECT_THAT(log_.SilentErrors(),
              ::testing::Contains("Direct3D 環境管理クラス：常時保持テクスチャの追加：テクスチャの生成に失敗しました。\n"));
}

// Draws a quad over the whole back buffer with one lit shader and reads the
// colour in the middle. The quad's normal points at the viewer (-z).
struct ShaderCase {
  // Also used as the name of the instantiated test.
  const char* name;
  int shader;
  float c[10][4];  // constants c0 to c9 (c0-c3: identity)
  DWORD expected;  // 0xAARRGGBB
};

class ShaderPixelTest : public ManageD3DTest, public ::testing::WithParamInterface<ShaderCase> {};

TEST_P(ShaderPixelTest, LightingFollowsTheTable) {
  const ShaderCase& c = GetParam();
  // With c0 to c3 set to identity, the positions are already in clip space. This quad covers -1 to
  // 1 at depth 0.5, so the centre pixel lies inside it.
  const VertexV quad[4] = {{-1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}};
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(sizeof quad, 0, FVF_VERTEX_V, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
  void* data = nullptr;
  vb->Lock(0, 0, &data, 0);
  std::memcpy(data, quad, sizeof quad);
  vb->Unlock();

  device_->BeginScene();
  // The target is cleared to 0 so that anything the quad fails to cover reads as black.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  // Blending is off so the shader colour is written as it is, and culling is off so the strip's
  // winding cannot hide the quad.
  env_->SetBlendMode(BLEND_NONE);
  env_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  env_->SetVertexShader(c.shader);
  // All ten constants are written straight to the device after the shader is chosen, so the test
  // controls c0 to c9.
  device_->SetVertexShaderConstantF(0, &c.c[0][0], 10);
  device_->SetStreamSource(0, vb, 0, sizeof(VertexV));
  device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  device_->EndScene();
  DWORD pixel = platform::d3d9::ReadPixel(device_, kSize / 2, kSize / 2);
  vb->Release();
  // Each 8-bit channel may differ by 2, which covers rounding in the rasteriser.
  for (int shift = 0; shift < 32; shift += 8) {
    int got = static_cast<int>((pixel >> shift) & 0xFF), want = static_cast<int>((c.expected >> shift) & 0xFF);
    EXPECT_NEAR(got, want, 2) << "channel at bit " << shift << " of " << std::hex << pixel;
  }
}

// Fills c0 to c3 with identity rows in every case.
#define IDENTITY {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}

// Worked from the expectations. In Lit, taking the larger of diffuse and ambient in each channel
// and multiplying by the material gives red 0.5 x 1, green 0.5 x 0.5 = 0.25, and blue 1. In
// AddedClamped, c9 adds 0.25 to red only, giving 0.75 (0xBF); green stays at 0.5 (0x80); blue 1 is
// clamped to c8.x 0.8 (0xCC).
INSTANTIATE_TEST_SUITE_P(
    Shaders, ShaderPixelTest,
    ::testing::Values(
        // Light straight on, unwrapped (y 0, z 1): diffuse against ambient per channel, times the material.
        ShaderCase{"Lit",
                   0,
                   {IDENTITY,
                    {1, 0.5f, 1, 1},       // c4 material
                    {0, 0, 1, 0},          // c5 light direction
                    {0.5f, 0.25f, 1, 1},   // c6 diffuse
                    {0.1f, 0.5f, 0, 0},    // c7 ambient
                    {1, 0, 1, 0},          // c8
                    {0, 0, 0, 0}},
                   0xFF8040FF},
        // Wrapped light: ((0 + 1) x 0.5) from a light at right angles.
        ShaderCase{"Wrapped",
                   0,
                   {IDENTITY, {1, 1, 1, 1}, {1, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 0.5f, 0}, {0, 0, 0, 0}},
                   0xFF808080},
        // Unlit colour of shader 2.
        ShaderCase{"Flat",
                   2,
                   {IDENTITY, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                   0xFF00FF00},
        // Shader 7: light plus c9, clamped at c8.x, alpha c8.x; no material.
        ShaderCase{"AddedClamped",
                   7,
                   {IDENTITY,
                    {0, 0, 0, 0},
                    {0, 0, 1, 0},
                    {0.5f, 0.25f, 1, 1},
                    {0.1f, 0.5f, 0, 0},
                    {0.8f, 0, 0, 0},
                    {0.25f, 0, 0, 0}},
                   0xFFBF80CC},  // alpha 0.8, but the X8R8G8B8 back buffer reads it as opaque
        // Shader 9: lit from behind, the rim term (1 - 0)^4 x 0.6 takes over.
        ShaderCase{"Rim",
                   9,
                   {IDENTITY,
                    {1, 1, 1, 1},
                    {0, 0, -1, 0},
                    {1, 1, 1, 1},
                    {0.1f, 0.1f, 0.1f, 0},
                    {1, 0, 1, 0.6f},
                    {1, 0, 0, 0}},
                   0xFF999999}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
