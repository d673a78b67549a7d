// The Direct3D 8 object and device: adapters, modes and capabilities as version 8
// reports them, creation and reset, failures, loss and the call recorder shared
// with the version 9 layer, and resource descriptions.
#include <gtest/gtest.h>

#include "tests/platform/d3d8/d3d8_test_util.h"

namespace {

using namespace d3d8_test;
namespace d3d8 = platform::d3d8;
using d3d8::AdapterShape;
using d3d8::Call;
using d3d8::RecordedCall;

// Create hands the adapter shapes to ShapeAdapters before Direct3DCreate8, so the object reports
// them; TearDown releases whatever object direct3D still holds and resets the shared test surface.
class AdapterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (direct3D) direct3D->Release();
    d3d8::ResetTestSurface();
  }
  // Overwrites direct3D without releasing the previous object, so a test that creates twice
  // releases the first one itself, as the capabilities test does.
  IDirect3D8* Create(std::vector<AdapterShape> shape) {
    d3d8::ShapeAdapters(std::move(shape));
    direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    return direct3D;
  }
  IDirect3D8* direct3D = nullptr;
};

// The object made here is not stored in direct3D, so the test releases it rather than TearDown.
TEST_F(AdapterTest, OnlyTheSdkVersionOfTheEarlierEditionIsAccepted) {
  EXPECT_EQ(Direct3DCreate8(32), nullptr);
  IDirect3D8* made = Direct3DCreate8(220);
  ASSERT_NE(made, nullptr);
  made->Release();
}

TEST_F(AdapterTest, ModesOfEveryFormatAreListedTogether) {
  AdapterShape shape;
  // Three modes in two formats. Enumeration keeps them in one list in the given order, so index 1
  // is the 16-bit mode and index 2 the 800 x 600 one.
  shape.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_X8R8G8B8}};
  ASSERT_NE(Create({shape}), nullptr);
  ASSERT_EQ(direct3D->GetAdapterModeCount(0), 3u);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(direct3D->EnumAdapterModes(0, 1, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  ASSERT_EQ(direct3D->EnumAdapterModes(0, 2, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 800u);
  EXPECT_EQ(mode.RefreshRate, 75u);
  EXPECT_EQ(direct3D->EnumAdapterModes(0, 3, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3D->GetAdapterModeCount(1), 0u);
}

TEST_F(AdapterTest, CapabilitiesAndIdentifierOfTheShape) {
  AdapterShape shape;
  shape.description = "Second display";
  shape.halCaps.Caps2 = 0;  // cannot render to a window
  shape.halCaps.VertexShaderVersion = D3DVS_VERSION(0, 0);
  ASSERT_NE(Create({AdapterShape{}, shape}), nullptr);
  ASSERT_EQ(direct3D->GetAdapterCount(), 2u);
  D3DCAPS8 caps{};
  ASSERT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED, D3DCAPS2_CANRENDERWINDOWED);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  ASSERT_EQ(direct3D->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED, 0u);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(0, 0));
  EXPECT_EQ(caps.AdapterOrdinal, 1u);
  D3DADAPTER_IDENTIFIER8 id{};
  ASSERT_EQ(direct3D->GetAdapterIdentifier(1, 0, &id), D3D_OK);
  EXPECT_STREQ(id.Description, "Second display");
  // Changing the local copy leaves the live object alone; it takes effect only through the next
  // Create, hence the release and re-creation.
  shape.ref = false;
  direct3D->Release();
  ASSERT_NE(Create({shape}), nullptr);
  EXPECT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, FormatChecksFollowTheShape) {
  AdapterShape shape;
  // Only D16 is listed as a depth format, and that list decides the depth-stencil checks below.
  shape.depthFormats = {D3DFMT_D16};
  ASSERT_NE(Create({shape}), nullptr);
  // The last argument is Windowed: full screen accepts a 16-bit mode, while windowed needs the
  // display format to match the desktop's.
  EXPECT_EQ(direct3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
  EXPECT_EQ(direct3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3DERR_NOTAVAILABLE)
      << "the desktop is X8R8G8B8";
  EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                        D3DFMT_D16),
            D3D_OK);
  EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                        D3DFMT_D24X8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4),
            D3D_OK);
  EXPECT_EQ(direct3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16), D3D_OK);
}

// SetUp opens the header's TestDevice, a windowed 64 x 64 device with a D24X8 depth buffer on a
// hidden window, and keeps d as a plain alias; TearDown closes it and resets the shared test
// surface between tests.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Open());
    d = t.device;
  }
  void TearDown() override {
    t.Close();
    d3d8::ResetTestSurface();
  }
  TestDevice t;
  IDirect3DDevice8* d = nullptr;
};

TEST_F(DeviceTest, WindowedSizeZeroTakesTheClientAreaAndTheDesktopFormat) {
  // A width and height of 0 and D3DFMT_UNKNOWN ask Reset to choose them; it writes the chosen size
  // back into pp.
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  pp.BackBufferWidth = 0;
  pp.BackBufferHeight = 0;
  pp.BackBufferFormat = D3DFMT_UNKNOWN;
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  EXPECT_EQ(pp.BackBufferWidth, static_cast<UINT>(kSize));
  EXPECT_EQ(pp.BackBufferHeight, static_cast<UINT>(kSize));
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(d->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DSURFACE_DESC desc{};
  backBuffer->GetDesc(&desc);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kSize));
  // The back buffer takes the desktop's X8R8G8B8 format at four bytes a pixel: 64 x 64 x 4 = 16384
  // bytes.
  EXPECT_EQ(desc.Size, static_cast<UINT>(kSize * kSize * 4));
  // A back buffer still held refuses the next reset, as a default-pool object does.
  EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);
  backBuffer->Release();
  EXPECT_EQ(d->Reset(&pp), D3D_OK);
  // BackBufferCount is 1, so index 1 is past the only back buffer.
  EXPECT_EQ(d->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, LossAndResetAreThoseOfTheSharedTestSurface) {
  d3d8::LoseDevice(1);
  // After a loss the first query reports D3DERR_DEVICELOST and the next one D3DERR_DEVICENOTRESET,
  // with nothing called in between; Present keeps reporting the loss.
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  // FailNext fails only the next Reset with the given code; the Reset after it succeeds and brings
  // the device back for TestCooperativeLevel and Present.
  d3d8::FailNext(Call::Reset, D3DERR_INVALIDCALL);
  EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(DeviceTest, ShadersSurviveAResetThatRestoresTheDefaultStates) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  ASSERT_NE(handle, 0u);
  d->SetVertexShader(handle);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetTextureStageState(1, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  // Reset puts render and texture-stage states back to their defaults and unsets the current
  // shader, yet the shader's handle stays valid.
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  // value starts at 1, so a Get that wrote nothing could not pass the zero checks.
  DWORD value = 1;
  d->GetVertexShader(&value);
  EXPECT_EQ(value, 0u);
  d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  d->GetTextureStageState(1, D3DTSS_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(d->SetVertexShader(handle), D3D_OK) << "the shader is still there";
}

TEST_F(DeviceTest, InjectedFailuresOfCreationAndLocks) {
  // FailNext makes just the next call of that kind fail with the given code; the retry right after
  // it succeeds.
  d3d8::FailNext(Call::CreateVertexShader, E_OUTOFMEMORY);
  std::vector<DWORD> code = Assemble(kScreenShader);
  DWORD handle = 0;
  EXPECT_EQ(d->CreateVertexShader(kScreenDeclaration, code.data(), &handle, 0), E_OUTOFMEMORY);
  EXPECT_EQ(d->CreateVertexShader(kScreenDeclaration, code.data(), &handle, 0), D3D_OK);

  IDirect3DVertexBuffer8* buffer = nullptr;
  d3d8::FailNext(Call::CreateVertexBuffer, D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(d->CreateVertexBuffer(80, 0, 0x102, D3DPOOL_MANAGED, &buffer), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(buffer, nullptr);
  ASSERT_EQ(d->CreateVertexBuffer(80, 0, 0x102, D3DPOOL_MANAGED, &buffer), D3D_OK);
  // The count 2 makes the failure last two calls, so the third Lock succeeds.
  d3d8::FailNext(Call::LockBuffer, D3DERR_INVALIDCALL, 2);
  // data starts non-null so the check below shows that a failed Lock writes null.
  BYTE* data = reinterpret_cast<BYTE*>(1);
  EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  EXPECT_NE(data, nullptr);
  // Offset 60 plus 40 bytes is 100, past the end of the 80-byte buffer.
  EXPECT_EQ(buffer->Lock(60, 40, &data, 0), D3DERR_INVALIDCALL) << "a lock stays inside the buffer";
  buffer->Unlock();
  D3DVERTEXBUFFER_DESC desc{};
  buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Size, 80u);
  EXPECT_EQ(desc.FVF, 0x102u);
  buffer->Release();

  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(d->CreateTexture(8, 4, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DSURFACE_DESC level{};
  ASSERT_EQ(texture->GetLevelDesc(0, &level), D3D_OK);
  // One row is 8 texels at 2 bytes for A4R4G4B4, the pitch of 16 checked below, and four rows make
  // 64 bytes.
  EXPECT_EQ(level.Size, 8u * 4u * 2u);
  d3d8::FailNext(Call::LockTexture, D3DERR_WASSTILLDRAWING);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_WASSTILLDRAWING);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 16);
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(DeviceTest, RecorderSeesTheCallsOfVersion8) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader, D3DUSAGE_SOFTWAREPROCESSING);
  // The shader is created before recording starts, so its creation is not in the list.
  d3d8::StartRecording();
  const float c[8] = {};
  d->SetVertexShaderConstant(4, c, 2);
  d->SetVertexShader(handle);
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  d->SetIndices(nullptr, 12);
  d->SetStreamSource(0, nullptr, 28);
  d->DeleteVertexShader(handle);
  d3d8::StopRecording();
  // Each entry holds the call and its integer arguments: the constant start register and count but
  // no values, null buffers as 0, and the stride or base vertex as passed.
  const std::vector<RecordedCall> expected = {
      {Call::SetVertexShaderConstant, 4, 2},
      {Call::SetVertexShader, handle},
      {Call::SetTextureStageState, 0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
      {Call::SetIndices, 0, 12},
      {Call::SetStreamSource, 0, 0, 28},
      {Call::DeleteVertexShader, handle}};
  EXPECT_EQ(d3d8::RecordedCalls(), expected);
}

TEST_F(DeviceTest, ResourcesOutliveTheirDevice) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DDevice8* owner = nullptr;
  // GetDevice adds a reference to the device, which is why owner is released at once.
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, d);
  owner->Release();
  // The texture is still bound to stage 0 when the device closes; afterwards it can no longer name
  // its device, yet locking and unlocking still work.
  d->SetTexture(0, texture);
  t.Close();
  EXPECT_EQ(texture->GetDevice(&owner), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  texture->Release();
}

}  // namespace
