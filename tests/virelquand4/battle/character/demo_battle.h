#pragma once
// Two demo fighters from the demo data, each of the class its character
// number chooses, with the battle's managers around them on a headless
// device, stepped in the battle's order for the parts that belong to the
// fighters: input or the computer's choice, actions, bodies, coordinates,
// attacks and their clash, hurt judgement, hit processing and effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_table.h"
#include "virelquand4/battle/attack/attack_clash.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/engine/draw/manage_camera.h"
#include "virelquand4/engine/draw/manage_d3d.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace demo_battle {

// Unknown opcodes met by the scripts, counted while a handler is installed.
inline int& Unknown() {
  static int count = 0;
  return count;
}
inline void CountUnknown(int, int) { ++Unknown(); }

// The archives of the demo data, served while a test runs.
class DemoData {
 public:
  DemoData() {
    previous_ = g_pExtFile;
    g_pExtFile = &reader_;
    for (const char* archive : {"vsobj.dat", "vsdat.dat"})
      ok_ = ok_ && reader_.AddArchive((std::string(VQ_DEMO_DATA_DIR) + "/" + archive).c_str()) == S_OK;
  }
  ~DemoData() { g_pExtFile = previous_; }
  bool ok() const { return ok_; }

 private:
  CExtFile reader_;
  CExtFile* previous_ = nullptr;
  bool ok_ = true;
};

// A random table of fixed values, the process-wide one while it lives.
inline std::vector<WORD> FixedValues() {
  std::vector<WORD> values;
  std::uint32_t s = 12345;
  for (int i = 0; i < 997; ++i) {
    s = s * 1103515245u + 12345u;
    values.push_back(static_cast<WORD>(s >> 16));
  }
  return values;
}

class FixedTable : public vq::test::RandomTable {
 public:
  FixedTable() : RandomTable(FixedValues()) {}
};

class DemoBattle {
 public:
  // control: per player, 0 input, 1 computer; characters: per player.
  bool Create(int control0, int control1, int character0 = 1, int character1 = 4, int variant0 = 0) {
    if (!device_.device() || FAILED(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f)))
      return false;
    for (int i = 0; i < 2; ++i) {
      if (FAILED(own_[i].Create(&environment_, 0)) || FAILED(attacks_[i].Create(&environment_, &own_[i], nullptr)))
        return false;
      context_.SetEffectManager(i, &own_[i]);
      context_.SetAttackManager(i, &attacks_[i]);
      context_.SetCamera(i, &cameras_[i]);
    }
    if (FAILED(system_.Create(&environment_, 0)) || FAILED(background_.Create(&environment_, 0))) return false;
    context_.SetSystemEffectManager(&system_);
    context_.SetBackgroundEffectManager(&background_);
    const int characters[2] = {character0, character1};
    const int controls[2] = {control0, control1};
    for (int i = 0; i < 2; ++i) {
      fighters_[i] = CreateCharacterObject(characters[i]);
      SideSelection side{i, controls[i] == 0 ? 0 : 2, characters[i], i == 0 ? variant0 : 0, 0, 0};
      if (FAILED(fighters_[i]->CreateHeadless(i, &side, controls[i], &context_))) return false;
      fighters_[i]->opponentIndex = 1 - i;
      fighters_[i]->computerLevel = controls[i] == 0 ? 1 : 3;
      const D3DXVECTOR3 at(i == 0 ? -20.0f : 20.0f, 0.0f, 0.0f);
      const D3DXVECTOR3 turn(0.0f, i == 0 ? -90.0f : 90.0f, 0.0f);
      fighters_[i]->SetPosition(&at);
      fighters_[i]->SetRotation(&turn);
      if (FAILED(fighters_[i]->Update())) return false;
    }
    return true;
  }

  // One battle step.
  HRESULT Step(const int inputs[2]) {
    CCharacter* f[2] = {fighters_[0].get(), fighters_[1].get()};
    int mayAct[2];
    for (int i = 0; i < 2; ++i) mayAct[i] = f[1 - i]->lockCounter == 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
      CCharacter& c = *f[i];
      if (c.vitality <= 0) continue;
      if (mayAct[i] && FAILED(c.CheckRecovery())) return E_FAIL;
      const HRESULT hr = c.controlType == 0 ? c.ProcessInput(inputs[i], mayAct[i] ? 0 : 1)
                                            : c.ChooseComputerAction(f[1 - i], mayAct[i] ? 0 : 1);
      if (FAILED(hr)) return E_FAIL;
    }
    for (int i = 0; i < 2; ++i)
      if (mayAct[i] && FAILED(f[i]->ProcessAction(&context_, f[1 - i]))) return E_FAIL;
    for (int i = 0; i < 2; ++i)
      if (mayAct[i] && FAILED(f[i]->Update())) return E_FAIL;
    for (CCharacter* c : f)
      if (FAILED(c->AdjustCoordinates())) return E_FAIL;
    if (mayAct[0] && mayAct[1]) {
      for (CManageAttack& a : attacks_)
        if (FAILED(a.Update())) return E_FAIL;
      if (FAILED(JudgeAttackClash(&attacks_[0], &attacks_[1], &system_, nullptr))) return E_FAIL;
      for (CCharacter* c : f) c->stepResult = 0;
      for (int i = 0; i < 2; ++i)
        if (FAILED(f[i]->JudgeHurt(&context_, f[1 - i]))) return E_FAIL;
      for (int i = 0; i < 2; ++i)
        if (FAILED(f[i]->ProcessHit(&context_, f[1 - i]))) return E_FAIL;
      for (CManageEffect& e : own_)
        if (FAILED(e.Update())) return E_FAIL;
    }
    if (FAILED(background_.Update()) || FAILED(system_.Update())) return E_FAIL;
    return S_OK;
  }

  CCharacter& fighter(int i) { return *fighters_[i]; }
  CManageAttack& attacks(int i) { return attacks_[i]; }
  CManageEffect& effects(int i) { return own_[i]; }
  CManageSystem& context() { return context_; }

  // The gameplay state of both fighters and their attacks, as bytes.
  std::vector<unsigned char> Snapshot() {
    std::vector<unsigned char> out;
    auto put = [&out](const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      out.insert(out.end(), b, b + n);
    };
    for (auto& fighter : fighters_) {
      CCharacter& c = *fighter;
      put(&c.position, sizeof c.position);
      put(&c.velocity, sizeof c.velocity);
      put(&c.rotation, sizeof c.rotation);
      const int ints[] = {c.currentAction, c.cancelState, static_cast<int>(c.actionFlags), c.vitality,
                          c.attackKey,     c.attackResult, c.stepCounter, c.openness, c.lockCounter,
                          c.waitCounter,   c.stance,       c.recoveryReady, c.inputWord, c.trailKey,
                          c.comboCount,    c.pauseCounter, c.stepResult,   c.hitState};
      put(ints, sizeof ints);
      const float gauges[] = {c.spirit, c.power, c.heat, c.guard, c.slowdown, c.motionFactor};
      put(gauges, sizeof gauges);
      put(c.used, sizeof c.used);
      put(c.scriptCounter, sizeof c.scriptCounter);
      for (int age = 0; age < CInputRing::kLength; ++age) out.push_back(static_cast<unsigned char>(c.inputs.Word(age)));
      for (const CharacterPoint& p : c.points) put(&p.world, sizeof p.world);
    }
    for (CManageAttack& m : attacks_) {
      const int key = m.GetRunningKey();
      put(&key, sizeof key);
      for (CAttack* a = m.GetHead(); a; a = a->next) {
        const int words[] = {a->key, a->active, static_cast<int>(a->frame), a->hitMark, a->params.duration};
        put(words, sizeof words);
        put(&a->position, sizeof a->position);
      }
    }
    const DWORD position = g_pManageRandom ? g_pManageRandom->position : 0;
    put(&position, sizeof position);
    return out;
  }

 private:
  vq::test::TestDevice device_{64, 64};
  CManageD3D environment_;
  CManageSystem context_;
  CManageEffect own_[2];
  CManageEffect system_;
  CManageEffect background_;
  CManageCamera cameras_[2];
  CManageAttack attacks_[2];
  std::unique_ptr<CCharacter> fighters_[2];
};

// A test of the demo fighters: the demo data served, unknown opcodes counted
// and the log captured.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.ok());
    Unknown() = 0;
    previousUnknown_ = SetUnknownOpcodeHandler(CountUnknown);
  }
  void TearDown() override { SetUnknownOpcodeHandler(previousUnknown_); }

  // The error lines logged (the texture manager's closing notice is none).
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const vq::test::LogLine& line : log_.Lines())
      if (line.isError) out.push_back(line.text);
    return out;
  }

  vq::test::LogCapture log_;
  DemoData data_;
  UnknownOpcodeHandler previousUnknown_ = nullptr;
};

}  // namespace demo_battle
