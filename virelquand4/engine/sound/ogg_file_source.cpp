/*
 * Decodes an Ogg Vorbis file through vorbisfile. Open closes any earlier piece, opens the decoder
 * on the path, and copies channels and rate into the base class, with bits fixed at 16. Read fills
 * the caller's buffer in chunks of up to 4096 bytes and rewinds at the end when the source loops.
 * Close clears the decoder before clearing the base class's state.
 */
#include "virelquand4/engine/sound/ogg_file_source.h"

#include <algorithm>
#include <cstring>

COggFileSource::COggFileSource(const char* path) {
  std::memset(&vorbisFile, 0, sizeof(vorbisFile));
  if (path) COggFileSource::Open(path);
}

COggFileSource::~COggFileSource() { COggFileSource::Close(); }

bool COggFileSource::Open(const char* path) {
  if (!path) return false;
  Close();
  // On failure the decoder struct is zeroed again, so the closed state holds.
  if (ov_fopen(path, &vorbisFile) != 0) {
    std::memset(&vorbisFile, 0, sizeof(vorbisFile));
    return false;
  }
  TakeFormat(path);
  return true;
}

void COggFileSource::TakeFormat(const char* path) {
  SetName(path);
  const vorbis_info* info = ov_info(&vorbisFile, -1);
  SetChannels(info ? info->channels : 0);
  SetRate(info ? static_cast<int>(info->rate) : 0);
  SetBits(16);
  SetOpen(true);
}

HRESULT COggFileSource::Close() {
  // ov_clear runs only on an opened decoder, never on the zeroed struct.
  if (IsOpen()) ov_clear(&vorbisFile);
  std::memset(&vorbisFile, 0, sizeof(vorbisFile));
  return CAudioSource::Close();
}

bool COggFileSource::Rewind() {
  if (!IsOpen()) return false;
  return ov_time_seek(&vorbisFile, 0.0) == 0;
}

bool COggFileSource::Read(BYTE* buffer, DWORD length, DWORD* count, BOOL* end) {
  if (!IsOpen()) return false;
  if (!buffer) {
    if (end) *end = 1;
    if (count) *count = 0;
    return false;
  }
  if (end) *end = 0;
  // The buffer is zeroed first, so any part left unfilled plays as silence.
  std::memset(buffer, 0, length);

  DWORD sum = 0;
  int errors = 0;
  bool justRewound = false;
  while (sum < length) {
    int section = 0;
    const int want = static_cast<int>(std::min<DWORD>(4096, length - sum));
    // The arguments ask for little-endian, 16-bit, signed samples. got is the number of bytes
    // written: 0 at the end of the stream, below 0 on a decode error.
    const long got = ov_read(&vorbisFile, reinterpret_cast<char*>(buffer + sum), want, 0, 2, 1, &section);
    if (got == 0) {
      // A piece that yields nothing right after a rewind is empty: it ends
      // here instead of rewinding for ever.
      if (GetLoop() && !justRewound && ov_time_seek(&vorbisFile, 0.0) == 0) {
        justRewound = true;
        continue;
      }
      break;
    }
    if (got < 0) {
      // A hole or a damaged packet: go on, unless the damage does not end.
      if (++errors >= kMaxDecodeErrors) break;
      continue;
    }
    errors = 0;
    justRewound = false;
    sum += static_cast<DWORD>(got);
  }
  // A short fill sets *end. When looping, a short fill comes only from an empty piece, a failed
  // rewind or errors that keep coming.
  if (sum < length && end) *end = 1;
  if (count) *count = sum;
  return true;
}
