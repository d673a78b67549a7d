#pragma once
// What the tests of this edition's effect classes share: the 800 x 600
// logical screen on a headless Direct3D 8 device, an archive of plain
// stand-ins for every texture and mesh the classes load, an effect manager
// whose flags a test chooses, and a recorder of every part an effect renders
// with the values it is rendered with (the kit's render observer). A frame
// case adds one number under a scripted runtime generator, steps and draws
// it frame by frame as the game does, and reads one render of the frame it
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_rand.h"
#include "tests/support/test_archive.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/kit/effect_kit.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace vq3::test {

using vq::test::LogCapture;
using vq::test::ScriptedRand;
using vq::test::TestArchive;
using vq::test::TestDevice8;

// A 2 x 2 white texture.
inline std::vector<std::uint8_t> WhiteTexture() { return writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0}); }

// A textured quad mesh of one material, named (the name a loaded mesh
// gives back) after its file.
inline std::vector<std::uint8_t> QuadMesh(const std::string& name = "mesh") {
  writers::NmdMesh m;
  m.name = name;
  writers::NmdMaterial material;
  material.texture = "tex_sys13.bmt";
  material.triangleCount = 2;
  m.materials = {material};
  for (int i = 0; i < 4; ++i) {
    writers::NmdVertex v;
    v.position = {static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f};
    v.u = 0.1f * static_cast<float>(i);
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 2, 1, 3};
  return writers::BuildNmd(m);
}

// Every texture and mesh the effects load: the system and screen effects'
// pictures and meshes, the cut-ins, and the whole file band of every
// character set ("obj/tex_eff001.bmt" to "obj/tex_eff260.bmt" and the meshes
// alike) and the field objects' meshes, so that a set's tests need no list
// of their own. Made once.
inline const std::vector<writers::Dat1File>& EffectFiles() {
  static const std::vector<writers::Dat1File> files = [] {
    std::vector<writers::Dat1File> list;
    const std::vector<std::uint8_t> texture = WhiteTexture();
    char name[40];
    for (int n = 1; n <= 60; ++n) {
      std::snprintf(name, sizeof name, "obj/tex_sys%02d.bmt", n);
      list.push_back({name, texture});
    }
    for (int n = 1; n <= 10; ++n) {
      std::snprintf(name, sizeof name, "obj/mod_sys%03d.nmd", n);
      list.push_back({name, QuadMesh(name)});
    }
    for (int n = 1; n <= 260; ++n) {
      std::snprintf(name, sizeof name, "obj/tex_eff%03d.bmt", n);
      list.push_back({name, texture});
      std::snprintf(name, sizeof name, "obj/mod_eff%03d.nmd", n);
      list.push_back({name, QuadMesh(name)});
    }
    for (const char* t : {"tex_cutin003", "tex_cutin103", "tex_cutin000", "tex_cutin100"})
      list.push_back({std::string("obj/") + t + ".bmt", texture});
    // The field objects' meshes.
    for (const char* m : {"mod_f025", "mod_f063", "mod_f080", "mod_f081", "mod_f082"}) {
      const std::string file = std::string("obj/") + m + ".nmd";
      list.push_back({file, QuadMesh(file)});
    }
    return list;
  }();
  return files;
}

inline std::vector<writers::Dat1File> EffectFilesWithout(const std::string& name) {
  std::vector<writers::Dat1File> files;
  for (const writers::Dat1File& f : EffectFiles())
    if (f.name != name) files.push_back(f);
  return files;
}

// One render as the player sees it: the part, the states set for it and the
// part's values.
struct RenderRecord {
  std::string part;
  bool mesh = false;
  int blend = 0;
  int zWrite = 0;
  int zTest = 0;
  int boundTexture = 0;  // stage 0 at the render
  int partTexture = 0;
  int pass = -1;  // a mesh's pass
  int vertexType = -1;
  std::string file;          // a mesh's file
  std::vector<float> scroll;  // a mesh's first vertex: texture coordinates less the loaded ones
  std::vector<float> scale;  // plane 1, mesh 3
  float angle = 0;
  std::vector<float> size;
  std::vector<float> extent;
  std::vector<float> colour;
  std::vector<float> uv;
  std::vector<float> position;
  std::vector<float> rotation;
  int translucent = 0;
  bool operator==(const RenderRecord&) const = default;
};

// Records every part a DrawOrder renders while it lives.
class RenderRecorder : public RenderObserver {
 public:
  RenderRecorder(CManageD3D& environment, const CPartEffect* const& effect) : env_(environment), effect_(effect) {
    SetRenderObserver(this);
  }
  ~RenderRecorder() override { SetRenderObserver(nullptr); }

  void BeforeRender(const CD3DSquare& plane) override {
    RenderRecord r = States(&plane);
    r.partTexture = plane.GetTextureIndex();
    r.scale = {plane.GetScale()};
    r.angle = plane.GetAngle();
    r.size = {plane.GetWidth(), plane.GetHeight()};
    r.extent = {plane.GetExtent(0), plane.GetExtent(1), plane.GetExtent(2), plane.GetExtent(3)};
    const float* d = plane.GetDiffuse();
    r.colour = {d[0], d[1], d[2], d[3]};
    r.uv = {plane.Corner(0).u, plane.Corner(0).v, plane.Corner(2).u, plane.Corner(2).v};
    r.vertexType = plane.GetVertexType();
    r.position = {plane.GetPosition().x, plane.GetPosition().y, plane.GetPosition().z};
    r.rotation = {plane.GetRotation().x, plane.GetRotation().y, plane.GetRotation().z};
    records.push_back(r);
  }
  void BeforeRender(const CD3DModel& mesh, int pass) override {
    RenderRecord r = States(&mesh);
    r.mesh = true;
    r.pass = pass;
    r.vertexType = mesh.GetVertexType();
    r.file = mesh.GetName();
    if (!mesh.GetMesh().vertices.empty()) {
      const MeshVertex& v = mesh.GetMesh().vertices.front();
      r.scroll = {v.u - v.baseU, v.v - v.baseV};
    }
    r.partTexture = mesh.GetTextureIndex();
    r.scale = {mesh.GetScale().x, mesh.GetScale().y, mesh.GetScale().z};
    const D3DXCOLOR& c = mesh.GetColor();
    r.colour = {c.r, c.g, c.b, c.a};
    r.position = {mesh.GetPosition().x, mesh.GetPosition().y, mesh.GetPosition().z};
    r.rotation = {mesh.GetRotation().x, mesh.GetRotation().y, mesh.GetRotation().z};
    r.translucent = mesh.GetTranslucent();
    records.push_back(r);
  }

  std::vector<RenderRecord> records;

 private:
  RenderRecord States(const void* part) const {
    RenderRecord r;
    const std::string* name = effect_ ? effect_->NameOf(part) : nullptr;
    r.part = name ? *name : "?";
    r.blend = env_.GetBlendMode();
    r.zWrite = env_.GetCachedRenderState(D3DRS_ZWRITEENABLE);
    r.zTest = env_.GetCachedRenderState(D3DRS_ZENABLE);
    r.boundTexture = env_.GetTextureManager()->CurrentTexture(0);
    return r;
  }
  CManageD3D& env_;
  const CPartEffect* const& effect_;
};

// The arguments of one CManageEffect::Add; empty vectors pass null.
struct AddCall {
  std::vector<float> position;
  std::vector<float> vector;
  std::vector<float> vector2;
  int param1 = 0;
  int param2 = 0;
  std::vector<float> colour;
  int side = 0;
};

// What a frame case reads of one render.
enum class Field {
  kScale, kAngle, kSize, kExtent, kColour, kAlpha, kUv, kPosition, kRotation, kBlend, kZTest, kZWrite, kPass,
  kTranslucent, kTexture, kScroll, kVertexType
};

// Number `number` added with `add` (bit 0 of the flags set when `extra`)
// under the scripted generator, stepped and drawn up to `frame`: render
// `render` of that frame holds the values.
struct FrameCase {
  const char* name;
  int number;
  bool extra;
  std::vector<int> rand;
  AddCall add;
  int frame;
  int render;
  Field field;
  std::vector<float> expected;
};

// The same, naming the parts rendered on the frame in order ("ring flare"),
// a part with the depth test on marked "#".
struct SequenceCase {
  const char* name;
  int number;
  bool extra;
  std::vector<int> rand;
  AddCall add;
  int frame;
  const char* parts;
};

inline std::vector<float> ReadField(const RenderRecord& r, Field field) {
  switch (field) {
    case Field::kScale: return r.scale;
    case Field::kAngle: return {r.angle};
    case Field::kSize: return r.size;
    case Field::kExtent: return r.extent;
    case Field::kColour: return r.colour;
    case Field::kAlpha: return {r.colour.empty() ? -1.0f : r.colour[3]};
    case Field::kUv: return r.uv;
    case Field::kPosition: return r.position;
    case Field::kRotation: return r.rotation;
    case Field::kBlend: return {static_cast<float>(r.blend)};
    case Field::kZTest: return {static_cast<float>(r.zTest)};
    case Field::kZWrite: return {static_cast<float>(r.zWrite)};
    case Field::kPass: return {static_cast<float>(r.pass)};
    case Field::kTranslucent: return {static_cast<float>(r.translucent)};
    // 1 when the part's own texture is the one bound.
    case Field::kTexture: return {r.boundTexture == r.partTexture ? 1.0f : 0.0f};
    case Field::kScroll: return r.scroll;
    case Field::kVertexType: return {static_cast<float>(r.vertexType)};
  }
  return {};
}

inline std::string Sequence(const std::vector<RenderRecord>& records) {
  std::string s;
  for (const RenderRecord& r : records) s += (s.empty() ? "" : " ") + r.part + (r.zTest ? "#" : "");
  return s;
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    UseFlags(0xFFFF);
  }
  void TearDown() override {
    platform::d3d8::ResetTestSurface();
    g_currentEffectFlags = 0;
  }

  // A new, empty manager with these flags; the current effect flags are
  // those of the manager that added last, so they are set alike.
  void UseFlags(DWORD flags) {
    ASSERT_EQ(manager_.Create(&environment_, &system_, flags), S_OK);
    g_currentEffectFlags = flags;
  }

  // The newest effect as an effect of parts (null when there is none).
  CPartEffect* Newest() const {
    CEffect* last = manager_.GetHead();
    while (last && last->next) last = last->next;
    return dynamic_cast<CPartEffect*>(last);
  }
  CEffect* NewestEffect() const {
    CEffect* last = manager_.GetHead();
    while (last && last->next) last = last->next;
    return last;
  }

  HRESULT Add(int number, const AddCall& a, int step = 1) {
    call_ = a;
    return manager_.Add(step, number, Pointer(call_.position), Pointer(call_.vector), Pointer(call_.vector2),
                        call_.param1, call_.param2, Pointer(call_.colour), call_.side);
  }

  // The renders of one manager draw.
  std::vector<RenderRecord> DrawRecords() {
    effect_ = Newest();
    RenderRecorder recorder(environment_, effect_);
    lastDraw_ = manager_.Draw();
    return recorder.records;
  }

  // Draws frame 0 and then, update by update, every frame up to f (as the
  // game does, so that values kept from earlier frames are there); the
  // renders of frame f, or false when the effect ended first.
  bool DrawTo(int f, std::vector<RenderRecord>* out) {
    *out = DrawRecords();
    while (NewestEffect() && NewestEffect()->frame < f) {
      if (manager_.Update() != S_OK) return false;
      if (!NewestEffect()) return false;
      *out = DrawRecords();
    }
    return NewestEffect() && NewestEffect()->frame == f;
  }

  // A frame case on a new manager: bit 0 of the flags as the case says, the
  // other gates open.
  void RunCase(int number, bool extra, const std::vector<int>& rand, const AddCall& add, int frame,
               std::vector<RenderRecord>* out) {
    UseFlags(extra ? 0xFFFF : 0xFFFE);
    ScriptedRand scripted(rand);
    ASSERT_EQ(Add(number, add), S_OK);
    ASSERT_TRUE(DrawTo(frame, out)) << "the effect did not reach frame " << frame;
  }

  void CheckFrameTable(std::span<const FrameCase> rows) {
    for (const FrameCase& c : rows) {
      SCOPED_TRACE(c.name);
      std::vector<RenderRecord> records;
      RunCase(c.number, c.extra, c.rand, c.add, c.frame, &records);
      ASSERT_LT(static_cast<std::size_t>(c.render), records.size()) << Sequence(records);
      const std::vector<float> got = ReadField(records[static_cast<std::size_t>(c.render)], c.field);
      ASSERT_EQ(got.size(), c.expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(c.expected[i]));
        EXPECT_NEAR(got[i], c.expected[i], tolerance) << "value " << i;
      }
    }
  }

  void CheckSequenceTable(std::span<const SequenceCase> rows) {
    for (const SequenceCase& c : rows) {
      SCOPED_TRACE(c.name);
      std::vector<RenderRecord> records;
      RunCase(c.number, c.extra, c.rand, c.add, c.frame, &records);
      EXPECT_EQ(Sequence(records), c.parts);
    }
  }

  static const float* Pointer(const std::vector<float>& v) { return v.empty() ? nullptr : v.data(); }

  TestDevice8 device_{800, 600};
  TestArchive archive_{EffectFiles()};
  CManageD3D environment_;
  CManageGameSystem system_;
  CManageEffect manager_;
  CPartEffect* effect_ = nullptr;
  HRESULT lastDraw_ = 0;
  AddCall call_;
};

// A position at (1, 2, 3) and the arguments most rows pass.
inline AddCall At() {
  AddCall a;
  a.position = {1, 2, 3};
  return a;
}
inline AddCall Args(int param1, int param2) {
  AddCall a = At();
  a.param1 = param1;
  a.param2 = param2;
  return a;
}

}  // namespace vq3::test
