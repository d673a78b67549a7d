#pragma once
// The sound bank ("サウンドクラス"): short sounds (effects and voices) loaded
// from wave files in the archives, each known by an integer sound id.
#include "platform/dsound/dsound.h"

class CDSoundDevice;
class CSoundBuffer;

struct SoundNode {
  CSoundBuffer* sound = nullptr;  // none when loading failed
  int id = 0;
  int volume = 0;  // own volume, hundredths of a decibel
  SoundNode* next = nullptr;
  // The wave file (from the archive reader) and its format, kept while the
  // sound exists because a lost buffer is filled again from them.
  BYTE* waveFile = nullptr;
  WAVEFORMATEX format{};
};

class CSoundBank {
 public:
  CSoundBank() = default;
  ~CSoundBank();
  CSoundBank(const CSoundBank&) = delete;
  CSoundBank& operator=(const CSoundBank&) = delete;

  // With enable 0 nothing is created and every Add does nothing.
  HRESULT Create(HWND window, int enable);
  // The earlier edition's form: its streaming mode (one wave streamed by a
  // worker thread) is not offered, so a bank asked to stream while enabled
  // fails instead of running without it.
  HRESULT Create(HWND window, int enable, int streaming);
  // The earlier edition's worker calls this on each position notification;
  // without streaming there is nothing to refill.
  HRESULT OnStreamNotify() const { return S_OK; }
  // Loads the wave file of the archives under the id; an id already held is
  // kept as it is.
  HRESULT Add(const char* path, int id, int volume);
  HRESULT Play(int id);
  HRESULT Remove(int id);

  // While above 0 every sound plays at its own volume; otherwise every
  // sound plays at this one.
  void SetPlayVolume(LONG volume) { playVolume = volume; }
  LONG GetPlayVolume() const { return playVolume; }
  CDSoundDevice* GetDevice() const { return device; }
  // The sound of the first node with the id, or null.
  CSoundBuffer* FindSound(int id) const;

 private:
  HRESULT LoadWave(SoundNode* node, const char* path);
  HRESULT PlayNode(SoundNode* node);
  HRESULT RemoveNode(SoundNode* node);
  void FreeNode(SoundNode* node);

  HWND window = nullptr;
  CDSoundDevice* device = nullptr;
  int enable = 1;
  SoundNode* head = nullptr;
  LONG playVolume = 1;
};
