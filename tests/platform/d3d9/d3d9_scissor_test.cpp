// The scissor rectangle keeps drawing inside it while the scissor test is on,
// and the bound stream and indices can be asked back.
#include <gtest/gtest.h>

#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

// Each test starts from a device that has depth and culling off, colours pixels from the vertex
// colour alone and is cleared to kBackground, so any pixel that reads kQuad was written by a draw.
// The tests check the scissor rectangle's edges with the test on and off, check that bad
// rectangles are refused and that Reset restores the whole back buffer, and check that bound
// stream and index buffers come back with their settings and references.
constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0, 0, 0x80);
constexpr D3DCOLOR kQuad = D3DCOLOR_XRGB(0xFF, 0xFF, 0);

class ScissorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t_.Open());
    ASSERT_TRUE(quads_.Create(t_.device));
    d = t_.device;
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // With SELECTARG2 of the diffuse colour and no texture, drawn pixels are exactly the quad
    // colour, which lets the checks use a tolerance of 0.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
  }
  void TearDown() override {
    // quads_.Release nulls its pointers, so this call does nothing after a test that already
    // released the quads.
    quads_.Release();
    t_.Close();
  }

  // A quad over the whole back buffer.
  void DrawEverywhere() {
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    // Pixel coordinates 0..kSize span clip space -1..1 in both axes, so the quad reaches every
    // pixel.
    ASSERT_EQ(quads_.Draw(0, 0, kSize, kSize, kQuad), D3D_OK);
    ASSERT_EQ(d->EndScene(), D3D_OK);
  }

  TestDevice t_;
  QuadDrawer quads_;
  IDirect3DDevice9* d = nullptr;
};

TEST_F(ScissorTest, DrawingStaysInsideTheRectangleWhileTheTestIsOn) {
  RECT whole{};
  ASSERT_EQ(d->GetScissorRect(&whole), D3D_OK);
  EXPECT_EQ(whole.right, kSize);
  EXPECT_EQ(whole.bottom, kSize);

  // Left, top, right, bottom, with right and bottom exclusive: pixels x 8..23 and y 16..39 may be
  // drawn.
  const RECT part{8, 16, 24, 40};
  ASSERT_EQ(d->SetScissorRect(&part), D3D_OK);
  RECT back{};
  d->GetScissorRect(&back);
  EXPECT_EQ(back.left, 8);
  EXPECT_EQ(back.bottom, 40);
  d->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  DrawEverywhere();
  EXPECT_TRUE(ColourNear(ReadPixel(d, 8, 16), kQuad, 0));    // first pixel inside
  EXPECT_TRUE(ColourNear(ReadPixel(d, 23, 39), kQuad, 0));   // last pixel inside
  // Each of these four probes sits one pixel past one edge of the rectangle.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 7, 20), kBackground, 0));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 24, 20), kBackground, 0));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 10, 15), kBackground, 0));
  EXPECT_TRUE(ColourNear(ReadPixel(d, 10, 40), kBackground, 0));

  // With the test off the rectangle is kept but not applied.
  d->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  DrawEverywhere();
  // Pixel (2, 2) lies outside the rectangle, so it is drawn only because the test is off.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 2, 2), kQuad, 0));
}

TEST_F(ScissorTest, RectanglesOutsideTheBackBufferAreRefusedAndResetRestoresTheWhole) {
  // One pixel wider than the back buffer; the next rectangle has right below left.
  const RECT outside{0, 0, kSize + 1, 8};
  const RECT inverted{10, 10, 5, 20};
  EXPECT_EQ(d->SetScissorRect(&outside), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->SetScissorRect(&inverted), D3DERR_INVALIDCALL);
  EXPECT_EQ(d->SetScissorRect(nullptr), D3DERR_INVALIDCALL);

  const RECT part{1, 2, 3, 4};
  ASSERT_EQ(d->SetScissorRect(&part), D3D_OK);
  quads_.Release();  // nothing of the default pool may outlive a reset; the quads' buffer is managed anyway
  D3DPRESENT_PARAMETERS pp = t_.Parameters();
  // Same formats as Open's defaults, so the device comes back as it was opened.
  ASSERT_EQ(d->Reset(&pp), D3D_OK);
  RECT after{};
  d->GetScissorRect(&after);
  EXPECT_EQ(after.left, 0);
  EXPECT_EQ(after.right, kSize);
  EXPECT_EQ(after.bottom, kSize);
}

TEST_F(ScissorTest, TheBoundStreamAndIndicesAreGivenBackWithAReference) {
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
  ASSERT_EQ(d->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
  // Stream 1 rather than 0, with offset 8 and stride 20, so the values read back cannot come from
  // defaults.
  ASSERT_EQ(d->SetStreamSource(1, vertices, 8, 20), D3D_OK);
  ASSERT_EQ(d->SetIndices(indices), D3D_OK);

  IDirect3DVertexBuffer9* gotVertices = nullptr;
  IDirect3DIndexBuffer9* gotIndices = nullptr;
  UINT offset = 0, stride = 0;
  ASSERT_EQ(d->GetStreamSource(1, &gotVertices, &offset, &stride), D3D_OK);
  EXPECT_EQ(gotVertices, vertices);
  EXPECT_EQ(offset, 8u);
  EXPECT_EQ(stride, 20u);
  ASSERT_EQ(d->GetIndices(&gotIndices), D3D_OK);
  EXPECT_EQ(gotIndices, indices);
  EXPECT_EQ(d->GetStreamSource(99, &gotVertices, &offset, &stride), D3DERR_INVALIDCALL);

  // Each Get added a reference: two releases each leave the device's own.
  gotVertices->Release();
  gotIndices->Release();
  // Unbinding drops the device's references, so each final Release returning 0 proves every
  // reference taken by a bind or a Get was balanced.
  d->SetStreamSource(1, nullptr, 0, 0);
  d->SetIndices(nullptr);
  EXPECT_EQ(vertices->Release(), 0u);
  EXPECT_EQ(indices->Release(), 0u);
}

}  // namespace
