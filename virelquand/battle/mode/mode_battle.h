#pragma once
// The battle of this edition ("バトル"): two fighters with their attack
// managers, the effects, background, field and system effect managers, the
// field, a main and a fixed camera, stepped in one fixed order per battle
// step. It runs the round states (opening, entrance, round call, fight,
// knock-out, interval, ending), keeps the fighters apart, aims the cameras,
// tests the two sides' attacks against each other, records or plays back the
// replay and leaves the result in its copy of BattleInfo (word 91).
//
// One call of FrameShift runs the battle steps its step percentage gives
// (game speed, or the playback speed). Everything a step computes follows
// from the two input words, the training settings word and the random table,
// so a replay of those plays the same battle again.
#include <functional>
#include <memory>

#include "virelquand/battle/mode/battle_hooks.h"
#include "virelquand/battle/mode/battle_rules.h"
#include "virelquand/engine/draw/manage_camera.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_base.h"

class CManageReplay;

namespace vq3 {

class CCharacter;
class CD3DSquare;
class CDrawNumber;
class CManageAttack;
class CManageEffect;
class CManageField;

class CModeBattle : public CModeBase {
 public:
  // Round states (the base's phase); the state frame is the base's frame counter.
  enum State {
    kOpening = 1,
    kEntrance = 2,
    kRoundCall = 3,
    kFight = 4,
    kKnockOut = 5,
    kInterval = 6,
    kEnding = 7,
  };
  static constexpr int kDemoLength = 5400;
  static constexpr unsigned kDemoEnded = 9999;
  static constexpr int kStepMs = 16;
  static constexpr int kGaugeBLimit = 16000;

  CModeBattle();
  ~CModeBattle() override;

  // 0, E_POINTER (a null environment, game system manager, BattleInfo or
  // replay manager, shown) or E_FAIL (logged where it arose).
  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, BattleInfo* info,
               TrainingState* applicationTraining, CManageReplay* replay);
  // 0, 1 when the battle is over (read the result), or E_FAIL.
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  // The 2D status display (battle_hooks.h); its result is not used by Draw.
  HRESULT DrawStatus();
  HRESULT DrawFps(unsigned framesPerSecond) override;
  HRESULT DrawMenu() override;
  HRESULT Restore() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // One battle step: 0, 1 when the battle is over, or E_FAIL.
  HRESULT StepBattle(CManageInput* input);
  HRESULT JudgeAttackClash();
  // -1 packs TrainingState words 1..8; any other value unpacks into them.
  // Either way the settings are applied when they changed (training only). 0.
  HRESULT PackSettings(int word);

  // Where the Escape key is read (the game's focused window only); tests
  // replace it.
  void SetEscapeKeySource(bool (*source)()) { escapeDown_ = source; }
  // Called after every battle step (tests and the runner compare steps: a
  // playback may group them into calls differently).
  void SetStepObserver(std::function<void(const CModeBattle&)> observer) { stepObserver_ = std::move(observer); }

  // ---- what the battle holds, for the drawing, the digest and tests ----
  CCharacter* GetCharacter(int side) const { return characters_[side]; }
  CManageAttack* GetAttackManager(int side) const { return attacks_[side]; }
  CManageEffect* GetEffects() const { return effects_; }
  CManageEffect* GetBackgroundEffects() const { return backgroundEffects_; }
  CManageEffect* GetFieldEffects() const { return fieldEffects_; }
  CManageField* GetField() const { return field_; }
  CManageD3D* GetEnvironment() const { return environment; }
  CDrawNumber* GetNumberDrawer() const { return numbers_; }
  CD3DSquare* GetGaugeFramePlane() const { return gaugeFrame_; }
  CD3DSquare* GetGaugePlane() const { return gauge_; }
  CD3DSquare* GetBackdropPlane() const { return backdrop_; }
  CD3DSquare* GetIconPlane(int side) const { return icons_[side]; }
  CManageCamera& GetCamera(int i) { return i == 0 ? camera_ : fixedCamera_; }
  const CManageCamera& GetCamera(int i) const { return i == 0 ? camera_ : fixedCamera_; }
  BattlePauseMenu* GetMenu() const { return menu_.get(); }
  CManageReplay* GetReplay() const { return replay_; }
  const BattleInfo& GetInfo() const { return info_; }
  const TrainingState& GetTraining() const { return training_; }
  int GetGameType() const { return gameType_; }
  unsigned GetHitStop() const { return hitStop_; }
  unsigned GetDemoCounter() const { return demoCounter_; }
  std::int32_t GetSeed() const { return seed_; }
  int GetRoundNumber() const { return round_; }
  int GetRoundsToWin() const { return roundsToWin_; }
  int GetSecondWinLimit() const { return secondWinLimit_; }
  int GetStepPercent() const { return stepPercent_; }
  int GetActiveCamera() const { return activeCamera_; }
  int GetSway() const { return sway_; }
  int GetFreezes(int side) const { return freezes_[side]; }
  int GetLastSettingsWord() const { return lastSettings_; }
  int GetMusicNumber() const { return music_; }
  int GetFieldNumber() const { return fieldNumber_; }
  const D3DXVECTOR3& GetFieldCentre() const { return fieldCentre_; }
  float GetPhaseValue() const { return phaseValue_; }
  float GetPulse() const { return pulse_; }
  bool IsPlayback() const { return playback_; }
  bool IsRecording() const { return recording_; }
  // Battle steps the last FrameShift ran.
  int GetLastStepCount() const { return lastSteps_; }

  // For tests of the round flow.
  void SetState(int state, unsigned frame = 0) {
    phase = state;
    frameCounter = frame;
  }
  void SetHitStop(unsigned n) { hitStop_ = n; }

 private:
  HRESULT CreateManagers();
  HRESULT CreateCharacters(const int character[2], const int variant[2], const int colour[2],
                           const int controlMode[2], const int computerLevel[2], int lifeSetting);
  HRESULT ChooseMusic(int* music);
  HRESULT StartMusic(int music);

  // Leaves the battle with no winner: state 7 with a 60-step fade.
  HRESULT Leave();
  HRESULT StepState();
  HRESULT KnockOut();
  HRESULT FinishBattle();
  void SetOpponentAttributes();
  HRESULT StepInput(CManageInput* input);
  void KeepFightersApart();
  HRESULT MoveCameras();
  void ApplyTrainingSettings();

  CManageCamera camera_;
  CManageCamera fixedCamera_;
  CManageField* field_ = nullptr;
  CCharacter* characters_[2] = {nullptr, nullptr};
  CManageAttack* attacks_[2] = {nullptr, nullptr};
  CManageEffect* effects_ = nullptr;
  CManageEffect* backgroundEffects_ = nullptr;
  CManageEffect* fieldEffects_ = nullptr;
  // The system effects are the base's systemEffects.
  CDrawNumber* numbers_ = nullptr;
  int numberTexture_ = 0;
  CD3DSquare* gaugeFrame_ = nullptr;
  CD3DSquare* gauge_ = nullptr;
  int gaugeFrameTexture_ = 0;
  int gaugeTexture_ = 0;
  CD3DSquare* icons_[2] = {nullptr, nullptr};
  CD3DSquare* backdrop_ = nullptr;
  std::unique_ptr<BattlePauseMenu> menu_;
  CManageReplay* replay_ = nullptr;

  unsigned demoCounter_ = 0;
  std::int32_t seed_ = 0;
  int stepLength_ = kStepMs;
  int playerCount_ = 2;
  float phaseValue_ = 0.0f;
  float pulse_ = 0.0f;
  int activeCamera_ = 0;
  int sway_ = 0;
  int freezes_[2] = {0, 0};
  unsigned hitStop_ = 0;
  int roundsToWin_ = 2;
  int secondWinLimit_ = 0;
  D3DXVECTOR3 fieldCentre_{0.0f, 0.0f, 0.0f};
  int round_ = 1;
  BattleInfo info_{};
  TrainingState training_{};
  int gameType_ = 0;
  int lastSettings_ = -1;
  int stepPercent_ = 100;
  int stepCarry_ = 0;

  int fieldNumber_ = 0;
  int music_ = 0;
  bool playback_ = false;
  bool recording_ = false;
  int lastSteps_ = 0;
  bool (*escapeDown_)() = nullptr;
  std::function<void(const CModeBattle&)> stepObserver_;
};

}  // namespace vq3
