#pragma once
// Owns the DirectSound object and makes sound buffers from wave data. Also
// shared by the earlier edition.
#include "platform/dsound/dsound.h"

class CSoundBuffer;

class CDSoundDevice {
 public:
  CDSoundDevice() = default;
  ~CDSoundDevice();
  CDSoundDevice(const CDSoundDevice&) = delete;
  CDSoundDevice& operator=(const CDSoundDevice&) = delete;

  // Creates DirectSound on the default device at the cooperative level.
  HRESULT Init(HWND window, DWORD level);
  HRESULT SetPrimaryFormat(DWORD channels, DWORD rate, DWORD bits);
  // Makes a sound of `count` buffers over the wave data (which, like the
  // format, must outlive the sound: a lost buffer is filled again from it).
  HRESULT CreateSound(CSoundBuffer** sound, BYTE* data, DWORD size, WAVEFORMATEX* format, DWORD flags,
                      GUID algorithm3d, DWORD count);

  LPDIRECTSOUND8 GetDirectSound() const { return directSound; }

 private:
  LPDIRECTSOUND8 directSound = nullptr;
};
