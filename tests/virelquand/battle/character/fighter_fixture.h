#pragma once
// A small fighter of the earlier edition for the character tests: a
// four-bone BMD figure and a data file written with the format writers,
// served by a test archive; the battle's effect managers with effects that
// record what was added to them (each manager has its own stand-in
// environment, so a record tells which one); two cameras; a caught end of
// script; and a random table of known values.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/writers/earlier_character_writer.h"
#include "demo/writers/earlier_script.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_table.h"
#include "tests/support/test_archive.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/action_opcodes.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_camera.h"

// Test code names the earlier edition's classes as the game does.
using namespace vq3;

namespace fighter3 {

// The data file's motions, in order: entry 13 is the pose hit reactions
// start from.
inline const std::vector<std::string>& MotionNames() {
  static const std::vector<std::string> names = {"stand", "walk", "crouch", "jump", "punch", "kick",
                                                 "sg",    "cg",   "ag",     "da",   "dc",    "du",
                                                 "dm",    "hurt", "down_f", "down_b"};
  return names;
}

// Bones: 0 root from the ground to the waist, 1 body up to the shoulders,
// 2 arm ahead (-z) from the shoulders, 3 fist at the arm's end. The motion
// "punch" swings the arm from down to straight ahead.
constexpr int kBoneBody = 1;
constexpr int kBoneFist = 3;

inline writers::BmdKey Key(int duration, float armX) {
  writers::BmdKey k;
  k.duration = duration;
  k.angles = {{0, 0, 0}, {0, 0, 0}, {armX, 0, 0}, {0, 0, 0}};
  return k;
}

inline writers::BmdModel Figure(int textureNumber = 2) {
  writers::BmdModel m;
  m.mesh.name = "fig";
  char body[32], face[32];
  std::snprintf(body, sizeof body, "tex_chrb%02d0.bmt", textureNumber);
  std::snprintf(face, sizeof face, "tex_chrf%02d0.bmt", textureNumber);
  writers::NmdMaterial skin;
  skin.name = "skin";
  skin.texture = body;
  skin.triangleCount = 2;
  writers::NmdMaterial faceMaterial;
  faceMaterial.name = face;  // the face scrolls by its material's name
  faceMaterial.texture = face;
  faceMaterial.firstTriangle = 2;
  faceMaterial.triangleCount = 1;
  m.mesh.materials = {skin, faceMaterial};
  const float positions[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 12, 0}, {0, 16, 0}, {0, 14, -5}, {0, 15, -5}};
  for (const auto& p : positions) {
    writers::NmdVertex v;
    v.position = {p[0], p[1], p[2]};
    v.u = 0.25f;
    v.v = 0.25f;
    m.mesh.vertices.push_back(v);
  }
  m.mesh.indices = {0, 1, 2, 2, 3, 4, 3, 4, 5};
  m.bones = {{0, -1, {0, 0, 0}, {0, 10, 0}},
             {1, 0, {0, 10, 0}, {0, 14, 0}},
             {2, 1, {0, 14, 0}, {0, 14, -5}},
             {3, 2, {0, 14, -5}, {0, 14, -6}}};
  m.vertexBones = {0, 0, 1, 1, 2, 3};
  m.motions.push_back({"base", {Key(1, 0)}});
  m.motions.push_back({"act99", {Key(1, 0)}});
  for (const std::string& name : MotionNames()) {
    writers::BmdMotion motion{name, {Key(2, 0)}};
    if (name == "punch") motion.keys = {Key(2, 90), Key(4, 0)};
    m.motions.push_back(motion);
  }
  m.motions.push_back({"act70", {Key(1, 0)}});
  return m;
}

inline std::map<std::string, int> Symbols() {
  std::map<std::string, int> symbols;
  for (std::size_t i = 0; i < MotionNames().size(); ++i) symbols[MotionNames()[i]] = static_cast<int>(i);
  return symbols;
}

inline std::vector<std::int16_t> Words(const std::string& text) {
  const writers::ActionScript script = writers::AssembleEarlierScript(text, Symbols());
  EXPECT_TRUE(script.ok()) << script.error;
  return script.words;
}

// A command of `action` from the given current actions with cancel class 1.
inline writers::EarlierSklCommand Command(int action, std::vector<std::uint16_t> pattern, int window,
                                          std::vector<int> from, int cancel = 1) {
  writers::EarlierSklCommand c;
  c.action = action;
  c.pattern = std::move(pattern);
  c.window = window;
  for (int a : from) c.cancel[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(cancel);
  return c;
}

// Bones: attack points on the fist and the body, grab points on the body and
// the arm; hurt ranges on the body (kind 2) and the fist (kind 0).
inline writers::EarlierSklCharacter FighterFile() {
  writers::EarlierSklCharacter c;
  c.friction = 2.0f;
  c.storedWord = 0x1234;
  c.radius = 6.5f;
  c.maxLife = 10000.0f;
  c.damageFactors = {1.0f, 0.9f, 0.8f, 0.7f};
  c.mesh = "fig.bmd";
  c.attackPointA = kBoneFist;
  c.attackPointB = kBoneBody;
  c.grabPointA = kBoneBody;
  c.grabPointB = 2;
  c.hurtRanges = {{kBoneBody, 4.0f, 2}, {kBoneFist, 1.5f, 0}};
  for (std::size_t i = 0; i < MotionNames().size(); ++i)
    c.motions.push_back({static_cast<std::int32_t>(20 + i), MotionNames()[i]});
  // Button 1 punches (action 70) from standing (action 1).
  c.commands = {Command(70, {0x1010}, 1, {1})};
  c.scripts.assign(170, Words("Wait 1"));
  // Standing takes commands (command mode 0).
  c.scripts[1] = Words("SetCommandMode 0; Motion stand; Mark 0; Wait 1; Repeat");
  c.scripts[70] = Words("Motion punch; Wait 6; GoTo 1");
  // Action 99 opens a new round; its last word is never run.
  c.scripts[99] = Words("Motion stand; Wait 2; EndScript");
  // Two targets that show whether reading went on after a change.
  c.scripts[80] = Words("SetVariable 0 7; Wait 100");
  c.scripts[81] = Words("SetVariable 1 9; Wait 100");
  c.scripts[160] = Words("Wait 10; GoTo 1");
  c.scripts[169] = Words("Wait 10; GoTo 1");
  writers::EarlierSklComputer choice;
  choice.action = 70;
  choice.maxDistance = 30.0f;
  choice.priority = 1;
  choice.chance = 101;
  c.computer = {choice};
  return c;
}

// What a recording effect was given when it was added.
struct AddedEffect {
  int number;
  const CManageD3D* manager;  // the stand-in environment of the manager it went to
  int key;
  const float* position;
  const float* vector;
  int param1;
  int param2;
  std::array<float, 4> colour;
  bool hasColour;
};

inline std::vector<AddedEffect>& Added() {
  static std::vector<AddedEffect> added;
  return added;
}

class RecordingEffect : public CEffect {
 public:
  HRESULT Draw() override { return S_OK; }
};

template <int Number>
HRESULT Record(const EffectAddArgs& a, CEffect** made) {
  AddedEffect e{Number, a.environment, a.key, a.position, a.vector, a.param1, a.param2, {0, 0, 0, 0},
                a.colour != nullptr};
  if (a.colour) e.colour = {a.colour[0], a.colour[1], a.colour[2], a.colour[3]};
  Added().push_back(e);
  auto* effect = new RecordingEffect;
  effect->lifetime = 1000;
  *made = effect;
  return S_OK;
}

template <int Number>
constexpr EffectNumberRow RecordRow() {
  return {Number, 0, kKeyRunning, &Record<Number>, "Recording", nullptr};
}

inline const EffectNumberRow kRecordingRows[] = {
    RecordRow<136>(), RecordRow<137>(),  RecordRow<140>(),  RecordRow<141>(),  RecordRow<159>(),
    RecordRow<200>(), RecordRow<500>(),  RecordRow<1105>(), RecordRow<1401>(), RecordRow<2008>(),
};

// The stand-in environment that marks a manager: 0 the effects, 1 the
// background effects, 2 the system effects.
enum Manager { kEffects = 0, kBackground = 1, kSystem = 2, kAny = -1 };
inline CManageD3D* Env(int i) {
  static int anchors[3];
  return reinterpret_cast<CManageD3D*>(&anchors[i]);
}

inline int CountAdded(int number, int manager = kAny) {
  int count = 0;
  for (const AddedEffect& e : Added())
    if (e.number == number && (manager < 0 || e.manager == Env(manager))) ++count;
  return count;
}

// The end of a script is caught instead of ending the test program.
inline std::vector<int>& EndsSeen() {
  static std::vector<int> seen;
  return seen;
}
inline void CatchEnd(int action) { EndsSeen().push_back(action); }

// The random table: 0, 1, 2, ... (odd and even alternate).
inline std::vector<WORD> Counting(int n = 300) {
  std::vector<WORD> values;
  for (int i = 0; i < n; ++i) values.push_back(static_cast<WORD>(i));
  return values;
}

// One case of an opcode table: a script started as action 70, the state
// prepared (after the start, which resets some of it), some steps, and what
// must hold after them.
struct ScriptCase {
  std::string name;
  std::string script;
  int steps = 1;
  std::function<void(CCharacter& self, CCharacter& opponent)> before;
  std::function<void(const CCharacter& self, const CCharacter& opponent)> check;
  HRESULT result = S_OK;  // of the last step
};

class FighterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Added().clear();
    EndsSeen().clear();
    previousEnd_ = SetScriptEndHandler(CatchEnd);
    SetEffectRowsForTest(kRecordingRows);
    ASSERT_EQ(effects_.Create(Env(kEffects), &gameSystem_, 0), S_OK);
    ASSERT_EQ(background_.Create(Env(kBackground), &gameSystem_, 0), S_OK);
    ASSERT_EQ(system_.Create(Env(kSystem), &gameSystem_, 0), S_OK);
    // Headless: no device for the hit display, which it reports.
    ASSERT_EQ(attacks_.Create(nullptr, &effects_, 0, 2), E_FAIL);
    log_.Clear();
  }
  void TearDown() override {
    // The attacks point into the fighters: they go first.
    attacks_.DeleteAll();
    SetEffectRowsForTest({});
    SetScriptEndHandler(previousEnd_);
  }

  // Serves the files while the test runs; "obj/fig.bmd" unless given.
  void Serve(std::vector<writers::Dat1File> files, bool figure = true) {
    if (figure) files.push_back({"obj/fig.bmd", writers::BuildBmd(Figure())});
    archive_.reset();
    archive_ = std::make_unique<vq::test::TestArchive>(files);
  }
  void ServeFighter(const writers::EarlierSklCharacter& file, int number = 1,
                    std::vector<writers::Dat1File> more = {}) {
    char name[32];
    std::snprintf(name, sizeof name, "dat/skl_chr%02d.dat", number);
    more.push_back({name, writers::BuildEarlierSkl(file)});
    Serve(more);
  }

  HRESULT Make(CCharacter& c, int side = 0, int number = 1, int colour = 0, int variant = 0, int control = 0,
               int start = 0) {
    return c.CreateHeadless(number, side, control, variant, colour, start);
  }

  // The fighter (side 0) and its opponent (side 1, 30 ahead of it), both in
  // action 1 as its script leaves it (taking commands), with the records of
  // their creation cleared.
  void MakePair(const writers::EarlierSklCharacter& file = FighterFile()) {
    ServeFighter(file);
    ASSERT_EQ(Make(fighter_, 0), S_OK);
    ASSERT_EQ(Make(opponent_, 1), S_OK);
    opponent_.position = D3DXVECTOR3(0, 0, -30);
    fighter_.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    opponent_.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    fighter_.commandMode = 0;
    opponent_.commandMode = 0;
    Added().clear();
    log_.Clear();
  }

  // Starts action n of the fighter with the script of the given text.
  void Start(int action, const std::string& text) { StartOn(fighter_, action, text); }
  static void StartOn(CCharacter& c, int action, const std::string& text) {
    c.scripts[static_cast<std::size_t>(action)] = Words(text);
    ASSERT_EQ(c.ChangeAction(action, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
    ASSERT_EQ(c.action, action);
  }

  HRESULT Step() { return StepOf(fighter_, opponent_); }
  HRESULT StepOf(CCharacter& self, CCharacter& other) {
    return self.ProcessAction(&gameSystem_, &other, &attacks_, &effects_, &background_, &system_, &camera_,
                              &fixedCamera_, nullptr);
  }
  HRESULT Steps(int n) {
    for (int i = 0; i < n; ++i) {
      const HRESULT hr = Step();
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  // Runs each case on a fresh pair made from the file: the fighter (side 0)
  // in action 1, the opponent (side 1) 30 ahead of it; the managers, cameras,
  // records and log of the case before are emptied first.
  void RunCases(const std::vector<ScriptCase>& cases, const writers::EarlierSklCharacter& file = FighterFile()) {
    ServeFighter(file);
    for (const ScriptCase& c : cases) {
      SCOPED_TRACE(c.name);
      attacks_.DeleteAll();
      ASSERT_EQ(effects_.Create(Env(kEffects), &gameSystem_, 0), S_OK);
      ASSERT_EQ(background_.Create(Env(kBackground), &gameSystem_, 0), S_OK);
      ASSERT_EQ(system_.Create(Env(kSystem), &gameSystem_, 0), S_OK);
      camera_ = CManageCamera();
      fixedCamera_ = CManageCamera();
      CCharacter self, other;
      ASSERT_EQ(Make(self, 0), S_OK);
      ASSERT_EQ(Make(other, 1), S_OK);
      other.position = D3DXVECTOR3(0, 0, -30);
      self.ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
      Added().clear();
      EndsSeen().clear();
      log_.Clear();
      StartOn(self, 70, c.script);
      if (c.before) c.before(self, other);
      HRESULT hr = S_OK;
      for (int i = 0; i < c.steps && SUCCEEDED(hr); ++i) hr = StepOf(self, other);
      EXPECT_EQ(hr, c.result);
      if (c.check) c.check(self, other);
      // The case's fighters go: their attacks first.
      attacks_.DeleteAll();
    }
  }

  vq::test::LogCapture log_;
  std::unique_ptr<vq::test::TestArchive> archive_;
  CManageGameSystem gameSystem_;
  CManageEffect effects_;
  CManageEffect background_;
  CManageEffect system_;
  CManageAttack attacks_;
  CManageCamera camera_;
  CManageCamera fixedCamera_;
  CCharacter fighter_;
  CCharacter opponent_;
  ScriptEndHandler previousEnd_ = nullptr;
};

}  // namespace fighter3
