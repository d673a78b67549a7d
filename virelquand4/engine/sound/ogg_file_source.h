#pragma once
// Ogg Vorbis decoded through vorbisfile into 16-bit little-endian PCM.
#include <vorbis/vorbisfile.h>

#include "virelquand4/engine/sound/audio_source.h"

class COggFileSource : public CAudioSource {
 public:
  // Opens the path as a plain file; null leaves the source closed.
  explicit COggFileSource(const char* path = nullptr);
  ~COggFileSource() override;

  bool Read(BYTE* buffer, DWORD length, DWORD* count, BOOL* end) override;
  bool Rewind() override;
  bool Open(const char* path) override;
  HRESULT Close() override;

  // Decode errors in a row after which a damaged piece counts as ended.
  static constexpr int kMaxDecodeErrors = 16;

 protected:
  // Takes the format of an opened decoder and marks the source open.
  void TakeFormat(const char* path);

  OggVorbis_File vorbisFile;  // zeroed while closed
};
