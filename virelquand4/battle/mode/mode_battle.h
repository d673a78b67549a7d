#pragma once
// The battle ("バトル"): two fighters, their attack and effect managers, the
// stage and the cameras, stepped in one fixed order per battle frame. The
// mode runs the round flow (intro, round call, fight, KO or time-up, next
// round, end), slows the end of a round with its freeze counter, places the
// camera between the fighters, records or plays back the replay, and leaves
// the result in the system manager when it finishes.
//
// One logic step (FrameShift) runs one to three battle frames (StepBattle)
// at the game or playback speed. Everything a battle frame computes follows
// from the two input words, the battle-settings word and the random table,
// so a replay of those plays the same battle again.
#include <functional>
#include <memory>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/status/battle_status.h"
#include "virelquand4/engine/draw/manage_camera.h"
#include "virelquand4/game/modes/mode_base.h"

class CManageReplay;

namespace vq4 {

class CBattleMenu;
class CCharacter;
class CDrawNumber;
class CManageAttack;
class CManageEffect;
class CManageField;

class CModeBattle : public CModeBase {
 public:
  // Battle phases.
  enum Phase {
    kPhaseIntro = 1,
    kPhaseIntroWait = 2,
    kPhaseRoundCall = 3,
    kPhaseFight = 4,
    kPhaseRoundOver = 5,
    kPhaseBetweenRounds = 6,
    kPhaseBattleOver = 7,
  };
  static constexpr int kDemoLength = 5400;

  CModeBattle();
  ~CModeBattle() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  HRESULT Restore() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // One battle frame: 0, 1 when the battle has finished, or E_FAIL.
  HRESULT StepBattle();
  // -1 packs the system manager's training settings into a word; any other
  // value unpacks that word into them. The word is applied to the fighters
  // when it differs from the last one applied. 0.
  HRESULT PackSettings(int word);
  void Release();

  // The application's measured frames per second, shown by the status
  // display (not owned; may stay null).
  void SetFrameRateSource(const unsigned* framesPerSecond) { frameRate_ = framesPerSecond; }
  // Where the Escape key is read (the game's window only); tests replace it.
  void SetEscapeKeySource(bool (*source)()) { escapeDown_ = source; }
  // Called after every battle frame (tests and the runner compare frames:
  // a playback may group them into logic steps differently).
  void SetFrameObserver(std::function<void(const CModeBattle&)> observer) { frameObserver_ = std::move(observer); }

  // ---- what the battle shows, for the runner, the digest and tests ----
  CCharacter* GetCharacter(int player) const { return characters_[player]; }
  CManageAttack* GetAttackManager(int player) const { return attacks_[player]; }
  CManageEffect* GetPlayerEffects(int player) const { return playerEffects_[player]; }
  CManageEffect* GetBackgroundEffects() const { return backgroundEffects_; }
  CManageEffect* GetFieldEffects() const { return fieldEffects_; }
  CManageField* GetField() const { return field_; }
  const CManageCamera& GetCamera(int i) const { return cameras_[i]; }
  CBattleMenu* GetMenu() const { return menu_; }
  int GetGameType() const { return gameType_; }
  unsigned GetFreezeCounter() const { return freeze_; }
  int GetRoundTime() const { return roundTime_; }
  int GetTimeLeft() const { return timeLeft_; }
  int GetWinsNeeded() const { return winsNeeded_; }
  int GetRoundNumber() const { return roundNumber_; }
  int GetSpeedPercent() const { return speedPercent_; }
  int GetDemoCounter() const { return demoCounter_; }
  int GetLastSettingsWord() const { return lastSettings_; }
  int GetMusicIndex() const { return musicIndex_; }
  int IsMusicDrawn() const { return musicDrawn_; }
  int GetSeed() const { return seed_; }
  int IsPlayback() const { return playback_; }
  int IsRecording() const { return recording_; }
  int GetActiveCamera() const { return activeCamera_; }
  int GetFreeCamera() const { return freeCamera_; }
  // Battle frames the last FrameShift ran.
  int GetLastStepCount() const { return lastSteps_; }

  // For tests of the round flow: the time left of the running round.
  void SetTimeLeft(int frames) { timeLeft_ = frames; }

  // The horizontal distance at which the fighters pull toward each other.
  static constexpr float kPullDistance = 110.0f;

 private:
  HRESULT CreateManagers();
  HRESULT ChooseMatchSettings(int* seed);
  HRESULT CreateCharacters();
  HRESULT StartMusic();
  HRESULT StartRecording();

  // Ends the battle at once with nobody winning (Escape, the menu, the end
  // of a demonstration or of the replay data).
  HRESULT Abandon();
  HRESULT StepPhase();
  HRESULT EndRound();
  void SetSituationFlags();
  HRESULT StepInput(const int mayAct[2]);
  HRESULT HurtAndHits();
  void CollideBodies();
  HRESULT PlaceCamera();
  void SettingsForFrame();
  void ApplySettings(int word);
  // 1 when the character faces right on screen.
  int FacesRight(const CCharacter& c) const;
  void ChangePhase(int next);
  BattleStatusFrame StatusFrame() const;
  HRESULT FinishBattle();

  CManageCamera cameras_[2];
  CManageField* field_ = nullptr;
  CCharacter* characters_[2] = {nullptr, nullptr};
  CManageAttack* attacks_[2] = {nullptr, nullptr};
  CManageEffect* playerEffects_[2] = {nullptr, nullptr};
  CManageEffect* backgroundEffects_ = nullptr;
  CManageEffect* fieldEffects_ = nullptr;
  CDrawNumber* numbers_ = nullptr;
  std::unique_ptr<CBattleStatus> status_;
  CBattleMenu* menu_ = nullptr;
  CManageReplay* replay_ = nullptr;

  int gameType_ = 0;
  int demoCounter_ = 0;
  unsigned freeze_ = 0;
  int roundTime_ = 3600;
  int timeLeft_ = 3600;
  int winsNeeded_ = 2;
  int roundNumber_ = 1;
  int speedPercent_ = 100;
  int speedCarry_ = 0;
  int freeCamera_ = 0;
  int freeCameraAngle_ = 0;
  int freeCameraSpeed_ = 0;
  int activeCamera_ = 0;
  float pulsePhase_ = 0.0f;
  float pulseValue_ = 0.0f;
  int pulseRate_ = 16;
  int lastSettings_ = -1;
  int playerCount_ = 2;
  int playback_ = 0;
  int recording_ = 0;
  int network_ = 0;
  int stage_ = 0;
  int musicIndex_ = 0;
  int musicDrawn_ = 0;  // the music came from the random table
  int seed_ = 0;
  int controlTypes_[2] = {0, 0};
  int lastSteps_ = 0;
  int roundTimeSetting_ = 0;
  int speedSetting_ = 0;
  const unsigned* frameRate_ = nullptr;
  bool (*escapeDown_)() = nullptr;
  std::function<void(const CModeBattle&)> frameObserver_;
};

}  // namespace vq4
