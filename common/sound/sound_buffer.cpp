/*
 * Plays one sound through an array of DirectSound buffers, which it owns together with a memory
 * wave reader. Fill writes the reader's bytes into a buffer after Restore has given back a lost
 * one. Play picks a buffer with FindFreeBuffer, refills it if it had been lost, sets only the
 * controls the creation flags allow, and starts it. Stop, Rewind and IsPlaying act on every
 * buffer, so the sound counts as playing while any copy sounds.
 */
#include "common/sound/sound_buffer.h"

#include <cstdlib>
#include <cstring>

#include "common/sound/wave_reader.h"
#include "platform/core/mmtime.h"

CSoundBuffer::CSoundBuffer(LPDIRECTSOUNDBUFFER* buffers_, DWORD size_, DWORD count_, CWaveReader* reader_,
                           DWORD flags_)
    : buffers(buffers_), size(size_), reader(reader_), count(count_), flags(flags_) {
  // Only the first buffer is filled here; the buffers duplicated from it share its audio data.
  Fill(buffers[0], FALSE);
}

CSoundBuffer::~CSoundBuffer() {
  for (DWORD i = 0; i < count; ++i)
    if (buffers[i]) buffers[i]->Release();
  delete[] buffers;
  if (reader) reader->Close();
  delete reader;
}

HRESULT CSoundBuffer::Fill(LPDIRECTSOUNDBUFFER buffer, BOOL repeat) {
  if (!buffer || !reader) return CO_E_NOTINITIALIZED;
  BOOL restored = FALSE;
  HRESULT hr = Restore(buffer, &restored);
  if (FAILED(hr)) return hr;

  void* region = nullptr;
  DWORD regionSize = 0;
  // Locks the whole buffer from offset 0; regionSize is the length DirectSound actually gives
  // back.
  hr = buffer->Lock(0, size, &region, &regionSize, nullptr, nullptr, 0);
  if (FAILED(hr)) return hr;
  BYTE* out = static_cast<BYTE*>(region);
  // 8-bit PCM is unsigned, so its silence is the midpoint 0x80; 16-bit samples are signed, so
  // theirs is 0.
  const BYTE silence = reader->GetFormat() && reader->GetFormat()->wBitsPerSample == 8 ? 0x80 : 0;

  reader->Rewind();
  DWORD read = 0;
  hr = reader->Read(out, regionSize, &read);
  if (SUCCEEDED(hr) && read < regionSize) {
    // An empty wave cannot repeat, so it is padded with silence too. Example: 1000 wave bytes in a
    // 4000-byte region fill 1000 bytes and pad 3000 with silence, or with repeat copy the wave
    // four times.
    if (read == 0 || !repeat) {
      std::memset(out + read, silence, regionSize - read);
    } else {
      // The wave repeats until the region is full.
      DWORD filled = read;
      while (filled < regionSize) {
        reader->Rewind();
        DWORD more = 0;
        // A read that fails or returns nothing would loop forever, so the rest of the region is
        // filled with silence instead.
        if (FAILED(reader->Read(out + filled, regionSize - filled, &more)) || more == 0) {
          std::memset(out + filled, silence, regionSize - filled);
          break;
        }
        filled += more;
      }
    }
  }
  buffer->Unlock(region, regionSize, nullptr, 0);
  return hr;
}

HRESULT CSoundBuffer::Restore(LPDIRECTSOUNDBUFFER buffer, BOOL* restored) {
  if (!buffer) return CO_E_NOTINITIALIZED;
  if (restored) *restored = FALSE;
  DWORD status = 0;
  HRESULT hr = buffer->GetStatus(&status);
  if (FAILED(hr)) return hr;
  if (!(status & DSBSTATUS_BUFFERLOST)) return 1;
  // The device may not give the buffer back at once; keep asking.
  while (buffer->Restore() == DSERR_BUFFERLOST) Sleep(10);
  if (restored) *restored = TRUE;
  return S_OK;
}

LPDIRECTSOUNDBUFFER CSoundBuffer::FindFreeBuffer() {
  if (!buffers || count == 0) return nullptr;
  for (DWORD i = 0; i < count; ++i) {
    DWORD status = 0;
    if (buffers[i] && SUCCEEDED(buffers[i]->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) return buffers[i];
  }
  // Reached only when no buffer was found idle. One is then taken at random and Play restarts it;
  // with count 3, a rand() of 7 picks buffer 1.
  return buffers[static_cast<DWORD>(std::rand()) % count];
}

HRESULT CSoundBuffer::Play(DWORD priority, DWORD playFlags, LONG volume, LONG frequency, LONG pan) {
  LPDIRECTSOUNDBUFFER buffer = FindFreeBuffer();
  if (!buffer) return E_FAIL;
  BOOL restored = FALSE;
  HRESULT hr = Restore(buffer, &restored);
  if (FAILED(hr)) return hr;
  if (restored) {
    // A restored buffer has lost its contents, so it is filled again, with repeats when the play
    // loops.
    hr = Fill(buffer, (playFlags & DSBPLAY_LOOPING) ? TRUE : FALSE);
    if (FAILED(hr)) return hr;
  }
  // Each control is set only when its creation flag allows it, and a frequency of -1 leaves the
  // buffer's frequency unchanged.
  if (flags & DSBCAPS_CTRLVOLUME) buffer->SetVolume(volume);
  if (frequency != -1 && (flags & DSBCAPS_CTRLFREQUENCY)) buffer->SetFrequency(static_cast<DWORD>(frequency));
  if (flags & DSBCAPS_CTRLPAN) buffer->SetPan(pan);
  // The first argument of IDirectSoundBuffer::Play is reserved and must be 0.
  return buffer->Play(0, priority, playFlags);
}

HRESULT CSoundBuffer::Stop() {
  HRESULT hr = S_OK;
  // The results are ORed together, so a failure from any buffer keeps the failure bit set in hr.
  for (DWORD i = 0; i < count; ++i)
    if (buffers[i]) hr |= buffers[i]->Stop();
  return hr;
}

HRESULT CSoundBuffer::Rewind() {
  HRESULT hr = S_OK;
  for (DWORD i = 0; i < count; ++i)
    if (buffers[i]) hr |= buffers[i]->SetCurrentPosition(0);
  return hr;
}

BOOL CSoundBuffer::IsPlaying() {
  for (DWORD i = 0; i < count; ++i) {
    DWORD status = 0;
    if (buffers[i] && SUCCEEDED(buffers[i]->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return TRUE;
  }
  return FALSE;
}
