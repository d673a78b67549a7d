#pragma once
// A small fighter for the character tests: a three-bone skinned mesh and a
// data file written with the format writers, served by a test archive, and a
// battle context whose effect managers record what is added to them (each
// manager has its own stand-in environment, so a record tells which one).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/files/manage_random.h"
#include "demo/writers/action_script.h"
#include "demo/writers/character_writer.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_table.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/effect/core/effect_numbers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/manage_camera.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace fighter_test {

// The motions of the test fighter, in order; 13 of them at least, as the
// reactions need, with "stand" first.
inline const std::vector<std::string>& MotionNames() {
  static const std::vector<std::string> names = {"stand", "walk", "crouch", "punch", "sg",   "cg",     "ag",
                                                 "da",    "df",   "dc",     "du",    "dm",   "damage", "fall_b",
                                                 "flow_u", "getup"};
  return names;
}

// Bones root, body (10 up) and hand (5 ahead of the body, at -z). The
// "punch" animation swings the hand's bone a quarter turn about y.
inline writers::SmdModel FigureModel() {
  writers::SmdModel m;
  writers::NmdVertex v;
  v.position = {0, 10, 0};
  m.mesh.vertices = {v, v, v};
  m.mesh.indices = {0, 1, 2};
  writers::NmdMaterial material;
  material.texture = "tex_chrb010.bmt";
  material.triangleCount = 1;
  m.mesh.materials = {material};
  m.bones = {{"root", writers::IdentityMatrix16(), -1},
             {"body", writers::TranslationMatrix16(0, 10, 0), 0},
             {"hand", writers::TranslationMatrix16(0, 0, -5), 1}};
  writers::SmdWeightGroup group;
  group.bone = 1;
  group.vertices = {0, 1, 2};
  group.weights = {1, 1, 1};
  group.offset = writers::TranslationMatrix16(0, -10, 0);
  m.groups = {group};
  for (const std::string& name : MotionNames()) {
    writers::SmdAnimation a;
    a.name = name;
    writers::SmdKey still;
    still.bones.resize(3);
    still.bones[1].translation = {0, 10, 0};
    still.bones[2].translation = {0, 0, -5};
    a.keys = {still};
    if (name == "punch") {
      writers::SmdKey turned = still;
      turned.time = 10;
      turned.bones[1].rotation = {0, 0.70710678f, 0, 0.70710678f};
      a.keys.push_back(turned);
    }
    m.animations.push_back(a);
  }
  return m;
}

inline writers::NmdMesh StickMesh() {
  writers::NmdMesh mesh;
  writers::NmdVertex v;
  mesh.vertices = {v, v, v};
  mesh.indices = {0, 1, 2};
  writers::NmdMaterial material;
  material.triangleCount = 1;
  mesh.materials = {material};
  return mesh;
}

inline std::map<std::string, int> Symbols() {
  std::map<std::string, int> symbols;
  for (std::size_t i = 0; i < MotionNames().size(); ++i) symbols[MotionNames()[i]] = static_cast<int>(i);
  return symbols;
}

// The words of a script written in the assembler's text.
inline std::vector<std::int16_t> Words(const std::string& text) {
  const writers::ActionScript script = writers::AssembleActionScript(text, Symbols());
  EXPECT_TRUE(script.ok()) << script.error;
  return script.words;
}

// Points 0 head (body bone), 1 body, 2 hand, 3 root: spark points the hand
// and the body, the centre the body, 101 the root, 100 the body.
inline writers::SklCharacter FighterFile() {
  writers::SklCharacter c;
  c.bodyRadius = 6.5f;
  c.maxVitality = 10000.0f;
  c.damageMultipliers = {1.0f, 0.9f, 0.8f, 0.7f};
  c.headerWord7 = 0x2;
  c.mesh = "fig.smd";
  c.sparkPoint1 = 2;
  c.sparkPoint2 = 1;
  c.centrePoint = 1;
  c.point101 = 3;
  c.point100 = 1;
  c.points = {{3.0f, 3, "body"}, {4.0f, 1, "body"}, {2.0f, 2, "hand"}, {0.0f, 0, "root"}};
  for (const std::string& name : MotionNames()) c.motions.push_back({20.0f, name});
  writers::SklCommand punch;
  punch.action = 5;
  punch.availability[1] = 1;
  punch.window = 2;
  punch.pattern = {0x1210, 0x1810};
  c.commands = {punch};
  c.scripts.assign(180, Words("GoTo 1"));
  c.scripts[1] = Words("Motion stand 0 1; Mark 0; Repeat");
  c.scripts[179] = Words("SetActionNumber 7; Wait 5; EndMark");
  writers::SklComputerEntry entry;
  entry.action = 5;
  entry.maxDistance = 20.0f;
  entry.priority = 2;
  entry.chance = 50;
  c.computerPlay = {entry};
  return c;
}

// What a recording effect saw when it was added.
struct AddedEffect {
  int number;
  const CManageD3D* manager;  // the stand-in environment of the manager it went to
  int key;
  const D3DVECTOR* position;
  const D3DVECTOR* vector;
  int n;
  float x;
  std::array<float, 4> colour;
  bool hasColour;
  int m;
};

inline std::vector<AddedEffect>& Added() {
  static std::vector<AddedEffect> added;
  return added;
}

// Targets set on recording effects: (type, pointer).
inline std::vector<std::pair<int, void*>>& Targets() {
  static std::vector<std::pair<int, void*>> targets;
  return targets;
}

class RecordingEffect : public CEffect {
 public:
  HRESULT Draw() override { return 0; }
  HRESULT SetTarget(void* pointer, int type) override {
    Targets().push_back({type, pointer});
    return 0;
  }
};

template <int Number>
HRESULT Record(const EffectAddArgs& a, CEffect** made) {
  AddedEffect e{Number, a.environment, a.key, a.position, a.vector, a.n, a.x, {0, 0, 0, 0}, a.p != nullptr, a.m};
  if (a.p) {
    const float* c = static_cast<const float*>(a.p);
    e.colour = {c[0], c[1], c[2], c[3]};
  }
  Added().push_back(e);
  auto* effect = new RecordingEffect;
  effect->key = a.key;
  effect->lifetime = 1000;
  *made = effect;
  return 0;
}

template <int Number>
constexpr EffectNumberRow RecordRow() {
  return {Number, 0, &Record<Number>, "Recording", &effect_arg::DescribeArgs<>};
}

inline const EffectNumberRow kRecordingRows[] = {
    RecordRow<140>(), RecordRow<145>(), RecordRow<159>(), RecordRow<178>(),  RecordRow<184>(),
    RecordRow<200>(), RecordRow<500>(), RecordRow<520>(), RecordRow<1103>(),
};

// The random table for tests: values 0, 1, 2, ... so that odd and even alternate.
class CountingTable : public vq::test::RandomTable {
 public:
  CountingTable() : RandomTable(Counting()) {}

 private:
  static std::vector<WORD> Counting() {
    std::vector<WORD> values;
    for (int i = 0; i < 100; ++i) values.push_back(static_cast<WORD>(i));
    return values;
  }
};

// The stand-in environment that marks effect manager i: 0 and 1 the players'
// own, 2 the system manager, 3 the background manager.
inline CManageD3D* Env(int i) {
  static int anchors[4];
  return reinterpret_cast<CManageD3D*>(&anchors[i]);
}

enum Manager { kOwn0 = 0, kOwn1 = 1, kSystem = 2, kBackground = 3, kAny = -1 };

inline int CountAdded(int number, int manager = kAny) {
  int count = 0;
  for (const AddedEffect& e : Added())
    if (e.number == number && (manager < 0 || e.manager == Env(manager))) ++count;
  return count;
}

// The first record of an effect number, or null.
inline const AddedEffect* FindAdded(int number) {
  for (const AddedEffect& e : Added())
    if (e.number == number) return &e;
  return nullptr;
}

// Unknown opcodes are caught instead of ending the test program.
struct UnknownSeen {
  int opcode = -1;
  int action = -1;
  int count = 0;
};
inline UnknownSeen& Unknown() {
  static UnknownSeen seen;
  return seen;
}
inline void CatchUnknown(int opcode, int action) {
  Unknown().opcode = opcode;
  Unknown().action = action;
  ++Unknown().count;
}

// A battle context with both players' effect managers, the system and
// background managers and two cameras, and the archive of fighter files.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Added().clear();
    Targets().clear();
    Unknown() = UnknownSeen{};
    previousUnknown_ = SetUnknownOpcodeHandler(CatchUnknown);
    vq4::SetEffectRowsForTest(kRecordingRows);
    ASSERT_EQ(own_[0].Create(Env(0), 0), S_OK);
    ASSERT_EQ(own_[1].Create(Env(1), 0), S_OK);
    ASSERT_EQ(system_.Create(Env(2), 0), S_OK);
    ASSERT_EQ(background_.Create(Env(3), 0), S_OK);
    context_.SetEffectManager(0, &own_[0]);
    context_.SetEffectManager(1, &own_[1]);
    context_.SetSystemEffectManager(&system_);
    context_.SetBackgroundEffectManager(&background_);
    context_.SetCamera(0, &cameras_[0]);
    context_.SetCamera(1, &cameras_[1]);
  }
  void TearDown() override {
    vq4::SetEffectRowsForTest({});
    SetUnknownOpcodeHandler(previousUnknown_);
  }

  // Serves the files while the test runs; fig.smd is always there.
  void Serve(std::vector<writers::Dat1File> files) {
    files.push_back({"obj/fig.smd", writers::BuildSmd(FigureModel())});
    archive_.reset();  // the reader it installed goes first
    archive_ = std::make_unique<vq::test::TestArchive>(files);
  }
  void ServeFighter(const writers::SklCharacter& file, int number = 1) {
    char name[32];
    std::snprintf(name, sizeof name, "dat/skl_chr%02d.dat", number);
    Serve({{name, writers::BuildSkl(file)}, {"obj/stick.nmd", writers::BuildNmd(StickMesh())}});
  }

  HRESULT Make(CCharacter& c, int player = 0, int character = 1, int colour = 0, int variant = 0) {
    SideSelection side{player, 0, character, variant, colour, 0};
    return c.CreateHeadless(player, &side, 0, &context_);
  }

  // The fighter with its default file, loaded as player 0, and an opponent as player 1.
  void MakePair() {
    ServeFighter(FighterFile());
    MakePairOf(fighter_, opponent_);
  }
  // A pair for one case of a table: loaded from the archive served, with
  // the cameras, effect managers, records and log of the case before emptied.
  void MakePairOf(CCharacter& self, CCharacter& other) {
    for (CManageCamera& camera : cameras_) camera = CManageCamera();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(own_[i].Create(Env(i), 0), S_OK);
    ASSERT_EQ(system_.Create(Env(2), 0), S_OK);
    ASSERT_EQ(background_.Create(Env(3), 0), S_OK);
    ASSERT_EQ(Make(self, 0), S_OK);
    ASSERT_EQ(Make(other, 1), S_OK);
    other.position = D3DXVECTOR3(0, 0, -30);
    Added().clear();
    Targets().clear();
    Unknown() = UnknownSeen{};
    log_.Clear();
  }

  // Starts action n with the script of the given text.
  void Start(int action, const std::string& text) { StartOn(fighter_, action, text); }
  static void StartOn(CCharacter& c, int action, const std::string& text) {
    const std::vector<std::int16_t> words = Words(text);
    c.scripts[static_cast<std::size_t>(action)].assign(words.begin(), words.end());
    ASSERT_EQ(c.SetAction(action, 1), S_OK);
  }

  HRESULT Steps(int n) { return StepsOf(fighter_, opponent_, n); }
  HRESULT StepsOf(CCharacter& self, CCharacter& other, int n) {
    for (int i = 0; i < n; ++i) {
      const HRESULT hr = self.ProcessAction(&context_, &other);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  vq::test::LogCapture log_;
  std::unique_ptr<vq::test::TestArchive> archive_;
  CManageSystem context_;
  CManageEffect own_[2];
  CManageEffect system_;
  CManageEffect background_;
  CManageCamera cameras_[2];
  CCharacter fighter_;
  CCharacter opponent_;
  UnknownOpcodeHandler previousUnknown_ = nullptr;
};

}  // namespace fighter_test
