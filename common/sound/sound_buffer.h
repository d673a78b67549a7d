#pragma once
// One loaded sound held in one or more DirectSound buffers (several copies
// let a sound overlap itself). Also shared by the earlier edition.
#include "platform/dsound/dsound.h"

class CWaveReader;

class CSoundBuffer {
 public:
  // Takes over the array of `count` buffers (new[]) and the reader, and fills
  // the first buffer from the reader.
  CSoundBuffer(LPDIRECTSOUNDBUFFER* buffers, DWORD size, DWORD count, CWaveReader* reader, DWORD flags);
  virtual ~CSoundBuffer();
  CSoundBuffer(const CSoundBuffer&) = delete;
  CSoundBuffer& operator=(const CSoundBuffer&) = delete;

  // Writes the whole wave into the buffer; the rest is silence, or, with
  // repeat, the wave again.
  HRESULT Fill(LPDIRECTSOUNDBUFFER buffer, BOOL repeat);
  // 1 (restored 0) when the buffer was not lost; else restores it and gives 0.
  HRESULT Restore(LPDIRECTSOUNDBUFFER buffer, BOOL* restored);
  LPDIRECTSOUNDBUFFER FindFreeBuffer();
  HRESULT Play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan);
  HRESULT Stop();
  HRESULT Rewind();
  BOOL IsPlaying();

  LPDIRECTSOUNDBUFFER GetBuffer(DWORD index) const { return index < count ? buffers[index] : nullptr; }
  DWORD GetCount() const { return count; }

 private:
  LPDIRECTSOUNDBUFFER* buffers;
  DWORD size;
  CWaveReader* reader;
  DWORD count;
  DWORD flags;
};
