#pragma once
// The replay file of this edition, as the shared replay manager writes and
// reads it: edition code 3011, set-up bytes stored side by side, the tags of
// the five game types.
#include "virelquand4/battle/replay/replay_file.h"

namespace vq3 {

extern const ReplayFormat kReplayFormat3;

}  // namespace vq3
