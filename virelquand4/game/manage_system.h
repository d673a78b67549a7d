#pragma once
// The game system manager ("全体管理クラス"): what outlives a single mode. It
// owns the input, sound, replay and network managers, keeps the settings, the
// rules and sides of the next battle, the course and network state and the
// records of "record.dat". Its step runs first in every logic step: it reads
// the input devices and, in a network battle, exchanges the input words with
// the peer in lock-step.
#include <string>

#include "platform/core/win32_types.h"
#include "virelquand4/battle/round_stats.h"
#include "virelquand4/game/config_file.h"
#include "virelquand4/game/manage_net.h"
#include "virelquand4/game/record_file.h"

class CManageInput;
class CManageSound;
class CManageReplay;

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
  // Puts a last selection that no roster allows back to the side's default.
  void ValidateLastSelection();

  int recordLoaded_ = 0;
  std::string recordPath_ = kRecordFileName;
  NetOptions netOptions_;
};
