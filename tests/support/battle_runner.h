#pragma once
// A whole battle on the demo data without a visible window: a headless
// device, the demo archives, the random table of "dat/random.dat", and a
// battle mode stepped with scripted input words (or the computer's play),
// giving the gameplay digest after every logic step. The tests, the battle
// digest tool and the battle step benchmark run battles through it.
//
// Needs VQ_DEMO_DATA_DIR (the made demo data set).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "common/replay/manage_replay.h"
#include "platform/core/crt_rand.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/battle/mode/battle_digest.h"
#include "virelquand4/battle/mode/battle_setup.h"
#include "virelquand4/battle/mode/mode_battle.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/system/manage_system.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace vq::test {

// What the menus would have chosen before the battle.
struct BattleSetup {
  int gameType = kBattleVersusHuman;
  int characters[2] = {1, 4};
  int controllers[2] = {0, 0};  // 0 player, 1 computer chosen, 2 computer
  int colours[2] = {0, 0};
  int stage = 0;
  int winsNeeded = 2;
  int roundTime = 0;  // setting: (n + 1) x 1800 frames
  int gameSpeed = 0;  // setting: 100, 114, 125 percent
  int effectFlags = 0x3;
  int computerLevel = 3;
  int chooserSide = 0;
  int musicSetting = 0;
  int demo = 0;
  std::uint32_t runtimeSeed = 1;  // the runtime generator's seed: the battle takes its seed from it
  // A network battle: a network manager whose battle is active, with these
  // agreed settings (input delay, game speed, wins needed, round time).
  bool network = false;
  int agreed[4] = {1, 0, 2, 0};
};

// The two players' input words of a logic step.
using InputScript = std::function<void(int step, WORD words[2])>;

class BattleRunner {
 public:
  // The battle draws on a back buffer and screen of the given size.
  explicit BattleRunner(int width = 640, int height = 480) : device_(width, height) {
    previousTable_ = g_pManageRandom;
    g_pManageRandom = &table_;
    ok_ = archives_.missing().empty() && table_.Load() == S_OK && device_.device() &&
          environment_.Create(device_.device(), 32, 0xFF00FF, 0, static_cast<float>(width),
                              static_cast<float>(height)) == S_OK;
  }
  ~BattleRunner() {
    battle_.reset();
    system_.reset();
    g_pManageRandom = previousTable_;
  }
  BattleRunner(const BattleRunner&) = delete;
  BattleRunner& operator=(const BattleRunner&) = delete;

  bool ok() const { return ok_; }

  // A new battle that records (replay may be null: a fresh manager), or,
  // with playback set, plays back the given replay (loaded or recorded).
  HRESULT Start(const BattleSetup& setup, std::unique_ptr<CManageReplay> replay = nullptr, bool playback = false) {
    battle_.reset();
    system_.reset(new CManageSystem);
    CManageSystem& s = *system_;
    s.InitRoster();
    s.rules.characterCount = kCharacterCount;
    s.rules.effectFlags = setup.effectFlags;
    s.rules.gameSpeed = setup.gameSpeed;
    s.input = new CManageInput;
    s.replay = replay ? replay.release() : new CManageReplay;
    s.gameType = setup.gameType;
    s.sideCount = 2;
    s.chooserSide = setup.chooserSide;
    for (int p = 0; p < 2; ++p)
      s.sides[p] = SideSelection{p, setup.controllers[p], setup.characters[p], 0, setup.colours[p], 0};
    s.stage = setup.stage;
    s.winsNeeded = setup.winsNeeded;
    s.roundTime = setup.roundTime;
    s.computerLevel = setup.computerLevel;
    s.musicSetting = setup.musicSetting;
    s.demo = setup.demo;
    s.replayState = playback ? kReplayStatePlayback : kReplayStateRecording;
    if (setup.network) {
      s.net = new CManageNet;
      s.net->battleActive = 1;
      for (int i = 0; i < 4; ++i) s.net->agreedSettings.word[i] = setup.agreed[i];
    }
    for (int& w : s.battleOptions) w = 0;
    vq::SRand(setup.runtimeSeed);
    battle_.reset(new CModeBattle);
    battle_->SetEscapeKeySource(&NoEscape);
    frameDigests_.clear();
    frameHook_ = nullptr;
    battle_->SetFrameObserver([this](const CModeBattle& b) {
      frameDigests_.push_back(BattleDigest(b));
      if (frameHook_) frameHook_(static_cast<int>(frameDigests_.size()));
    });
    step_ = 0;
    return battle_->Init(&environment_, &s);
  }

  // The battle anew on the same system manager, as the application starts it
  // after "fight again" in the pause menu.
  HRESULT Again() {
    battle_.reset();
    battle_.reset(new CModeBattle);
    battle_->SetEscapeKeySource(&NoEscape);
    frameDigests_.clear();
    battle_->SetFrameObserver([this](const CModeBattle& b) {
      frameDigests_.push_back(BattleDigest(b));
      if (frameHook_) frameHook_(static_cast<int>(frameDigests_.size()));
    });
    step_ = 0;
    return battle_->Init(&environment_, system_.get());
  }

  // One logic step with these input words; the battle's FrameShift result.
  HRESULT Step(WORD word0, WORD word1) {
    system_->input->SetInputWord(0, word0);
    system_->input->SetInputWord(1, word1);
    ++step_;
    return battle_->FrameShift();
  }

  // Steps until the battle finishes (FrameShift gives 1), fails, or
  // maxSteps have run; the digest after every step. *result gets the last
  // FrameShift result.
  std::vector<std::uint64_t> Run(const InputScript& script, int maxSteps, HRESULT* result = nullptr) {
    std::vector<std::uint64_t> digests;
    HRESULT hr = S_OK;
    for (int i = 0; i < maxSteps && hr == S_OK; ++i) {
      WORD words[2] = {0, 0};
      if (script) script(i, words);
      hr = Step(words[0], words[1]);
      digests.push_back(BattleDigest(*battle_));
    }
    if (result) *result = hr;
    return digests;
  }

  // Hands the replay manager over (for a playback run), leaving the system
  // manager without one.
  std::unique_ptr<CManageReplay> TakeReplay() {
    std::unique_ptr<CManageReplay> replay(system_->replay);
    system_->replay = nullptr;
    return replay;
  }

  // Called after every battle frame with the number of frames run so far;
  // a change made there lands between the same two frames in every run.
  void SetFrameHook(std::function<void(int frames)> hook) { frameHook_ = std::move(hook); }
  // The digest after every battle frame since Start.
  const std::vector<std::uint64_t>& FrameDigests() const { return frameDigests_; }

  CModeBattle& battle() { return *battle_; }
  CManageSystem& system() { return *system_; }
  CManageD3D& environment() { return environment_; }
  int steps() const { return step_; }

 private:
  static bool NoEscape() { return false; }

  FolderArchives archives_{VQ_DEMO_DATA_DIR, {"vsobj.dat", "vsdat.dat", "vswav.dat"}};
  CManageRandom table_;
  CManageRandom* previousTable_ = nullptr;
  TestDevice device_;
  CManageD3D environment_;
  std::unique_ptr<CManageSystem> system_;
  std::unique_ptr<CModeBattle> battle_;
  std::vector<std::uint64_t> frameDigests_;
  std::function<void(int)> frameHook_;
  int step_ = 0;
  bool ok_ = true;
};

// A fight of two players that walk in, punch, crouch and jump back in
// patterns that differ between the players, so both fighters act.
inline void SparringInputs(int step, WORD words[2]) {
  for (int p = 0; p < 2; ++p) {
    const int t = step + p * 37;
    WORD w = 0;
    if (t % 70 < 30) w |= p == 0 ? 0x1 : 0x4;  // toward the other at the start
    if (t % 45 == 20) w |= 0x10;                // a punch
    if (t % 120 > 105) w |= 0x2;                // crouch
    if (t % 200 == 150) w |= 0x8;               // jump
    words[p] = w;
  }
}

}  // namespace vq::test
