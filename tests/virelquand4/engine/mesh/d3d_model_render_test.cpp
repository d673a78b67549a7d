// Drawing meshes on a real device: the shader constants and states each draw
// sets (read back and recorded), and one lit cube on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/mesh/d3d_model.h"
#include "virelquand4/engine/mesh/d3d_skin_model.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

// A cube of half-size 0.5 with a normal per face (24 vertices), faces wound
// clockwise seen from outside, one material.
writers::NmdMesh Cube(std::array<float, 4> diffuse, float specularRed = 0.0f) {
  writers::NmdMesh m;
  m.name = "cube";
  // The face normals, in order −z, +z, −x, +x, +y, −y; each face gets four vertices, so face f
  // owns vertices 4f to 4f+3.
  const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int f = 0; f < 6; ++f) {
    // Two axes spanning the face, chosen so that (u × v) points inwards: clockwise from outside.
    const float* nf = n[f];
    float u[3], v[3];
    // For an x face, u runs along z with the normal's sign and v along y. For +x, u = (0,0,1) and
    // v = (0,1,0) give u × v = (−1,0,0), which points inwards.
    if (nf[0] != 0) {
      u[0] = 0, u[1] = 0, u[2] = nf[0];
      v[0] = 0, v[1] = 1, v[2] = 0;
    } else if (nf[1] != 0) {
      u[0] = 1, u[1] = 0, u[2] = 0;
      v[0] = 0, v[1] = 0, v[2] = nf[1];
    } else {
      // For −z, u = (1,0,0) and v = (0,1,0) give u × v = (0,0,1), into the cube.
      u[0] = -nf[2], u[1] = 0, u[2] = 0;
      v[0] = 0, v[1] = 1, v[2] = 0;
    }
    // The corners walk once round the face, so the triangles 0,1,2 and 0,2,3 split the quad with
    // one winding.
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // base is the vertex count before this face; the 24 vertices fit easily in 16-bit indices.
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (const auto& c : corners) {
      writers::NmdVertex vertex;
      // Position = 0.5 × (n + a·u + b·v). For the +x face and corner (−1,−1) this is 0.5 ×
      // ((1,0,0) + (0,0,−1) + (0,−1,0)) = (0.5, −0.5, −0.5).
      for (int k = 0; k < 3; ++k) vertex.position[k] = 0.5f * (nf[k] + c[0] * u[k] + c[1] * v[k]);
      vertex.normal = {nf[0], nf[1], nf[2]};
      m.vertices.push_back(vertex);
    }
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  writers::NmdMaterial material;
  material.diffuse = diffuse;
  material.specular = {specularRed, 0, 0, 0};
  // 6 faces × 2 triangles; the single material covers the whole index list.
  material.triangleCount = 12;
  m.materials = {material};
  return m;
}

writers::SmdModel StillBody(float specularRed) {
  // A white cube with one root bone; specularRed is the only difference between the shiny and dull
  // archive entries.
  writers::SmdModel m;
  m.mesh = Cube({1, 1, 1, 1}, specularRed);
  m.bones = {{"root", writers::IdentityMatrix16(), -1}};
  return m;
}

class ModelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // The environment is built on the 64×64 test device before the light is set on it.
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 64.0f, 64.0f), S_OK);
    const float diffuse[4] = {1, 1, 1, 1};
    const float ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    const D3DXVECTOR3 direction(0, 0, 2);  // stored normalized: into the screen
    environment_.SetLight(kDirectionalLight, diffuse, ambient, &direction);
  }
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  static std::vector<RecordedCall> Calls(Call kind) { return vq::test::RecordedCallsOf(kind); }
  // Reads count float4 registers starting at reg, flattened, so 4 × count floats come back.
  std::vector<float> Constant(int reg, int count = 1) { return vq::test::VertexConstants(device_.device(), reg, count); }
  // The device's vertex shader that the environment binds for an index.
  IDirect3DVertexShader9* ShaderOf(int index) {
    // Binding through the environment and reading the result back gives the device's shader for
    // that index, which later comparisons use.
    environment_.SetVertexShader(index);
    return BoundShader();
  }
  IDirect3DVertexShader9* BoundShader() {
    IDirect3DVertexShader9* shader = nullptr;
    device_.device()->GetVertexShader(&shader);
    // GetVertexShader adds a reference; it is released at once because the pointer is only
    // compared.
    if (shader) shader->Release();
    return shader;
  }
  // Binds some other shader, so that a draw that binds none would show.
  void Unbind() { environment_.SetVertexShader(6); }
  // Draws the model (or its shadow) once over a cleared screen; the centre
  // pixel and one in a corner.
  struct Pixels {
    D3DCOLOR centre = 0, corner = 0;
  };
  // Clears colour to background and depth to 1.0, renders inside a scene, then reads the centre
  // pixel (32,32) and the corner pixel (1,1).
  Pixels DrawOver(CD3DModel& model, int shadow, D3DCOLOR background) {
    IDirect3DDevice9* device = device_.device();
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(model.Render(shadow), S_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    return Pixels{platform::d3d9::ReadPixel(device, 32, 32), platform::d3d9::ReadPixel(device, 1, 1)};
  }

  // Members are destroyed in reverse order, so environment_ goes before the device it was created
  // on.
  vq::test::TestDevice device_{64, 64};
  vq::test::TestArchive archive_{{{"obj/cube.nmd", writers::BuildNmd(Cube({1, 0, 0, 0.5f}))},
                                  {"obj/shiny.smd", writers::BuildSmd(StillBody(0.5f))},
                                  {"obj/dull.smd", writers::BuildSmd(StillBody(0.0f))}}};
  CManageD3D environment_;
};

// The expected fade for a height; the shadow's constant carries this times the material alpha 0.5.
struct ShadowCase {
  float height;
  float alpha;  // before the material's alpha 0.5
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << "height " << c.height; }

class ShadowAlphaTest : public ModelRenderTest, public ::testing::WithParamInterface<ShadowCase> {};

// A shadow draw (Render(1)) sends black with the faded alpha in c4, binds shader 2 and leaves
// blend mode 2.
TEST_P(ShadowAlphaTest, FadesWithHeightBetweenTheLimits) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V), S_OK);
  const D3DXVECTOR3 place(0, GetParam().height, 0);
  model.SetPosition(&place);
  model.Update();
  IDirect3DVertexShader9* flat = ShaderOf(2);
  Unbind();
  ASSERT_EQ(model.Render(1), S_OK);
  const std::vector<float> c4 = Constant(4);
  EXPECT_EQ(c4[0], 0.0f);
  EXPECT_EQ(c4[1], 0.0f);
  EXPECT_EQ(c4[2], 0.0f);
  EXPECT_NEAR(c4[3], GetParam().alpha * 0.5f, 1e-6f);
  EXPECT_EQ(BoundShader(), flat);
  EXPECT_EQ(environment_.GetBlendMode(), 2);
}

// At or below 6 the fade is 0.7 and at or above 16 it is 0.2; between them the cases fit a linear
// fade, as in 0.7 − 0.05 × (10 − 6) = 0.5.
INSTANTIATE_TEST_SUITE_P(Heights, ShadowAlphaTest,
                         ::testing::Values(ShadowCase{0, 0.7f}, ShadowCase{-10, 0.7f}, ShadowCase{6, 0.7f},
                                           ShadowCase{10, 0.5f}, ShadowCase{16, 0.2f}, ShadowCase{40, 0.2f}));

TEST_F(ModelRenderTest, ShadowIsFlattenedOntoTheGround) {
  const float white[4] = {1, 1, 1, 1};
  const D3DXVECTOR3 down(0, -1, 0);
  environment_.SetLight(kDirectionalLight, white, white, &down);
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V), S_OK);
  const D3DXVECTOR3 place(0, 3, 0);
  model.SetPosition(&place);
  model.Update();
  ASSERT_EQ(model.Render(1), S_OK);
  // c0 to c3 hold the matrix with columns in registers, so it is transposed back before points are
  // multiplied.
  const std::vector<float> c = Constant(0, 4);
  D3DXMATRIX got;
  for (int i = 0; i < 16; ++i) (&got._11)[i] = c[i];
  D3DXMatrixTranspose(&got, &got);
  // Whatever the height, every point lands where the light throws it on y = 0:
  // the light falls straight down, so a point keeps x and z.
  const D3DXMATRIX toScreen = environment_.GetViewMatrix() * environment_.GetProjectionMatrix();
  // The model sits at (0,3,0), so a point's world x and z equal its model x and z, and the
  // flattened point needs only view and projection.
  for (const D3DXVECTOR3& p : {D3DXVECTOR3(0.5f, 0.5f, 0.5f), D3DXVECTOR3(-0.5f, -0.5f, 0.25f)}) {
    D3DXVECTOR4 drawn, ground;
    D3DXVec3Transform(&drawn, &p, &got);
    const D3DXVECTOR3 flat(p.x, 0.0f, p.z);
    D3DXVec3Transform(&ground, &flat, &toScreen);
    // A negative w would put the shadow behind the eye, where it is clipped.
    EXPECT_GT(drawn.w, 0.0f);
    // Comparing w as well as x/w and y/w checks the whole projection, not only the screen
    // position.
    EXPECT_NEAR(drawn.w, ground.w, 1e-4f);
    EXPECT_NEAR(drawn.x / drawn.w, ground.x / ground.w, 1e-4f);
    EXPECT_NEAR(drawn.y / drawn.w, ground.y / ground.w, 1e-4f);
  }
}

TEST_F(ModelRenderTest, ShadowDarkensTheGroundUnderTheEnginesLight) {
  // The light the application frame sets, and an eye above and in front of
  // the ground looking down at the origin.
  const float white[4] = {1, 1, 1, 1};
  const float black[4] = {0, 0, 0, 1};
  const D3DXVECTOR3 down(0, -1, 0);
  environment_.SetLight(kDirectionalLight, white, black, &down);
  const D3DXVECTOR3 eye(0, 5, -5), target(0, 0, 0), up(0, 1, 0);
  ASSERT_EQ(environment_.SetViewMatrix(&eye, &target, &up), S_OK);
  // Stage 0 as the frame sets it: alpha is texture × diffuse.
  environment_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  environment_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  environment_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V), S_OK);
  // Two opaque colour channels would mean no dark footprint; the alpha 2 makes the drawn material
  // alpha 1.
  const float opaque[4] = {1, 1, 1, 2};  // the material's alpha 0.5 × 2
  model.SetColor(opaque);
  const D3DXVECTOR3 place(0, 3, 0);
  model.SetPosition(&place);
  model.Update();
  // The cube's footprint at the origin, black at alpha 0.7 over white; the
  // corner of the ground keeps the clear colour.
  const Pixels drawn = DrawOver(model, 1, 0xFFFFFFFF);
  // Black at alpha 0.7 over white leaves 255 × (1 − 0.7) = 76.5 in each channel, so 77 within 3
  // for rounding.
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(static_cast<int>((drawn.centre >> shift) & 0xFF), 77, 3) << std::hex << drawn.centre;
  // Alpha is masked off; only the colour of the corner must stay the cleared white.
  EXPECT_EQ(drawn.corner & 0xFFFFFF, 0xFFFFFFu) << std::hex << drawn.corner;
}

TEST_F(ModelRenderTest, LitDrawSendsMatrixColourAndLightInModelSpace) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V), S_OK);
  // Scale (2,1,1) and a 90 degree turn about y, so the light constant below shows both the
  // rotation and the scale.
  const D3DXVECTOR3 scale(2, 1, 1), turn(0, 90, 0);
  model.SetScaleXYZ(&scale);
  model.SetRotation(&turn);
  model.Update();
  IDirect3DVertexShader9* lit = ShaderOf(0);
  Unbind();
  ASSERT_EQ(model.Render(0), S_OK);

  // Nine registers: c0–c3 the world-view-projection matrix, c4 the material colour, c5 the
  // model-space light, c6 light diffuse, c7 ambient, c8 extra factors.
  const std::vector<float> c = Constant(0, 9);
  const D3DXMATRIX wvp = model.GetWorldMatrix() * environment_.GetViewMatrix() * environment_.GetProjectionMatrix();
  for (int r = 0; r < 4; ++r) {
    // Register r holds column r of the matrix, so element k of c[r] is m[k][r].
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[r * 4 + k], wvp.m[k][r], 1e-5f) << "c" << r << "." << k;
  }
  EXPECT_EQ((std::vector<float>(c.begin() + 16, c.begin() + 20)), (std::vector<float>{1, 0, 0, 0.5f}));
  // The light (0, 0, 1) into the model: turned back by -90 degrees about y to
  // (-1, 0, 0), shrunk by the scale to (-0.5, 0, 0), then times the scale.
  EXPECT_NEAR(c[20], -1.0f, 1e-5f);
  EXPECT_NEAR(c[21], 0.0f, 1e-5f);
  EXPECT_NEAR(c[22], 0.0f, 1e-5f);
  EXPECT_EQ(c[23], 0.0f);
  EXPECT_EQ((std::vector<float>(c.begin() + 24, c.begin() + 28)), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ((std::vector<float>(c.begin() + 28, c.begin() + 32)), (std::vector<float>{0.25f, 0.25f, 0.25f, 1}));
  // The fourth element of c8 is the reflection strength, which is 0 here and 0.5 when a model
  // reflects.
  EXPECT_EQ((std::vector<float>(c.begin() + 32, c.begin() + 36)), (std::vector<float>{1, 1, 0.5f, 0}));
  EXPECT_EQ(BoundShader(), lit);
}

// shader is the environment index the draw must bind; reflects says whether the second stage and
// strength 0.5 are expected.
struct ReflectionCase {
  const char* file;
  int vertexType;
  int shader;  // drawn with
  bool reflects;
};

void PrintTo(const ReflectionCase& c, std::ostream* os) { *os << c.file << " type " << c.vertexType; }

class ReflectionTest : public ModelRenderTest, public ::testing::WithParamInterface<ReflectionCase> {};

TEST_P(ReflectionTest, ShinyMaterialsAddTheSecondStage) {
  CD3DSkinModel model;
  ASSERT_EQ(model.Create(&environment_, GetParam().file, "obj/", GetParam().vertexType, 1), S_OK);
  model.SetReflectionTexture(0);
  model.Update();
  IDirect3DVertexShader9* expected = ShaderOf(GetParam().shader);
  Unbind();
  // Recording brackets only the render, so setup calls do not appear among the recorded calls.
  platform::d3d9::StartRecording();
  ASSERT_EQ(model.Render(0), S_OK);
  platform::d3d9::StopRecording();
  EXPECT_EQ(BoundShader(), expected);
  EXPECT_EQ(Constant(8)[3], GetParam().reflects ? 0.5f : 0.0f);

  const std::vector<RecordedCall> stages = Calls(Call::SetTextureStageState);
  const std::vector<RecordedCall> draws = Calls(Call::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 1u);
  // Stage 1 is set to add the texture before the draw and turned off after it.
  const RecordedCall add{Call::SetTextureStageState, 1, D3DTSS_COLOROP, D3DTOP_ADD};
  const RecordedCall off{Call::SetTextureStageState, 1, D3DTSS_COLOROP, D3DTOP_DISABLE};
  const RecordedCall alphaOff{Call::SetTextureStageState, 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE};
  if (GetParam().reflects) {
    // The eye direction (the view's third column) in model space.
    const std::vector<float> c9 = Constant(9);
    // The identity view's third column gives the eye direction (0,0,1).
    EXPECT_EQ(c9, (std::vector<float>{0, 0, 1, 0}));
    const std::vector<RecordedCall>& all = platform::d3d9::RecordedCalls();
    // at returns the index of the first matching call, or the call count when there is none; the
    // check on alphaOff against that count requires it to have been recorded.
    auto at = [&](const RecordedCall& c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    const auto draw = std::find_if(all.begin(), all.end(),
                                   [](const RecordedCall& c) { return c.call == Call::DrawIndexedPrimitive; }) -
                      all.begin();
    EXPECT_LT(at(add), draw);
    EXPECT_LT(at({Call::SetTextureStageState, 1, D3DTSS_COLORARG1, D3DTA_TEXTURE}), draw);
    EXPECT_LT(at({Call::SetTextureStageState, 1, D3DTSS_COLORARG2, D3DTA_CURRENT}), draw);
    EXPECT_GT(at(off), draw);
    EXPECT_GT(at(alphaOff), draw);
    EXPECT_LT(at(alphaOff), static_cast<long>(all.size()));
  } else {
    // Without a reflection, the render sets no texture stage state at all.
    EXPECT_TRUE(stages.empty());
  }
}

// The shiny model binds 9 for VERTEXTYPE_V and 10 for VERTEXTYPE_V_T; the dull one binds 1, and
// VERTEXTYPE_LV binds 2 without reflecting even when shiny.
INSTANTIATE_TEST_SUITE_P(Materials, ReflectionTest,
                         ::testing::Values(ReflectionCase{"obj/shiny.smd", VERTEXTYPE_V, 9, true},
                                           ReflectionCase{"obj/shiny.smd", VERTEXTYPE_V_T, 10, true},
                                           ReflectionCase{"obj/dull.smd", VERTEXTYPE_V_T, 1, false},
                                           ReflectionCase{"obj/shiny.smd", VERTEXTYPE_LV, 2, false}));

// The second-stage colour weighs the reflection: a transparent black one
// (the fighter's silhouette) adds no second stage at all.
TEST_F(ModelRenderTest, ATransparentSecondStageColourAddsNoReflection) {
  CD3DSkinModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/shiny.smd", "obj/", VERTEXTYPE_V_T, 1), S_OK);
  // The second-stage colour starts as opaque white.
  EXPECT_EQ(model.GetSecondStageColor(), D3DXCOLOR(1, 1, 1, 1));
  const float black[4] = {0, 0, 0, 0};
  model.SetSecondStageColor(black);
  model.Update();
  IDirect3DVertexShader9* plain = ShaderOf(1);
  // ShaderOf binds as it reads, so Unbind must follow before the render.
  IDirect3DVertexShader9* reflecting = ShaderOf(10);
  Unbind();
  platform::d3d9::StartRecording();
  ASSERT_EQ(model.Render(0), S_OK);
  platform::d3d9::StopRecording();
  EXPECT_EQ(BoundShader(), plain);
  EXPECT_EQ(Constant(8)[3], 0.0f);
  EXPECT_TRUE(Calls(Call::SetTextureStageState).empty());
  const float white[4] = {1, 1, 1, 1};
  // No Update follows, yet the next render reflects, so the colour is read when drawing.
  model.SetSecondStageColor(white);
  Unbind();
  ASSERT_EQ(model.Render(0), S_OK);
  EXPECT_EQ(BoundShader(), reflecting);
  EXPECT_EQ(Constant(8)[3], 0.5f);
}

TEST_F(ModelRenderTest, StaticModelNeverReflects) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/shiny.smd", "obj/", VERTEXTYPE_V), S_OK);
  model.Update();
  ASSERT_EQ(model.Render(0), S_OK);
  EXPECT_EQ(Constant(8)[3], 0.0f) << "the static model's strength factor is 0";
}

TEST_F(ModelRenderTest, DrawsEachMaterialAsOneTriangleListAndSkipsEmptyOnes) {
  writers::NmdMesh two = Cube({1, 1, 1, 1});
  // Three materials: 4 triangles from 0, an empty one, and 8 from triangle 4. The second draw
  // therefore starts at index 4 × 3 = 12, and the empty material gets no draw.
  two.materials[0].triangleCount = 4;
  writers::NmdMaterial second = two.materials[0];
  second.firstTriangle = 4;
  second.triangleCount = 8;
  writers::NmdMaterial empty = two.materials[0];
  empty.triangleCount = 0;
  two.materials = {two.materials[0], empty, second};
  vq::test::TestArchive archive({{"obj/two.nmd", writers::BuildNmd(two)}});
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/two.nmd", "obj/", VERTEXTYPE_V), S_OK);
  model.Update();
  platform::d3d9::StartRecording();
  ASSERT_EQ(model.Render(0), S_OK);
  // An invisible model draws nothing, so only the first render's two draws are recorded.
  model.SetVisible(0);
  ASSERT_EQ(model.Render(0), S_OK);
  platform::d3d9::StopRecording();
  // Recorded: type, start index, triangle count.
  EXPECT_EQ(Calls(Call::DrawIndexedPrimitive),
            (std::vector<RecordedCall>{{Call::DrawIndexedPrimitive, D3DPT_TRIANGLELIST, 0, 4},
                                       {Call::DrawIndexedPrimitive, D3DPT_TRIANGLELIST, 12, 8}}));
}

TEST_F(ModelRenderTest, MeshesWithoutBuffersAreNotDrawn) {
  writers::XFrame root;
  root.name = "root";
  root.hasMesh = true;
  writers::XMesh& mesh = root.mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  mesh.faces = {{0, 1, 2}};
  mesh.faceMaterials = {0};
  mesh.materials = {writers::XMaterial{}};
  writers::XFrame other = root;
  other.name = "other";
  // The child copies the root's mesh under another name, giving the file two meshes.
  root.children = {other};  // a second mesh, which gets no buffers
  // WritePlain gives the path of a plain file in the archive's folder, which WriteText then fills
  // with the .x text.
  const std::string path = archive_.WritePlain("two.x", {});
  ASSERT_TRUE(writers::WriteText(path, writers::BuildXSkin(root, {})));
  CD3DSkinModel model;
  ASSERT_EQ(model.Create(&environment_, path.c_str(), nullptr, VERTEXTYPE_V, 1), S_OK);
  ASSERT_EQ(model.GetMeshCount(), 2u);
  model.Update();
  platform::d3d9::StartRecording();
  ASSERT_EQ(model.Render(0), S_OK);
  platform::d3d9::StopRecording();
  // Both meshes are counted, but only one is drawn.
  EXPECT_EQ(Calls(Call::DrawIndexedPrimitive).size(), 1u);
}

TEST_F(ModelRenderTest, TexturedTypesBindTheMaterialsTextureAndGiveItBack) {
  writers::NmdMesh textured = Cube({1, 1, 1, 1});
  textured.materials[0].texture = "cube.bmt";
  vq::test::TestArchive archive(
      {{"obj/tex.nmd", writers::BuildNmd(textured)},
       {"obj/cube.bmt", writers::BuildBmt(2, 2, {0xFFFFFFFF}, std::vector<std::uint32_t>(4, 0))}});
  CManageTexture* textures = environment_.GetTextureManager();
  // The inner scope destroys the model before the texture is looked up again.
  for (int type : {VERTEXTYPE_V, VERTEXTYPE_V_T}) {
    {
      CD3DModel model;
      ASSERT_EQ(model.Create(&environment_, "obj/tex.nmd", "obj/", type), S_OK);
      int number = 0;
      ASSERT_EQ(textures->Find(&number, "obj/cube.bmt"), S_OK);
      EXPECT_EQ(model.GetMesh(0)->materials[0].texture, number);
      model.Update();
      platform::d3d9::StartRecording();
      ASSERT_EQ(model.Render(0), S_OK);
      platform::d3d9::StopRecording();
      const std::vector<RecordedCall> binds = Calls(Call::SetTexture);
      ASSERT_FALSE(binds.empty());
      // The last recorded SetTexture is on stage 0 and carries 1 for VERTEXTYPE_V_T and 0 for
      // VERTEXTYPE_V.
      EXPECT_EQ(binds.back(), (RecordedCall{Call::SetTexture, 0, type == VERTEXTYPE_V_T ? 1u : 0u, 0}))
          << "type " << type;
      platform::d3d9::ClearRecordedCalls();
    }
    // Starting at −1 means a Find that writes nothing cannot pass as 0.
    int after = -1;
    textures->Find(&after, "obj/cube.bmt");
    EXPECT_EQ(after, 0) << "the last reference was given back";
  }
}

TEST_F(ModelRenderTest, TextureThatCannotLoadFailsTheCreateSilently) {
  writers::NmdMesh textured = Cube({1, 1, 1, 1});
  textured.materials[0].texture = "missing.bmt";
  vq::test::TestArchive archive({{"obj/tex.nmd", writers::BuildNmd(textured)}});
  vq::test::LogCapture log;
  CD3DModel model;
  // The missing texture makes Create return E_FAIL and log the texture message.
  EXPECT_EQ(model.Create(&environment_, "obj/tex.nmd", "obj/", VERTEXTYPE_V_T), E_FAIL);
  EXPECT_TRUE(log.Has("メッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n", 0));
}

TEST_F(ModelRenderTest, SkinnedTextureFailuresNameTheirReader) {
  writers::SmdModel body = StillBody(0.0f);
  body.mesh.materials[0].texture = "missing.bmt";
  writers::XFrame root;
  root.name = "root";
  root.hasMesh = true;
  root.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  root.mesh.faces = {{0, 1, 2}};
  root.mesh.faceMaterials = {0};
  writers::XMaterial missing;
  missing.texture = "missing.bmt";
  root.mesh.materials = {missing};
  vq::test::TestArchive archive({{"obj/body.smd", writers::BuildSmd(body)}});
  const std::string x = archive.WritePlain("body.x", {});
  ASSERT_TRUE(writers::WriteText(x, writers::BuildXSkin(root, {})));
  vq::test::LogCapture log;
  CD3DSkinModel fromSmd, fromX;
  // Both skinned readers fail the same way; the .smd path logs the mesh-class text and the .x path
  // the skin-mesh-class text.
  EXPECT_EQ(fromSmd.Create(&environment_, "obj/body.smd", "obj/", VERTEXTYPE_V_T, 1), E_FAIL);
  EXPECT_TRUE(log.Has("メッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n", 0));
  EXPECT_EQ(fromX.Create(&environment_, x.c_str(), "obj/", VERTEXTYPE_V_T, 1), E_FAIL);
  EXPECT_TRUE(log.Has("スキンメッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n", 0));
}

struct BufferFailure {
  Call call;
  bool skinned;
  const char* shown;
};

void PrintTo(const BufferFailure& c, std::ostream* os) {
  *os << (c.call == Call::CreateVertexBuffer ? "vertex buffer" : "index buffer") << (c.skinned ? ", skinned" : "");
}

class BufferFailureTest : public ModelRenderTest, public ::testing::WithParamInterface<BufferFailure> {};

TEST_P(BufferFailureTest, FailsTheCreateWithItsMessage) {
  vq::test::LogCapture log;
  // The next buffer creation of that kind returns E_OUTOFMEMORY, but Create reports E_FAIL and
  // logs which buffer failed.
  platform::d3d9::FailNext(GetParam().call, E_OUTOFMEMORY);
  HRESULT hr;
  if (GetParam().skinned) {
    CD3DSkinModel model;
    hr = model.Create(&environment_, "obj/dull.smd", "obj/", VERTEXTYPE_V_T, 1);
  } else {
    CD3DModel model;
    hr = model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V_T);
  }
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(log.Has(GetParam().shown, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BufferFailureTest,
    ::testing::Values(
        BufferFailure{Call::CreateVertexBuffer, false,
                      "メッシュクラス：読み込み（準備）：頂点バッファ（VERTEXTYPE_V_T）の生成に失敗しました。\n"},
        BufferFailure{Call::CreateIndexBuffer, false,
                      "メッシュクラス：読み込み（準備）：インデックスバッファの生成に失敗しました。\n"},
        BufferFailure{Call::CreateVertexBuffer, true,
                      "スキンメッシュクラス：読み込み（.x）：頂点バッファ（VERTEXTYPE_V_T）の生成に失敗しました。\n"},
        BufferFailure{Call::CreateIndexBuffer, true,
                      "スキンメッシュクラス：読み込み（.x）：インデックスバッファの生成に失敗しました。\n"}));

TEST_F(ModelRenderTest, LitCubeAppearsOnTheScreen) {
  CD3DModel model;
  ASSERT_EQ(model.Create(&environment_, "obj/cube.nmd", "obj/", VERTEXTYPE_V), S_OK);
  // Doubling the material alpha 0.5 makes the cube opaque over the black clear.
  const float opaque[4] = {1, 1, 1, 2};  // the material's alpha 0.5 × 2
  model.SetColor(opaque);
  // The cube is turned 30 degrees about y, yet the pixel under the centre lies on a face still lit
  // enough to be near full red.
  const D3DXVECTOR3 turn(0, 30, 0);
  model.SetRotation(&turn);
  model.Update();
  const Pixels drawn = DrawOver(model, 0, 0xFF000000);
  const D3DCOLOR centre = drawn.centre, corner = drawn.corner;
  // The front face is lit head on: full red, and nothing else.
  EXPECT_GT((centre >> 16) & 0xFF, 0xC0u) << std::hex << centre;
  EXPECT_LT((centre >> 8) & 0xFF, 0x10u) << std::hex << centre;
  EXPECT_LT(centre & 0xFF, 0x10u) << std::hex << centre;
  // The corner is outside the cube, so it keeps the black clear colour.
  EXPECT_EQ(corner & 0xFFFFFF, 0u) << std::hex << corner;
}

}  // namespace
