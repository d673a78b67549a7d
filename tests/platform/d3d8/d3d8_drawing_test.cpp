// Drawing through the call shapes of version 8: vertex shaders made from a
// declaration token stream and named by handle, stream sources with a stride,
// index buffers with a base vertex, sampler states among the texture-stage
// states, and buffers locked to BYTE pointers.
#include <gtest/gtest.h>

#include "platform/gl/gl_device.h"
#include "tests/platform/d3d8/d3d8_test_util.h"

namespace {

using namespace d3d8_test;

// SetUp turns off depth testing and culling, makes stage 0 pass the diffuse colour through for
// colour and alpha, and clears to black. A drawn pixel therefore shows the shader's oD0 colour,
// and an undrawn one stays 0x000000.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Open());
    d = t.device;
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  }
  void TearDown() override {
    t.Close();
    platform::d3d8::ResetTestSurface();
  }
  TestDevice t;
  IDirect3DDevice8* d = nullptr;
};

TEST_F(DrawingTest, ShaderFromADeclarationDrawsThroughItsHandle) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(handle & 1, 1u) << "a handle never equals an FVF code";
  ScreenVertex quad[4];
  // Pixels 16 to 48 map to clip -0.5 to 0.5, for example ClipX(16) = 16 / 32 - 1 = -0.5, so the
  // quad covers the centre 32 x 32 pixels.
  ScreenQuad(quad, 16, 16, 48, 48);
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quad, sizeof quad);
  ASSERT_NE(buffer, nullptr);
  // Register 0 is the c0 that the screen shader copies to oD0.
  SetColour(d, 0, 0xFF20C040);
  ASSERT_EQ(d->SetStreamSource(0, buffer, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(d->SetVertexShader(handle), D3D_OK);
  DWORD current = 0;
  EXPECT_EQ(d->GetVertexShader(&current), D3D_OK);
  EXPECT_EQ(current, handle);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // (32, 32) lies inside the quad and (4, 4) lies outside it.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 32, 32), 0x20C040));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 4, 4), 0x000000));
  buffer->Release();
}

// The renderer keeps a scene's work until it is handed over; the end of each
// scene does that, presented or not, so a loop that never presents (a minimised
// or headless one) leaves at most one scene waiting.
TEST_F(DrawingTest, EndSceneHandsTheScenesWorkToTheRenderer) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  ScreenVertex quad[4];
  ScreenQuad(quad, 16, 16, 48, 48);
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quad, sizeof quad);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(d->SetStreamSource(0, buffer, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(d->SetVertexShader(handle), D3D_OK);
  gl::Device& core = *platform::d3d8::CoreOf(d);
  for (int frame = 0; frame < 20; ++frame) {
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    // The green byte is frame x 10, so the last frame, 19, draws 190 = 0xBE, the colour checked
    // after the loop.
    SetColour(d, 0, 0xFF000000u | (frame * 10u) << 8);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    // Both draws of the scene stay queued until EndScene.
    EXPECT_EQ(core.queuedDraws(), 2u) << "frame " << frame;
    ASSERT_EQ(d->EndScene(), D3D_OK);
    EXPECT_EQ(core.queuedDraws(), 0u) << "frame " << frame;
    // scenesQueued never exceeds kScenesAhead across twenty frames that are never presented.
    EXPECT_LE(core.scenesQueued(), gl::Device::kScenesAhead);
  }
  // Present is never called, yet the pixel read below sees the last scene.
  EXPECT_EQ(core.presentedFrames(), 0u);
  EXPECT_TRUE(ColourNear(ReadPixel(d, 32, 32), 0x00BE00)) << "the last scene is drawn";
  buffer->Release();
}

TEST_F(DrawingTest, DeclarationOrderStreamsAndSkipsPlaceTheInputs) {
  // Texture coordinates first, then 4 skipped bytes, then the position; the colour
  // comes from a second stream. Registers are numbered out of order.
  const DWORD declaration[] = {D3DVSD_STREAM(0),  D3DVSD_REG(3, D3DVSDT_FLOAT2), D3DVSD_SKIP(1),
                               D3DVSD_REG(5, D3DVSDT_FLOAT3), D3DVSD_STREAM(1), D3DVSD_REG(7, D3DVSDT_D3DCOLOR),
                               D3DVSD_END()};
  // The shader reads v5 as the position, v7 as the colour and v3 as texture coordinates, the
  // registers the declaration named.
  DWORD handle = MakeShader(d, declaration,
                            "vs.1.0\n"
                            "mov oPos, v5\n"
                            "mov oD0, v7\n"
                            "mov oT0.xy, v3\n");
  ASSERT_NE(handle, 0u);
  // Matches stream 0 byte for byte: u and v at offsets 0 and 4, the skipped DWORD at 8 and the
  // position at 12, for a stride of 24.
  struct Packed {
    float u, v;
    float pad;
    float x, y, z;
  };
  ScreenVertex corners[4];
  ScreenQuad(corners, 8, 8, 40, 40);
  Packed packed[4];
  // z is 0.5, the depth ScreenQuad uses, and the skipped pad holds 0.
  for (int i = 0; i < 4; ++i) packed[i] = Packed{corners[i].u, corners[i].v, 0, corners[i].x, corners[i].y, 0.5f};
  const DWORD colours[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
  IDirect3DVertexBuffer8* positions = MakeBuffer(d, packed, sizeof packed);
  IDirect3DVertexBuffer8* colourBuffer = MakeBuffer(d, colours, sizeof colours);
  ASSERT_TRUE(positions && colourBuffer);
  d->SetStreamSource(0, positions, sizeof(Packed));
  d->SetStreamSource(1, colourBuffer, sizeof(DWORD));
  d->SetVertexShader(handle);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // The quad spans pixels 8 to 40, so (20, 20) is inside it and (50, 50) is outside.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 20, 20), 0xFF0000));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 50, 50), 0x000000));
  positions->Release();
  colourBuffer->Release();
}

TEST_F(DrawingTest, ConstantsOfTheDeclarationAreLoadedWhenTheShaderIsSet) {
  // D3DVSD_CONST(4, 1) is followed by one vector of four DWORD floats for c4, namely 1, 0, 1, 1:
  // red and blue at full alpha, which is magenta.
  const DWORD declaration[] = {D3DVSD_STREAM(0),
                               D3DVSD_REG(0, D3DVSDT_FLOAT3),
                               D3DVSD_REG(1, D3DVSDT_FLOAT2),
                               D3DVSD_CONST(4, 1),
                               0x3F800000u,  // 1.0: red
                               0,
                               0x3F800000u,  // blue
                               0x3F800000u,
                               D3DVSD_END()};
  DWORD handle = MakeShader(d, declaration, "vs.1.0\nmov oPos, v0\nmov oD0, c4\n");
  ASSERT_NE(handle, 0u);
  ScreenVertex quad[4];
  ScreenQuad(quad, 0, 0, 64, 64);
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quad, sizeof quad);
  // This green reaches c4 before SetVertexShader, and setting the shader reloads c4 from the
  // declaration, so the read-back gives 1 and 0 and the quad comes out magenta.
  SetColour(d, 4, 0xFF00FF00);
  d->SetStreamSource(0, buffer, sizeof(ScreenVertex));
  d->SetVertexShader(handle);
  float c4[4] = {};
  d->GetVertexShaderConstant(4, c4, 1);
  EXPECT_EQ(c4[0], 1.0f);
  EXPECT_EQ(c4[1], 0.0f);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  EXPECT_TRUE(ColourNear(ReadPixel(d, 32, 32), 0xFF00FF));
  buffer->Release();
}

// One refused declaration: a label for test output and the token stream handed to
// CreateVertexShader.
struct BadDeclaration {
  const char* what;
  std::vector<DWORD> tokens;
};

// Lets the test framework print the label, not the raw bytes of the case, when it names or reports
// a case.
void PrintTo(const BadDeclaration& c, std::ostream* os) { *os << c.what; }

// Inherits DrawingTest's SetUp and TearDown, so each case runs on a fresh device.
class BadDeclarationTest : public DrawingTest, public ::testing::WithParamInterface<BadDeclaration> {};

TEST_P(BadDeclarationTest, IsRefused) {
  std::vector<DWORD> code = Assemble(kScreenShader);
  // The handle starts at 0x77, so an unchanged value shows that nothing was written on failure.
  DWORD handle = 0x77;
  EXPECT_EQ(d->CreateVertexShader(GetParam().tokens.data(), code.data(), &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(handle, 0x77u) << "no handle on failure";
}

// Each case breaks one rule: register 16, a register given twice, stream 4, data type 8, an extra
// token after the registers, or 1100 NOP tokens with no D3DVSD_END.
INSTANTIATE_TEST_SUITE_P(
    Tokens, BadDeclarationTest,
    ::testing::Values(BadDeclaration{"register 16", {D3DVSD_STREAM(0), D3DVSD_REG(16, D3DVSDT_FLOAT3), D3DVSD_END()}},
                      BadDeclaration{"register twice",
                                     {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT2),
                                      D3DVSD_END()}},
                      BadDeclaration{"stream 4", {D3DVSD_STREAM(4), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()}},
                      BadDeclaration{"data type 8", {D3DVSD_STREAM(0), D3DVSD_REG(0, 8), D3DVSD_END()}},
                      BadDeclaration{"tessellator",
                                     {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), 0x60000000u, D3DVSD_END()}},
                      BadDeclaration{"no end", std::vector<DWORD>(1100, D3DVSD_NOP())}));

TEST_F(DrawingTest, DrawsNeedALiveShaderHandle) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  ScreenVertex quad[4];
  ScreenQuad(quad, 0, 0, 64, 64);
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quad, sizeof quad);
  d->SetStreamSource(0, buffer, sizeof(ScreenVertex));
  // An FVF code selects the fixed-function pipeline, which is not drawn.
  EXPECT_EQ(d->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
  EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3DERR_INVALIDCALL);
  // Adding 2 keeps the low bit set, so the value has a handle's shape but names no shader.
  EXPECT_EQ(d->SetVertexShader(handle + 2), D3DERR_INVALIDCALL) << "an odd value that names no shader";
  ASSERT_EQ(d->SetVertexShader(handle), D3D_OK);
  EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // After the delete the old handle is dead: drawing, deleting it again and setting it all fail
  // with D3DERR_INVALIDCALL.
  ASSERT_EQ(d->DeleteVertexShader(handle), D3D_OK);
  DWORD current = 1;
  d->GetVertexShader(&current);
  EXPECT_EQ(current, 0u) << "deleting the current shader unsets it";
  EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->DeleteVertexShader(handle), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->SetVertexShader(handle), D3DERR_INVALIDCALL);
  buffer->Release();
}

TEST_F(DrawingTest, IndicesCountFromTheBaseVertexOfSetIndices) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  // Two quads: a left one (vertices 0-3) and a right one (vertices 4-7).
  ScreenVertex quads[8];
  ScreenQuad(quads, 0, 0, 32, 64);
  ScreenQuad(quads + 4, 32, 0, 64, 64);
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quads, sizeof quads);
  // One quad as two triangles, 0-1-2 and 0-2-3, with each index counted from the base vertex.
  const WORD indices[6] = {0, 1, 2, 0, 2, 3};
  IDirect3DIndexBuffer8* indexBuffer = nullptr;
  ASSERT_EQ(d->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer),
            D3D_OK);
  BYTE* data = nullptr;
  ASSERT_EQ(indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, indices, sizeof indices);
  indexBuffer->Unlock();
  d->SetStreamSource(0, buffer, sizeof(ScreenVertex));
  d->SetVertexShader(handle);
  SetColour(d, 0, 0xFFFFFFFF);
  // Base vertex 4 moves index 0 to vertex 4, so these indices draw vertices 4 to 7, the right
  // quad.
  ASSERT_EQ(d->SetIndices(indexBuffer, 4), D3D_OK);
  // The minimum index 0 and the 4 vertices count from the base; drawing starts at index 0 and
  // makes 2 triangles.
  ASSERT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  EXPECT_TRUE(ColourNear(ReadPixel(d, 48, 32), 0xFFFFFF)) << "the right quad";
  EXPECT_TRUE(ColourNear(ReadPixel(d, 16, 32), 0x000000)) << "not the left one";
  // A base that puts the indices past the buffer is refused.
  ASSERT_EQ(d->SetIndices(indexBuffer, 6), D3D_OK);
  // With base 6 the indices reach vertices 6 to 9, past the 8 in the stream.
  EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  indexBuffer->Release();
  buffer->Release();
}

TEST_F(DrawingTest, SamplerStatesAreTextureStageStates) {
  DWORD handle = MakeShader(d, kScreenDeclaration, kScreenShader);
  // A 2 x 1 texture, red then green, drawn with coordinates 0 to 2 across the screen.
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(d->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // The 2 x 1 texture has a single 8-byte row, so its two texels are written as two DWORDs.
  static_cast<DWORD*>(locked.pBits)[0] = 0xFFFF0000;
  static_cast<DWORD*>(locked.pBits)[1] = 0xFF00FF00;
  texture->UnlockRect(0);
  ScreenVertex quad[4];
  ScreenQuad(quad, 0, 0, 64, 64);
  // Doubling u makes it run from 0 to 2 across 64 pixels, so x = 40 gives u = 40 / 64 x 2 = 1.25.
  for (ScreenVertex& v : quad) v.u *= 2.0f;
  IDirect3DVertexBuffer8* buffer = MakeBuffer(d, quad, sizeof quad);
  d->SetStreamSource(0, buffer, sizeof(ScreenVertex));
  d->SetVertexShader(handle);
  SetColour(d, 0, 0xFFFFFFFF);
  d->SetTexture(0, texture);
  // Stage 0 colour now comes from the texture instead of the diffuse colour SetUp chose; alpha
  // still comes from diffuse.
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);

  // Wrap (the default) repeats the texture: the right half starts red again.
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // Wrapped, u = 1.25 becomes 0.25, which the point filter maps to texel 0, red.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 40, 32), 0xFF0000));
  // Clamp keeps the last column: the right half is green.
  ASSERT_EQ(d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // Clamped, u = 1.25 becomes 1, the last texel, green; at x = 4, u = 0.125 stays on texel 0, red.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 40, 32), 0x00FF00));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 4, 32), 0xFF0000));
  DWORD value = 0;
  d->GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
  d->GetTextureStageState(0, D3DTSS_MAGFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT)) << "the default filter";
  buffer->Release();
  texture->Release();
}

}  // namespace
