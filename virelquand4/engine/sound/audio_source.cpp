/*
 * Shared state of every audio source. Close returns it to the closed defaults, GetFormat turns
 * channels, rate and bits into a PCM format block, and SetName keeps a bounded copy of the path.
 */
#include "virelquand4/engine/sound/audio_source.h"

#include <cstring>

CAudioSource::CAudioSource() = default;

HRESULT CAudioSource::Close() {
  loop = 0;
  open = 0;
  std::memset(name, 0, sizeof(name));
  channels = 0;
  rate = 0;
  bits = 0;
  return S_OK;
}

bool CAudioSource::GetFormat(WAVEFORMATEX* format) const {
  if (!open || !format) return false;
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = static_cast<WORD>(channels);
  format->nSamplesPerSec = static_cast<DWORD>(rate);
  format->wBitsPerSample = static_cast<WORD>(bits);
  // Block align is the number of bytes per sample frame. For example, 2 channels of 16 bits give
  // 4, and at 44100 Hz the average is 176400 bytes a second.
  format->nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
  format->cbSize = 0;
  return true;
}

void CAudioSource::SetName(const char* value) {
  std::memset(name, 0, sizeof(name));
  // One byte is held back so the name stays terminated when the path is 256 characters or longer.
  if (value) std::strncpy(name, value, sizeof(name) - 1);
}
