#pragma once
// The application's sound set-up: the music manager and the sound bank,
// created again whenever the settings change.
#include "platform/core/win32_types.h"

class CSoundBank;

namespace vq3 {

class CManageMusic;

// The application's sound bank, for code that cannot reach the application:
// null until CreateSound succeeds, cleared whenever the bank it names is deleted.
extern CSoundBank* g_pSoundBank;

// Deletes the manager and bank held in *music and *bank, then makes new ones:
// the music manager with 96 channels on a dynamic stereo path, enabled when
// musicWord is 1; the bank without streaming, enabled when soundWord is 1.
// 0, or E_FAIL after a silent log (what was made is left in *music / *bank
// for the caller to delete).
HRESULT CreateSound(HWND window, int musicWord, int soundWord, CManageMusic** music, CSoundBank** bank);

}  // namespace vq3
