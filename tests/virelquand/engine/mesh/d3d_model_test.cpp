// The earlier edition's mesh without a window: which files it takes, what it
// reads from NMD, BMD and DirectX text files, and its setters.
#include "virelquand/engine/mesh/d3d_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_models.h"
#include "tests/support/scratch_dir.h"

using namespace vq3;

namespace {

using vq::test::Quad;

// Exact log lines Create writes when it refuses a file. The tests compare them whole, newline
// included, so any change to the mesh class's text must be made here too.
const char kTooShort[] = "メッシュクラス：読み込み（準備）：ファイル名が短すぎます。\n";
const char kInvalid[] = "メッシュクラス：読み込み（準備）：ファイル名が不正です。\n";
const char kOpenFailed[] = "メッシュクラス：読み込み（.nmd、.bmd）：ファイルのオープンに失敗しました。\n";
const char kNotMesh[] = "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n";
const char kFiveCorners[] = "メッシュクラス：読み込み（.x）：五角以上の面が含まれています。\n";
const char kNoMaterialList[] = "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です（汗）。\n";
const char kNotX[] = "メッシュクラス：読み込み（.x）：Ｘファイルではありません。\n";

// "face" (alpha 0.8) and "face2" (alpha 0.999) draw a triangle each; "body"
// is untextured, opaque and draws none.
writers::NmdMesh Faces() {
  // Quad gives four vertices and two triangles. Here "face" keeps triangle 0 and a copy of it,
  // "face2", takes triangle 1.
  writers::NmdMesh m = Quad("skin.bmt");
  m.name = "faces";
  m.materials[0].name = "face";
  m.materials[0].triangleCount = 1;
  // Copying materials[0] keeps its colours and texture settings, so only the listed fields differ.
  // The capitalised "Eye.BMT" later tests the case-blind alias match.
  writers::NmdMaterial second = m.materials[0];
  second.name = "face2";
  second.texture = "Eye.BMT";
  // Alpha just under 1 checks that anything short of exactly 1.0 counts as translucent.
  second.diffuse = {1, 1, 1, 0.999f};
  second.firstTriangle = 1;
  second.triangleCount = 1;
  writers::NmdMaterial body;
  body.name = "body";
  body.diffuse = {0.25f, 0.5f, 1, 1};
  body.emissive = {0.125f, 0, 0, 0};
  m.materials.push_back(second);
  m.materials.push_back(body);
  return m;
}

// SetUp packs five NMD files into a DAT1 archive in the scratch folder and points the global
// g_pExtFile at it, since Create reads .nmd/.bmd through that global. dir_ is declared first, so
// it outlives archive_.
class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    writers::NmdMesh shortMesh = Quad();
    // The index list holds two triangles, so a count of 3 would read past it; Create must refuse
    // this as not a mesh.
    shortMesh.triangleCount = 3;  // more triangles than indices
    const std::vector<writers::Dat1File> files = {
        {"obj/quad.nmd", writers::BuildNmd(Quad())},
        {"obj/faces.nmd", writers::BuildNmd(Faces())},
        {"obj/faces.bmd", writers::BuildNmd(Faces(), "BMD_")},
        {"obj/wrong.nmd", writers::BuildNmd(Quad(), "smd_")},
        {"obj/short.nmd", writers::BuildNmd(shortMesh)},
    };
    // Written relative to the working folder, which the scratch directory provides.
    ASSERT_TRUE(writers::WriteBytes("vsobj.dat", writers::BuildDat1(files)));
    ASSERT_EQ(archive_.AddArchive("vsobj.dat"), S_OK);
    g_pExtFile = &archive_;
  }
  // archive_ dies with the fixture, so the global must not keep pointing at it.
  void TearDown() override { g_pExtFile = nullptr; }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  CExtFile archive_;
};

struct FileCase {
  const char* file;
  HRESULT result;
  // A null here also means the load must log nothing at all.
  const char* shown;  // null: loads
};

// gtest prints the file name instead of the raw bytes when a case fails.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file; }

// The cases trace as follows. "a.x" has three characters and is too short, while "ab.x" with four
// passes. The extension check is case-sensitive, so ".NMD" fails while the "BMD_" magic is
// accepted. A name missing from the archive and a missing .x file each fail with their own open
// message. Bad magic and a triangle count past the indices both give kNotMesh.
const FileCase kFiles[] = {
    {"a.x", E_INVALIDARG, kTooShort},
    {"ab.x", S_OK, nullptr},  // four characters are enough here
    {"obj/quad.nmd", S_OK, nullptr},
    {"obj/faces.bmd", S_OK, nullptr},  // magic in capitals
    {"obj/quad.NMD", E_INVALIDARG, kInvalid},
    {"obj/quad.smd", E_INVALIDARG, kInvalid},
    {"obj/quad.tga", E_INVALIDARG, kInvalid},
    {"obj/none.nmd", E_FAIL, kOpenFailed},
    {"obj/wrong.nmd", E_FAIL, kNotMesh},
    {"obj/short.nmd", E_FAIL, kNotMesh},
    {"none.x", E_FAIL, "メッシュクラス：読み込み（.x）：ファイルのオープンに失敗しました。\n"},
};

class MeshFileTest : public MeshTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(MeshFileTest, TakesOrRefusesTheFile) {
  const FileCase& c = GetParam();
  // Only the .x case needs a real file on disk, because .x files are opened from the working
  // folder, not the archive.
  if (std::string(c.file) == "ab.x") {
    writers::XMesh x = vq::test::Strip();
    x.materials[0].texture.clear();
    const std::string text = writers::BuildXMesh(x);
    ASSERT_TRUE(writers::WriteBytes("ab.x", writers::ByteVector(text.begin(), text.end())));
  }
  CD3DModel model;
  // Arguments: no device, the file, the texture folder "obj/", and vertex type 1.
  EXPECT_EQ(model.Create(nullptr, c.file, "obj/", 1), c.result);
  // IsCreated is 1 only after a successful Create.
  EXPECT_EQ(model.IsCreated(), c.result == S_OK ? 1 : 0);
  if (c.shown != nullptr) {
    EXPECT_TRUE(log_.Has(c.shown, 1)) << c.file;
  } else {
    EXPECT_EQ(log_.Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshFileTest, ::testing::ValuesIn(kFiles));

TEST_F(MeshTest, NmdGivesNameMaterialsTexturesAndAliases) {
  CD3DModel model;
  // Matched in any letter case; a pair without a replacement is passed over.
  ASSERT_EQ(model.AddTextureAlias("eye.bmt", ""), S_OK);
  // The empty replacement above is skipped, so this pair applies to "Eye.BMT" regardless of case,
  // and the folder "tex/" is prefixed to the result.
  ASSERT_EQ(model.AddTextureAlias("EYE.bmt", "eye_red.bmt"), S_OK);
  ASSERT_EQ(model.Create(nullptr, "obj/faces.nmd", "tex/", 1), S_OK);
  EXPECT_EQ(model.GetName(), "faces");
  const MeshGeometry& mesh = model.GetMesh();
  ASSERT_EQ(mesh.materials.size(), 3u);
  EXPECT_EQ(mesh.materials[0].name, "face");
  EXPECT_EQ(mesh.materials[0].textureName, "tex/skin.bmt");
  EXPECT_EQ(mesh.materials[1].textureName, "tex/eye_red.bmt");
  // A material with no texture gets an empty name, without the folder prefix.
  EXPECT_EQ(mesh.materials[2].textureName, "");
  EXPECT_EQ(mesh.VertexCount(), 4u);
  EXPECT_EQ(mesh.triangleCount, 2u);
  // baseU keeps the loaded coordinate; u starts equal to it and is later recomputed from it when
  // scrolled.
  EXPECT_FLOAT_EQ(mesh.vertices[3].baseU, 0.3f);
  EXPECT_FLOAT_EQ(mesh.vertices[3].u, 0.3f);
  // Alpha 0.8 and 0.999 draw in the translucent pass; 1.0 in the opaque one.
  const auto& states = model.GetMaterialStates();
  EXPECT_EQ(states[0].translucent, 1);
  EXPECT_EQ(states[1].translucent, 1);
  EXPECT_EQ(states[2].translucent, 0);
}

TEST_F(MeshTest, TheSixthAliasHasNoRoom) {
  CD3DModel model;
  // Fill every alias slot. The next add returns 1, not S_OK, and is not stored, so skin.bmt keeps
  // its own name; with a null folder no prefix is added.
  for (int i = 0; i < CD3DModel::kMaxAliases; ++i) EXPECT_EQ(model.AddTextureAlias("a", "b"), S_OK);
  EXPECT_EQ(model.AddTextureAlias("skin.bmt", "other.bmt"), 1);
  ASSERT_EQ(model.Create(nullptr, "obj/faces.nmd", nullptr, 1), S_OK);
  EXPECT_EQ(model.GetMesh().materials[0].textureName, "skin.bmt");
}

TEST_F(MeshTest, ColourAddColourAndTheirFlag) {
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/faces.nmd", nullptr, 0), S_OK);
  const float tint[4] = {0.5f, 0.5f, 1, 0.5f};
  // The tint multiplies body's diffuse (0.25, 0.5, 1, 1) channel by channel with (0.5, 0.5, 1,
  // 0.5), giving r 0.125, b 1, a 0.5.
  model.SetColor(tint);
  const MeshMaterial& body = model.GetMesh().materials[2];
  EXPECT_FLOAT_EQ(body.drawnDiffuse.r, 0.125f);
  EXPECT_FLOAT_EQ(body.drawnDiffuse.b, 1.0f);
  EXPECT_FLOAT_EQ(body.drawnDiffuse.a, 0.5f);
  // SetAlpha replaces only alpha; the tinted r of 0.125 stays.
  model.SetAlpha(1.0f);
  EXPECT_FLOAT_EQ(model.GetMesh().materials[2].drawnDiffuse.r, 0.125f);
  EXPECT_FLOAT_EQ(model.GetMesh().materials[2].drawnDiffuse.a, 1.0f);

  const float alphaOnly[4] = {0, 0, 0, 1};
  model.SetAddColor(alphaOnly);
  EXPECT_EQ(model.GetAddColorFlag(), 0) << "only red, green or blue raise the flag";
  const float red[4] = {0.25f, 0, 0, 0};
  model.SetAddColor(red);
  EXPECT_EQ(model.GetAddColorFlag(), 1);
  // Body's emissive r of 0.125 plus the added 0.25 gives 0.375.
  EXPECT_FLOAT_EQ(model.GetMaterialStates()[2].drawnAdd.r, 0.375f) << "emissive + add colour";
}

TEST_F(MeshTest, ScrollingByNamePrefixIsNotCumulative) {
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/faces.nmd", nullptr, 1), S_OK);
  const float half[2] = {0.5f, 0}, quarter[2] = {0.25f, 0.125f};
  // Each scroll sets the offset from baseU, so the second call leaves +0.25/+0.125 rather than
  // adding up to 0.75.
  model.ScrollTexture("face", half);
  model.ScrollTexture("face", quarter);
  EXPECT_EQ(model.VerticesDirty(), 1);
  // "face" and "face2" cover all four vertices.
  for (const MeshVertex& v : model.GetMesh().vertices) {
    EXPECT_FLOAT_EQ(v.u, v.baseU + 0.25f);
    EXPECT_FLOAT_EQ(v.v, v.baseV + 0.125f);
  }
  // Body's triangle count is 0, so it touches no vertex.
  model.ScrollTexture("body", half);  // draws no triangles: nothing moves
  EXPECT_FLOAT_EQ(model.GetMesh().vertices[0].u, 0.25f);
  // Only vertices 2, 1 and 3 move. Vertex 3 goes to baseU 0.3 + 0.5 = 0.8, while vertex 0 keeps 0
  // + 0.25.
  model.ScrollTexture("face2", half);  // triangle 2, 1, 3
  EXPECT_FLOAT_EQ(model.GetMesh().vertices[0].u, 0.25f);
  EXPECT_FLOAT_EQ(model.GetMesh().vertices[3].u, 0.8f);
  // A null name matches every material, and the offset again replaces the old one: vertex 3
  // becomes 0.3 + 0.25 = 0.55.
  model.ScrollTexture(nullptr, quarter);
  EXPECT_FLOAT_EQ(model.GetMesh().vertices[3].u, 0.55f);
}

TEST_F(MeshTest, PositionsTextureIndexAndMatrix) {
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", nullptr, 1), S_OK);
  D3DXVECTOR3 p;
  // Valid indices run from 0 to VertexCount() - 1, so 4 and -1 are rejected.
  ASSERT_EQ(model.GetVertexPosition(&p, 3), S_OK);
  EXPECT_EQ(p, D3DXVECTOR3(1, 1, 0));
  EXPECT_EQ(model.GetVertexPosition(&p, 4), E_INVALIDARG);
  EXPECT_EQ(model.GetVertexPosition(&p, -1), E_INVALIDARG);
  // With no device, no texture is loaded, so the index stays 0.
  EXPECT_EQ(model.GetTextureIndex(), 0);

  const D3DXVECTOR3 at(1, 2, 3), scale(2, 1, 1);
  EXPECT_EQ(model.GetPosition(), D3DXVECTOR3(0, 0, 0));
  model.SetPosition(&at);
  EXPECT_EQ(model.GetPosition(), at);
  model.SetScaleXYZ(&scale);
  EXPECT_EQ(model.MatrixDirty(), 1);
  // The scale of 2 has not reached _11 yet: the matrix is only rebuilt when drawn on a device, so
  // MatrixDirty stays set.
  model.Render(0, 0);  // nothing is drawn without a device, and the matrix waits
  EXPECT_EQ(model.GetWorldMatrix()._11, 1.0f);
}

// DirectX text: quads split, materials named, texture names kept, normals computed.
TEST_F(MeshTest, DirectXQuadsSplitAndMaterialsAreNamed) {
  writers::XMesh x = vq::test::Strip();
  const std::string text = writers::BuildXMesh(x);
  ASSERT_TRUE(writers::WriteBytes("strip.x", writers::ByteVector(text.begin(), text.end())));
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "strip.x", "obj/", 0), S_OK);
  // A DirectX file carries no mesh name, so the file name is used.
  EXPECT_EQ(model.GetName(), "strip.x");
  const MeshGeometry& mesh = model.GetMesh();
  ASSERT_EQ(mesh.triangleCount, 4u);
  // Material 0 draws face 1 (a triangle); material 1 faces 0 (a quad: two triangles) and 2.
  ASSERT_EQ(mesh.materials.size(), 2u);
  // Material 0 is named after its texture; the untextured material 1 gets "Mat_" plus its index.
  EXPECT_EQ(mesh.materials[0].name, "tex_a.bmp");
  EXPECT_EQ(mesh.materials[0].textureName, "obj/tex_a.bmp");
  EXPECT_EQ(mesh.materials[1].name, "Mat_1");
  EXPECT_EQ(mesh.materials[1].textureName, "");
  // Triangles are grouped by material, so material 0's single triangle comes first and material 1
  // starts at triangle 1.
  EXPECT_EQ(mesh.materials[1].firstTriangle, 1u);
  EXPECT_EQ(mesh.materials[1].triangleCount, 3u);
  const std::vector<WORD> quad(mesh.indices.begin() + 3, mesh.indices.begin() + 9);
  // Indices 3 to 8 hold the quad split as a fan, 0-1-2 then 0-2-3.
  EXPECT_EQ(quad, (std::vector<WORD>{0, 1, 2, 0, 2, 3}));
  EXPECT_FLOAT_EQ(mesh.vertices[4].u, 2.0f);
  // Every face turns the same way: normals (0, 0, 1).
  for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.nz, 1.0f, 1e-5f);
}

TEST_F(MeshTest, DirectXNormalsAreNotSharedBetweenSplitVertices) {
  // Two triangles meeting at a fold, each with its own copy of the shared corners.
  writers::XMesh x;
  // Face 0 lies in z = 0, giving normal (0, 0, 1). Face 1 has edges (0, 1, 0) and (0, 0, 1), whose
  // cross product is (1, 0, 0).
  x.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  x.faces = {{0, 1, 2}, {3, 4, 5}};
  x.faceMaterials = {0, 0};
  x.materials = {writers::XMaterial{}};
  const std::string text = writers::BuildXMesh(x);
  ASSERT_TRUE(writers::WriteBytes("fold.x", writers::ByteVector(text.begin(), text.end())));
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "fold.x", nullptr, 0), S_OK);
  const MeshGeometry& mesh = model.GetMesh();
  EXPECT_NEAR(mesh.vertices[0].nz, 1.0f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[3].nx, 1.0f, 1e-5f) << "the copy keeps its own face's normal";

  // The unlit types carry no normals.
  CD3DModel unlit;
  // Vertex type 2 is unlit, so its normals stay zero.
  ASSERT_EQ(unlit.Create(nullptr, "fold.x", nullptr, 2), S_OK);
  EXPECT_EQ(unlit.GetMesh().vertices[0].nz, 0.0f);
}

struct XFailure {
  const char* name;
  const char* text;
  const char* shown;
};

void PrintTo(const XFailure& c, std::ostream* os) { *os << c.name; }

// The three cases: a face with five indices gives kFiveCorners, a block after the faces that is
// not a material list gives kNoMaterialList, and a header not starting with "xof" gives kNotX.
const XFailure kXFailures[] = {
    {"five_corners",
     "xof 0302txt 0032\nMesh m {\n 5;\n 0;0;0;,\n 1;0;0;,\n 1;1;0;,\n 0;1;0;,\n 0;2;0;;\n 1;\n 5;0,1,2,3,4;;\n",
     kFiveCorners},
    {"no_material_list", "xof 0302txt 0032\nMesh m {\n 3;\n 0;0;0;,\n 1;0;0;,\n 1;1;0;;\n 1;\n 3;0,1,2;;\n Foo {\n",
     kNoMaterialList},
    {"not_x", "mesh 0302txt 0032\n", kNotX},
};

class XFailureTest : public MeshTest, public ::testing::WithParamInterface<XFailure> {};

TEST_P(XFailureTest, IsRefusedWithItsMessage) {
  const std::string text = GetParam().text;
  ASSERT_TRUE(writers::WriteBytes("bad.x", writers::ByteVector(text.begin(), text.end())));
  CD3DModel model;
  // A refused file leaves the model uncreated.
  EXPECT_EQ(model.Create(nullptr, "bad.x", nullptr, 0), E_FAIL);
  EXPECT_TRUE(log_.Has(GetParam().shown, 1));
  EXPECT_EQ(model.IsCreated(), 0);
}

// The generator names each case by its param name, e.g. .../five_corners.
INSTANTIATE_TEST_SUITE_P(Cases, XFailureTest, ::testing::ValuesIn(kXFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
