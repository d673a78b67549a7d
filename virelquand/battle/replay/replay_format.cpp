#include "virelquand/battle/replay/replay_format.h"

#include <cstring>

namespace vq3 {

namespace {

const char* const kTags3[] = {"Nrm", "vsC", "vsH", "Trn", "Wtc"};

}  // namespace

// Set-up byte k of side p at offset 15 + 2k + p; 3600 frames at the start.
const ReplayFormat kReplayFormat3 = {3011, kTags3, 5, 3600, 2, 1, true};

void SetDefaultReplayHeader(ReplayHeader* header) {
  std::memset(header, 0, sizeof *header);
  header->setup[kReplayComputerLevel][0] = 1;
  header->setup[kReplayComputerLevel][1] = 1;
  header->battleSettings[kReplayRoundsToWin] = 2;
  header->randomSeed = 1;
}

}  // namespace vq3
