/*
 * Wraps one DirectSound object. Init creates it on the default device and sets its cooperative
 * level. SetPrimaryFormat sets the primary buffer's PCM format. CreateSound builds a CSoundBuffer
 * from one or more secondary buffers over wave bytes the caller owns. Init must run first, because
 * the other two return CO_E_NOTINITIALIZED while no object exists. CreateSound hands the buffer
 * array and a memory wave reader to the new CSoundBuffer, which fills the first buffer from that
 * reader.
 */
#include "common/sound/dsound_device.h"

#include <new>

#include "common/sound/sound_buffer.h"
#include "common/sound/wave_reader.h"

CDSoundDevice::~CDSoundDevice() {
  if (directSound) directSound->Release();
}

HRESULT CDSoundDevice::Init(HWND window, DWORD level) {
  // A second Init releases the old object before creating a new one, so the pointer never holds
  // two objects.
  if (directSound) {
    directSound->Release();
    directSound = nullptr;
  }
  HRESULT hr = DirectSoundCreate8(nullptr, &directSound, nullptr);
  if (FAILED(hr)) return hr;
  return directSound->SetCooperativeLevel(window, level);
}

HRESULT CDSoundDevice::SetPrimaryFormat(DWORD channels, DWORD rate, DWORD bits) {
  if (!directSound) return CO_E_NOTINITIALIZED;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  LPDIRECTSOUNDBUFFER primary = nullptr;
  HRESULT hr = directSound->CreateSoundBuffer(&desc, &primary, nullptr);
  if (FAILED(hr)) return hr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = static_cast<WORD>(bits);
  // For 2 channels of 16 bits the block align is 2 * 2 = 4 bytes, so at 44100 Hz the rate is
  // 176400 bytes a second.
  format.nBlockAlign = static_cast<WORD>(format.nChannels * (format.wBitsPerSample / 8));
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  hr = primary->SetFormat(&format);
  // The primary buffer is needed only for SetFormat, so it is released whatever SetFormat returns.
  primary->Release();
  return hr;
}

HRESULT CDSoundDevice::CreateSound(CSoundBuffer** sound, BYTE* data, DWORD size, WAVEFORMATEX* format, DWORD flags,
                                   GUID algorithm3d, DWORD count) {
  if (!directSound) return CO_E_NOTINITIALIZED;
  if (!data || !sound || count == 0) return E_INVALIDARG;
  *sound = nullptr;

  // The () value-initializes the array, so every slot starts null and fail releases only the
  // buffers already made.
  LPDIRECTSOUNDBUFFER* buffers = new (std::nothrow) LPDIRECTSOUNDBUFFER[count]();
  if (!buffers) return E_OUTOFMEMORY;
  CWaveReader* reader = new (std::nothrow) CWaveReader;
  if (!reader) {
    delete[] buffers;
    return E_OUTOFMEMORY;
  }
  auto fail = [&](HRESULT hr) {
    for (DWORD i = 0; i < count; ++i)
      if (buffers[i]) buffers[i]->Release();
    delete[] buffers;
    delete reader;
    return hr;
  };
  reader->OpenMemory(data, size, format, WAVEFILE_READ);

  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = flags;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = format;
  desc.guid3DAlgorithm = algorithm3d;
  HRESULT hr = directSound->CreateSoundBuffer(&desc, &buffers[0], nullptr);
  if (FAILED(hr)) return fail(hr);
  for (DWORD i = 1; i < count; ++i) {
    // Buffers with effects cannot be duplicated; each gets its own.
    hr = (flags & DSBCAPS_CTRLFX) ? directSound->CreateSoundBuffer(&desc, &buffers[i], nullptr)
                                  : directSound->DuplicateSoundBuffer(buffers[0], &buffers[i]);
    if (FAILED(hr)) return fail(hr);
  }
  *sound = new (std::nothrow) CSoundBuffer(buffers, size, count, reader, flags);
  // On success the sound owns the array and the reader; fail frees them only while nothing else
  // holds them.
  if (!*sound) return fail(E_OUTOFMEMORY);
  return S_OK;
}
