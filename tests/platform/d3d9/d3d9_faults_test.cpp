// Failure injection, device loss and reset, the call recorder, resource errors and
// reference counting of the Direct3D 9 layer.
#include <gtest/gtest.h>

#include "platform/win/windef.h"
#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;
namespace d3d9 = platform::d3d9;
using d3d9::Call;
using d3d9::RecordedCall;

// Each test gets a freshly opened TestDevice t. TearDown closes it and then calls
// ResetTestSurface, as the adapter tests do.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t.Open()); }
  void TearDown() override {
    t.Close();
    d3d9::ResetTestSurface();
  }
  TestDevice t;
};

// Each creation call fails once with the injected code and then works again.
struct CreationCase {
  // Creation call to arm and then exercise.
  Call call;
  // HRESULT the armed call must return.
  HRESULT code;
};

// Call is an enum class, so it is printed as its number.
void PrintTo(const CreationCase& c, std::ostream* os) { *os << "call " << static_cast<int>(c.call); }

class CreationFailureTest : public FaultTest, public ::testing::WithParamInterface<CreationCase> {};

// Creates one small managed object of the kind named by call and writes it through made. Every
// Call not listed, including CreateVertexShader, takes the shader branch. The casts let one
// IUnknown** slot serve all the typed out-parameters.
HRESULT Create(IDirect3DDevice9* d, Call call, IUnknown** made) {
  // A position-only declaration: one FLOAT3 at offset 0 of stream 0, then the end marker.
  static const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
  switch (call) {
    case Call::CreateTexture:
      return d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              reinterpret_cast<IDirect3DTexture9**>(made), nullptr);
    case Call::CreateVertexBuffer:
      return d->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, reinterpret_cast<IDirect3DVertexBuffer9**>(made),
                                   nullptr);
    case Call::CreateIndexBuffer:
      return d->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                  reinterpret_cast<IDirect3DIndexBuffer9**>(made), nullptr);
    case Call::CreateVertexDeclaration:
      return d->CreateVertexDeclaration(elements, reinterpret_cast<IDirect3DVertexDeclaration9**>(made));
    default: {
      ID3DXBuffer* code = nullptr;
      // sizeof text - 1 leaves out the terminating null, so the assembler gets only the source
      // characters.
      const char text[] = "vs_1_1\ndcl_position v0\nmov oPos, v0\n";
      // A failed assembly returns E_FAIL, which matches no expected code, so the test fails
      // instead of passing vacuously.
      if (D3DXAssembleShader(text, sizeof text - 1, nullptr, nullptr, 0, &code, nullptr) != S_OK) return E_FAIL;
      HRESULT hr = d->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()),
                                         reinterpret_cast<IDirect3DVertexShader9**>(made));
      // The assembled buffer is released whether or not shader creation succeeded.
      code->Release();
      return hr;
    }
  }
}

TEST_P(CreationFailureTest, FailsOnceWithTheInjectedCode) {
  const CreationCase& c = GetParam();
  // Arms a single failure of this one call.
  d3d9::FailNext(c.call, c.code);
  // A non-null marker, so the test can see that the failing call writes null into the output.
  IUnknown* made = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(Create(t.device, c.call, &made), c.code);
  EXPECT_EQ(made, nullptr);
  // The second call succeeds because the first one used up the armed failure.
  ASSERT_EQ(Create(t.device, c.call, &made), D3D_OK);
  ASSERT_NE(made, nullptr);
  made->Release();
}

INSTANTIATE_TEST_SUITE_P(Calls, CreationFailureTest,
                         ::testing::Values(CreationCase{Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY},
                                           CreationCase{Call::CreateVertexBuffer, E_OUTOFMEMORY},
                                           CreationCase{Call::CreateIndexBuffer, D3DERR_INVALIDCALL},
                                           CreationCase{Call::CreateVertexDeclaration, E_OUTOFMEMORY},
                                           CreationCase{Call::CreateVertexShader, D3DERR_INVALIDCALL}));

TEST_F(FaultTest, CreateDeviceFailsWithTheInjectedCode) {
  // The third argument is a count: the next two CreateDevice calls fail with the code, and the
  // third succeeds.
  d3d9::FailNext(Call::CreateDevice, D3DERR_NOTAVAILABLE, 2);
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  IDirect3DDevice9* device = nullptr;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(t.direct3D->CreateDevice(0, D3DDEVTYPE_HAL, t.window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
              D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(t.direct3D->CreateDevice(0, D3DDEVTYPE_HAL, t.window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
            D3D_OK);
  device->Release();
}

// After LoseDevice(2) the first two TestCooperativeLevel calls must answer lost and later ones
// not-reset. While the device is lost, Present and Reset also answer lost.
TEST_F(FaultTest, LostDeviceReportsLostThenNotResetUntilReset) {
  IDirect3DDevice9* d = t.device;
  ASSERT_EQ(d->TestCooperativeLevel(), D3D_OK);
  d3d9::LoseDevice(2);
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  EXPECT_EQ(d->Reset(&pp), D3DERR_DEVICELOST) << "not resettable while lost";
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Drawing while lost is accepted and does nothing.
  EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
  // The red clear had no effect, so the pixel is not red even with zero tolerance.
  EXPECT_FALSE(ColourNear(ReadPixel(d, 1, 1), 0xFF0000, 0));
  // An injected Reset failure leaves the device waiting for a reset rather than lost again; the
  // next real Reset then restores it.
  d3d9::FailNext(Call::Reset, D3DERR_DRIVERINTERNALERROR);
  EXPECT_EQ(d->Reset(&pp), D3DERR_DRIVERINTERNALERROR);
  EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// A reference still held to a default-pool object, such as the back buffer from GetBackBuffer or a
// dynamic default-pool vertex buffer, makes Reset fail with D3DERR_INVALIDCALL. A managed texture
// may stay alive across the reset.
TEST_F(FaultTest, ResetNeedsDefaultPoolObjectsReleased) {
  IDirect3DDevice9* d = t.device;
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);
  backBuffer->Release();
  IDirect3DVertexBuffer9* dynamic = nullptr;
  ASSERT_EQ(d->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &dynamic, nullptr), D3D_OK);
  EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);
  dynamic->Release();
  IDirect3DTexture9* managed = nullptr;
  ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
  EXPECT_EQ(d->Reset(&pp), D3D_OK) << "managed textures survive a reset";
  managed->Release();
}

// Reset returns states to Direct3D's defaults whatever was set before: cull CCW, stage 0 modulate,
// stage 1 disabled, point minification. The depth test comes back on because these parameters ask
// for an automatic depth buffer.
TEST_F(FaultTest, ResetRestoresDefaultStatesAndResizes) {
  IDirect3DDevice9* d = t.device;
  ASSERT_EQ(d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
  ASSERT_EQ(d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
  ASSERT_EQ(d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
  D3DPRESENT_PARAMETERS pp = t.Parameters();
  // The new size must reach both the back buffer and the viewport.
  pp.BackBufferWidth = 32;
  pp.BackBufferHeight = 16;
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  DWORD value = 0;
  d->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
  d->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE)) << "with a depth buffer";
  d->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
  d->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
  d->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Height, 16u);
  surface->Release();
  D3DVIEWPORT9 viewport{};
  d->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 32u);
  ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
  // (31, 15) is the last pixel of the 32×16 buffer, so the clear covers the resized target to its
  // corner.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 31, 15), 0x00FF00, 0));
}

// The log starts empty and keeps every call in order with its arguments, repeats included (ZENABLE
// appears twice), so it shows calls as made rather than only changes of state.
TEST_F(FaultTest, RecorderSeesEveryCallThatReachesTheDevice) {
  IDirect3DDevice9* d = t.device;
  d3d9::StartRecording();
  EXPECT_TRUE(d3d9::RecordedCalls().empty()) << "nothing sent yet";
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  d->SetCursorPosition(12, 34, 0);
  std::vector<RecordedCall> expected = {{Call::SetRenderState, D3DRS_ZENABLE, TRUE},
                                        {Call::SetRenderState, D3DRS_ZENABLE, TRUE},
                                        {Call::SetTextureStageState, 1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                                        {Call::SetSamplerState, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
                                        {Call::SetCursorPosition, 12, 34, 0}};
  EXPECT_EQ(d3d9::RecordedCalls(), expected);
  // ClearRecordedCalls empties the log; after StopRecording, new calls are not added.
  d3d9::ClearRecordedCalls();
  EXPECT_TRUE(d3d9::RecordedCalls().empty());
  d3d9::StopRecording();
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  EXPECT_TRUE(d3d9::RecordedCalls().empty()) << "not recording";
}

// An A4R4G4B4 texel is 2 bytes, so a 6-texel row has a pitch of 6 × 2 = 12 with no padding.
TEST_F(FaultTest, TextureLocksAreCheckedAndHaveARealPitch) {
  IDirect3DDevice9* d = t.device;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(d->CreateTexture(6, 4, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  D3DLOCKED_RECT whole{}, part{};
  ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
  EXPECT_EQ(whole.Pitch, 12);
  // A level can be locked only once at a time, and unlocked only while it is locked.
  EXPECT_EQ(texture->LockRect(0, &part, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
  RECT rect{2, 1, 4, 3};
  ASSERT_EQ(texture->LockRect(0, &part, &rect, 0), D3D_OK);
  // The rectangle starts at column 2 of row 1, so its pointer lies 1 × 12 + 2 × 2 = 16 bytes past
  // the whole-level pointer.
  EXPECT_EQ(static_cast<BYTE*>(part.pBits) - static_cast<BYTE*>(whole.pBits), 1 * 12 + 2 * 2);
  texture->UnlockRect(0);
  RECT outside{4, 0, 7, 1};
  // A right edge of 7 passes the width of 6, so the rectangle is refused.
  EXPECT_EQ(texture->LockRect(0, &part, &outside, 0), D3DERR_INVALIDCALL);
  // The texture was made with one level, so level 1 does not exist.
  EXPECT_EQ(texture->LockRect(1, &part, nullptr, 0), D3DERR_INVALIDCALL) << "one level only";
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  texture->Release();
  IDirect3DTexture9* video = nullptr;
  ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &video, nullptr), D3D_OK);
  // A default-pool texture made without dynamic usage cannot be locked.
  EXPECT_EQ(video->LockRect(0, &whole, nullptr, 0), D3DERR_INVALIDCALL) << "video memory only";
  video->Release();
  // A8 is refused as a texture format, and so is a zero width.
  EXPECT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8, D3DPOOL_MANAGED, &video, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &video, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(FaultTest, BufferLocksStayInsideTheBuffer) {
  IDirect3DDevice9* d = t.device;
  IDirect3DIndexBuffer9* indices = nullptr;
  // 12 bytes hold six 16-bit indices.
  ASSERT_EQ(d->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
  void* data = nullptr;
  // Offset 8 plus size 8 ends at 16, past the 12 bytes. Offset 13 starts past the end even though
  // size 0 asks only for the rest.
  EXPECT_EQ(indices->Lock(8, 8, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(indices->Lock(13, 0, &data, 0), D3DERR_INVALIDCALL);
  // Size 0 locks from offset 6 to the end, which is 6 bytes.
  ASSERT_EQ(indices->Lock(6, 0, &data, 0), D3D_OK);
  EXPECT_EQ(indices->Unlock(), D3D_OK);
  EXPECT_EQ(indices->Unlock(), D3DERR_INVALIDCALL);
  IDirect3DIndexBuffer9* wrong = nullptr;
  // An index buffer takes only index formats; the refused call leaves wrong null.
  EXPECT_EQ(d->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &wrong, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(wrong, nullptr);
  indices->Release();
}

TEST_F(FaultTest, DrawsOutsideTheirBuffersAreRefused) {
  IDirect3DDevice9* d = t.device;
  QuadDrawer quads;
  ASSERT_TRUE(quads.Create(d));
  // Drawing once binds the drawer's vertex stream and declaration, which the later DrawPrimitive
  // calls reuse.
  ASSERT_EQ(quads.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
  // The buffer holds 8 quads of 4 vertices: vertex 30 + 4 triangles runs past its end.
  EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 30, 4), D3DERR_INVALIDCALL);
  IDirect3DIndexBuffer9* indices = nullptr;
  ASSERT_EQ(d->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
  WORD* index = nullptr;
  ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0), D3D_OK);
  // Two triangles' worth of indices; the last index, 5000, lies far outside the four vertices the
  // draws declare.
  const WORD values[6] = {0, 1, 2, 0, 2, 5000};
  std::memcpy(index, values, sizeof values);
  indices->Unlock();
  ASSERT_EQ(d->SetIndices(indices), D3D_OK);
  // One triangle uses indices 0..2, all inside. Two triangles reach 5000. Starting at 3 with two
  // triangles needs indices 3..8, but only six exist.
  EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3D_OK);
  EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "index 5000";
  EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL) << "past the indices";
  // Primitive types run from 1 to 6, so 9 is refused.
  EXPECT_EQ(d->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), 0, 1), D3DERR_INVALIDCALL);
  d->SetIndices(nullptr);
  indices->Release();
  quads.Release();
}

// The texture starts with one reference, and binding it to stage 0 adds one, so AddRef returns 3
// and Release returns 2. GetDevice adds a device reference, which is dropped at once so that the
// device's own Release can reach 0.
TEST_F(FaultTest, ResourcesOutliveTheirDeviceAndBindingsHoldReferences) {
  IDirect3DDevice9* d = t.device;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  ASSERT_EQ(d->SetTexture(0, texture), D3D_OK);
  EXPECT_EQ(texture->AddRef(), 3u) << "the binding holds one";
  EXPECT_EQ(texture->Release(), 2u);
  IDirect3DDevice9* owner = nullptr;
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, d);
  owner->Release();
  // The device goes first, as at the end of the game; the texture is released after it.
  EXPECT_EQ(d->Release(), 0u);
  // Cleared so the fixture no longer refers to the freed device.
  t.device = nullptr;
  // With its device gone, the texture refuses GetDevice but still locks, unlocks and is freed by
  // its last Release.
  EXPECT_EQ(texture->GetDevice(&owner), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);
}

// EndScene needs an open scene and scenes do not nest; the test ends with the scene closed.
TEST_F(FaultTest, SceneBracketsPair) {
  IDirect3DDevice9* d = t.device;
  EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->BeginScene(), D3D_OK);
  EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->EndScene(), D3D_OK);
}

}  // namespace
