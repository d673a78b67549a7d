#pragma once
// What the effect class tests share: the game's 800 x 600 logical screen on a
// headless device, an archive holding every texture and mesh the effect
// classes load (plain stand-ins), an effect manager whose flags a test
// chooses, and readers of the parts' state and of the draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_rand.h"
#include "virelquand4/effect/core/effect_parts.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "virelquand4/engine/mesh/d3d_model.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace vq::test {

// A 2 x 2 white texture.
inline std::vector<std::uint8_t> WhiteTexture() { return writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0}); }

// A textured quad mesh of one material: four vertices whose texture
// coordinates start at (0.1 i, 0.2 i), so a scroll shows as u - base u.
inline writers::NmdMesh QuadMesh() {
  writers::NmdMesh m;
  writers::NmdMaterial material;
  material.texture = "tex_white.bmt";
  material.triangleCount = 2;
  m.materials = {material};
  for (int i = 0; i < 4; ++i) {
    writers::NmdVertex v;
    v.position = {static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f};
    v.normal = {0.0f, 0.0f, -1.0f};
    v.u = 0.1f * static_cast<float>(i);
    v.v = 0.2f * static_cast<float>(i);
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 2, 1, 3};
  return m;
}

// Every texture and mesh the effect classes load, as plain stand-ins.
inline std::vector<writers::Dat1File> EffectFiles() {
  std::vector<writers::Dat1File> files;
  for (const char* texture :
       {"tex_white", "tex_sys06", "tex_sys07", "tex_sys09", "tex_sys13", "tex_sys16", "tex_sys23", "tex_sys37",
        "tex_sys53", "tex_sys54", "tex_sys56", "tex_sys61", "tex_sys63", "tex_sys64", "tex_sys67", "tex_sys70",
        "tex_sys71", "tex_sys74", "tex_sys78", "tex_sys18", "tex_sys32", "tex_sys36", "tex_sys66",
        "tex_sys73", "tex_sys75", "tex_sys77", "tex_sys83", "tex_sys85", "tex_eff004", "tex_eff005", "tex_eff006",
        "tex_eff021", "tex_eff022", "tex_eff041", "tex_eff046", "tex_eff063", "tex_eff064", "tex_eff065", "tex_eff067",
        "tex_cutin00", "tex_cutin03"}) {
    files.push_back({std::string("obj/") + texture + ".bmt", WhiteTexture()});
  }
  for (const char* mesh : {"mod_sys001", "mod_sys003", "mod_sys007", "mod_sys013", "mod_sys017", "mod_sys004", "mod_sys008", "mod_sys009",
                           "mod_sys012", "mod_sys014", "mod_sys015", "mod_sys018", "mod_sys019", "mod_eff001",
                           "mod_eff002", "mod_eff003", "mod_eff005", "mod_eff007", "mod_eff041", "mod_eff042",
                           "mod_eff043", "mod_eff044", "mod_eff046", "mod_eff047", "mod_eff048", "mod_eff061",
                           "mod_eff062", "mod_eff063", "mod_eff065", "mod_eff081", "mod_eff082"}) {
    files.push_back({std::string("obj/") + mesh + ".nmd", writers::BuildNmd(QuadMesh())});
  }
  return files;
}

// EffectFiles without one of them: the effect that needs it cannot be made.
inline std::vector<writers::Dat1File> EffectFilesWithout(const std::string& name) {
  std::vector<writers::Dat1File> files;
  for (writers::Dat1File& f : EffectFiles())
    if (f.name != name) files.push_back(f);
  return files;
}

// How far a mesh's texture has scrolled: u and v of its first vertex less
// their loaded values.
inline std::vector<float> ScrollOf(const CD3DModelObj& mesh) {
  const MeshVertex& v = mesh.GetMesh(0)->vertices[0];
  return {v.u - v.baseU, v.v - v.baseV};
}

// The texture rectangle of a plane: its first corner's (u, v) and its
// third's.
inline std::vector<float> UvOf(const CD3DSquare& plane) {
  return {plane.Corner(0).u, plane.Corner(0).v, plane.Corner(2).u, plane.Corner(2).v};
}

// The states the application frame sets before anything draws: blend mode 2
// and texture stage 0 modulating the texture by the diffuse colour.
inline void SetFrameDrawStates(CManageD3D& environment) {
  environment.SetBlendMode(BLEND_ALPHA);
  for (auto [type, value] : {std::pair{D3DTSS_COLOROP, DWORD{D3DTOP_MODULATE}}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                             {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, DWORD{D3DTOP_MODULATE}},
                             {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}}) {
    environment.SetTextureStageState(0, type, value);
  }
}

// The arguments of one CManageEffect::Add; empty vectors pass null.
struct AddCall {
  int key = 0;
  std::vector<float> position;
  std::vector<float> vector;
  int n = 0;
  float x = 0.0f;
  std::vector<float> p;
  std::vector<float> q;
  int m = 0;
  int field = 0;  // the current field number while the effect is added
};

// What a frame case reads: of a plane or a mesh by its name, or of the
// effect itself when the part is "".
enum class Field {
  kAlpha,     // plane diffuse alpha, mesh colour alpha
  kColour,    // plane diffuse, mesh colour (4)
  kScale,     // plane scale (1), mesh scale (3)
  kSize,      // plane width and height
  kAngle,     // plane angle in degrees
  kExtent,    // plane extents (4)
  kUv,        // plane texture rectangle (4)
  kVisible,   // 1 or 0
  kPosition,  // plane, mesh or effect position (3)
  kRotation,  // plane or mesh rotation (3)
  kScroll,    // mesh texture offset (2)
  kLifetime,  // the effect's
  kKey,       // the effect's owner key
  kBlend,       // plane or mesh blend mode
  kVertexType,  // plane or mesh vertex type
  kMatrix,      // mesh world matrix: the lengths of its three rows (the scale
                // per axis) and the yaw of its first row in degrees, 0 to 360
  kTexture,     // plane texture: the case's file names it (expected empty)
};

// One row of a class's table: the number added with these arguments, on a
// manager with or without detail, under a scripted runtime generator, then
// stepped to the frame: the part's field holds the values.
struct FrameCase {
  const char* name;
  int number;
  bool detail;
  std::vector<int> rand;
  AddCall add;
  int frame;
  const char* part;
  Field field;
  std::vector<float> expected;
  const char* file = nullptr;  // kTexture: the texture file the part shows
};

// The field's values, or nothing when the part does not exist.
inline std::vector<float> ReadField(const CPartEffect& effect, const std::string& part, Field field) {
  if (part.empty()) {
    switch (field) {
      case Field::kLifetime: return {static_cast<float>(effect.lifetime)};
      case Field::kKey: return {static_cast<float>(effect.key)};
      case Field::kPosition: return {effect.position.x, effect.position.y, effect.position.z};
      default: return {};
    }
  }
  if (const CD3DSquare* plane = effect.FindPlane(part)) {
    const float* d = plane->GetDiffuse();
    switch (field) {
      case Field::kAlpha: return {d[3]};
      case Field::kColour: return {d[0], d[1], d[2], d[3]};
      case Field::kScale: return {plane->GetScale()};
      case Field::kSize: return {plane->GetWidth(), plane->GetHeight()};
      case Field::kAngle: return {plane->GetAngle()};
      case Field::kExtent: return {plane->GetExtent(0), plane->GetExtent(1), plane->GetExtent(2), plane->GetExtent(3)};
      case Field::kUv: return UvOf(*plane);
      case Field::kVisible: return {static_cast<float>(plane->GetVisible())};
      case Field::kPosition: return {plane->GetPosition().x, plane->GetPosition().y, plane->GetPosition().z};
      case Field::kRotation: return {plane->GetRotation().x, plane->GetRotation().y, plane->GetRotation().z};
      case Field::kBlend: return {static_cast<float>(plane->GetBlendMode())};
      case Field::kVertexType: return {static_cast<float>(plane->GetVertexType())};
      default: return {};
    }
  }
  if (const CD3DModelObj* mesh = effect.FindMesh(part)) {
    const D3DXCOLOR& c = mesh->GetColor();
    switch (field) {
      case Field::kAlpha: return {c.a};
      case Field::kColour: return {c.r, c.g, c.b, c.a};
      case Field::kScale: return {mesh->GetScale().x, mesh->GetScale().y, mesh->GetScale().z};
      case Field::kVisible: return {static_cast<float>(mesh->GetVisible())};
      case Field::kPosition: return {mesh->GetPosition().x, mesh->GetPosition().y, mesh->GetPosition().z};
      case Field::kRotation: return {mesh->GetRotation().x, mesh->GetRotation().y, mesh->GetRotation().z};
      case Field::kScroll: return ScrollOf(*mesh);
      case Field::kBlend: return {static_cast<float>(mesh->GetBlendMode())};
      case Field::kVertexType: return {static_cast<float>(mesh->GetVertexType())};
      case Field::kMatrix: {
        const D3DXMATRIX& m = mesh->GetWorldMatrix();
        auto length = [](float a, float b, float c) { return std::sqrt(a * a + b * b + c * c); };
        float yaw = D3DXToDegree(std::atan2(-m._13, m._11));
        if (yaw < 0.0f) yaw += 360.0f;
        return {length(m._11, m._12, m._13), length(m._21, m._22, m._23), length(m._31, m._32, m._33), yaw};
      }
      default: return {};
    }
  }
  return {};
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    UseFlags(kEffectFlagDetail | kEffectFlagCutIn);
  }
  void TearDown() override {
    platform::d3d9::ResetTestSurface();
    g_effectDetail = 1;
  }

  // A new, empty manager with these flags.
  void UseFlags(DWORD flags) { ASSERT_EQ(manager_.Create(&environment_, flags), S_OK); }

  // The newest effect as an effect of parts (null when there is none).
  CPartEffect* Newest() const {
    CEffect* last = manager_.GetHead();
    while (last && last->next) last = last->next;
    return dynamic_cast<CPartEffect*>(last);
  }
  // Runs manager updates until the newest effect reaches frame f; false if
  // it ended (or jumped past f) first.
  bool StepTo(int f) {
    while (Newest() && Newest()->frame < f) {
      if (manager_.Update() != S_OK) return false;
    }
    return Newest() && Newest()->frame == f;
  }
  // Adds the call's number; the current field number is the call's while it
  // is added. The position and vector live in the fixture (point_ and
  // vector_), and the pointers in the call's own vectors, so that effects
  // that follow them can read them later.
  HRESULT Add(int number, AddCall& a) {
    point_ = Vector3(a.position);
    vector_ = Vector3(a.vector);
    g_effectFieldNumber = a.field;
    const HRESULT result = manager_.Add(a.key, number, a.position.empty() ? nullptr : &point_,
                                        a.vector.empty() ? nullptr : &vector_, a.n, a.x, Pointer(a.p), Pointer(a.q), a.m);
    g_effectFieldNumber = 0;
    return result;
  }

  // Runs one frame case (see FrameCase).
  void CheckFrameCase(const FrameCase& c) {
    // The gated numbers (the cut-in, blood) are allowed.
    UseFlags((c.detail ? kEffectFlagDetail : 0) | kEffectFlagCutIn | kEffectFlagBlood);
    ScriptedRand rand(c.rand);
    add_ = c.add;
    ASSERT_EQ(Add(c.number, add_), S_OK);
    ASSERT_TRUE(StepTo(c.frame)) << "the effect did not reach frame " << c.frame;
    if (c.field == Field::kTexture) {
      const CD3DSquare* plane = Newest()->FindPlane(c.part);
      ASSERT_NE(plane, nullptr) << "part " << c.part;
      ASSERT_NE(c.file, nullptr);
      int number = 0;
      ASSERT_EQ(environment_.GetTextureManager()->Find(&number, c.file), S_OK) << c.file << " is not loaded";
      EXPECT_EQ(plane->GetTextureIndex(), number) << "part " << c.part << " does not show " << c.file;
      return;
    }
    const std::vector<float> got = ReadField(*Newest(), c.part, c.field);
    ASSERT_EQ(got.size(), c.expected.size()) << "part " << c.part;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const float tolerance = 1e-4f * std::max(1.0f, std::fabs(c.expected[i]));
      EXPECT_NEAR(got[i], c.expected[i], tolerance) << "part " << c.part << ", value " << i;
    }
  }

  // Every row of a class table, each on a new manager; a failing row names
  // itself.
  void CheckFrameTable(std::span<const FrameCase> rows) {
    for (const FrameCase& row : rows) {
      SCOPED_TRACE(row.name);
      CheckFrameCase(row);
    }
  }

  // The effect is made with so many planes and meshes and, stepped to frame
  // 5, draws this trace (see DrawTrace) without failing.
  void CheckPartsAndTrace(int number, const AddCall& add, bool detail, int planes, int meshes,
                          const std::string& trace) {
    UseFlags((detail ? kEffectFlagDetail : 0) | kEffectFlagCutIn | kEffectFlagBlood);
    AddCall a = add;
    ASSERT_EQ(Add(number, a), S_OK);
    EXPECT_EQ(Newest()->PlaneCount(), planes);
    EXPECT_EQ(Newest()->MeshCount(), meshes);
    ASSERT_TRUE(StepTo(5));
    EXPECT_EQ(DrawTrace(), trace);
    EXPECT_EQ(lastDraw_, S_OK);
  }

  // The effect is still there after life - 1 updates and gone after one more.
  void CheckEndsAfter(int number, const AddCall& add, int life) {
    AddCall a = add;
    ASSERT_EQ(Add(number, a), S_OK);
    EXPECT_EQ(Updates(life - 1), 0);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Updates(1), 0);
    EXPECT_EQ(Newest(), nullptr);
  }

  // Without the file the add fails, appends nothing and logs the manager's
  // shown line with the number.
  void CheckAddFailsWithout(int number, const AddCall& add, const std::string& file) {
    LogCapture log;
    TestArchive without{EffectFilesWithout(file)};
    AddCall a = add;
    EXPECT_EQ(Add(number, a), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }

  static D3DVECTOR Vector3(const std::vector<float>& v) {
    return v.size() >= 3 ? D3DVECTOR{v[0], v[1], v[2]} : D3DVECTOR{0, 0, 0};
  }
  // The float data of a pointer argument (the manager's callers own it).
  static void* Pointer(std::vector<float>& v) { return v.empty() ? nullptr : v.data(); }

  int Updates(int count) {
    for (int i = 0; i < count; ++i)
      if (HRESULT r = manager_.Update(); r != S_OK) return r;
    return 0;
  }

  // The depth states and draws one manager draw sends to the device: "W0"
  // and "T1" for z-writing and z-testing set to 0 and 1, "P" for a plane,
  // "M" for a mesh material. Both depth states start at a value no effect
  // uses, so the first setting of each shows.
  std::string DrawTrace() {
    environment_.SetRenderState(D3DRS_ZWRITEENABLE, 7);
    environment_.SetRenderState(D3DRS_ZENABLE, 7);
    platform::d3d9::ClearRecordedCalls();
    platform::d3d9::StartRecording();
    device_.device()->BeginScene();
    lastDraw_ = manager_.Draw();
    device_.device()->EndScene();
    platform::d3d9::StopRecording();
    std::string trace;
    for (const platform::d3d9::RecordedCall& c : platform::d3d9::RecordedCalls()) {
      std::string step;
      if (c.call == platform::d3d9::Call::SetRenderState && c.a == D3DRS_ZWRITEENABLE) step = "W" + std::to_string(c.b);
      if (c.call == platform::d3d9::Call::SetRenderState && c.a == D3DRS_ZENABLE) step = "T" + std::to_string(c.b);
      if (c.call == platform::d3d9::Call::DrawPrimitive) step = "P";
      if (c.call == platform::d3d9::Call::DrawIndexedPrimitive) step = "M";
      if (step.empty()) continue;
      trace += (trace.empty() ? "" : " ") + step;
    }
    return trace;
  }

  TestDevice device_;
  TestArchive archive_{EffectFiles()};
  CManageD3D environment_;
  CManageEffect manager_;
  HRESULT lastDraw_ = 0;
  D3DVECTOR point_{0, 0, 0};
  D3DVECTOR vector_{0, 0, 0};
  AddCall add_;
};

}  // namespace vq::test
