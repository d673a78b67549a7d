#include "virelquand/game/app/replay_format.h"

namespace vq3 {

namespace {

const char* const kTags3[] = {"Nrm", "vsC", "vsH", "Trn", "Wtc"};

}  // namespace

// Set-up byte k of side p at offset 15 + 2k + p; 3600 frames at the start.
const ReplayFormat kReplayFormat3 = {3011, kTags3, 5, 3600, 2, 1, true};

}  // namespace vq3
