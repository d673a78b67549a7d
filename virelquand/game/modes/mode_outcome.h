#pragma once
// What a finished mode leaves for the transition table. Each mode fills its
// own part (CModeBase::TellOutcome) before it is deleted; the table reads
// only this record, so that each row can be tried without building its mode.
#include <cstdint>

#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/system/config_file.h"
#include "virelquand/game/system/record_file.h"

namespace vq3 {

// The title menu's choosing side when it timed out (the attract demo).
constexpr int kTitleTimedOut = 9999;

// A side's 13 words at the end of character select.
enum SelectionWord {
  kSelectCharacter = 0,
  kSelectColour = 1,
  kSelectState = 2,  // 1: the player backed out
  kSelectVariant = 3,
  kSelectStronger = 12,  // the stronger version is wished
};
struct SelectionRecord {
  std::int32_t word[13];
};

// The story's request for a battle.
struct StoryBattleRequest {
  int ask = 0;
  // [0] the story's own side (the human side), [1] the other side.
  int character[2] = {0, 0};
  int variant[2] = {0, 0};
  int colour[2] = {0, 0};
  int strength[2] = {0, 0};
  int rounds = 0;  // 0: two rounds and the second win limit
  int stage = 0;
  int music = 0;
  int scenario = 0;  // BattleInfo word 113
  int label = 0;     // BattleInfo word 114
};

struct ModeOutcome {
  // Title menu: the item chosen and the side that chose it (kTitleTimedOut:
  // the menu timed out); the options page's edited settings when changed.
  int titleItem = 0;
  int choosingSide = 0;
  int settingsChanged = 0;
  ConfigBlock settings = {};
  // Character select: both sides' records, the stage (negative or 9 and
  // above: random) and the music choice.
  SelectionRecord selection[2] = {};
  int stage = -1;
  int music = 0;
  // Battle: its copy of BattleInfo and TrainingState (the application puts
  // its own in before asking, so a mode that leaves them keeps them), its
  // save-replay request and the largest combos each side received.
  BattleInfo battleInfo = {};
  TrainingState training = {};
  int saveReplay = 0;
  BattleComboStats combo;
  // Battle end: the player declined the continue (and saveReplay above).
  int declinedContinue = 0;
  // Record viewer: a replay was chosen and loaded.
  int replayChosen = 0;
  // Story.
  StoryBattleRequest story;
  // Story defeat: the player gave up.
  int giveUp = 0;
};

}  // namespace vq3
