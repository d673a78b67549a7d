#pragma once
// The replay file of this edition, as the shared replay manager writes and
// reads it: edition code 3011, set-up bytes stored side by side, the tags of
// the five game types, bytes after the runs ignored. Its header keeps, where
// the later edition keeps other values, each side's strength (set-up row 5)
// and the life setting and rounds to win (the two battle-settings bytes).
#include "common/replay/replay_file.h"

namespace vq3 {

extern const ReplayFormat kReplayFormat3;

// Set-up row of the shared header that holds each side's strength.
constexpr int kReplayStrength = kReplaySpare;
// Bytes of the header's battleSettings.
constexpr int kReplayLifeSetting = 0;
constexpr int kReplayRoundsToWin = 1;

// A new manager's header: characters, variants, colours, strengths, life
// setting, field and music 0, computer levels 1, rounds to win 2, seed 1.
void SetDefaultReplayHeader(ReplayHeader* header);

}  // namespace vq3
