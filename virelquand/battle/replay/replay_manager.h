#pragma once
// This edition's replay manager is the shared CManageReplay with this
// edition's file (kReplayFormat3). What it does beyond the shared manager:
// a new manager starts with this edition's header values, and a file of
// another edition code is refused before it is read (the two editions keep
// different set-ups at the same offsets, so the other edition's replay would
// play another battle), and a loaded header is brought into the menus'
// ranges.
//
// The battle uses it through the shared calls: StartRecording (1) at its
// start when recording, then StoreReplaySetup into Header(); per step
// SetSettings / SetInput while recording, GetSettings (through
// ClampTrainingSettingsWord) / GetInput while playing back, and NextFrame at
// the end of the step; at the end of a recorded battle the header's winner,
// battleTime and combo damages. Playback: PreparePlayback, ClampReplayHeader
// and ReplaySetupOf (replay_setup.h).
#include "platform/core/win32_types.h"

class CManageReplay;

namespace vq3 {

// A manager for this edition's files, or null when memory runs out.
CManageReplay* NewReplayManager();

// Loads a replay for playback. 0, or what CManageReplay::Load answers
// (E_FAIL, E_POINTER); a file whose edition code is not this edition's is
// refused with "Virelquand用リプレイファイルではありません。\n" (shown) and
// E_FAIL. A refused file leaves the manager without streams or counts. On
// success the header is clamped (ClampReplayHeader) and `outside`, when
// given, receives how many of its values were out of range.
HRESULT LoadReplay(CManageReplay* replay, const char* path, int* outside = nullptr);

}  // namespace vq3
