#pragma once
// The modes the application can build, one row per mode number: how to make
// and initialise the object, and the lines logged when its initialisation,
// step or drawing fails. Every mode of the program has its maker; tests
// replace rows with their own. A row without a maker (a test's) makes the
// change go back to the title menu, or, when the title menu has none either,
// show a black screen with a log line.
#include <vector>

#include "platform/core/win32_types.h"

class CManageReplay;

namespace vq3 {

class CManageD3D;
class CManageGameSystem;
class CModeBase;
struct BattleInfo;
struct ConfigBlock;
struct RecordFile;
struct TrainingState;

// Mode numbers.
enum ModeNumber {
  kModeTitleMenu = 3,
  kModeCharacterSelect = 4,
  kModeBattleReady = 5,
  kModeBattle = 6,
  kModeBattleEnd = 7,
  kModeRecord = 9,
  kModeStaffRoll = 10,
  kModeTitleLogo = 11,
  kModeStory = 12,
  kModeStoryDefeat = 13,
  kModeQuit = 99,  // like 8: no mode object
};

// Everything a mode's initialisation may take (Init arguments by mode: title
// menu environment, game system, BattleInfo, settings; character select,
// battle start and battle end environment, game system, BattleInfo; battle
// also TrainingState and the replay manager; record viewer environment, game
// system, records, replay manager; staff roll, title logo and story defeat
// environment and game system; story environment, game system, words 113 and
// 114, then the client size). Pointers stay valid while the mode lives.
struct ModeContext {
  CManageD3D* environment = nullptr;
  CManageGameSystem* gameSystem = nullptr;
  BattleInfo* battleInfo = nullptr;
  TrainingState* training = nullptr;
  ConfigBlock* settings = nullptr;
  RecordFile* records = nullptr;
  CManageReplay* replay = nullptr;
  // The frames the frame drew in the last second (the battle shows them).
  const unsigned* framesPerSecond = nullptr;
  int clientWidth = 0;
  int clientHeight = 0;
};

// Allocates the mode into *made and initialises it; on failure the caller
// deletes *made (it may be null).
using ModeMaker = HRESULT (*)(const ModeContext& context, CModeBase** made);

struct ModeFactoryRow {
  int number;
  ModeMaker make;  // null while the mode is not built
  const char* initFailureText;
  const char* stepFailureText;
  const char* drawFailureText;
};

class CModeFactory {
 public:
  // The game's rows.
  CModeFactory();

  // The row of a mode number, or null for a number without a mode (8, 99).
  const ModeFactoryRow* Find(int number) const;
  // Replaces the row of the same number (or adds it).
  void SetRow(const ModeFactoryRow& row);

 private:
  std::vector<ModeFactoryRow> rows_;
};

}  // namespace vq3
