// The stage: "dat/field.dat" read with its checks, the meshes placed and
// scrolled under the fighters' midpoint, the clear colour and flags, and the
// ambience generators and their draws from the runtime's generator.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "demo/writers/field_writer.h"
#include "demo/writers/mesh_writers.h"
#include "platform/core/crt_rand.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/battle/field/field_ambient.h"
#include "virelquand4/battle/field/manage_field.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/effect/core/effect_numbers.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using writers::FieldMesh;
using writers::FieldStage;

const char* const kBadData = "フィールド管理クラス：クラス生成：情報が不正です。\n";
const char* const kNotFound = "フィールド管理クラス：クラス生成：該当するデータが見つかりませんでした。\n";
const char* const kNoFile = "フィールド管理クラス：クラス生成：ファイルのオープンに失敗しました。\n";

// Two stages: the first with two meshes, the second with none and ambience 3.
std::vector<FieldStage> TwoStages() {
  FieldStage a;
  a.background = {0.5f, 0.25f, 1.0f, 1.0f};
  a.scrollFactor = 0.01f;
  a.meshes = {FieldMesh{"ground.nmd", 1, 1, 1, 3, 0}, FieldMesh{"wall.nmd", 1, 1, 0, 0, 1}};
  a.ambience = {1, 9};
  a.light1 = {1, 0.5f, 0.25f, 1};
  a.lightDirection = {0, -2, 0};
  FieldStage b;
  b.background = {0.1f, 0.2f, 0.3f, 0.0f};
  b.ambience = {0, 3};
  return {a, b};
}

TEST(FieldData, ReadsTheChosenStage) {
  const std::vector<std::uint8_t> file = writers::BuildFieldDat(TwoStages());
  FieldEntry e;
  ASSERT_EQ(ParseFieldEntry(file.data(), file.size(), 0, &e), FieldParse::kOk);
  ASSERT_EQ(e.meshes.size(), 2u);
  EXPECT_EQ(e.meshes[0].name, "ground.nmd");
  EXPECT_EQ(e.meshes[0].vertexType, 1);
  EXPECT_EQ(e.meshes[0].objectWord, 3);
  EXPECT_EQ(e.meshes[1].depthWrite, 0);
  EXPECT_EQ(e.meshes[1].alphaTest, 1);
  EXPECT_FLOAT_EQ(e.scrollFactor, 0.01f);
  EXPECT_EQ(e.ambience[0], 1);
  EXPECT_EQ(e.ambience[1], 9);
  EXPECT_FLOAT_EQ(e.light1[1], 0.5f);
  EXPECT_FLOAT_EQ(e.lightDirection[1], -2.0f);

  ASSERT_EQ(ParseFieldEntry(file.data(), file.size(), 1, &e), FieldParse::kOk);
  EXPECT_TRUE(e.meshes.empty());
  EXPECT_EQ(e.ambience[1], 3);
  EXPECT_FLOAT_EQ(e.background[2], 0.3f);

  // The magic is compared without regard to case.
  const std::vector<std::uint8_t> upper = writers::BuildFieldDat(TwoStages(), "FLD_");
  EXPECT_EQ(ParseFieldEntry(upper.data(), upper.size(), 1, &e), FieldParse::kOk);
}

TEST(FieldData, RefusesBadFilesWithoutReadingPastThem) {
  const std::vector<std::uint8_t> file = writers::BuildFieldDat(TwoStages());
  FieldEntry e;
  e.scrollFactor = 42.0f;
  EXPECT_EQ(ParseFieldEntry(file.data(), file.size(), 2, &e), FieldParse::kNotFound);
  const std::vector<std::uint8_t> wrong = writers::BuildFieldDat(TwoStages(), "fld?");
  EXPECT_EQ(ParseFieldEntry(wrong.data(), wrong.size(), 0, &e), FieldParse::kBadData);
  // Every cut of the file short of its end is refused (stage 1 lies at the end).
  for (std::size_t n = 0; n < file.size(); ++n) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
    EXPECT_NE(ParseFieldEntry(cut.data(), cut.size(), 1, &e), FieldParse::kOk) << n;
  }
  // A mesh name length or a mesh count far beyond the file.
  std::vector<std::uint8_t> longName = file;
  longName[8 + 24] = 0xFF;
  longName[8 + 25] = 0xFF;
  EXPECT_EQ(ParseFieldEntry(longName.data(), longName.size(), 0, &e), FieldParse::kBadData);
  EXPECT_EQ(ParseFieldEntry(longName.data(), longName.size(), 1, &e), FieldParse::kBadData);
  std::vector<std::uint8_t> manyMeshes = file;
  manyMeshes[8 + 3] = 0x7F;
  EXPECT_EQ(ParseFieldEntry(manyMeshes.data(), manyMeshes.size(), 1, &e), FieldParse::kBadData);
  EXPECT_FLOAT_EQ(e.scrollFactor, 42.0f);  // untouched by every refusal
}

// A flat one-triangle mesh, enough to load and move.
std::vector<std::uint8_t> TriangleMesh() {
  writers::NmdMesh mesh;
  writers::NmdMaterial m;
  m.triangleCount = 1;
  mesh.materials = {m};
  writers::NmdVertex v;
  v.position = {0, 0, 0};
  mesh.vertices = {v, v, v};
  mesh.vertices[1].position = {1, 0, 0};
  mesh.vertices[1].u = 1.0f;
  mesh.vertices[2].position = {0, 0, 1};
  mesh.vertices[2].v = 1.0f;
  mesh.indices = {0, 1, 2};
  return writers::BuildNmd(mesh);
}

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 64.0f, 64.0f), S_OK);
    ASSERT_EQ(effects_.Create(&environment_, 0x2), S_OK);
  }
  // The stage's files and the pictures of the ambient effects it adds.
  std::vector<writers::Dat1File> Files(std::vector<std::uint8_t> field) {
    std::vector<writers::Dat1File> files = vq::test::EffectFiles();
    files.push_back({"dat/field.dat", std::move(field)});
    files.push_back({"obj/ground.nmd", TriangleMesh()});
    files.push_back({"obj/wall.nmd", TriangleMesh()});
    return files;
  }

  vq::test::TestDevice device_{64, 64};
  CManageD3D environment_;
  CManageEffect effects_;
  vq::test::LogCapture log_;
};

TEST_F(FieldTest, BadInputIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int index;
    const char* line;
  };
  std::vector<std::uint8_t> truncated = writers::BuildFieldDat(TwoStages());
  truncated.resize(truncated.size() - 10);
  const std::vector<Case> cases = {
      {"wrong magic", writers::BuildFieldDat(TwoStages(), "bmt_"), 0, kBadData},
      {"cut short", truncated, 1, kBadData},
      {"index equal to the count", writers::BuildFieldDat(TwoStages()), 2, kNotFound},
      {"negative index", writers::BuildFieldDat(TwoStages()), -1, kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vq::test::TestArchive archive(Files(c.file));
    log_.Clear();
    CManageField field;
    EXPECT_EQ(field.Create(&environment_, &effects_, c.index), E_FAIL);
    EXPECT_TRUE(log_.Has(c.line, 1));
    EXPECT_EQ(field.fieldEffectFlag, 0);
  }
  {
    vq::test::TestArchive archive({{"dat/other.dat", {1, 2, 3}}});
    log_.Clear();
    CManageField field;
    EXPECT_EQ(field.Create(&environment_, &effects_, 0), E_FAIL);
    EXPECT_TRUE(log_.Has(kNoFile, 1));
  }
  log_.Clear();
  CManageField field;
  EXPECT_EQ(field.Create(nullptr, &effects_, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("フィールド管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
}

TEST_F(FieldTest, StageFollowsTheMidpointAndScrollsItsGround) {
  vq::test::TestArchive archive(Files(writers::BuildFieldDat(TwoStages())));
  CManageField field;
  ASSERT_EQ(field.Create(&environment_, &effects_, 0), S_OK);
  EXPECT_EQ(field.fieldEffectFlag, 1);
  ASSERT_EQ(field.GetMeshCount(), 2);
  EXPECT_FLOAT_EQ(field.GetMesh(0)->GetScale().x, 20.0f);
  // Slot 0 has kind 1; slot 1's kind 9 makes nothing.
  ASSERT_NE(field.GetAmbience(0), nullptr);
  EXPECT_EQ(field.GetAmbience(1), nullptr);

  const D3DXVECTOR3 point(30.0f, 0.0f, -10.0f);
  ASSERT_EQ(field.Update(&point), S_OK);
  EXPECT_FLOAT_EQ(field.GetCentre().x, 30.0f);
  EXPECT_FLOAT_EQ(field.GetCentre().y, -0.5f);
  EXPECT_FLOAT_EQ(field.GetCentre().z, -10.0f);
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(field.GetMesh(i)->GetPosition().x, 30.0f);
  // Only the first mesh's texture scrolls: by centre x and z times the factor.
  const MeshData* ground = field.GetMesh(0)->GetMesh(0);
  const MeshData* wall = field.GetMesh(1)->GetMesh(0);
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(wall, nullptr);
  EXPECT_NEAR(ground->vertices[1].u, 1.0f + 0.3f, 1e-5f);
  EXPECT_NEAR(ground->vertices[1].v, -0.1f, 1e-5f);
  EXPECT_NEAR(wall->vertices[1].u, 1.0f, 1e-6f);

  // The same point again moves and scrolls nothing more.
  ASSERT_EQ(field.Update(&point), S_OK);
  EXPECT_NEAR(ground->vertices[1].u, 1.3f, 1e-5f);
  ASSERT_EQ(field.Step(), S_OK);
  EXPECT_EQ(field.GetAmbience(0)->GetStepCount(), 1);
  EXPECT_TRUE(log_.Lines().empty());
}

// Each mesh's word of the stage is its blend mode: the ground of stage 0 is
// drawn additively, the wall without blending.
TEST_F(FieldTest, EachMeshDrawsWithTheBlendModeItsWordNames) {
  vq::test::TestArchive archive(Files(writers::BuildFieldDat(TwoStages())));
  CManageField field;
  ASSERT_EQ(field.Create(&environment_, &effects_, 0), S_OK);
  ASSERT_EQ(field.GetMeshCount(), 2);
  EXPECT_EQ(field.GetMesh(0)->GetBlendMode(), 3);
  EXPECT_EQ(field.GetMesh(1)->GetBlendMode(), 0);
  ASSERT_EQ(field.Step(), S_OK);
  environment_.SetBlendMode(2);
  platform::d3d9::ClearRecordedCalls();
  platform::d3d9::StartRecording();
  ASSERT_EQ(field.Draw(), S_OK);
  platform::d3d9::StopRecording();
  // The blending states sent before each mesh's draw.
  std::vector<std::vector<DWORD>> before;  // per draw: blending on, source, destination
  std::vector<DWORD> state = {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
  for (const auto& c : platform::d3d9::RecordedCalls()) {
    if (c.call == platform::d3d9::Call::SetRenderState) {
      if (c.a == D3DRS_ALPHABLENDENABLE) state[0] = c.b;
      if (c.a == D3DRS_SRCBLEND) state[1] = c.b;
      if (c.a == D3DRS_DESTBLEND) state[2] = c.b;
    }
    if (c.call == platform::d3d9::Call::DrawIndexedPrimitive) before.push_back(state);
  }
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0], (std::vector<DWORD>{TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE}));
  EXPECT_EQ(before[1][0], static_cast<DWORD>(FALSE));
}

TEST_F(FieldTest, ClearUsesTheBackgroundAndKeepsThePictureWhenTransparent) {
  EXPECT_EQ(CManageField::ClearColour(std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}.data()), 0xFF8040FFu);
  EXPECT_EQ(CManageField::ClearColour(std::vector<float>{-1.0f, 2.0f, 0.0f, 0.5f}.data()), 0x8000FF00u);
  // A field.dat colour that is no number is taken as 0, never converted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(CManageField::ClearColour(std::vector<float>{nan, 1.0f, nan, nan}.data()), 0x0000FF00u);
  vq::test::TestArchive archive(Files(writers::BuildFieldDat(TwoStages())));
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    CManageField field;
    ASSERT_EQ(field.Create(&environment_, &effects_, index), S_OK);
    platform::d3d9::ClearRecordedCalls();
    platform::d3d9::StartRecording();
    EXPECT_EQ(field.ClearBackground(), S_OK);
    platform::d3d9::StopRecording();
    const auto clears = vq::test::RecordedCallsOf(platform::d3d9::Call::Clear);
    ASSERT_EQ(clears.size(), 1u);
    // Stage 1's background alpha is 0: only the depth buffer is cleared.
    EXPECT_EQ(clears[0].a, index == 0 ? static_cast<DWORD>(D3DCLEAR_ZBUFFER | D3DCLEAR_TARGET)
                                      : static_cast<DWORD>(D3DCLEAR_ZBUFFER));
    if (index == 0) {
      EXPECT_EQ(clears[0].b, 0xFF8040FFu);
    }
  }
}

TEST_F(FieldTest, AStageWithoutMeshesStillHasItsAmbience) {
  vq::test::TestArchive archive(Files(writers::BuildFieldDat(TwoStages())));
  CManageField field;
  ASSERT_EQ(field.Create(&environment_, &effects_, 1), S_OK);
  EXPECT_EQ(field.GetMeshCount(), 0);
  const D3DXVECTOR3 point(5.0f, 0.0f, 5.0f);
  ASSERT_EQ(field.Update(&point), S_OK);
  EXPECT_FLOAT_EQ(field.GetCentre().x, 0.0f);  // ignored without meshes
  EXPECT_EQ(field.Draw(), S_OK);
  ASSERT_NE(field.GetAmbience(1), nullptr);
  ASSERT_EQ(field.Step(), S_OK);
  EXPECT_EQ(field.GetAmbience(1)->GetStepCount(), 1);
  // Without a field effect manager no generator is made.
  CManageField plain;
  ASSERT_EQ(plain.Create(&environment_, nullptr, 1), S_OK);
  EXPECT_EQ(plain.GetAmbience(1), nullptr);
}

// The mist generators draw both chances every step, the first for 601 and
// the second for 602; the falling particles add three 603 every step.
TEST_F(FieldTest, AmbienceDrawsItsChancesEveryStep) {
  const D3DVECTOR centre{1.0f, 2.0f, 3.0f};
  struct Case {
    int kind;
    std::vector<int> script;
    int draws;
  };
  // 0 % 20 == 0 and 0 % 30 == 0: both chances hit and both are still drawn.
  const std::vector<Case> cases = {{1, {0, 0, 1, 1}, 4}, {2, {20, 7, 3, 30}, 4}, {3, {}, 0}};
  // The effects themselves draw for their own looks: here they are rows
  // that make nothing, so only the generators' draws are counted.
  using namespace effect_arg;
  static const EffectNumberRow kRowsThatMakeNothing[] = {OpenRow<N>(601, "Mist"), OpenRow<N>(602, "Mist"),
                                                        OpenRow<N>(603, "Fall")};
  vq4::SetEffectRowsForTest(kRowsThatMakeNothing);
  struct GameRowsAgain {
    ~GameRowsAgain() { vq4::SetEffectRowsForTest({}); }
  } gameRowsAgain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CFieldAmbient> ambience = MakeFieldAmbient(c.kind);
    ASSERT_NE(ambience, nullptr);
    ASSERT_EQ(ambience->Create(&effects_, &centre), S_OK);
    vq::SetRandScript(c.script.data(), c.script.size());
    for (int step = 0; step < 2; ++step) ASSERT_EQ(ambience->Update(), S_OK);
    EXPECT_EQ(vq::RandScriptDraws(), static_cast<std::size_t>(c.draws));
    vq::SetRandScript(nullptr, 0);
    EXPECT_EQ(ambience->GetStepCount(), 2);
  }
  for (int kind : {0, 4, -1}) EXPECT_EQ(MakeFieldAmbient(kind), nullptr);
  // A generator without an effect manager cannot add its effects.
  CFieldAmbient3 lost;
  ASSERT_EQ(lost.Create(nullptr, &centre), S_OK);
  EXPECT_EQ(lost.Update(), E_FAIL);
  EXPECT_EQ(lost.GetStepCount(), 0);
}

}  // namespace
