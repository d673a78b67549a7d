// This edition's stage: "dat/field.dat" read as a table of good and damaged
// files, the meshes loaded with their blend modes, placed and scrolled under
// the fighters' centre, drawn with their own states on a headless device
// with the row's light, and the picture cleared with the row's colour.
#include "virelquand/battle/field/manage_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/core/vertex_types.h"
#include "demo/writers/byte_io.h"
#include "demo/writers/field_writer.h"
#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/manage_camera.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/mesh/d3d_model.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;
using writers::FieldMesh;
using writers::FieldStage;

const char* const kNoFile = "フィールド管理クラス：クラス生成：ファイルのオープンに失敗しました。\n";
const char* const kBadData = "フィールド管理クラス：クラス生成：情報が不正です。\n";
const char* const kNotFound = "フィールド管理クラス：クラス生成：該当するデータが見つかりませんでした。\n";
const char* const kNoMesh = "フィールド管理クラス：クラス生成：オブジェクトメッシュの読み込みに失敗しました。\n";

// A flat square of 2h x 2h on y = 0 facing up, its texture once across it.
writers::NmdMesh Floor(float h, const std::string& texture) {
  writers::NmdMesh m;
  m.name = "floor";
  for (float z : {-h, h})
    for (float x : {-h, h}) {
      writers::NmdVertex v;
      v.position = {x, 0, z};
      v.normal = {0, 1, 0};
      v.u = x > 0 ? 1.0f : 0.0f;
      v.v = z > 0 ? 0.0f : 1.0f;
      m.vertices.push_back(v);
    }
  m.indices = {0, 2, 1, 1, 2, 3};
  writers::NmdMaterial mat;
  mat.name = "ground";
  mat.texture = texture;
  mat.triangleCount = 2;
  m.materials = {mat};
  return m;
}

// A wall of 2h x h standing at z = d, facing the fighters.
writers::NmdMesh Wall(float h, float d) {
  writers::NmdMesh m;
  m.name = "wall";
  for (float y : {0.0f, h})
    for (float x : {-h, h}) {
      writers::NmdVertex v;
      v.position = {x, y, d};
      v.normal = {0, 0, -1};
      m.vertices.push_back(v);
    }
  m.indices = {0, 1, 2, 2, 1, 3};
  writers::NmdMaterial mat;
  mat.name = "wall";
  mat.diffuse = {1, 0, 0, 0.5f};
  mat.triangleCount = 2;
  m.materials = {mat};
  return m;
}

// Row 0: a floor (opaque, depth on) and a wall (blend mode 2, alpha test,
// no depth writes); row 1: no meshes, a clear colour of alpha 0.
std::vector<FieldStage> TwoRows() {
  FieldStage a;
  a.background = {0.25f, 0.5f, 0.75f, 1.0f};
  a.scrollFactor = 0.01f;
  a.meshes = {FieldMesh{"floor.nmd", VERTEXTYPE_V_T, 1, 1, 0, 0}, FieldMesh{"wall.nmd", VERTEXTYPE_V, 1, 0, 2, 1}};
  a.ambience = {501, 0};
  a.light1 = {1.0f, 0.5f, 0.25f, 1.0f};
  a.light2 = {0.2f, 0.3f, 0.4f, 1.0f};
  a.lightDirection = {0, -2, 0};
  FieldStage b;
  b.background = {0.1f, 0.2f, 0.3f, 0.0f};
  b.ambience = {0, 502};
  b.light1 = {0.5f, 0.5f, 0.5f, 1.0f};
  b.lightDirection = {1, 0, 0};
  return {a, b};
}

std::vector<writers::Dat1File> Files(const Bytes& fieldDat) {
  return {{"dat/field.dat", fieldDat},
          {"obj/floor.nmd", writers::BuildNmd(Floor(100, "white.bmt"))},
          {"obj/wall.nmd", writers::BuildNmd(Wall(100, 90))},
          {"obj/white.bmt", writers::BuildBmt(1, 1, {0xFFFFFFFF}, {0})}};
}

// The bytes of the two rows: header 8; row 0 from 8 with its two meshes;
// row 1 after it.
constexpr std::size_t kRow0 = 8;
constexpr std::size_t kRow0Mesh0 = kRow0 + 24;
constexpr std::size_t kRow1 = kRow0Mesh0 + (24 + 9) + (24 + 8) + 52;

Bytes Good() { return writers::BuildFieldDat(TwoRows()); }

Bytes WithWord(std::size_t at, std::uint32_t value) {
  Bytes b = Good();
  writers::SetU32(b, at, value);
  return b;
}

Bytes Cut(std::size_t size) {
  Bytes b = Good();
  b.resize(size);
  return b;
}

Bytes WithName(const std::string& name) {
  std::vector<FieldStage> rows = TwoRows();
  rows[0].meshes[1].name = name;
  return writers::BuildFieldDat(rows);
}

// A field.dat, the row asked for, and what Create answers.
struct ReadCase {
  const char* name;
  std::function<Bytes()> file;
  int row;
  HRESULT result;
  const char* message;  // shown, or null for none
  int meshes;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const std::string kName99 = std::string(95, 'n') + ".nmd";
const std::string kName100 = std::string(96, 'n') + ".nmd";

const ReadCase kReadCases[] = {
    {"FirstRow", Good, 0, S_OK, nullptr, 2},
    {"RowWithoutMeshes", Good, 1, S_OK, nullptr, 0},
    {"UpperCaseMagic", [] {
       Bytes b = Good();
       b[0] = 'F', b[1] = 'L', b[2] = 'D';
       return b;
     }, 1, S_OK, nullptr, 0},
    {"OnePastTheLastRow", Good, 2, E_FAIL, kNotFound, 0},
    {"NegativeRow", Good, -1, E_FAIL, kNotFound, 0},
    {"OtherMagic", [] { return writers::BuildFieldDat(TwoRows(), "fld0"); }, 0, E_FAIL, kBadData, 0},
    {"Empty", [] { return Bytes{}; }, 0, E_FAIL, kBadData, 0},
    {"CutInTheRowCount", [] { return Cut(6); }, 0, E_FAIL, kBadData, 0},
    {"NoRowsAtAll", [] { return WithWord(4, 0); }, 0, E_FAIL, kNotFound, 0},
    {"RowCountPastTheEnd", [] { return WithWord(4, 3); }, 2, E_FAIL, kBadData, 0},
    {"HugeRowCount", [] { return WithWord(4, 0xFFFFFFFF); }, 1000000, E_FAIL, kBadData, 0},
    {"MeshCountPastTheEnd", [] { return WithWord(kRow0, 1000); }, 0, E_FAIL, kBadData, 0},
    {"MeshCountPastTheEndBeforeTheRow", [] { return WithWord(kRow0, 0xFFFFFFFF); }, 1, E_FAIL, kBadData, 0},
    {"NameLengthPastTheEnd", [] { return WithWord(kRow0Mesh0, 0x7FFFFFFF); }, 0, E_FAIL, kBadData, 0},
    {"NameLengthPastTheEndBeforeTheRow", [] { return WithWord(kRow0Mesh0, 0xFFFFFFF0); }, 1, E_FAIL, kBadData, 0},
    {"NameOf99Characters", [] { return WithName(kName99); }, 0, S_OK, nullptr, 2},
    {"NameOf100Characters", [] { return WithName(kName100); }, 0, E_FAIL, kBadData, 0},
    {"CutInTheLight", [] { return Cut(kRow1 - 4); }, 0, E_FAIL, kBadData, 0},
    {"LastRowCutStillGivesTheFirst", [] { return Cut(Good().size() - 1); }, 0, S_OK, nullptr, 2},
    {"LastRowCut", [] { return Cut(Good().size() - 1); }, 1, E_FAIL, kBadData, 0},
    {"MeshFileMissing", [] { return WithName("gone.nmd"); }, 0, E_FAIL, kNoMesh, 0},
    {"NotAMeshName", [] { return WithName("wall.bmt"); }, 0, E_FAIL, kNoMesh, 0},
};

class FieldReadTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  vq::test::LogCapture log_;
};

TEST_P(FieldReadTest, CreateAnswersAsTheFileDeserves) {
  const ReadCase& c = GetParam();
  std::vector<writers::Dat1File> files = Files(c.file());
  files.push_back({"obj/" + kName99, writers::BuildNmd(Wall(10, 10))});
  vq::test::TestArchive archive(files);
  CManageD3D env;  // no device: the meshes load their data alone
  CManageField field;
  EXPECT_EQ(field.Create(&env, c.row), c.result);
  EXPECT_EQ(field.GetMeshCount(), c.meshes);
  EXPECT_EQ(field.showField, c.meshes > 0 ? 1 : 0);
  EXPECT_EQ(field.showEffects, c.result == S_OK ? 1 : 0);
  if (c.message) {
    EXPECT_TRUE(log_.Has(c.message, 1)) << c.message;
  } else {
    EXPECT_EQ(log_.Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FieldReadTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(FieldDataTest, RowsCarryTheirValues) {
  vq::test::TestArchive archive(Files(Good()));
  CManageD3D env;
  CManageField field;
  ASSERT_EQ(field.Create(&env, 0), S_OK);
  EXPECT_EQ(field.GetFieldNumber(), 0);
  EXPECT_EQ(field.GetAmbientEffect(0), 501);
  EXPECT_EQ(field.GetAmbientEffect(1), 0);
  EXPECT_FLOAT_EQ(field.GetScrollFactor(), 0.01f);
  EXPECT_FLOAT_EQ(field.GetClearColour()[2], 0.75f);
  const CManageField::Mesh& floor = field.GetMesh(0);
  const CManageField::Mesh& wall = field.GetMesh(1);
  ASSERT_EQ(floor.model->GetMesh().materials.size(), 1u);
  EXPECT_EQ(floor.model->GetMesh().materials[0].name, "ground");
  EXPECT_EQ(floor.model->GetVertexType(), VERTEXTYPE_V_T);
  EXPECT_EQ(wall.entry.objectWord, 2) << "the wall's blend mode";
  EXPECT_EQ(wall.entry.depthWrite, 0);
  EXPECT_EQ(wall.entry.alphaTest, 1);

  // Another row of the same file; the first row's meshes go.
  ASSERT_EQ(field.Create(&env, 1), S_OK);
  EXPECT_EQ(field.GetMeshCount(), 0);
  EXPECT_EQ(field.GetAmbientEffect(1), 502);
  EXPECT_EQ(field.showField, 0);
  EXPECT_EQ(field.showEffects, 1);

  vq::test::LogCapture log;
  EXPECT_EQ(field.Create(nullptr, 0), E_POINTER);
  EXPECT_TRUE(log.Has("フィールド管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
}

TEST(FieldDataTest, WithoutTheFileCreateFails) {
  vq::test::LogCapture log;
  vq::test::TestArchive archive({{"dat/other.dat", Bytes{1}}});
  CManageD3D env;
  CManageField field;
  EXPECT_EQ(field.Create(&env, 0), E_FAIL);
  EXPECT_TRUE(log.Has(kNoFile, 1));
  EXPECT_EQ(field.GetMeshCount(), 0);
}

TEST(FieldDataTest, ClearColourBytesStayInRange) {
  const float nan = std::nanf("");
  struct Case {
    std::vector<float> rgba;
    D3DCOLOR expected;
  };
  for (const Case& c : {Case{{0.25f, 0.5f, 0.75f, 1.0f}, 0xFF4080BFu}, Case{{-1.0f, 2.0f, 0.0f, 0.5f}, 0x8000FF00u},
                        Case{{nan, 1.0f, 1e30f, -1e30f}, 0x0000FFFFu}}) {
    EXPECT_EQ(CManageField::ClearColour(c.rgba.data()), c.expected);
  }
}

constexpr int kWidth = 160, kHeight = 120;

class FieldDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0, 0, 640, 480), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    env_.SetRenderState(D3DRS_ALPHAREF, 0x40);
    env_.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Looking down at the floor's centre from above and in front.
    ASSERT_EQ(camera_.Create(&env_, 45.0f, 0.75f, 1.0f, 5000.0f), S_OK);
    const D3DXVECTOR3 eye(0, 40, -40), target(0, 0, 0);
    camera_.MoveEye(&eye, 0);
    camera_.MoveTarget(&target, 0);
    camera_.ChangeFov(45.0f, 0);
    ASSERT_EQ(camera_.Update(1, 1), S_OK);
    // Another light before the field's.
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1}, none[4] = {0, 0, 0, 1};
    const D3DXVECTOR3 side(1, 0, 0);
    env_.SetLight(1, grey, none, &side);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }
  DWORD Centre() { return Pixel(kWidth / 2, kHeight / 2); }
  void Paint(DWORD colour) {
    device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
  }

  vq::test::TestDevice8 device_{kWidth, kHeight};
  vq::test::TestArchive archive_{Files(Good())};
  vq::test::LogCapture log_;
  CManageD3D env_;
  CManageCamera camera_;
  CManageField field_;
};

TEST_F(FieldDrawTest, TheRowsLightIsSet) {
  ASSERT_EQ(field_.Create(&env_, 0), S_OK);
  ASSERT_EQ(field_.SetLights(), S_OK);
  EXPECT_EQ(env_.GetLightType(), kDirectionalLight);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(env_.GetLightDiffuse()[i], TwoRows()[0].light1[i]) << i;
    EXPECT_FLOAT_EQ(env_.GetLightAmbient()[i], TwoRows()[0].light2[i]) << i;
  }
  EXPECT_FLOAT_EQ(env_.GetLightDirection().y, -1.0f) << "normalised";
  EXPECT_FLOAT_EQ(env_.GetLightDirection().x, 0.0f);

  ASSERT_EQ(field_.Create(&env_, 1), S_OK);
  ASSERT_EQ(field_.SetLights(), S_OK);
  EXPECT_FLOAT_EQ(env_.GetLightDiffuse()[0], 0.5f);
  EXPECT_FLOAT_EQ(env_.GetLightDirection().x, 1.0f);
}

TEST_F(FieldDrawTest, TheStageShowsInItsLightAndHidesWhenSwitchedOff) {
  ASSERT_EQ(field_.Create(&env_, 0), S_OK);
  ASSERT_EQ(field_.SetLights(), S_OK);
  const D3DXVECTOR3 centre(0, 0, 0);
  ASSERT_EQ(field_.Update(&centre), S_OK);
  ASSERT_EQ(field_.ClearBackground(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(2, 2), 0x4080BF)) << "the row's clear colour above the horizon";
  ASSERT_EQ(field_.Draw(), S_OK);
  // The white floor, lit from straight above: the light's diffuse colour.
  EXPECT_TRUE(vq::test::ColourNear(Centre(), 0xFF8040, 3));
  // The last mesh's states and blend mode are the environment's now.
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), TRUE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZWRITEENABLE), FALSE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ALPHATESTENABLE), TRUE);
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ALPHA);

  // The script's switch hides the meshes: only the clear colour stays.
  field_.showField = 0;
  ASSERT_EQ(field_.ClearBackground(), S_OK);
  ASSERT_EQ(field_.Draw(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Centre(), 0x4080BF));
}

TEST_F(FieldDrawTest, ARowWithoutMeshesClearsOnlyTheDepthWhenItsAlphaIs0) {
  ASSERT_EQ(field_.Create(&env_, 1), S_OK);
  Paint(0xFF00FF00);
  ASSERT_EQ(field_.ClearBackground(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Centre(), 0x00FF00)) << "the picture before stays";
  ASSERT_EQ(field_.Draw(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Centre(), 0x00FF00));
  const D3DXVECTOR3 centre(5, 0, 5);
  EXPECT_EQ(field_.Update(&centre), S_OK);
  EXPECT_EQ(field_.GetPosition(), D3DXVECTOR3(0, 0, 0)) << "nothing to move";
}

TEST_F(FieldDrawTest, TheMeshesFollowTheCentreAndTheGroundScrolls) {
  ASSERT_EQ(field_.Create(&env_, 0), S_OK);
  const D3DXVECTOR3 centre(30, 0, -12);
  ASSERT_EQ(field_.Update(&centre), S_OK);
  const D3DXVECTOR3 placed(30, -0.5f, -12);
  EXPECT_EQ(field_.GetPosition(), placed);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(field_.GetMesh(i).model->GetPosition(), placed) << i;
  // The first mesh's texture moves by the scroll factor; the wall's does not.
  for (const MeshVertex& v : field_.GetMesh(0).model->GetMesh().vertices) {
    EXPECT_FLOAT_EQ(v.u, v.baseU + 0.01f * 30);
    EXPECT_FLOAT_EQ(v.v, v.baseV + 0.01f * -12);
  }
  for (const MeshVertex& v : field_.GetMesh(1).model->GetMesh().vertices) EXPECT_EQ(v.u, v.baseU);

  // Drawn, then the same centre again: nothing is placed or scrolled anew.
  ASSERT_EQ(field_.Draw(), S_OK);
  ASSERT_EQ(field_.GetMesh(0).model->VerticesDirty(), 0);
  ASSERT_EQ(field_.GetMesh(0).model->MatrixDirty(), 0);
  ASSERT_EQ(field_.Update(&centre), S_OK);
  EXPECT_EQ(field_.GetMesh(0).model->VerticesDirty(), 0);
  EXPECT_EQ(field_.GetMesh(0).model->MatrixDirty(), 0);

  // A step later the ground has moved on with them, not accumulated.
  const D3DXVECTOR3 later(31, 0, -12);
  ASSERT_EQ(field_.Update(&later), S_OK);
  EXPECT_FLOAT_EQ(field_.GetMesh(0).model->GetMesh().vertices[0].u,
                  field_.GetMesh(0).model->GetMesh().vertices[0].baseU + 0.31f);
  EXPECT_EQ(field_.Update(nullptr), S_OK);
}

TEST_F(FieldDrawTest, TranslucentMeshesDrawInTheirBlendModesPass) {
  ASSERT_EQ(field_.Create(&env_, 0), S_OK);
  EXPECT_EQ(field_.GetMesh(0).model->GetMaterialStates().size(), 1u);
  // The wall (blend mode 2) stands behind the floor's far edge; seen from
  // the front at eye level it covers the middle of the picture.
  const D3DXVECTOR3 eye(0, 50, -200), target(0, 50, 0);
  camera_.MoveEye(&eye, 0);
  camera_.MoveTarget(&target, 0);
  ASSERT_EQ(camera_.Update(1, 1), S_OK);
  ASSERT_EQ(field_.SetLights(), S_OK);
  const D3DXVECTOR3 centre(0, 0.5f, 0);
  ASSERT_EQ(field_.Update(&centre), S_OK);
  Paint(0xFF0000FF);
  ASSERT_EQ(field_.Draw(), S_OK);
  // The light falls along the wall: its red is the row's ambient 0.2, at
  // alpha 0.5 over the blue.
  EXPECT_TRUE(vq::test::ColourNear(Centre(), 0x1A0080, 4));
}

}  // namespace
