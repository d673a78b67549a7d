// The mesh classes without a window: loading, setters, texture scrolling,
// and the skinned model's playing through CD3DSkinModel.
#include "virelquand4/engine/mesh/d3d_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/dat1_writer.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_models.h"
#include "virelquand4/engine/mesh/d3d_skin_model.h"
#include "common/files/ext_file.h"

using namespace vq4;

namespace {

using vq::test::Quad;
using vq::test::Walker;

// Serves its files through the process-wide archive reader, in a folder of its own.
class ModelTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp skips the test body, so no test runs without its scratch folder.
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // archive_ is destroyed after TearDown, so the process-wide pointer is cleared here to keep it
  // from pointing at a dead reader in later tests.
  void TearDown() override { g_pExtFile = nullptr; }
  // Writes the files as one archive in the current folder, registers it, and only then publishes
  // it through g_pExtFile. An ASSERT here returns from Serve alone, but the failure still fails
  // the test.
  void Serve(const std::vector<writers::Dat1File>& files) {
    ASSERT_TRUE(writers::WriteBytes("vsobj.dat", writers::BuildDat1(files)));
    ASSERT_EQ(archive_.AddArchive("vsobj.dat"), S_OK);
    g_pExtFile = &archive_;
  }

  // Members are built in this order and destroyed in reverse, so archive_ goes first and the
  // folder last.
  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  CExtFile archive_;
};

// One row per file name: the expected HRESULT from Create and the one message expected in the log,
// or null when nothing should be shown.
struct NameCase {
  const char* file;
  HRESULT result;
  const char* shown;  // null: loads
};

// Lets gtest print a row by its file name rather than as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.file; }

const char kTooShort[] = "メッシュクラス：読み込み（準備）：ファイル名が短すぎます。\n";
const char kInvalid[] = "メッシュクラス：読み込み（準備）：ファイル名が不正です。\n";

// The three- and four-character names get kTooShort; the wrong endings get kInvalid, including
// ".NMD", so the ending comparison is case sensitive.
const NameCase kNames[] = {
    {"a.x", E_INVALIDARG, kTooShort},
    {"ab.x", E_INVALIDARG, kTooShort},
    {"obj/quad.nmd", S_OK, nullptr},
    {"obj/walk.smd", S_OK, nullptr},  // the NMD reader takes the mesh part
    {"obj/quad.NMD", E_INVALIDARG, kInvalid},
    {"obj/quad.bmd", E_INVALIDARG, kInvalid},
    {"obj/quad.tga", E_INVALIDARG, kInvalid},
};

// Combines the archive fixture with the name rows.
class ModelNameTest : public ModelTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ModelNameTest, ChoosesTheReaderByTheEnding) {
  // "obj/quad.NMD" is served too, so its refusal comes from the name check and not from a missing
  // file.
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())},
         {"obj/quad.NMD", writers::BuildNmd(Quad())},
         {"obj/walk.smd", writers::BuildSmd(Walker())}});
  CD3DModel model;
  // No device is passed; the folder and the final argument are the same for every row.
  EXPECT_EQ(model.Create(nullptr, GetParam().file, "obj/", 1), GetParam().result);
  // A load shows nothing and leaves one mesh; a refusal shows exactly one line.
  if (GetParam().shown == nullptr) {
    EXPECT_TRUE(log_.Shown().empty());
    EXPECT_EQ(model.GetMeshCount(), 1u);
  } else {
    ASSERT_EQ(log_.Shown().size(), 1u);
    EXPECT_EQ(log_.Shown()[0], GetParam().shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ModelNameTest, ::testing::ValuesIn(kNames));

// With no folder given, the name is still the file's stem: "obj/quad.nmd" gives "quad".
TEST_F(ModelTest, CreateSetsTheDefaults) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())}});
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", nullptr, 1), S_OK);
  EXPECT_EQ(model.GetName(), "quad");
  EXPECT_EQ(model.GetVisible(), 1);
  EXPECT_EQ(model.GetBlendMode(), 2);
  EXPECT_EQ(model.GetWorldMatrix(), IdentityMatrix());
  EXPECT_EQ(model.VerticesStale(), 1);
  EXPECT_EQ(model.GetReflectionFactor(), 0.0f);
  EXPECT_EQ(model.GetMesh(0)->materials[0].drawnDiffuse.r, 0.5f);
}

// bytes is a plain function pointer, which the capture-free lambdas below convert to, so each row
// builds its file only when it runs.
struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> (*bytes)();
  const char* shown;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

// Every damage is reported with the same message, whatever part of the file is wrong.
const DamageCase kDamaged[] = {
    {"wrong magic", [] { return writers::BuildNmd(Quad(), "bmd_"); },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
    {"three bytes", [] { return std::vector<std::uint8_t>{'n', 'm', 'd'}; },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
    {"cut in the indices",
     [] {
       std::vector<std::uint8_t> b = writers::BuildNmd(Quad());
       // Dropping three bytes cuts into the last index, so the reader runs out while it is still
       // reading indices.
       b.resize(b.size() - 3);
       return b;
     },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
    // The smallest file with a triangle and no indices: magic, empty name,
    // no materials, vertices or indices, one triangle.
    {"a triangle without indices",
     [] {
       return std::vector<std::uint8_t>{'n', 'm', 'd', '_', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
     },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
    {"more triangles than the indices hold",
     [] {
       writers::NmdMesh m = Quad();
       // The file itself stays small, so the reader must compare the count with the six indices it
       // actually holds before it allocates anything.
       m.triangleCount = 0x10000000;  // an index buffer of 1.5 GB
       return writers::BuildNmd(m);
     },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
    {"a material beyond the triangles",
     [] {
       writers::NmdMesh m = Quad();
       // The run's end, 1 + 0x7FFFFFFF = 0x80000000, lies far past the quad's triangles and just
       // past the largest signed 32-bit value.
       m.materials[0].firstTriangle = 1;
       m.materials[0].triangleCount = 0x7FFFFFFF;
       return writers::BuildNmd(m);
     },
     "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n"},
};

class ModelDamageTest : public ModelTest, public ::testing::WithParamInterface<DamageCase> {};

// A refused file also leaves no mesh behind, so GetMeshCount stays at 0.
TEST_P(ModelDamageTest, FailsWithoutReadingPastTheFile) {
  Serve({{"obj/bad.nmd", GetParam().bytes()}});
  CD3DModel model;
  EXPECT_EQ(model.Create(nullptr, "obj/bad.nmd", "obj/", 1), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], GetParam().shown);
  EXPECT_EQ(model.GetMeshCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelDamageTest, ::testing::ValuesIn(kDamaged));

TEST_F(ModelTest, MissingFileFailsWithTheOpenMessage) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())}});
  CD3DModel model;
  EXPECT_EQ(model.Create(nullptr, "obj/none.nmd", "obj/", 1), E_FAIL);
  // Only the last line is compared, because the archive reader shows its own line before the
  // model's.
  ASSERT_FALSE(log_.Shown().empty());  // the archive reader shows its own line first
  EXPECT_EQ(log_.Shown().back(), "メッシュクラス：読み込み（.nmd、.bmd）：ファイルのオープンに失敗しました。\n");
}

// The file stores "Body.bmt". "other.bmt" does not match. "BODY.BMT" matches regardless of case
// but has an empty replacement and is passed over. Of the two "body.bmt" entries, the first one
// wins, and the folder is put in front of it.
TEST_F(ModelTest, AliasInAnotherLetterCaseReplacesTheTextureName) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad("Body.bmt"))}});
  CD3DModel model;
  model.AddTextureAlias("other.bmt", "");
  model.AddTextureAlias("BODY.BMT", "");  // empty replacements are passed over
  model.AddTextureAlias("body.bmt", "body_red.bmt");
  model.AddTextureAlias("body.bmt", "body_blue.bmt");
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", "obj/", 1), S_OK);
  EXPECT_EQ(model.GetMesh(0)->materials[0].textureName, "obj/body_red.bmt");
}

// Five aliases fit. The sixth returns 1, the value of S_FALSE, rather than S_OK or an error code.
TEST_F(ModelTest, SixthAliasIsRefused) {
  CD3DModel model;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(model.AddTextureAlias("a", "b"), S_OK);
  EXPECT_EQ(model.AddTextureAlias("a", "b"), 1);
}

// Scrolling sets u and v from each vertex's base coordinates and not from their current values:
// base u 0.3 plus 0.5, applied twice, gives 0.8 and not 1.3.
TEST_F(ModelTest, ScrollingTwiceLeavesBasePlusOffsetOnce) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad("water.bmt"))}});
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", "obj/", 1), S_OK);
  // Update clears the stale flag first, so the check below shows that scrolling itself marks the
  // vertices stale again.
  model.Update();
  const float offset[2] = {0.5f, 0.0f};
  model.ScrollTexture("obj/water.bmt", offset);
  model.ScrollTexture("obj/water.bmt", offset);
  EXPECT_EQ(model.VerticesStale(), 1);
  const MeshVertex& v = model.GetMesh(0)->vertices[3];
  EXPECT_FLOAT_EQ(v.u, 0.3f + 0.5f);
  EXPECT_FLOAT_EQ(v.v, 0.6f);
  const float back[2] = {0.0f, 0.25f};
  model.ScrollTexture("obj/other.bmt", back);  // names no material: nothing moves
  EXPECT_FLOAT_EQ(model.GetMesh(0)->vertices[3].u, 0.8f);
  // A null name scrolls every material: u returns to its base 0.3, and v becomes 0.6 + 0.25 =
  // 0.85.
  model.ScrollTexture(nullptr, back);
  EXPECT_FLOAT_EQ(model.GetMesh(0)->vertices[3].u, 0.3f);
  EXPECT_FLOAT_EQ(model.GetMesh(0)->vertices[3].v, 0.85f);
}

// The rotation is given in degrees. The matrix is built as scale, then rotation, then translation,
// in D3DX's row-vector layout.
TEST_F(ModelTest, MatrixFollowsScaleRotationAndPosition) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())}});
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", "obj/", 1), S_OK);
  const D3DXVECTOR3 scale(1, 2, 1), position(3, 4, 5), turn(0, 90, 0);
  model.SetScaleXYZ(&scale);
  model.SetPosition(&position);
  model.SetRotation(&turn);
  EXPECT_EQ(model.MatrixStale(), 1);
  model.Update();
  const D3DXMATRIX& w = model.GetWorldMatrix();
  // Scale first: y doubled; then about y by 90 degrees: x goes to -z.
  EXPECT_NEAR(w._22, 2.0f, 1e-6f);
  // Row 1 is the image of the x axis, and a 90-degree turn about y sends x to -z, so its z entry
  // is -1.
  EXPECT_NEAR(w._13, -1.0f, 1e-6f);
  EXPECT_EQ(w._41, 3.0f);
  EXPECT_EQ(w._43, 5.0f);
  // SetScale with a single value resets all three axes, so with the turn removed only the
  // translation is left.
  model.SetScale(1.0f);
  const D3DXVECTOR3 still(0, 0, 0);
  model.SetRotation(&still);
  model.Update();
  D3DXMATRIX expected;
  D3DXMatrixTranslation(&expected, 3, 4, 5);
  EXPECT_EQ(model.GetWorldMatrix(), expected) << "back to an unscaled matrix";
}

// SetMatrix overrides any earlier scale and leaves nothing to rebuild. Position is read back from
// the matrix's translation row, while scale reports 1.
TEST_F(ModelTest, SetMatrixIsTakenAsItIs) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())}});
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", "obj/", 1), S_OK);
  const D3DXVECTOR3 scale(2, 2, 2);
  model.SetScaleXYZ(&scale);
  D3DXMATRIX m;
  D3DXMatrixRotationZ(&m, 0.5f);
  m._41 = 7;
  model.SetMatrix(&m);
  EXPECT_EQ(model.MatrixStale(), 0);
  model.Update();
  EXPECT_EQ(model.GetWorldMatrix(), m);
  EXPECT_EQ(model.GetPosition().x, 7.0f);
  EXPECT_EQ(model.GetScale(), D3DXVECTOR3(1, 1, 1));
}

// drawnDiffuse is the loaded diffuse times the colour, with the model's alpha as a further factor
// on alpha. For example, r = 0.5 × 0.5 = 0.25 and a = 0.8 × 1.0 × 0.5 = 0.4.
TEST_F(ModelTest, ColourMultipliesEveryMaterialsDiffuse) {
  Serve({{"obj/quad.nmd", writers::BuildNmd(Quad())}});
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/quad.nmd", "obj/", 1), S_OK);
  const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  model.SetColor(colour);
  model.SetAlpha(0.5f);
  const MeshMaterial& m = model.GetMesh(0)->materials[0];
  EXPECT_FLOAT_EQ(m.drawnDiffuse.r, 0.25f);
  EXPECT_FLOAT_EQ(m.drawnDiffuse.g, 0.25f);
  EXPECT_FLOAT_EQ(m.drawnDiffuse.a, 0.4f);
  EXPECT_FLOAT_EQ(m.diffuse.a, 0.8f) << "the loaded colour stays";
}

// ---- DirectX text through the model ----

writers::XMesh Cube() {
  // A cube of 8 corners and six four-corner faces, all using one material. Each face becomes two
  // triangles, 12 in all.
  writers::XMesh x;
  x.positions = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  x.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  x.faceMaterials = {0, 0, 0, 0, 0, 0};
  x.materials = {writers::XMaterial{}};
  return x;
}

// No archive is served, so the .x file is read straight from the scratch folder. The name keeps
// only its first 20 characters.
TEST_F(ModelTest, DirectXCubeGetsComputedNormalsAndAShortName) {
  ASSERT_TRUE(writers::WriteText("a_rather_long_cube_name.x", writers::BuildXMesh(Cube())));
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "a_rather_long_cube_name.x", "obj/", 0), S_OK);
  EXPECT_EQ(model.GetName(), "a_rather_long_cube_n");
  const MeshData& mesh = *model.GetMesh(0);
  EXPECT_EQ(mesh.triangleCount, 12u);
  // Corner 6 lies in both triangles of the +x and +z faces and in one of the
  // +y face: the sum (2, 1, 2), normalized.
  EXPECT_NEAR(mesh.vertices[6].nx, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(mesh.vertices[6].ny, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(mesh.vertices[6].nz, 2.0f / 3, 1e-5f);
}

// With the last argument 3, the normals stay zero instead of being computed.
TEST_F(ModelTest, UnlitTypesKeepZeroNormals) {
  ASSERT_TRUE(writers::WriteText("cube.x", writers::BuildXMesh(Cube())));
  CD3DModel model;
  ASSERT_EQ(model.Create(nullptr, "cube.x", nullptr, 3), S_OK);
  EXPECT_EQ(model.GetMesh(0)->vertices[6].nx, 0.0f);
}

// Making the first face five-cornered is enough to fail the whole Create with a single message.
TEST_F(ModelTest, DirectXFailuresFailTheCreate) {
  writers::XMesh five = Cube();
  five.faces[0] = {0, 3, 2, 1, 4};
  ASSERT_TRUE(writers::WriteText("five.x", writers::BuildXMesh(five)));
  CD3DModel model;
  EXPECT_EQ(model.Create(nullptr, "five.x", nullptr, 0), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], "メッシュクラス：読み込み（.x）：五角以上の面が含まれています。\n");
}

// ---- the skinned model without a window ----

TEST_F(ModelTest, SkinModelRefusesCapitalSmdAndShortNames) {
  // The capital ".SMD" is served, so its refusal comes from the name check. "w.x" is too short,
  // and the two messages appear in call order.
  Serve({{"obj/walk.SMD", writers::BuildSmd(Walker())}});
  CD3DSkinModel model;
  EXPECT_EQ(model.Create(nullptr, "obj/walk.SMD", "obj/", 1, 1), E_INVALIDARG);
  EXPECT_EQ(model.Create(nullptr, "w.x", "obj/", 1, 1), E_INVALIDARG);
  ASSERT_EQ(log_.Shown().size(), 2u);
  EXPECT_EQ(log_.Shown()[0], "スキンメッシュクラス：読み込み（準備）：ファイル名が不正です。\n");
  EXPECT_EQ(log_.Shown()[1], "スキンメッシュクラス：読み込み（準備）：ファイル名が短すぎます。\n");
}

TEST_F(ModelTest, SkinModelCutInItsSkeletonFails) {
  std::vector<std::uint8_t> bytes = writers::BuildSmd(Walker());
  // Cutting ten bytes from the end falls in the skeleton part, and the skin reader reports it with
  // its .smd message.
  bytes.resize(bytes.size() - 10);
  Serve({{"obj/walk.smd", bytes}});
  CD3DSkinModel model;
  EXPECT_EQ(model.Create(nullptr, "obj/walk.smd", "obj/", 1, 1), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], "メッシュクラス：読み込み（.smd）：メッシュデータではありません。\n");
}

TEST_F(ModelTest, SkinModelWithMoreTrianglesThanIndicesFails) {
  writers::SmdModel walker = Walker();
  // Two triangles' indices cannot cover three triangles, so the load fails and no mesh is kept.
  walker.mesh.triangleCount = 3;  // two triangles' indices
  Serve({{"obj/walk.smd", writers::BuildSmd(walker)}});
  CD3DSkinModel model;
  EXPECT_EQ(model.Create(nullptr, "obj/walk.smd", "obj/", 1, 1), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], "メッシュクラス：読み込み（.smd）：メッシュデータではありません。\n");
  EXPECT_EQ(model.GetMeshCount(), 0u);
}

// Unlike the plain model, the skin model starts with a reflection factor of 1. Create has already
// advanced one frame, so frame 1 puts vertex 0 at y = 1 and frame 2 puts it at y = 2.
TEST_F(ModelTest, SkinModelHasAlreadyAdvancedOneFrameAndStepZeroHolds) {
  Serve({{"obj/walk.smd", writers::BuildSmd(Walker())}});
  CD3DSkinModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/walk.smd", "obj/", 1, 2), S_OK);
  EXPECT_EQ(model.GetReflectionFactor(), 1.0f);
  EXPECT_EQ(model.GetSkeleton().frameCounter(), 1u);
  // Vertex 0 at (0, 0, 0) rides the arm: y = (1 + 10 t) - 1.
  EXPECT_NEAR(model.GetMesh(0)->vertices[0].y, 1.0f, 1e-5f);
  // A step of zero leaves both the frame counter and the vertices where they were.
  ASSERT_EQ(model.Advance(0), S_OK);
  EXPECT_EQ(model.GetSkeleton().frameCounter(), 1u);
  EXPECT_NEAR(model.GetMesh(0)->vertices[0].y, 1.0f, 1e-5f);
  ASSERT_EQ(model.Advance(1), S_OK);
  EXPECT_EQ(model.GetSkeleton().frameCounter(), 2u);
  EXPECT_NEAR(model.GetMesh(0)->vertices[0].y, 2.0f, 1e-5f);
  // Without a device there are no buffers, so the vertices are never marked stale for upload.
  EXPECT_EQ(model.VerticesStale(), 0) << "no buffers to fill without a window";
}

// The bone matrices include the model's place: the arm bone sits at x = 10 and y = 1 + 10 × 0.2 =
// 3.
TEST_F(ModelTest, SkinModelBonesFollowTheModelsPlace) {
  Serve({{"obj/walk.smd", writers::BuildSmd(Walker())}});
  CD3DSkinModel model;
  ASSERT_EQ(model.Create(nullptr, "obj/walk.smd", "obj/", 1, 2), S_OK);
  const D3DXVECTOR3 place(10, 0, 0);
  model.SetPosition(&place);
  ASSERT_EQ(model.Advance(1), S_OK);  // y = 3
  D3DXMATRIX bone;
  ASSERT_NE(model.GetBoneMatrix(&bone, 1), nullptr);
  EXPECT_NEAR(bone._41, 10.0f, 1e-5f);
  EXPECT_NEAR(bone._42, 3.0f, 1e-5f);
  // The first argument chooses the current position (0) or one step back (1). Step 1 lies halfway
  // between this frame and the last one: x = (0 + 10) / 2 and y = (2 + 3) / 2.
  const float* now = model.GetBonePosition(0, 1);
  const float* back = model.GetBonePosition(1, 1);
  ASSERT_NE(now, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(now[0], 10.0f, 1e-5f);
  EXPECT_NEAR(back[0], 5.0f, 1e-5f);  // half of this frame's 10-unit move back
  EXPECT_NEAR(back[1], 2.5f, 1e-5f);
  // Only steps 0 and 1 are kept, and the walker has no bone 2.
  EXPECT_EQ(model.GetBonePosition(2, 1), nullptr);
  EXPECT_EQ(model.GetBoneMatrix(&bone, 2), nullptr);
}

// The arm frame sits at y = 1, and all eight cube corners hang fully on it with an offset of -1,
// so they follow the arm's animated height.
TEST_F(ModelTest, SkinModelFromDirectXText) {
  writers::XFrame arm;
  arm.name = "arm";
  arm.matrix = writers::TranslationMatrix16(0, 1, 0);
  writers::XFrame root;
  root.name = "root";
  root.children = {arm};
  root.hasMesh = true;
  root.mesh = Cube();
  root.mesh.materials[0].texture = "skin.bmt";
  writers::XSkinWeights w;
  w.bone = "arm";
  w.vertices = {0, 1, 2, 3, 4, 5, 6, 7};
  w.weights.assign(8, 1.0f);
  w.offset = writers::TranslationMatrix16(0, -1, 0);
  root.mesh.weights = {w};
  writers::XAnimation a;
  a.frame = "arm";
  a.keys = {{2, {0, 10}, {{0, 1, 0}, {0, 2, 0}}}};
  ASSERT_TRUE(writers::WriteText("body.x", writers::BuildXSkin(root, {{"lift", {a}}})));
  CD3DSkinModel model;
  // "SKIN.bmt" matches the stored "skin.bmt" regardless of case, so the .x reader uses the aliases
  // too.
  model.AddTextureAlias("SKIN.bmt", "skin_2p.bmt");
  ASSERT_EQ(model.Create(nullptr, "body.x", "obj/", 1, 1), S_OK);
  EXPECT_EQ(model.GetMesh(0)->materials[0].textureName, "obj/skin_2p.bmt");
  ASSERT_EQ(model.Advance(1), S_OK);  // t = 0.2: the arm 0.2 higher
  EXPECT_NEAR(model.GetMesh(0)->vertices[6].y, 1.2f, 1e-5f);
  EXPECT_EQ(model.ChangeAnimation("lift", 5, 1), S_OK);
  // An animation name the file does not have is refused as an invalid argument.
  EXPECT_EQ(model.ChangeAnimation("drop", 5, 1), E_INVALIDARG);
}

}  // namespace
