#pragma once
// The game system manager ("全体管理クラス"): what outlives a single mode. It
// owns the input, sound, replay and network managers, keeps the settings, the
// rules and sides of the next battle, the course and network state and the
// records of "record.dat". Its step runs first in every logic step: it reads
// the input devices and, in a network battle, exchanges the input words with
// the peer in lock-step.
#include <string>

#include "platform/core/win32_types.h"
#include "common/replay/round_stats.h"
#include "virelquand4/game/system/config_file.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/record_file.h"

class CManageInput;
class CManageReplay;

namespace vq4 {

class CManageSound;
class CManageCamera;
class CManageAttack;
class CManageEffect;
class CManageField;

constexpr int kCharacterCount = 10;

struct BattleRules {
  int gameSpeed;
  int effectFlags;
  int characterCount;
  int selectable[kCharacterCount];
  int colourCount[kCharacterCount];
};

struct CharacterSlot {
  int character;
  int word[3];
};

struct SideSelection {
  int index;       // the side number
  int controller;  // 0 player, 1 computer chosen with the other side's inputs, 2 computer chosen automatically
  int character;   // 0 to 9
  int variant;     // 0 or 1
  int colour;      // below the character's colour count
  int spare;
};

struct BattleResult {
  int carryOver;  // taken over by the battle at its start, cleared when the options change
  int winner;     // 0 or 1; -1 nobody won; other negative values: ended without result
  int roundFrames;
  int battleFrames;
  int courseFrames;
};

// Words of battleOptions the battle's pause menu answers in and the
// transition table reads.
enum BattleOptionWord {
  kBattleOptionTraining = 0,
  kBattleOptionFightAgain = 9,
  kBattleOptionSaveReplay = 11,
  kBattleOptionEndBattle = 12,
};

// The battle statistics after battleResult, filled at each round end that is
// not a draw and shown by the battle end.
enum BattleStat {
  kStatWinnerSummedMaxVitality = 0,
  kStatWinnerSummedVitality = 1,
  kStatWinnerLastMaxVitality = 2,
  kStatWinnerLastVitality = 3,
  kStatUnused = 4,
  kStatLoserComboCount = 5,
  kStatLoserBestComboCount = 6,
  kStatLoserComboDamage = 7,
  kStatLoserBestComboDamage = 8,
};

// How the network manager is set up before its Init (tests use their own).
struct NetOptions {
  std::string netInfoPath = "net.txt";
  ULONG bindAddress = INADDR_ANY;  // host byte order
  NetTiming timing;
};

class CManageSystem {
 public:
  static constexpr int kBattleOptions = 13;
  static constexpr int kBattleStats = 9;

  CManageSystem();
  ~CManageSystem();
  CManageSystem(const CManageSystem&) = delete;
  CManageSystem& operator=(const CManageSystem&) = delete;

  HRESULT Init(HWND window, HINSTANCE instance, const ConfigBlock* config);
  // 0, 1 when a network battle lost its synchronisation, or E_FAIL.
  HRESULT FrameShift(int elapsedMs);
  // stats[0] and stats[1]: the round statistics of side 0's and side 1's
  // character. 0 after updating and saving, 1 when the battle is not
  // recorded, E_POINTER or E_FAIL.
  HRESULT UpdateRecord(const RoundStats* const* stats);
  HRESULT SaveRecord();
  HRESULT LoadRecord();
  HRESULT InitRoster();

  // The battle context: the running battle registers its cameras, attack and
  // effect managers and stage here, and the characters' scripts, the hurt
  // judgement and the clash test reach both players' objects through it. Not
  // owned; null outside a battle. Camera 0 is the battle camera, camera 1 the
  // camera the scripts drive; player indices are 0 and 1 (others give null
  // and are not stored).
  CManageCamera* GetCamera(int index) const { return IsSide(index) ? cameras_[index] : nullptr; }
  void SetCamera(int index, CManageCamera* camera) {
    if (IsSide(index)) cameras_[index] = camera;
  }
  int* GetActiveCameraIndex() const { return activeCamera_; }
  void SetActiveCameraIndex(int* index) { activeCamera_ = index; }
  CManageAttack* GetAttackManager(int player) const { return IsSide(player) ? attacks_[player] : nullptr; }
  void SetAttackManager(int player, CManageAttack* attacks) {
    if (IsSide(player)) attacks_[player] = attacks;
  }
  CManageEffect* GetEffectManager(int player) const { return IsSide(player) ? effects_[player] : nullptr; }
  void SetEffectManager(int player, CManageEffect* effects) {
    if (IsSide(player)) effects_[player] = effects;
  }
  CManageEffect* GetSystemEffectManager() const { return systemEffects_; }
  void SetSystemEffectManager(CManageEffect* effects) { systemEffects_ = effects; }
  CManageEffect* GetBackgroundEffectManager() const { return backgroundEffects_; }
  void SetBackgroundEffectManager(CManageEffect* effects) { backgroundEffects_ = effects; }
  CManageField* GetFieldManager() const { return field_; }
  void SetFieldManager(CManageField* field) { field_ = field; }
  // Forgets every registered battle object (the battle calls it as it ends).
  void ClearBattleContext();

  void SetRecordPath(const std::string& path) { recordPath_ = path; }
  void SetNetOptions(const NetOptions& options) { netOptions_ = options; }

  CManageInput* input = nullptr;
  CManageSound* sound = nullptr;
  CManageReplay* replay = nullptr;
  CManageNet* net = nullptr;
  ConfigBlock settings;
  BattleRules rules;
  CharacterSlot characterSlots[kCharacterCount];
  int gameType;
  SideSelection sides[2];
  int stage;
  int musicSetting;
  int computerLevel;
  int roundTime;
  int courseStage;
  int sideCount;
  int chooserSide;
  int winsNeeded;
  BattleResult battleResult;
  int battleStats[kBattleStats];
  int continueCount;
  int replayState;
  int demo;
  int netBattle;
  int storyFlag;
  int battleOptions[kBattleOptions];
  int savedBattleOptions[kBattleOptions];
  RecordData records;
  int recordCursor;

 private:
  // Puts a last selection that the roster does not allow back to the side's
  // default: a character that cannot be chosen, a variant other than 0 or 1,
  // a colour beyond the character's count.
  void ValidateLastSelection();

  static bool IsSide(int i) { return i == 0 || i == 1; }

  CManageCamera* cameras_[2] = {};
  int* activeCamera_ = nullptr;
  CManageAttack* attacks_[2] = {};
  CManageEffect* effects_[2] = {};
  CManageEffect* systemEffects_ = nullptr;
  CManageEffect* backgroundEffects_ = nullptr;
  CManageField* field_ = nullptr;

  int recordLoaded_ = 0;
  std::string recordPath_ = kRecordFileName;
  NetOptions netOptions_;
};

}  // namespace vq4
