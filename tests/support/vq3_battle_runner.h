#pragma once
// A whole battle of the earlier edition on its demo data without a visible
// window: a headless Direct3D 8 device, the demo archives, the random table
// of "dat/random.dat", a silent game system manager, and the battle mode
// stepped with scripted input words (or the computer's play), giving the
// gameplay digest after every logic step. The tests and the battle step
// benchmark run battles through it, as the later edition's tests do through
// battle_runner.h.
//
// Needs VQ3_DEMO_DATA_DIR (the made demo data set).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "common/replay/manage_replay.h"
#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "platform/core/crt_rand.h"
#include "platform/dsound/dsound.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/test_archive.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/mode/battle_digest.h"
#include "virelquand/battle/mode/mode_battle.h"
#include "virelquand/battle/replay/replay_manager.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/sound/manage_music.h"
#include "virelquand/game/modes/battle_info.h"

namespace vq3::test {

// What the menus would have chosen before the battle.
struct Vq3BattleSetup {
  int gameType = kGameVersusHuman;
  int characters[2] = {0, 1};
  int kinds[2] = {kKindPlayer, kKindPlayer};  // BattleInfo words 53, 54
  int variants[2] = {0, 0};
  int colours[2] = {0, 0};
  int strengths[2] = {0, 0};
  int localSide = 0;
  int rounds = 2;
  int secondWinLimit = 0;
  int field = 0;
  int music = 0;
  int level = 1;
  int effectFlags = 0x3;
  int life = 0;
  int speed = 0;
  int demo = 0;
  std::uint32_t runtimeSeed = 1;  // the runtime generator's seed: the battle takes its seed from it
};

// The two players' input words of a logic step.
using Vq3InputScript = std::function<void(int step, WORD words[2])>;

// A fight of two players that walk toward each other (by the way each
// fighter faces on the screen, when the battle is given), punch, crouch and
// jump in patterns that differ between the players, so both fighters act and
// hit. What it gives follows from the step and the battle's state alone.
inline void Vq3SparringInputs(int step, WORD words[2], const CModeBattle* battle = nullptr) {
  for (int p = 0; p < 2; ++p) {
    const int t = step + p * 37;
    const CCharacter* c = battle ? battle->GetCharacter(p) : nullptr;
    const bool facesRight = c ? c->screenFacing != 0 : p == 0;
    WORD w = 0;
    if (t % 70 < 40) w |= facesRight ? 0x1 : 0x4;  // toward the other
    if (t % 23 == 10) w |= 0x10;                    // a punch
    if (t % 120 > 108) w |= 0x2;                    // crouch
    if (t % 200 == 150) w |= 0x8;                   // jump
    words[p] = w;
  }
}

class Vq3BattleRunner {
 public:
  static constexpr float kScreenWidth = 800.0f;
  static constexpr float kScreenHeight = 600.0f;

  explicit Vq3BattleRunner(int width = 640, int height = 480) : device_(width, height) {
    previousTable_ = g_pManageRandom;
    g_pManageRandom = &table_;
    if (!archives_.missing().empty())
      error_ = "missing archives: " + archives_.missing();
    else if (table_.Load() != S_OK)
      error_ = "no random table";
    else if (!device_.device())
      error_ = "no device";
    else if (environment_.Create(device_.device(), 32, 0, 0, kScreenWidth, kScreenHeight) != S_OK)
      error_ = "no environment";
    // Music and sound switched off: the managers are never made.
    else if (gameSystem_.Create(&music_, &bank_, 0, 0) != S_OK)
      error_ = "no game system";
    replay_.reset(NewReplayManager());
    if (!replay_) error_ = "no replay manager";
    ok_ = error_.empty();
    // The texture stages the game sets at its start: planes take their
    // colour and alpha from texture and vertex alike (an untextured
    // translucent plane, as the pause menu's dimming, keeps its alpha).
    if (ok_) {
      environment_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      environment_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      environment_.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      environment_.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
  }
  ~Vq3BattleRunner() {
    battle_.reset();
    g_pManageRandom = previousTable_;
    if (hearing_) platform::SetDirectSoundManualMixing(false);
  }
  Vq3BattleRunner(const Vq3BattleRunner&) = delete;
  Vq3BattleRunner& operator=(const Vq3BattleRunner&) = delete;

  bool ok() const { return ok_; }
  // Why the runner is not ok.
  const std::string& error() const { return error_; }

  static BattleInfo InfoOf(const Vq3BattleSetup& s, int replayState) {
    BattleInfo info{};
    info.word[kInfoGameType] = s.gameType;
    for (int p = 0; p < 2; ++p) {
      info.word[kInfoCharacter + p] = s.characters[p];
      info.word[kInfoKind + p] = s.kinds[p];
      info.word[kInfoVariant + p] = s.variants[p];
      info.word[kInfoColour + p] = s.colours[p];
      info.word[kInfoStrength + p] = s.strengths[p];
    }
    info.word[kInfoHumanSide] = s.localSide;
    info.word[kInfoRounds] = s.rounds;
    info.word[kInfoSecondWinLimit] = s.secondWinLimit;
    info.word[kInfoStage] = s.field;
    info.word[kInfoMusic] = s.music;
    info.word[kInfoLevel] = s.level;
    info.word[kInfoEffectFlags] = s.effectFlags;
    info.word[kInfoLife] = s.life;
    info.word[kInfoSpeed] = s.speed;
    info.word[kInfoDemo] = s.demo;
    info.word[kInfoReplayState] = replayState;
    return info;
  }

  // Sound on, mixed only by hand (nothing is played out): the sound bank is
  // made and every sound effect of the set loaded; each battle then loads
  // both fighters' voices, as the battle start does. False when the bank
  // cannot be made. Call it before the first Start.
  bool HearSounds() {
    platform::SetDirectSoundManualMixing(true);
    hearing_ = true;
    if (bank_.Create(reinterpret_cast<HWND>(1), 1, 0) != S_OK) return false;
    gameSystem_.SetSoundBank(&bank_, 1);
    return gameSystem_.LoadAllSe() == S_OK;
  }
  // The sound ids (sound effect n, voice n as 1000 + n) of this set that
  // began playing since the last call; they are stopped, so that the next
  // call sees the next start.
  std::vector<int> TakeStartedSounds() {
    std::vector<int> started;
    for (int id : loaded_) {
      CSoundBuffer* sound = bank_.FindSound(id);
      if (!sound || !sound->IsPlaying()) continue;
      started.push_back(id);
      sound->Stop();
    }
    return started;
  }

  // A new battle that records into the runner's replay manager, or, with
  // playback set, plays back what it holds (recorded or loaded).
  HRESULT Start(const Vq3BattleSetup& setup, bool playback = false) {
    return StartWith(InfoOf(setup, playback ? kReplayPlayBack : kReplayRecord), setup.runtimeSeed);
  }
  HRESULT StartWith(const BattleInfo& info, std::uint32_t runtimeSeed = 1) {
    battle_.reset();
    info_ = info;
    vq::SRand(runtimeSeed);
    battle_.reset(new CModeBattle);
    battle_->SetEscapeKeySource(escape_);
    stepDigests_.clear();
    battle_->SetStepObserver([this](const CModeBattle& b) { stepDigests_.push_back(BattleDigest(b)); });
    calls_ = 0;
    if (hearing_) {
      gameSystem_.RemoveVoices();
      for (int side = 0; side < 2; ++side) {
        const int set = CharacterTextureNumber(info.word[kInfoCharacter + side]);
        for (int k = 0; k < battle_voice::kPerSet; ++k) gameSystem_.AddVoice(battle_voice::kPerSet * set + k);
      }
      loaded_.clear();
      for (int id = 1; id < CManageGameSystem::kVoiceIdBase + CManageGameSystem::kVoiceCount; ++id)
        if (bank_.FindSound(id)) loaded_.push_back(id);
    }
    return battle_->Init(&environment_, &gameSystem_, &info_, &training_, replay_.get());
  }

  // One logic step with these input words; the battle's FrameShift result.
  HRESULT Step(WORD word0, WORD word1) {
    // As the application does: the step's read (the repeat timers run, the
    // last words become the previous ones), then the words.
    input_.Update(CModeBattle::kStepMs);
    input_.SetInputWord(0, word0);
    input_.SetInputWord(1, word1);
    ++calls_;
    return battle_->FrameShift(&input_);
  }

  // Steps until the battle finishes (FrameShift gives 1), fails, or maxSteps
  // have run; the digest after every call. *result gets the last result.
  std::vector<std::uint64_t> Run(const Vq3InputScript& script, int maxSteps, HRESULT* result = nullptr) {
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

  // The sparring words of Vq3SparringInputs for this runner's battle.
  Vq3InputScript Sparring() {
    return [this](int step, WORD words[2]) { Vq3SparringInputs(step, words, battle_.get()); };
  }

  // The digest after every battle step since Start.
  const std::vector<std::uint64_t>& StepDigests() const { return stepDigests_; }
  void SetEscapeKey(bool (*source)()) {
    escape_ = source;
    if (battle_) battle_->SetEscapeKeySource(source);
  }

  CModeBattle& battle() { return *battle_; }
  CManageReplay& replay() { return *replay_; }
  CManageInput& input() { return input_; }
  CManageD3D& environment() { return environment_; }
  CManageGameSystem& gameSystem() { return gameSystem_; }
  TrainingState& training() { return training_; }
  BattleInfo& info() { return info_; }
  int calls() const { return calls_; }

 private:
  static bool NoEscape() { return false; }

  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}};
  CManageRandom table_;
  CManageRandom* previousTable_ = nullptr;
  vq::test::TestDevice8 device_;
  CManageD3D environment_;
  CManageMusic music_;
  CSoundBank bank_;
  CManageGameSystem gameSystem_;
  CManageInput input_;
  std::unique_ptr<CManageReplay> replay_;
  BattleInfo info_{};
  TrainingState training_ = InitialTrainingState();
  std::unique_ptr<CModeBattle> battle_;
  std::vector<std::uint64_t> stepDigests_;
  bool (*escape_)() = &NoEscape;
  bool hearing_ = false;
  std::vector<int> loaded_;  // the ids the bank holds for the battle
  int calls_ = 0;
  bool ok_ = true;
  std::string error_;
};

}  // namespace vq3::test
