#pragma once
// A source of 16-bit PCM for the music stream: decodes on request.
#include "platform/dsound/dsound.h"

class CAudioSource {
 public:
  CAudioSource();
  virtual ~CAudioSource() = default;
  CAudioSource(const CAudioSource&) = delete;
  CAudioSource& operator=(const CAudioSource&) = delete;

  // Fills `length` bytes (silence past the end of a piece that does not
  // loop); *count gets the bytes decoded, *end is set at the end of the piece.
  virtual bool Read(BYTE* buffer, DWORD length, DWORD* count, BOOL* end) = 0;
  virtual bool Rewind() = 0;
  virtual bool Open(const char* path) = 0;
  virtual HRESULT Close();

  bool GetFormat(WAVEFORMATEX* format) const;

  bool GetLoop() const { return loop != 0; }
  void SetLoop(bool value) { loop = value ? 1 : 0; }
  bool IsOpen() const { return open != 0; }
  void SetOpen(bool value) { open = value ? 1 : 0; }
  const char* GetName() const { return name; }
  void SetName(const char* value);
  void SetChannels(int value) { channels = value; }
  void SetRate(int value) { rate = value; }
  void SetBits(int value) { bits = value; }

 protected:
  BYTE loop = 0;  // reading past the end goes on from the start
  BYTE open = 0;
  char name[256] = {};
  int channels = 0;
  int rate = 0;
  int bits = 0;
};
