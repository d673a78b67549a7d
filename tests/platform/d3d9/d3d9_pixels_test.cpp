// Pixels drawn by the Direct3D 9 layer on the GL software rasterizer, read back from
// the back buffer: blending, alpha test, texture stages, texture formats, culling,
// depth, pixel centres and a shader reading its constants.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gl/gl_device.h"
#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

// Its channels are 0x40, 0x80 and 0xC0, the values used in the blend and format arithmetic below.
constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0x40, 0x80, 0xC0);

// All pixel tests share one device and one quad drawer, opened once for the suite. SetUp must
// therefore return every state a test may change to a known value, because tests run in any order
// and leave their states behind.
class PixelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(t_.Open());
    ASSERT_TRUE(quads_.Create(t_.device));
  }
  // The quad drawer is released before the device it was created on is closed.
  static void TearDownTestSuite() {
    quads_.Release();
    t_.Close();
  }

  // Plain states: no depth, no culling, no blending, texture times diffuse, stage 1 off.
  void SetUp() override {
    d = t_.device;
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // Depth writes and LESSEQUAL are set even with depth off, so
    // DepthTestKeepsTheNearerAndWriteCanBeOff only has to turn the test on.
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Both stages are reset and their textures unbound, because tests bind textures to both and
    // change both.
    for (DWORD stage = 0; stage < 2; ++stage) {
      d->SetTextureStageState(stage, D3DTSS_COLOROP, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
      d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(stage, D3DTSS_COLORARG2, stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT);
      d->SetTextureStageState(stage, D3DTSS_ALPHAOP, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
      d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(stage, D3DTSS_ALPHAARG2, stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT);
      d->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
      d->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
      d->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
      d->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
      d->SetTexture(stage, nullptr);
    }
    // A full-size viewport, since ClearTouchesOnlyItsRectanglesInsideTheViewport shrinks it.
    D3DVIEWPORT9 full{0, 0, kSize, kSize, 0.0f, 1.0f};
    d->SetViewport(&full);
    // Depth is cleared to 1.0, the far value, so any depth from 0 to 1 passes LESSEQUAL on the
    // first draw.
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
  }

  // Reads back the back buffer pixel at (x, y) as a D3DCOLOR.
  DWORD Pixel(int x, int y) { return ReadPixel(d, x, y); }

  static TestDevice t_;
  // Draw takes left, top, right and bottom in pixels and a colour, then optionally a depth, a slot
  // and the u reached at the right edge (2.0 gives u from 0 to 2).
  static QuadDrawer quads_;
  IDirect3DDevice9* d = nullptr;
};

TestDevice PixelTest::t_;
QuadDrawer PixelTest::quads_;

// Blend modes 0 to 5 of the environment: alpha blending on or off, source and destination factor.
struct BlendCase {
  // Environment mode number, used only in messages.
  int mode;
  // When false, the source colour is written unchanged whatever the two factors are.
  bool enable;
  D3DBLEND src;
  D3DBLEND dest;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class BlendTest : public PixelTest, public ::testing::WithParamInterface<BlendCase> {};

// Direct3D's blend equation, per channel on 0..1 values.
float Factor(D3DBLEND f, float src, float dst, float srcAlpha) {
  // Handles only the factors the six cases use; any other adds a gtest failure and returns 0.
  switch (f) {
    case D3DBLEND_ZERO: return 0.0f;
    case D3DBLEND_ONE: return 1.0f;
    case D3DBLEND_SRCALPHA: return srcAlpha;
    case D3DBLEND_INVSRCALPHA: return 1.0f - srcAlpha;
    case D3DBLEND_INVSRCCOLOR: return 1.0f - src;
    case D3DBLEND_DESTCOLOR: return dst;
    case D3DBLEND_INVDESTCOLOR: return 1.0f - dst;
    default: ADD_FAILURE() << "factor not in the table"; return 0.0f;
  }
}

// The half-alpha source covers 8..56, leaving a background border that is checked at (2, 2).
TEST_P(BlendTest, SourceOverKnownBackground) {
  const BlendCase& c = GetParam();
  const D3DCOLOR source = D3DCOLOR_ARGB(0x80, 0xC0, 0x60, 0x20);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
  d->SetRenderState(D3DRS_SRCBLEND, c.src);
  d->SetRenderState(D3DRS_DESTBLEND, c.dest);
  ASSERT_EQ(quads_.Draw(8, 8, 56, 56, source), D3D_OK);

  D3DCOLOR expected = 0;
  float a = 0x80 / 255.0f;
  // Each channel is src × srcFactor + dst × destFactor, clamped, with +0.5 so the truncation
  // rounds. Mode 2, red: 0.753 × 0.502 + 0.251 × 0.498 = 0.503, and 0.503 × 255 + 0.5 gives 128,
  // which is 0x80.
  for (int shift : {16, 8, 0}) {
    float s = Channel(source, shift) / 255.0f, t = Channel(kBackground, shift) / 255.0f;
    float v = c.enable ? s * Factor(c.src, s, t, a) + t * Factor(c.dest, s, t, a) : s;
    expected |= static_cast<D3DCOLOR>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
  }
  // The blended pixel is checked with ColourNear's default tolerance, since the expected value is
  // computed in floating point; the untouched border must match exactly.
  EXPECT_TRUE(ColourNear(Pixel(32, 32), expected)) << "blend mode " << c.mode;
  EXPECT_TRUE(ColourNear(Pixel(2, 2), kBackground, 0));
}

// Mode 0 has blending off; modes 1 to 5 pair the source and destination factors as listed.
INSTANTIATE_TEST_SUITE_P(EnvironmentModes, BlendTest,
                         ::testing::Values(BlendCase{0, false, D3DBLEND_ONE, D3DBLEND_ZERO},
                                           BlendCase{1, true, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                                           BlendCase{2, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                           BlendCase{3, true, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                           BlendCase{4, true, D3DBLEND_DESTCOLOR, D3DBLEND_SRCALPHA},
                                           BlendCase{5, true, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA}));

TEST_F(PixelTest, AlphaTestAtReference64PassesFrom64Up) {
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHAREF, 64);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // Alpha from the texture, exact in 8 bits: 64 on the left column, 63 on the right.
  IDirect3DTexture9* texture = MakeTexture<DWORD>(d, D3DFMT_A8R8G8B8, 2, 1, [](int x, int) -> DWORD {
    return x == 0 ? 0x40FF0000u : 0x3FFF0000u;
  });
  ASSERT_NE(texture, nullptr);
  d->SetTexture(0, texture);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(16, 32), D3DCOLOR_XRGB(255, 0, 0), 0));
  EXPECT_TRUE(ColourNear(Pixel(48, 32), kBackground, 0));
  d->SetTexture(0, nullptr);
  texture->Release();
}

// Stage 1's ADD puts its own texture on top of stage 0's modulated result.
TEST_F(PixelTest, StageZeroModulatesAndStageOneAdds) {
  IDirect3DTexture9* base = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 1, 1, [](int, int) -> DWORD { return 0x804020; });
  IDirect3DTexture9* extra = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 1, 1, [](int, int) -> DWORD { return 0x102030; });
  ASSERT_TRUE(base && extra);
  d->SetTexture(0, base);
  d->SetTexture(1, extra);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // (0x80, 0x40, 0x20) x (1, 0.5, 1) + (0x10, 0x20, 0x30)
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_ARGB(255, 255, 128, 255)), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0x90, 0x40, 0x50)));

  // The sum saturates instead of wrapping.
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // ARG2 is now the diffuse colour, so stage 1 computes (0xFF, 0xFF, 0x00) + (0x10, 0x20, 0x30).
  // Red and green pass 0xFF and stay there, and blue is 0x30, which shows stage 1 no longer reads
  // stage 0's result.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_ARGB(255, 255, 255, 0)), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0xFF, 0xFF, 0x30)));
  d->SetTexture(0, nullptr);
  d->SetTexture(1, nullptr);
  base->Release();
  extra->Release();
}

// SELECTARG1 passes the texture and SELECTARG2 passes the diffuse colour, neither multiplied by
// the other.
TEST_F(PixelTest, StageOperationsSelectTheirArguments) {
  IDirect3DTexture9* texture = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 1, 1, [](int, int) -> DWORD { return 0x204060; });
  ASSERT_NE(texture, nullptr);
  d->SetTexture(0, texture);
  const D3DCOLOR diffuse = D3DCOLOR_ARGB(255, 0xA0, 0xB0, 0xC0);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, diffuse), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), 0x204060, 0));
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, diffuse), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), diffuse, 1));
  // A disabled stage 0 passes the diffuse colour on.
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_ARGB(255, 1, 2, 3)), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(1, 2, 3), 1));
  d->SetTexture(0, nullptr);
  texture->Release();
}

// With no texture bound, SetUp's MODULATE yields the diffuse colour unchanged, as if the texture
// were white.
TEST_F(PixelTest, UntexturedStageReadsWhiteTimesDiffuse) {
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_ARGB(255, 0x33, 0x66, 0x99)), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0x33, 0x66, 0x99), 1));
}

// 16-bit texels drawn with alpha blending over the background.
struct FormatCase {
  const char* name;
  D3DFORMAT format;
  // Raw 16-bit texel in the format's own bit layout.
  WORD texel;
  // The background is part of the expected value only when the texel's alpha is below full.
  D3DCOLOR expected;  // after blending over kBackground
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public PixelTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, DecodedAndBlended) {
  const FormatCase& c = GetParam();
  // Static so that the captureless lambda passed to MakeTexture can read the current case's texel.
  static WORD texel;
  texel = c.texel;
  IDirect3DTexture9* texture = MakeTexture<WORD>(d, c.format, 1, 1, [](int, int) -> WORD { return texel; });
  ASSERT_NE(texture, nullptr);
  d->SetTexture(0, texture);
  // Source-alpha blending, so the texel's alpha bits decide how much of the background remains.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), c.expected)) << c.name;
  d->SetTexture(0, nullptr);
  texture->Release();
}

// Worked case, A4R4G4B4 0x8F00. Red: 1 × 0.533 + 0.251 × 0.467 = 0.650, and 0.650 × 255 is about
// 166 = 0xA6. Green: 0.502 × 0.467 = 0.234, giving 0x3C. Blue: 0.753 × 0.467 = 0.351, giving 0x5A.
// A1R5G5B5 0x7C00 has its alpha bit clear, so its full red is hidden entirely.
INSTANTIATE_TEST_SUITE_P(
    SixteenBit, FormatTest,
    ::testing::Values(FormatCase{"A1R5G5B5 opaque red", D3DFMT_A1R5G5B5, 0xFC00, D3DCOLOR_XRGB(255, 0, 0)},
                      FormatCase{"A1R5G5B5 transparent", D3DFMT_A1R5G5B5, 0x7C00, kBackground},
                      // alpha 8/15, red 15/15 over (0x40, 0x80, 0xC0)
                      FormatCase{"A4R4G4B4 half alpha", D3DFMT_A4R4G4B4, 0x8F00, D3DCOLOR_XRGB(0xA6, 0x3C, 0x5A)},
                      FormatCase{"A4R4G4B4 opaque blue", D3DFMT_A4R4G4B4, 0xF00F, D3DCOLOR_XRGB(0, 0, 255)},
                      FormatCase{"R5G6B5 green, no alpha", D3DFMT_R5G6B5, 0x07E0, D3DCOLOR_XRGB(0, 255, 0)},
                      FormatCase{"X1R5G5B5 ignores its top bit", D3DFMT_X1R5G5B5, 0x001F, D3DCOLOR_XRGB(0, 0, 255)}));

// D3DCULL_CCW removes triangles that run counter-clockwise on screen, and D3DCULL_CW removes
// clockwise ones.
TEST_F(PixelTest, CullingFollowsScreenWinding) {
  // Two quads: the left one clockwise on screen, the right one counter-clockwise.
  struct Case {
    D3DCULL cull;
    bool clockwiseShown;
    bool counterShown;
  };
  for (Case c : {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CCW, true, false}, Case{D3DCULL_CW, false, true}}) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    d->SetRenderState(D3DRS_CULLMODE, c.cull);
    ASSERT_EQ(quads_.Draw(0, 0, 32, 64, D3DCOLOR_XRGB(255, 0, 0)), D3D_OK);  // left, top, right, bottom: clockwise
    // Passing 64 as left and 32 as right mirrors the quad and reverses its winding; it is drawn in
    // slot 1.
    ASSERT_EQ(quads_.Draw(64, 0, 32, 64, D3DCOLOR_XRGB(0, 255, 0), 0.5f, 1), D3D_OK);  // mirrored: counter-clockwise
    // Only RGB is compared; the alpha byte is masked off.
    EXPECT_EQ((Pixel(16, 32) & 0xFFFFFF) == 0xFF0000, c.clockwiseShown) << "cull " << c.cull;
    EXPECT_EQ((Pixel(48, 32) & 0xFFFFFF) == 0x00FF00, c.counterShown) << "cull " << c.cull;
  }
}

// ZFUNC is LESSEQUAL from SetUp: red at 0.3 passes the cleared 1.0 and writes 0.3, then green at
// 0.6 fails against it.
TEST_F(PixelTest, DepthTestKeepsTheNearerAndWriteCanBeOff) {
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(255, 0, 0), 0.3f), D3D_OK);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(0, 255, 0), 0.6f), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(255, 0, 0), 0)) << "the farther quad is hidden";
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  // With writes off, blue at 0.2 passes against 0.3 but leaves 0.3 in the buffer. Yellow at 0.25
  // then passes as well, which it could not have done against 0.2.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(0, 0, 255), 0.2f), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0, 0, 255), 0));
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(255, 255, 0), 0.25f), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(255, 255, 0), 0)) << "0.2 was not written";
  // With the depth test off the order alone decides.
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(0, 255, 255), 0.9f), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0, 255, 255), 0));
}

TEST_F(PixelTest, VertexColoursLeaveTheShaderSaturated) {
  IDirect3DTexture9* grey = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 1, 1, [](int, int) -> DWORD { return 0x808080; });
  ASSERT_NE(grey, nullptr);
  d->SetTexture(0, grey);
  // The quad drawer copies c0 to oD0; put (2, -1, 0.5) there and draw with the drawer's stream.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
  // The constant set after Draw replaces what the drawer put in c0. The shader output is clamped
  // to (1, 0, 0.5) and, times the 0x80 grey texture, gives (0x80, 0x00, 0x40).
  const float colour[4] = {2.0f, -1.0f, 0.5f, 1.0f};
  ASSERT_EQ(d->SetVertexShaderConstantF(0, colour, 1), D3D_OK);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 32), D3DCOLOR_XRGB(0x80, 0x00, 0x40)));
  d->SetTexture(0, nullptr);
  grey->Release();
}

TEST_F(PixelTest, ClipDepthRunsFromZeroToW) {
  // A quad just behind the near plane (z < 0) is clipped; one just in front is drawn.
  ASSERT_EQ(quads_.Draw(0, 0, 32, 64, D3DCOLOR_XRGB(255, 0, 0), -0.01f), D3D_OK);
  ASSERT_EQ(quads_.Draw(32, 0, 64, 64, D3DCOLOR_XRGB(0, 255, 0), 0.01f, 1), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(16, 32), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(48, 32), 0x00FF00, 0));
  // And the far plane lies at z = w.
  ASSERT_EQ(quads_.Draw(0, 0, 32, 64, D3DCOLOR_XRGB(255, 0, 0), 1.01f, 2), D3D_OK);
  ASSERT_EQ(quads_.Draw(32, 0, 64, 64, D3DCOLOR_XRGB(0, 0, 255), 0.99f, 3), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(16, 32), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(48, 32), 0x0000FF, 0));
}

// Indexed lists, strips and fans over the quad drawer's vertices (corners in fan order),
// with a base vertex that moves the indices to the second quad.
TEST_F(PixelTest, IndexedListStripAndFanCoverTheQuad) {
  struct Case {
    D3DPRIMITIVETYPE type;
    UINT startIndex;
    UINT primitives;
  };
  // All three groups cover the fan-ordered corners 0..3: the list as 0,1,2 and 0,2,3 from index 0,
  // the strip as 0,1,3,2 from index 6, and the fan as is from index 10.
  const WORD indices[] = {0, 1, 2, 0, 2, 3, /* strip */ 0, 1, 3, 2, /* fan */ 0, 1, 2, 3};
  IDirect3DIndexBuffer9* buffer = nullptr;
  ASSERT_EQ(d->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, indices, sizeof indices);
  buffer->Unlock();
  // The slot 0 speck means that indices without the base vertex of 4 would draw only a 1×1 corner,
  // which fails the checks below.
  ASSERT_EQ(quads_.Draw(0, 0, 1, 1, 0xFFFFFFFF, 0.5f, 0), D3D_OK);  // slot 0: a speck at the corner
  for (Case c : {Case{D3DPT_TRIANGLELIST, 0, 2}, Case{D3DPT_TRIANGLESTRIP, 6, 2}, Case{D3DPT_TRIANGLEFAN, 10, 2}}) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    // Drawing into slot 1 fills vertices 4..7 with the 8..56 quad; the clear after it wipes that
    // draw, so only the indexed draw remains visible.
    ASSERT_EQ(quads_.Draw(8, 8, 56, 56, D3DCOLOR_XRGB(255, 0, 255), 0.5f, 1), D3D_OK);  // slot 1: vertices 4..7
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    ASSERT_EQ(d->SetIndices(buffer), D3D_OK);
    // BaseVertexIndex 4 turns indices 0..3 into vertices 4..7, which MinIndex 0 and NumVertices 4
    // cover.
    ASSERT_EQ(d->DrawIndexedPrimitive(c.type, 4, 0, 4, c.startIndex, c.primitives), D3D_OK) << c.type;
    // (12, 50) and (50, 12) lie on opposite sides of the diagonal, one in each triangle; (4, 4)
    // lies outside the 8..56 square.
    EXPECT_TRUE(ColourNear(Pixel(12, 50), 0xFF00FF, 0)) << "lower-left triangle, type " << c.type;
    EXPECT_TRUE(ColourNear(Pixel(50, 12), 0xFF00FF, 0)) << "upper-right triangle, type " << c.type;
    EXPECT_TRUE(ColourNear(Pixel(4, 4), kBackground, 0)) << "outside, type " << c.type;
  }
  d->SetIndices(nullptr);
  buffer->Release();
}

TEST_F(PixelTest, PixelCentresLieOnWholeCoordinates) {
  // Edges at 0.5 and 3.5 cover the pixels whose centres 1, 2 and 3 lie inside.
  ASSERT_EQ(quads_.Draw(0.5f, 0.5f, 3.5f, 3.5f, D3DCOLOR_XRGB(255, 255, 255)), D3D_OK);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(ColourNear(Pixel(i, 2), 0xFFFFFF, 0)) << "x " << i;
    EXPECT_TRUE(ColourNear(Pixel(2, i), 0xFFFFFF, 0)) << "y " << i;
  }
  // Pixels 0 and 4 have centres outside 0.5..3.5, so they keep the background.
  EXPECT_TRUE(ColourNear(Pixel(0, 2), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(4, 2), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(2, 0), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(2, 4), kBackground, 0));
}

// Row 0 of the texture maps to the top of the quad: red at y 8, blue at y 56.
TEST_F(PixelTest, TexturesAreAddressedTopRowFirst) {
  IDirect3DTexture9* texture = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 1, 2, [](int, int y) -> DWORD {
    return y == 0 ? 0xFF0000u : 0x0000FFu;
  });
  ASSERT_NE(texture, nullptr);
  d->SetTexture(0, texture);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(32, 8), 0xFF0000, 0));
  EXPECT_TRUE(ColourNear(Pixel(32, 56), 0x0000FF, 0));
  d->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(PixelTest, AddressModesWrapOrClamp) {
  IDirect3DTexture9* texture = MakeTexture<DWORD>(d, D3DFMT_X8R8G8B8, 2, 1, [](int x, int) -> DWORD {
    return x == 0 ? 0xFF0000u : 0x00FF00u;
  });
  ASSERT_NE(texture, nullptr);
  d->SetTexture(0, texture);
  // u runs 0..2 across the screen; at x 40 it is 1.25.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF, 0.5f, 0, 2.0f), D3D_OK);
  // At x 8, u is 0.25, which falls in the first texel.
  EXPECT_TRUE(ColourNear(Pixel(8, 32), 0xFF0000, 0));
  EXPECT_TRUE(ColourNear(Pixel(40, 32), 0xFF0000, 0)) << "wrapped to u 0.25";
  // Clamping holds u at 1 or below, so x 40 reads the second, green texel.
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF, 0.5f, 0, 2.0f), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(40, 32), 0x00FF00, 0)) << "clamped to the last texel";
  d->SetTexture(0, nullptr);
  texture->Release();
}

// A vs_1_1 program reading c0 to c9: a transform in c0..c3 and a colour built from c4..c9.
TEST_F(PixelTest, ShaderTransformsAQuadWithConstantsC0ToC9) {
  IDirect3DVertexShader9* shader = MakeShader(d,
                                              "vs_1_1\n"
                                              "dcl_position v0\n"
                                              "m4x4 oPos, v0, c0\n"
                                              "mul r0, c4, c5\n"
                                              "add r0, r0, c6\n"
                                              "mad r0, r0, c7, c8\n"
                                              "sub oD0, r0, c9\n");
  ASSERT_NE(shader, nullptr);
  // Transposed matrix: scale 0.25 and move right by 0.5 and up by 0.5 (clip units).
  const float constants[10][4] = {
      {0.25f, 0, 0, 0.5f}, {0, 0.25f, 0, 0.5f}, {0, 0, 1, 0},     {0, 0, 0, 1},
      {0.5f, 1, 0, 1},     {0.5f, 0.5f, 1, 1},  {0.25f, 0, 0.5f, 0}, {2, 1, 1, 1},
      {0, 0.25f, 0, 0},    {0, 0, 0.25f, 0}};
  // Set both before Draw and again after it, because the drawer sets its own constant while
  // drawing (see VertexColoursLeaveTheShaderSaturated).
  ASSERT_EQ(d->SetVertexShaderConstantF(0, &constants[0][0], 10), D3D_OK);
  // Stream: the quad drawer's first slot already holds a full-screen quad.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);  // sets the declaration and stream
  // Clears away the full-screen quad Draw just made, so only the shader's quad can be seen.
  d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  ASSERT_EQ(d->SetVertexShaderConstantF(0, &constants[0][0], 10), D3D_OK);
  // Replaces the drawer's shader, while the vertex declaration and stream it bound stay in place.
  ASSERT_EQ(d->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // colour = ((c4 * c5 + c6) * c7 + c8) - c9 = (1.0, 0.75, 0.25)
  // The quad covers clip x 0.25..0.75, y 0.25..0.75: pixels 40..56 across, 8..24 down.
  EXPECT_TRUE(ColourNear(Pixel(48, 16), D3DCOLOR_XRGB(255, 191, 64)));
  EXPECT_TRUE(ColourNear(Pixel(16, 16), kBackground, 0));
  EXPECT_TRUE(ColourNear(Pixel(48, 48), kBackground, 0));
  shader->Release();
}

TEST_F(PixelTest, ClearTouchesOnlyItsRectanglesInsideTheViewport) {
  D3DRECT rect{10, 10, 20, 20};
  // Pixel 15 lies inside the 10..20 rectangle and 25 outside it, so the clear stays within its
  // rectangle.
  ASSERT_EQ(d->Clear(1, &rect, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(15, 15), 0xFF0000, 0));
  EXPECT_TRUE(ColourNear(Pixel(25, 15), kBackground, 0));
  // A viewport covering the bottom-right 32×32 corner; a clear with no rectangles then fills only
  // that corner.
  D3DVIEWPORT9 corner{32, 32, 32, 32, 0.0f, 1.0f};
  ASSERT_EQ(d->SetViewport(&corner), D3D_OK);
  ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
  EXPECT_TRUE(ColourNear(Pixel(40, 40), 0x00FF00, 0));
  EXPECT_TRUE(ColourNear(Pixel(20, 40), kBackground, 0));
  // A full-screen quad fills only the viewport.
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_XRGB(0, 0, 255)), D3D_OK);
  // (34, 34) and (60, 60) lie inside the 32..64 viewport, and (30, 30) lies outside it.
  EXPECT_TRUE(ColourNear(Pixel(60, 60), 0x0000FF, 0));
  EXPECT_TRUE(ColourNear(Pixel(34, 34), 0x0000FF, 0));
  EXPECT_TRUE(ColourNear(Pixel(30, 30), kBackground, 0));
}

TEST_F(PixelTest, RepeatedDrawWithUnchangedStateSendsNoGlState) {
  // Reads the count of calls that core's cache has sent to GL; it must not rise when states are
  // set to the values they already hold.
  gl::Device* core = platform::d3d9::CoreOf(d);
  ASSERT_NE(core, nullptr);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  ASSERT_EQ(quads_.Draw(0, 0, 64, 64, D3DCOLOR_ARGB(0x80, 10, 20, 30)), D3D_OK);
  // Taken after the first draw, so the states above have already been sent.
  std::uint64_t before = core->cache().sentCalls();
  // The same states set again, and the same draw: the only GL call is the draw itself
  // (the vertex upload and the constant are the quad drawer's own).
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  EXPECT_EQ(core->cache().sentCalls(), before);
  // A changed state is sent once.
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  // Exactly one more call: DESTBLEND changed once, and the second draw has nothing new to send.
  EXPECT_EQ(core->cache().sentCalls(), before + 1);
}

}  // namespace
