/*
 * Reads a wave's sample bytes from memory the caller owns, and finds those bytes and the format
 * inside a RIFF image. OpenMemory records the pointers, Read copies forward from the current
 * position and Rewind returns to the start. Close forgets all of them, so a later Read gives
 * CO_E_NOTINITIALIZED.
 */
#include "common/sound/wave_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/core/le_bytes.h"

CWaveReader::~CWaveReader() { Close(); }

HRESULT CWaveReader::OpenMemory(BYTE* data_, DWORD size_, WAVEFORMATEX* format_, DWORD mode) {
  format = format_;
  data = data_;
  position = data_;
  size = size_;
  memoryMode = 1;
  return mode == WAVEFILE_READ ? S_OK : E_NOTIMPL;
}

HRESULT CWaveReader::Rewind() {
  position = data;
  return S_OK;
}

HRESULT CWaveReader::Read(BYTE* destination, DWORD n, DWORD* count) {
  if (count) *count = 0;
  if (!data) return CO_E_NOTINITIALIZED;
  if (!destination) return E_INVALIDARG;
  // Counts the bytes left after the position, so a Read at the end copies 0 bytes and still
  // returns S_OK.
  const DWORD left = size - static_cast<DWORD>(position - data);
  const DWORD copied = std::min(n, left);
  std::memcpy(destination, position, copied);
  position += copied;
  if (count) *count = copied;
  return S_OK;
}

HRESULT CWaveReader::Close() {
  // Nothing is owned in memory mode.
  format = nullptr;
  data = nullptr;
  position = nullptr;
  size = 0;
  return S_OK;
}

bool ParseWaveImage(BYTE* file, DWORD fileSize, WaveImage* out) {
  // 36 bytes cover the chunk size at byte 16 and the format fields at bytes 20 to 35.
  if (!file || !out || fileSize < 36) return false;
  WAVEFORMATEX& f = out->format;
  f.wFormatTag = platform::ReadLe16(file + 20);
  f.nChannels = platform::ReadLe16(file + 22);
  f.nSamplesPerSec = platform::ReadLe32(file + 24);
  f.nAvgBytesPerSec = platform::ReadLe32(file + 28);
  f.nBlockAlign = platform::ReadLe16(file + 32);
  f.wBitsPerSample = platform::ReadLe16(file + 34);
  f.cbSize = 0;

  // Chunk positions are 64-bit so that huge sizes cannot wrap around.
  unsigned long long chunk = 20ull + platform::ReadLe32(file + 16);
  if (chunk + 8 > fileSize) return false;
  // A chunk starting with "fa" is skipped together with its 8-byte header. Example: a 16-byte
  // format chunk puts the next chunk at 20 + 16 = 36, so the samples begin at 44.
  if (file[chunk] == 'f' && file[chunk + 1] == 'a') {
    chunk += 8ull + platform::ReadLe32(file + chunk + 4);
    if (chunk + 8 > fileSize) return false;
  }
  const unsigned long long start = chunk + 8;
  out->data = file + start;
  out->size = static_cast<DWORD>(std::min<unsigned long long>(platform::ReadLe32(file + chunk + 4), fileSize - start));
  return true;
}
