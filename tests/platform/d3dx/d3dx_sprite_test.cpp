// The sprite drawer puts a texture on the back buffer texel for pixel, blends
// it when asked, and gives the caller's drawing state back at End.
#include <gtest/gtest.h>

#include "platform/d3dx/d3dx_sprite.h"
#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0x10, 0x20, 0x30);

// A checkered 16 x 8 texture whose every texel differs: red from x, green from y.
DWORD Texel(int x, int y) {
  // Red is x·16 and green is y·32, which for 16 × 8 stay within a byte (at most 240 and 224). Blue
  // is 0xFF where x + y is odd and 0 where it is even. Alpha is opaque.
  return 0xFF000000u | static_cast<DWORD>(x * 16) << 16 | static_cast<DWORD>(y * 32) << 8 | ((x + y) % 2 ? 0xFF : 0);
}

class SpriteTest : public ::testing::Test {
 protected:
  // Opens the test device, makes the sprite and the 16 × 8 texture, and clears the back buffer so
  // untouched pixels read kBackground.
  void SetUp() override {
    ASSERT_TRUE(t_.Open());
    d = t_.device;
    ASSERT_EQ(D3DXCreateSprite(d, &sprite_), D3D_OK);
    texture_ = MakeTexture<DWORD>(d, D3DFMT_A8R8G8B8, 16, 8, Texel);
    ASSERT_NE(texture_, nullptr);
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
  }
  // Releases the texture and the sprite before closing the device they were made on.
  void TearDown() override {
    if (texture_) texture_->Release();
    if (sprite_) sprite_->Release();
    t_.Close();
  }

  // Draws one sprite in a scene and batch of its own. With no centre, at is the top-left pixel.
  // The defaults are opaque white modulation and the fixture's texture.
  void DrawAt(float x, float y, DWORD flags, D3DCOLOR colour = 0xFFFFFFFF, IDirect3DTexture9* texture = nullptr,
              const RECT* part = nullptr) {
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    ASSERT_EQ(sprite_->Begin(flags), D3D_OK);
    D3DXVECTOR3 at(x, y, 0);
    ASSERT_EQ(sprite_->Draw(texture ? texture : texture_, part, nullptr, &at, colour), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    ASSERT_EQ(d->EndScene(), D3D_OK);
  }

  TestDevice t_;
  IDirect3DDevice9* d = nullptr;
  ID3DXSprite* sprite_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;
};

TEST_F(SpriteTest, TextureLandsTexelForPixelWhereverItIsPut) {
  // Both the origin and an odd offset are tried, so a half-pixel shift would show.
  for (POINT at : {POINT{0, 0}, POINT{21, 37}}) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    DrawAt(static_cast<float>(at.x), static_cast<float>(at.y), D3DXSPRITE_ALPHABLEND);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(ReadPixel(d, at.x + x, at.y + y) & 0xFFFFFF, Texel(x, y) & 0xFFFFFF) << x << "," << y;
    // One pixel past the right and the bottom edge stays background, so the sprite covers exactly
    // 16 × 8.
    EXPECT_EQ(ReadPixel(d, at.x + 16, at.y) & 0xFFFFFF, kBackground & 0xFFFFFF);
    EXPECT_EQ(ReadPixel(d, at.x, at.y + 8) & 0xFFFFFF, kBackground & 0xFFFFFF);
  }
}

TEST_F(SpriteTest, AlphaBlendsOnlyWhenAskedAndTheColourModulates) {
  IDirect3DTexture9* half = MakeTexture<DWORD>(d, D3DFMT_A8R8G8B8, 4, 4, [](int, int) -> DWORD { return 0x80FF0000u; });
  ASSERT_NE(half, nullptr);
  DrawAt(0, 0, D3DXSPRITE_ALPHABLEND, 0xFFFFFFFF, half);
  // Alpha 0x80 ≈ 0.5: red 0xFF·0.5 + 0x10·0.5 ≈ 0x88, green 0x20·0.5 = 0x10, blue 0x30·0.5 = 0x18;
  // a tolerance of 2 covers rounding.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 1, 1), D3DCOLOR_XRGB(0x88, 0x10, 0x18), 2));
  DrawAt(8, 0, 0, 0xFFFFFFFF, half);
  // Without the blend flag, the texel's colour is written as it is.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 9, 1), D3DCOLOR_XRGB(0xFF, 0, 0), 0));
  DrawAt(16, 0, 0, D3DCOLOR_ARGB(255, 128, 255, 255), half);
  // The colour multiplies each channel: red 0xFF · 128/255 = 0x80, while green and blue are 0 in
  // the texel anyway.
  EXPECT_TRUE(ColourNear(ReadPixel(d, 17, 1), D3DCOLOR_XRGB(0x80, 0, 0), 1));
  half->Release();
}

TEST_F(SpriteTest, ASourceRectangleAndACentrePlaceAPart) {
  // Texels 4..7 across and 2..5 down, a 4 × 4 part.
  const RECT part{4, 2, 8, 6};
  ASSERT_EQ(d->BeginScene(), D3D_OK);
  ASSERT_EQ(sprite_->Begin(0), D3D_OK);
  D3DXVECTOR3 centre(2, 2, 0), at(30, 30, 0);
  // The centre is subtracted from the position, so the part's top-left texel lands at (28, 28).
  ASSERT_EQ(sprite_->Draw(texture_, &part, &centre, &at, 0xFFFFFFFF), D3D_OK);
  ASSERT_EQ(sprite_->End(), D3D_OK);
  ASSERT_EQ(d->EndScene(), D3D_OK);
  EXPECT_EQ(ReadPixel(d, 28, 28) & 0xFFFFFF, Texel(4, 2) & 0xFFFFFF);
  // The part's last texel (7, 5) lands at (30 + 3, 30 + 3) − (2, 2) = (31, 31), and column 32 is
  // past its right edge.
  EXPECT_EQ(ReadPixel(d, 31, 31) & 0xFFFFFF, Texel(7, 5) & 0xFFFFFF);
  EXPECT_EQ(ReadPixel(d, 32, 30) & 0xFFFFFF, kBackground & 0xFFFFFF);
}

TEST_F(SpriteTest, EndGivesTheCallersStateBack) {
  QuadDrawer quads;
  ASSERT_TRUE(quads.Create(d));
  // Values that differ from what a sprite batch would use, so leaked state would show.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  ASSERT_EQ(quads.Draw(0, 0, 4, 4, 0xFFFFFFFF), D3D_OK);  // binds the caller's shader, declaration and stream
  const float constant[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  d->SetVertexShaderConstantF(0, constant, 1);
  IDirect3DVertexShader9* shader = nullptr;
  d->GetVertexShader(&shader);

  DrawAt(0, 0, D3DXSPRITE_ALPHABLEND);
  DWORD value = 0;
  d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(FALSE));
  d->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
  d->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
  float back[4] = {};
  d->GetVertexShaderConstantF(0, back, 1);
  // The constant register the caller set must hold its value after the sprite batch.
  EXPECT_EQ(back[2], 0.75f);
  IDirect3DVertexShader9* after = nullptr;
  d->GetVertexShader(&after);
  EXPECT_EQ(after, shader);
  // The caller draws on with what it had bound.
  EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  after->Release();
  shader->Release();
  quads.Release();
}

TEST_F(SpriteTest, DrawingOutsideABatchIsRefused) {
  D3DXVECTOR3 at(0, 0, 0);
  EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, &at, 0xFFFFFFFF), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
  ASSERT_EQ(sprite_->Begin(0), D3D_OK);
  // A second Begin inside an open batch is refused.
  EXPECT_EQ(sprite_->Begin(0), D3DERR_INVALIDCALL);
  // A null texture is refused even inside a batch.
  EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, &at, 0xFFFFFFFF), D3DERR_INVALIDCALL);
  // Refused calls leave the batch open, so End still succeeds.
  EXPECT_EQ(sprite_->End(), D3D_OK);
  EXPECT_EQ(D3DXCreateSprite(nullptr, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
