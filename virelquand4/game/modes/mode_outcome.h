#pragma once
// What a finished mode leaves for the transition table: each mode fills its
// own part (CModeBase::TellOutcome) before it is deleted, and the table reads
// only this record, so that a row can be tried without building its mode.
#include "common/replay/round_stats.h"
#include "virelquand4/game/system/config_file.h"

namespace vq4 {

// A side's words at the end of character select.
struct SelectSideRecord {
  int cursor;  // the character chosen (under the cursor)
  int colour;
  int state;  // 1 still choosing: the selection was cancelled
  int variant;
};

struct ModeOutcome {
  // Title menu: the item decided and the side that decided it (9999: the demo).
  int titleItem = 0;
  int titleResult = 0;
  // Character select.
  SelectSideRecord selectSides[2] = {{0, 0, 1, 0}, {0, 0, 1, 0}};
  int stageCursor = -1;  // 0 to 2 a stage, anything else random
  int musicSetting = 0;
  // Battle: the round statistics of side 0's and side 1's character.
  const RoundStats* battleStats[2] = {nullptr, nullptr};
  // Battle end: -1 no question asked, 0 continue, 1 do not continue.
  int continueAnswer = -1;
  // Options: the edited settings block.
  ConfigBlock settings = {};
  // Record viewer: a replay was chosen and loaded for playback.
  int playbackStarted = 0;
};

}  // namespace vq4
