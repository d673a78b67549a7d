// A screen quad with a BMT texture and a line of glyph text, drawn on a real
// device and read back: both appear where their layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gdi/mbstring.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/font/d3d_text_font.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

DWORD Rgb(DWORD argb) { return argb & 0xFFFFFFu; }

bool Near(DWORD a, DWORD b, int tolerance = 8) {
  for (int shift : {0, 8, 16}) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

}  // namespace

TEST(ScreenTextPixels, TexturedQuadAndTextLandWhereTheyShould) {
  // The back buffer is 400 x 300, the logical screen 800 x 600: every layout
  // unit is half a pixel.
  vq::test::TestDevice device(400, 300);
  IDirect3DDevice9* dev = device.device();
  ASSERT_NE(dev, nullptr);
  vq::test::TestArchive archive(
      {{"obj/red.bmt", writers::BuildBmt(8, 8, {0xFFFF0000}, std::vector<std::uint32_t>(64, 0))}});
  CManageD3D environment;
  ASSERT_EQ(environment.Create(dev, 32, 0xFF00FF, 0, 400.0f, 300.0f), S_OK);
  environment.SetScreenSize(800.0f, 600.0f);
  environment.SetRenderState(D3DRS_ZENABLE, FALSE);
  environment.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // A 200 x 100 red quad centred at (200, 150): pixels 50..150 by 50..100.
  CD3DSquare quad;
  const float quadSize[2] = {200.0f, 100.0f};
  const float quadAt[3] = {200.0f, 150.0f, 0.0f};
  ASSERT_EQ(quad.Create(&environment, VERTEXTYPE_TLV_T, quadSize, quadAt, nullptr, nullptr, 0, "obj/red.bmt", 0),
            S_OK);

  // Two full-width blocks written at texel (0, 0) of a 256 x 32 text texture.
  IDirect3DTexture9* text = nullptr;
  ASSERT_EQ(dev->CreateTexture(256, 32, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &text, nullptr), S_OK);
  {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(text->LockRect(0, &locked, nullptr, 0), S_OK);
    for (int y = 0; y < 32; ++y) std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0, 512);
    text->UnlockRect(0);
  }
  CD3DTextFont font;
  ASSERT_EQ(font.Create(28), S_OK);
  const std::string blocks = platform::Utf8ToCp932("■■");
  const float textAt[2] = {0.0f, 0.0f};
  const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  ASSERT_EQ(font.AddText(blocks.c_str(), text, textAt, green), S_OK);

  // Shown texel for texel at logical (400, 400) to (912, 464): pixels 200..328 by 200..232.
  CD3DSquare label;
  const float labelSize[2] = {512.0f, 64.0f};
  const float labelAt[3] = {656.0f, 432.0f, 0.0f};
  ASSERT_EQ(label.Create(&environment, VERTEXTYPE_TLV_T, labelSize, labelAt, nullptr, nullptr, 2, nullptr, 0), S_OK);
  label.ReleaseTextures();

  ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 64), 1.0f, 0), S_OK);
  ASSERT_EQ(dev->BeginScene(), S_OK);
  quad.Update();
  ASSERT_EQ(quad.Render(), S_OK);
  ASSERT_EQ(dev->SetTexture(0, text), S_OK);  // the caller binds the text texture itself
  label.Update();
  ASSERT_EQ(label.Render(), S_OK);
  ASSERT_EQ(dev->EndScene(), S_OK);

  const DWORD background = D3DCOLOR_XRGB(0, 0, 64);
  // The quad.
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 100, 75)), 0xFF0000));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 52, 52)), 0xFF0000));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 147, 97)), 0xFF0000));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 47, 75)), Rgb(background)));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 100, 103)), Rgb(background)));
  // The text: the middle of each block cell is green; past the line, and
  // between the blocks' rows and the quad, the background shows through.
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 200 + 7, 200 + 7)), 0x00FF00, 24));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 200 + 21, 200 + 7)), 0x00FF00, 24));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 200 + 60, 200 + 7)), Rgb(background)));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 200 + 7, 200 + 25)), Rgb(background)));
  EXPECT_TRUE(Near(Rgb(platform::d3d9::ReadPixel(dev, 195, 207)), Rgb(background)));
  text->Release();
}
