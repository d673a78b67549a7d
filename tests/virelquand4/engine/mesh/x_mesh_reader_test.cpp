/*
 * Tests ReadXMeshFile, ComputeMeshNormals and XSkinReader against DirectX text files built by the
 * mesh writers. Each fixture writes its text into a scratch folder, reads it back, and checks
 * either the resulting MeshData or reader fields, or the messages LogCapture records. The failure
 * cases are parameterised by a text builder and the exact message expected. The count cases use
 * HeapPeak to show that counts larger than the remaining text can hold are refused before any
 * records are allocated. The skin tests build frame trees and animation sets and check bones,
 * weight groups and keys.
 */
#include "common/meshfile/x_mesh_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "tests/support/heap_peak.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_models.h"
#include "tests/support/scratch_dir.h"
#include "common/meshfile/mesh_normals.h"
#include "virelquand4/engine/mesh/x_skin_reader.h"

using namespace vq4;

namespace {

// Works in a folder of its own and records what is shown.
class XReaderTest : public ::testing::Test {
 protected:
  // No file is written until the scratch folder is ready.
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  HRESULT ReadText(const std::string& text, MeshData* mesh) {
    // A failed write is recorded, but the read still runs.
    EXPECT_TRUE(writers::WriteText("model.x", text));
    return ReadXMeshFile("model.x", mesh);
  }
  HRESULT Read(const writers::XMesh& x, MeshData* mesh) { return ReadText(writers::BuildXMesh(x), mesh); }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
};

using vq::test::Strip;

TEST_F(XReaderTest, QuadFacesBecomeTwoTrianglesGroupedByMaterial) {
  MeshData mesh;
  ASSERT_EQ(Read(Strip(), &mesh), S_OK);
  // The quad splits into two triangles and the other two faces stay as they are: 6 vertices and 4
  // triangles.
  ASSERT_EQ(mesh.VertexCount(), 6u);
  EXPECT_EQ(mesh.triangleCount, 4u);
  ASSERT_EQ(mesh.materials.size(), 2u);
  // Material 0 owns face 1; material 1 faces 0 (the quad) and 2, in face order.
  EXPECT_EQ(mesh.materials[0].firstTriangle, 0u);
  EXPECT_EQ(mesh.materials[0].triangleCount, 1u);
  EXPECT_EQ(mesh.materials[1].firstTriangle, 1u);
  EXPECT_EQ(mesh.materials[1].triangleCount, 3u);
  // Material 0's face (1, 4, 5) comes first. The quad (0, 1, 2, 3) follows as (0, 1, 2) and (0, 2,
  // 3), and then (1, 5, 2).
  EXPECT_EQ(mesh.indices, (std::vector<WORD>{1, 4, 5, 0, 1, 2, 0, 2, 3, 1, 5, 2}));
}

TEST_F(XReaderTest, MaterialColoursTextureAndUv) {
  MeshData mesh;
  ASSERT_EQ(Read(Strip(), &mesh), S_OK);
  const MeshMaterial& a = mesh.materials[0];
  EXPECT_EQ(a.textureName, "tex_a.bmp");
  EXPECT_EQ(a.diffuse.r, 1.0f);
  // The drawn diffuse starts out equal to the read diffuse.
  EXPECT_EQ(a.drawnDiffuse.r, 1.0f);
  EXPECT_EQ(a.shine.r, 0.5f);
  EXPECT_EQ(a.shine.a, 0.0f);
  EXPECT_EQ(a.emissive.b, 1.0f);
  // A material with no texture has an empty texture name.
  EXPECT_EQ(mesh.materials[1].textureName, "");
  EXPECT_EQ(mesh.materials[1].diffuse.a, 0.5f);
  EXPECT_EQ(mesh.vertices[4].u, 2.0f);
  EXPECT_EQ(mesh.vertices[5].baseV, 1.0f);
  EXPECT_EQ(mesh.vertices[5].nx, 0.0f) << "normals are the model's to compute";
}

TEST_F(XReaderTest, OneMaterialOrAShortFaceListPutsEveryTriangleInMaterialZero) {
  writers::XMesh one = Strip();
  // One case has a single material; the other lists materials for only two of the three faces.
  one.materials.resize(1);
  one.faceMaterials = {0, 0, 0};
  writers::XMesh shortList = Strip();
  shortList.faceMaterials = {1, 1};
  for (const writers::XMesh& x : {one, shortList}) {
    MeshData mesh;
    ASSERT_EQ(Read(x, &mesh), S_OK);
    EXPECT_EQ(mesh.materials[0].firstTriangle, 0u);
    EXPECT_EQ(mesh.materials[0].triangleCount, 4u);
    // Faces stay in file order: the quad's two triangles, then face 1, then face 2.
    EXPECT_EQ(mesh.indices, (std::vector<WORD>{0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2}));
  }
}

TEST_F(XReaderTest, NormalsSectionFirstLeavesUvAtZero) {
  writers::XMesh x = Strip();
  x.normals.assign(6, {0, 0, -1});
  // The normals section is written before the texture coordinates.
  x.normalsFirst = true;
  MeshData mesh;
  ASSERT_EQ(Read(x, &mesh), S_OK);
  for (const MeshVertex& v : mesh.vertices) {
    // Coordinates that follow the normals are left at zero.
    EXPECT_EQ(v.u, 0.0f);
    EXPECT_EQ(v.baseV, 0.0f);
    EXPECT_EQ(v.nz, 0.0f) << "the file's normals are not used";
  }
}

// name becomes the test's name suffix, what is printed for the parameter, text builds the file,
// and shown is the one message expected.
struct FailureCase {
  const char* name;  // test name
  const char* what;
  std::string (*text)();
  const char* shown;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

const FailureCase kFailures[] = {
    {"FiveCornerFace", "five-corner face",
     [] {
       writers::XMesh x = Strip();
       // Face 1 is given five corners.
       x.faces[1] = {1, 4, 5, 2, 0};
       return writers::BuildXMesh(x);
     },
     "メッシュクラス：読み込み（.x）：五角以上の面が含まれています。\n"},
    {"NoMaterialList", "no material list",
     [] {
       writers::XMesh x = Strip();
       // Normals are kept but the material list is left out.
       x.materialList = false;
       x.normals.assign(6, {0, 0, 1});
       return writers::BuildXMesh(x);
     },
     "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"},
    {"NotXof", "not a DirectX file", [] { return std::string("xog 0303txt 0032\nMesh m {\n"); },
     "メッシュクラス：読み込み（.x）：Ｘファイルではありません。\n"},
    {"EndsBeforeMesh", "ends before its Mesh block", [] { return std::string("xof 0303txt 0032\nHeader {\n 1;\n 0;\n 1;\n}\n"); },
     "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"},
    {"NamedMaterial", "named material", [] {
       std::string text = writers::BuildXMesh(Strip());
       // Replaces the 10 characters "Material {" with "Mat {".
       text.replace(text.find("Material {"), 10, "Mat {");
       return text;
     },
     "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です（汗）。\n"},
    {"NoMaterials", "material list without materials",
     [] {
       writers::XMesh x = Strip();
       // A material list that holds no materials.
       x.materials.clear();
       return writers::BuildXMesh(x);
     },
     "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"},
};

class XReaderFailureTest : public XReaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(XReaderFailureTest, FailsWithItsMessage) {
  MeshData mesh;
  // Each case fails with E_FAIL and shows exactly its own message.
  EXPECT_EQ(ReadText(GetParam().text(), &mesh), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, XReaderFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XReaderTest, MissingFileFailsWithTheOpenMessage) {
  MeshData mesh;
  // The file was never written, so opening it fails.
  EXPECT_EQ(ReadXMeshFile("none.x", &mesh), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], "メッシュクラス：読み込み（.x）：ファイルのオープンに失敗しました。\n");
}

TEST_F(XReaderTest, FileCutInsideItsListsFails) {
  const std::string full = writers::BuildXMesh(Strip());
  const std::size_t listStart = full.find("MeshMaterialList");
  // Cuts every 7 characters from the Mesh block to just before the material list; each cut must
  // fail.
  for (std::size_t size = full.find("Mesh mesh"); size < listStart; size += 7) {
    MeshData mesh;
    EXPECT_EQ(ReadText(full.substr(0, size), &mesh), E_FAIL) << "cut at " << size;
  }
}

// A count is checked against the text left, at the fewest characters one of
// its records can take, before its records are made: each costs far more
// bytes in memory than in the text.
struct CountCase {
  const char* name;
  const char* head;  // the text before the filler
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class XReaderCountTest : public XReaderTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(XReaderCountTest, CountBeyondWhatTheTextHoldsIsRefusedBeforeAllocating) {
  // HeapPeak cannot measure in every build, so the test is skipped where it is unavailable.
  if (!vq::test::HeapPeak::Available()) GTEST_SKIP() << "heap measured in sanitized builds only";
  // 100000 characters: room for at most 16667 vertices or 2778 materials.
  const std::string text = std::string(GetParam().head) + std::string(100000, ' ');
  MeshData mesh;
  vq::test::HeapPeak peak;
  EXPECT_EQ(ReadText(text, &mesh), E_FAIL);
  // The peak stays below 8 bytes per character of the text.
  EXPECT_LT(peak.Bytes(), 8 * text.size()) << "the text is read twice; the records are never made";
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XReaderCountTest,
    ::testing::Values(CountCase{"Vertices", "xof 0303txt 0032\nMesh m {\n 20000;\n"},
                      CountCase{"Materials", "xof 0303txt 0032\nMesh m {\n 0;\n 0;\n MeshMaterialList {\n 3000;\n 0;\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- normals ----

MeshData Triangles(const std::vector<D3DXVECTOR3>& positions, const std::vector<WORD>& indices) {
  MeshData mesh;
  // The position, followed by zeros for every other field.
  for (const D3DXVECTOR3& p : positions) mesh.vertices.push_back(MeshVertex{p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, 0});
  mesh.indices = indices;
  // Three indices per triangle.
  mesh.triangleCount = static_cast<DWORD>(indices.size() / 3);
  return mesh;
}

D3DXVECTOR3 Normal(const MeshData& mesh, int i) {
  return D3DXVECTOR3(mesh.vertices[i].nx, mesh.vertices[i].ny, mesh.vertices[i].nz);
}

TEST(MeshNormalsTest, FaceNormalFollowsTheCornerOrder) {
  MeshData mesh = Triangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  ComputeMeshNormals(&mesh);
  // (B - A) × (C - B) = (0, 1, 0) × (1, -1, 0) = (0, 0, -1).
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Normal(mesh, i), D3DXVECTOR3(0, 0, -1));
}

TEST(MeshNormalsTest, SplitVerticesMergeUnlessTheyFaceApart) {
  // Two triangles meeting along the edge (0,0,0)-(0,1,0) with separate vertices there.
  const float c = 0.5f, s = std::sqrt(3.0f) / 2;
  // Second triangle turned 60 degrees about y: normals 60 degrees apart.
  MeshData bent = Triangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {-c, 0, s}, {0, 1, 0}},
                            {0, 1, 2, 3, 4, 5});
  ComputeMeshNormals(&bent);
  const D3DXVECTOR3 n0 = Normal(bent, 0), n3 = Normal(bent, 3), n2 = Normal(bent, 2), n4 = Normal(bent, 4);
  // Vertices 0 and 3 share a position and face the same way, so they end with one normal.
  EXPECT_NEAR(D3DXVec3Dot(&n0, &n3), 1.0f, 1e-5f) << "shared position, one normal";
  // Vertices 2 and 4 sit at different positions and keep their own face normals, 60 degrees apart:
  // cos 60° = 0.5.
  EXPECT_NEAR(D3DXVec3Dot(&n2, &n4), 0.5f, 1e-5f) << "apart vertices keep theirs";

  // The second triangle wound the other way round: opposite normals stay apart.
  MeshData folded = Triangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                              {0, 1, 2, 3, 4, 5});
  ComputeMeshNormals(&folded);
  // The shared corners keep opposite normals because the faces point apart.
  EXPECT_EQ(Normal(folded, 0), D3DXVECTOR3(0, 0, -1));
  EXPECT_EQ(Normal(folded, 3), D3DXVECTOR3(0, 0, 1));
}

TEST(MeshNormalsTest, UnusedVertexAndOutOfRangeCornersGetTheDefault) {
  // Corner index 9 is past the four vertices.
  MeshData mesh = Triangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}}, {0, 1, 9});
  ComputeMeshNormals(&mesh);
  // Every vertex, including the ones the bad triangle names, gets (0, 0, 1).
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Normal(mesh, i), D3DXVECTOR3(0, 0, 1));
}

// ---- skinned DirectX ----

class XSkinReaderTest : public XReaderTest {
 protected:
  HRESULT ReadSkin(const std::string& text) {
    EXPECT_TRUE(writers::WriteText("skin.x", text));
    // Reads with the fixture's one reader_.
    return reader_.Read("skin.x");
  }
  XSkinReader reader_;
};

writers::XFrame Frame(const std::string& name, const writers::Matrix16& m = writers::IdentityMatrix16()) {
  writers::XFrame f;
  f.name = name;
  f.matrix = m;
  return f;
}

// root { arm { hand } , mesh }: the mesh after the bones so that its weights find them.
writers::XFrame SkinTree() {
  writers::XFrame hand = Frame("hand", writers::TranslationMatrix16(0, 1, 0));
  writers::XFrame arm = Frame("arm", writers::TranslationMatrix16(0, 2, 0));
  arm.children = {hand};
  writers::XFrame root = Frame("root");
  root.children = {arm};
  root.hasMesh = true;
  writers::XMesh& m = root.mesh;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  m.faces = {{0, 1, 2, 3}};
  m.faceMaterials = {0};
  m.materials = {writers::XMaterial{}};
  m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  writers::XSkinWeights w;
  w.bone = "hand";
  w.vertices = {2, 3};
  w.weights = {1, 0.5f};
  // The hand sits at 0 + 2 + 1 = 3 in y, and its offset moves back by 3.
  w.offset = writers::TranslationMatrix16(0, -3, 0);
  m.weights = {w};
  return root;
}

std::vector<writers::XAnimationSet> Sets() {
  writers::XAnimation a;
  a.frame = "arm";
  // Rotation keys (type 0) at times 0 and 10, and translation keys (type 2) at the same times.
  a.keys = {{0, {0, 10}, {{1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}}}, {2, {0, 10}, {{0, 2, 0}, {0, 3, 0}}}};
  return {{"wave", {a}}};
}

TEST_F(XSkinReaderTest, FramesBecomeBonesAndWeightsFindThemByName) {
  ASSERT_EQ(ReadSkin(writers::BuildXSkin(SkinTree(), Sets())), S_OK);
  // The three frames become three bones, each child listed after its parent.
  ASSERT_EQ(reader_.bones.size(), 3u);
  EXPECT_EQ(reader_.bones[0].name, "root");
  EXPECT_EQ(reader_.bones[1].name, "arm");
  EXPECT_EQ(reader_.bones[1].parent, 0);
  EXPECT_EQ(reader_.bones[2].parent, 1);
  // The hand's local matrix keeps its one-unit translation.
  EXPECT_EQ(reader_.bones[2].local._42, 1.0f);
  ASSERT_EQ(reader_.meshes.size(), 1u);
  const MeshData& mesh = *reader_.meshes[0];
  EXPECT_EQ(mesh.triangleCount, 2u);
  EXPECT_EQ(mesh.vertices[1].nz, -1.0f) << "this reader keeps the file's normals";
  EXPECT_EQ(mesh.vertices[2].baseU, 1.0f);
  ASSERT_EQ(reader_.groups.size(), 1u);
  // The group's bone index is found by name: "hand" is bone 2.
  EXPECT_EQ(reader_.groups[0].bone, 2);
  EXPECT_EQ(reader_.groups[0].boneName, "hand");
  EXPECT_EQ(reader_.groups[0].vertices, (std::vector<DWORD>{2, 3}));
  // The group's offset is stored in the bone it names.
  EXPECT_EQ(reader_.bones[2].offset._42, -3.0f);
}

TEST_F(XSkinReaderTest, AnimationKeysGoToTheNamedFrame) {
  ASSERT_EQ(ReadSkin(writers::BuildXSkin(SkinTree(), Sets())), S_OK);
  ASSERT_EQ(reader_.animations.size(), 1u);
  const SkinAnimation& a = reader_.animations[0];
  EXPECT_EQ(a.name, "wave");
  ASSERT_EQ(a.keys.size(), 2u);
  EXPECT_EQ(a.keys[1].time, 10u);
  EXPECT_EQ(a.unused, 10u) << "the second key's time";
  // (w, x, y, z) = (1, 0, 0, 0) is kept as (0, 0, 0, -1).
  EXPECT_EQ(a.keys[0].bones[1].rotation, D3DXQUATERNION(0, 0, 0, -1));
  // The second translation value (0, 3, 0) goes to bone 1, the arm.
  EXPECT_EQ(a.keys[1].bones[1].translation, D3DXVECTOR3(0, 3, 0));
  // Bones the set does not name rest: identity turn, no translation, their local matrix.
  EXPECT_EQ(a.keys[1].bones[2].rotation, D3DXQUATERNION(0, 0, 0, 1));
  EXPECT_EQ(a.keys[1].bones[2].scale, D3DXVECTOR3(1, 1, 1));
  EXPECT_EQ(a.keys[1].bones[2].matrix._42, 1.0f);
}

TEST_F(XSkinReaderTest, KeyNamingNoFrameFailsTheLoad) {
  std::vector<writers::XAnimationSet> sets = Sets();
  // No frame is named "tail".
  sets[0].animations[0].frame = "tail";
  EXPECT_EQ(ReadSkin(writers::BuildXSkin(SkinTree(), sets)), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0],
            "スキンメッシュクラス：アニメーション読み込み（.x）：アニメーションキーに指定されたフレームが存在しません。\n");
}

TEST_F(XSkinReaderTest, The101stFrameFailsTheLoad) {
  writers::XFrame root = SkinTree();
  writers::XFrame* parent = &root.children[0].children[0];
  // Root, arm and hand plus 97 more frames make 100.
  for (int i = 0; i < 97; ++i) {
    parent->children = {Frame("b" + std::to_string(i))};
    parent = &parent->children[0];
  }
  EXPECT_EQ(ReadSkin(writers::BuildXSkin(root, {})), S_OK) << "100 frames are allowed";
  parent->children = {Frame("one-too-many")};
  // A new reader is used, so nothing carries over from the first read.
  XSkinReader fresh;
  ASSERT_TRUE(writers::WriteText("skin.x", writers::BuildXSkin(root, {})));
  EXPECT_EQ(fresh.Read("skin.x"), E_FAIL);
  ASSERT_FALSE(log_.Shown().empty());
  // The limit message is the last one shown.
  EXPECT_EQ(log_.Shown().back(), "スキンメッシュクラス：読み込み：フレームの数が管理上限を超えました。\n");
}

TEST_F(XSkinReaderTest, CountMismatchesAreShown) {
  writers::XFrame normals = SkinTree();
  // One fewer normal than vertices.
  normals.mesh.normals.pop_back();
  // Only the message is checked here, not the result.
  ReadSkin(writers::BuildXSkin(normals, {}));
  ASSERT_FALSE(log_.Shown().empty());
  EXPECT_EQ(log_.Shown()[0],
            "スキンメッシュクラス：読み込み（.x）：メッシュの頂点の数と法線データの数が一致していません。\n");
}

TEST_F(XSkinReaderTest, WeightsNamingNoBoneAreRefused) {
  writers::XFrame root = SkinTree();
  // No bone is named "nobody".
  root.mesh.weights[0].bone = "nobody";
  EXPECT_EQ(ReadSkin(writers::BuildXSkin(root, {})), E_FAIL);
}

TEST_F(XSkinReaderTest, AnimationBeforeAnyMeshFails) {
  writers::XFrame root = SkinTree();
  // The animation set comes before any mesh has been read.
  root.hasMesh = false;
  EXPECT_EQ(ReadSkin(writers::BuildXSkin(root, Sets())), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], "スキンメッシュクラス：アニメーション読み込み（.x）：メッシュデータがまだ存在しません。\n");
}

// A key block of matrices (type 4) is passed over; it makes no keys, however
// many it claims.
TEST_F(XSkinReaderTest, SkippedMatrixKeysMakeNoKeys) {
  // The key block says type 4 and claims 5000 keys, followed only by 5000 spaces.
  const std::string text = writers::BuildXSkin(SkinTree(), {}) +
                           "AnimationSet still {\n Animation {\n  { arm }\n  AnimationKey {\n   4;\n   5000;\n  }\n }\n}\n" +
                           std::string(5000, ' ');
  vq::test::HeapPeak peak;
  ASSERT_EQ(ReadSkin(text), S_OK);
  ASSERT_EQ(reader_.animations.size(), 1u);
  // The set is kept, but it has no keys.
  EXPECT_TRUE(reader_.animations[0].keys.empty());
  if (vq::test::HeapPeak::Available()) {
    EXPECT_LT(peak.Bytes(), 64 * text.size());
  }
}

TEST_F(XSkinReaderTest, KeyCountBeyondWhatTheTextHoldsIsRefusedBeforeAllocating) {
  // 100000 rotation keys are claimed, but only 100000 spaces follow.
  const std::string text = writers::BuildXSkin(SkinTree(), {}) +
                           "AnimationSet wave {\n Animation {\n  { arm }\n  AnimationKey {\n   0;\n   100000;\n" +
                           std::string(100000, ' ');
  vq::test::HeapPeak peak;
  EXPECT_EQ(ReadSkin(text), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"スキンメッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"});
  if (vq::test::HeapPeak::Available()) {
    EXPECT_LT(peak.Bytes(), 8 * text.size());
  }
}

// Every key of a set holds every bone. Together the sets may hold no more
// bone keys than the file could write out at the smallest size of a key.
TEST_F(XSkinReaderTest, KeysHoldingFarMoreBonesThanTheFileWritesAreRefused) {
  writers::XFrame root = SkinTree();
  writers::XFrame* parent = &root.children[0].children[0];
  for (int i = 0; i < 97; ++i) {  // 100 bones
    parent->children = {Frame("b" + std::to_string(i))};
    parent = &parent->children[0];
  }
  // Type 0 rotation keys, one per time.
  writers::XAnimationKeys turns{0, {}, {}};
  for (int k = 0; k < 400; ++k) {
    turns.times.push_back(k);
    turns.values.push_back({1, 0, 0, 0});
  }
  writers::XAnimation arm{"arm", {turns}};  // 400 keys × 100 bones
  const std::string text = writers::BuildXSkin(root, {{"wave", {arm}}});
  // The test only holds if the text size divided by 11 stays below the 400 × 100 bone keys the set
  // would make.
  ASSERT_LT(text.size() / 11, 400u * 100u);
  vq::test::HeapPeak peak;
  EXPECT_EQ(ReadSkin(text), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"スキンメッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n"});
  if (vq::test::HeapPeak::Available()) {
    // The peak stays below 16 bytes per character of the text.
    EXPECT_LT(peak.Bytes(), 16 * text.size());
  }
}

TEST_F(XSkinReaderTest, FilesCutInsideAFrameOrAnAnimationSetFail) {
  const std::string full = writers::BuildXSkin(SkinTree(), Sets());
  // Between the frame tree and the set's first word a cut file is whole.
  const std::size_t setAt = full.find("AnimationSet");
  // Cuts every 5 characters; the full file itself is never read.
  for (std::size_t size = 0; size + 1 < full.size(); size += 5) {
    // Skips the cuts close to the start of "AnimationSet", where the cut file still reads as
    // whole.
    if (size + 2 >= setAt && size <= setAt + 12) continue;
    XSkinReader reader;
    ASSERT_TRUE(writers::WriteText("cut.x", full.substr(0, size)));
    EXPECT_EQ(reader.Read("cut.x"), E_FAIL) << "cut at " << size;
  }
}

}  // namespace
