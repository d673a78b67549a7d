// A device opened headless draws a textured, blended, shaded quad through a vs_1_0
// shader text assembled at run time, and the back buffer holds the right pixels.
#include <gtest/gtest.h>

#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

// The game's form: a world transform in c0..c3, a material colour in c4, light in c5..c8.
constexpr const char* kLitTexturedShader =
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "dcl_texcoord  v2\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3 r0.x, v1, -c5\n"
    "add r0.x, r0.x, c8.y\n"
    "mul r0.x, r0.x, c8.z\n"
    "mul r1, r0.x, c6\n"
    "max r1, r1, c7\n"
    "mov r1.w, c8.x\n"
    "mul oD0, r1, c4\n"
    "mov oT0.xy, v2\n";

struct LitVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

TEST(QuadTest, TexturedBlendedShadedQuadThroughAssembledShader) {
  TestDevice t;
  ASSERT_TRUE(t.Open());
  IDirect3DDevice9* device = t.device;

  IDirect3DVertexShader9* shader = MakeShader(device, kLitTexturedShader);
  ASSERT_NE(shader, nullptr);
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
      {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);

  // Left half of the texture red, right half green, all texels of alpha 0x80.
  IDirect3DTexture9* texture = MakeTexture<DWORD>(device, D3DFMT_A8R8G8B8, 4, 4, [](int x, int) -> DWORD {
    return x < 2 ? 0x80FF0000u : 0x8000FF00u;
  });
  ASSERT_NE(texture, nullptr);

  // A quad of model units -1..1 scaled by 0.5 into the middle of the screen.
  const LitVertex quad[4] = {{-1, 1, 0, 0, 0, -1, 0, 0},
                             {1, 1, 0, 0, 0, -1, 1, 0},
                             {1, -1, 0, 0, 0, -1, 1, 1},
                             {-1, -1, 0, 0, 0, -1, 0, 1}};
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &buffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, quad, sizeof quad);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);

  // Transposed world matrix (scale 0.5), material, light straight into the quad, ambient floor.
  const float constants[9][4] = {{0.5f, 0, 0, 0},  {0, 0.5f, 0, 0},    {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1},
                                 {1, 1, 1, 1},     {0, 0, 1, 0},       {0.5f, 0.5f, 0.5f, 1},
                                 {0.25f, 0.25f, 0.25f, 1}, {1.0f, 0.0f, 1.0f, 0}};
  ASSERT_EQ(device->SetVertexShaderConstantF(0, &constants[0][0], 9), D3D_OK);

  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(device->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(device->SetStreamSource(0, buffer, 0, sizeof(LitVertex)), D3D_OK);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);

  // Light s = (n . -L + 0) * 1 = 1, diffuse 0.5, so the shaded texel is half its colour;
  // alpha 0.5 blends it half over the blue background.
  EXPECT_TRUE(ColourNear(ReadPixel(device, 20, 32), D3DCOLOR_XRGB(64, 0, 127), 3));
  EXPECT_TRUE(ColourNear(ReadPixel(device, 44, 32), D3DCOLOR_XRGB(0, 64, 127), 3));
  // Outside the quad the background is untouched.
  EXPECT_TRUE(ColourNear(ReadPixel(device, 4, 4), D3DCOLOR_XRGB(0, 0, 255), 0));
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  buffer->Release();
  texture->Release();
  declaration->Release();
  shader->Release();
  t.Close();
}

}  // namespace
