// The nine vertex programs of the earlier edition's environment, drawn headless
// and compared with a reference of their arithmetic computed here: the lit
// programs over a table of normals, lights and materials, the unlit world and
// screen programs by their colours and texture coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

constexpr int kSize = 32;

struct Vec3 {
  float x, y, z;
};
struct Colour {
  float r, g, b, a;
};

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Clamp(float v) { return std::min(1.0f, std::max(0.0f, v)); }
DWORD ToPixel(const Colour& c) {
  auto byte = [](float v) { return static_cast<DWORD>(std::lround(Clamp(v) * 255.0f)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// One lit case: the vertex normal, the light, the material and the emissive colour.
struct LitCase {
  const char* name;
  Vec3 normal;
  Vec3 light;  // the direction the light travels (c5)
  Colour diffuse, ambient, material, emissive;
};

void PrintTo(const LitCase& c, std::ostream* os) { *os << c.name; }

// The reference of each lit program, from the constants it reads.
Colour LitReference(int program, const LitCase& c) {
  const float facing = -Dot(c.normal, c.light);  // v1 · −c5
  Colour out{};
  if (program == 1) {
    // Wrapped light: ((n · −L) + 1) × 0.5, no darker than the ambient red.
    const float s = std::max((facing + 1.0f) * 0.5f, c.ambient.r);
    out = {s * c.diffuse.r, s * c.diffuse.g, s * c.diffuse.b, 1.0f};
  } else {
    out = {std::max(facing * c.diffuse.r, c.ambient.r), std::max(facing * c.diffuse.g, c.ambient.g),
           std::max(facing * c.diffuse.b, c.ambient.b), 1.0f};
  }
  out = {out.r * c.material.r, out.g * c.material.g, out.b * c.material.b, out.a * c.material.a};
  if (program == 7 || program == 8)
    out = {std::min(out.r + c.emissive.r, 1.0f), std::min(out.g + c.emissive.g, 1.0f),
           std::min(out.b + c.emissive.b, 1.0f), out.a};
  return out;
}

const LitCase kLitCases[] = {
    {"facing the light", {0, 1, 0}, {0, -1, 0}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {1, 0.5f, 0.25f, 1}, {0, 0, 0, 0}},
    {"lit from the side", {1, 0, 0}, {0, -1, 0}, {1, 1, 1, 1}, {0.2f, 0.3f, 0.4f, 1}, {1, 1, 1, 1}, {0.1f, 0, 0.5f, 0}},
    {"lit from behind", {0, 0, -1}, {0, 0, -1}, {0.9f, 0.8f, 0.7f, 1}, {0.25f, 0.5f, 0.1f, 1}, {0.8f, 0.8f, 0.8f, 1},
     {0.3f, 0.3f, 0.3f, 0}},
    {"slanted coloured light", {0.6f, 0.8f, 0}, {0, -0.6f, -0.8f}, {1, 0.6f, 0.2f, 1}, {0.05f, 0.05f, 0.3f, 1},
     {0.9f, 1, 0.5f, 1}, {0.6f, 0.2f, 0.9f, 0}},
};

class ShaderProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, kSize, kSize), S_OK);
    d_ = device_.device();
    d_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetBlendMode(BLEND_NONE);
    // The colour of the vertices, unless a test reads the texture.
    SetStage(D3DTOP_SELECTARG2);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d_->SetVertexShaderConstant(0, identity, 4);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  void SetStage(DWORD colourOp) {
    d_->SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
    d_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  }

  // A quad over the whole back buffer with one normal and texture u 0 to 1
  // across, in the layout of the vertex type; drawn with shader `program`.
  void Draw(int vertexType, int program, const Vec3& normal = {0, 0, -1}) {
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<float> data;
    for (int i = 0; i < 4; ++i) {
      data.insert(data.end(), {corners[i][0], corners[i][1], 0.5f});
      if (kVertexLayouts[vertexType].normal) data.insert(data.end(), {normal.x, normal.y, normal.z});
      for (int set = 0; set < kVertexLayouts[vertexType].coordinateSets; ++set)
        data.insert(data.end(), {uv[i][0], uv[i][1]});
    }
    const UINT stride = kVertexLayouts[vertexType].size;
    ASSERT_EQ(data.size() * sizeof(float), 4u * stride);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(d_->CreateVertexBuffer(4 * stride, 0, kVertexLayouts[vertexType].fvf, D3DPOOL_MANAGED, &buffer), D3D_OK);
    BYTE* locked = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &locked, 0), D3D_OK);
    std::memcpy(locked, data.data(), 4 * stride);
    buffer->Unlock();
    d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    d_->SetStreamSource(0, buffer, stride);
    env_.SetVertexShader(program);
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    buffer->Release();
  }

  void SetColour(DWORD reg, const Colour& c) { d_->SetVertexShaderConstant(reg, &c.r, 1); }
  void SetDirection(DWORD reg, const Vec3& v) {
    const float value[4] = {v.x, v.y, v.z, 0.0f};
    d_->SetVertexShaderConstant(reg, value, 1);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(d_, x, y); }

  // A 2 x 1 texture, red on the left and green on the right, on stage 0.
  void BindRedGreen() {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(d_->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    static_cast<DWORD*>(locked.pBits)[0] = 0xFFFF0000;
    static_cast<DWORD*>(locked.pBits)[1] = 0xFF00FF00;
    texture->UnlockRect(0);
    d_->SetTexture(0, texture);
    texture->Release();  // the device holds it
  }

  vq::test::TestDevice8 device_{kSize, kSize};
  CManageD3D env_;
  IDirect3DDevice8* d_ = nullptr;
};

class LitProgramTest : public ShaderProgramTest, public ::testing::WithParamInterface<LitCase> {};

TEST_P(LitProgramTest, ColourFollowsTheReference) {
  const LitCase& c = GetParam();
  for (int program : {0, 1, 7, 8}) {
    const int vertexType = program == 0 || program == 7 ? VERTEXTYPE_V : VERTEXTYPE_V_T;
    SetColour(4, c.material);
    SetDirection(5, c.light);
    SetColour(6, c.diffuse);
    SetColour(7, c.ambient);
    const Colour constants = program == 1 ? Colour{1, 0.5f, 0.2f, 0} : Colour{1, 0, 0, 0};
    SetColour(8, constants);
    SetColour(9, c.emissive);
    Draw(vertexType, program, c.normal);
    EXPECT_TRUE(vq::test::ColourNear(Pixel(kSize / 2, kSize / 2), ToPixel(LitReference(program, c))))
        << "program " << program;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LitProgramTest, ::testing::ValuesIn(kLitCases));

TEST_F(ShaderProgramTest, LitTexturedProgramsCarryTheirCoordinates) {
  BindRedGreen();
  SetStage(D3DTOP_MODULATE);
  const Colour white{1, 1, 1, 1};
  SetColour(4, white);
  SetDirection(5, Vec3{0, 0, 1});
  SetColour(6, white);
  SetColour(7, Colour{0, 0, 0, 1});
  SetColour(9, Colour{0, 0, 0, 0});
  for (int program : {1, 8}) {
    SetColour(8, program == 1 ? Colour{1, 0.5f, 0.2f, 0} : Colour{1, 0, 0, 0});
    Draw(VERTEXTYPE_V_T, program, {0, 0, -1});  // facing the light: full brightness
    EXPECT_TRUE(vq::test::ColourNear(Pixel(4, 16), 0xFF0000)) << program;
    EXPECT_TRUE(vq::test::ColourNear(Pixel(28, 16), 0x00FF00)) << program;
  }
}

TEST_F(ShaderProgramTest, UnlitWorldProgramsTransformByC0ToC3AndColourByC4) {
  // c0-c3 the transposed matrix: here a scale by one half, so the quad covers the middle.
  const float half[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  d_->SetVertexShaderConstant(0, half, 4);
  SetColour(4, Colour{0.2f, 0.4f, 0.6f, 1});
  Draw(VERTEXTYPE_LV, 2);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(16, 16), 0x336699));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(2, 2), 0x000000));
  BindRedGreen();
  SetStage(D3DTOP_MODULATE);
  SetColour(4, Colour{1, 1, 1, 1});
  Draw(VERTEXTYPE_LV_T, 3);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(10, 16), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(22, 16), 0x00FF00));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(2, 2), 0x000000));
}

TEST_F(ShaderProgramTest, ScreenProgramsTakeClipPositionsAndTheColourOfC0) {
  const float doubled[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  d_->SetVertexShaderConstant(0, doubled, 4);  // read as the colour, never as a matrix
  SetColour(0, Colour{0.8f, 0.2f, 0.4f, 1});
  Draw(VERTEXTYPE_TLV, 4);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(1, 1), 0xCC3366)) << "the whole screen: no transform";

  BindRedGreen();
  SetStage(D3DTOP_MODULATE);
  SetColour(0, Colour{1, 1, 1, 1});
  Draw(VERTEXTYPE_TLV_T, 5);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(4, 16), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(28, 16), 0x00FF00));

  // Program 6: the second coordinates reach stage 1, the colour both colour outputs.
  SetColour(0, Colour{0, 0, 1, 1});
  d_->SetTexture(1, nullptr);
  d_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  d_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_SPECULAR);
  d_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Draw(VERTEXTYPE_TLV_T2, 6);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(4, 16), 0xFF00FF)) << "red texel plus the blue of oD1";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(28, 16), 0x00FFFF));
}

}  // namespace
