/*
 * Streams a source through one looping DirectSound buffer holding a second of sound. Open builds
 * the buffer for the source's format, primes it and starts a worker that calls RefillOnce every
 * period. RefillOnce reads the play cursor and refills the half the cursor has left, alternating
 * through firstHalfRefilled. Main-thread calls and the worker take turns on lock. StopThread uses
 * wakeMutex and the condition variable so the worker wakes at once instead of finishing its wait.
 * The source is never owned.
 */
#include "virelquand4/engine/sound/stream_buffer.h"

#include <chrono>
#include <cstring>

#include "virelquand4/engine/sound/audio_source.h"

CStreamBuffer::CStreamBuffer(LPDIRECTSOUND8 directSound_) : directSound(directSound_) { Reset(); }

CStreamBuffer::~CStreamBuffer() {
  StopThread();
  if (buffer) buffer->Release();
}

void CStreamBuffer::Reset() {
  // The worker is joined before the lock is taken, so no refill can run on a buffer being
  // released.
  StopThread();
  std::lock_guard<std::mutex> guard(lock);
  std::memset(&desc, 0, sizeof(desc));
  std::memset(&format, 0, sizeof(format));
  if (buffer) buffer->Release();
  buffer = nullptr;
  source = nullptr;
  open = false;
  state = kEmpty;
}

void CStreamBuffer::StopThread() {
  {
    std::lock_guard<std::mutex> guard(wakeMutex);
    quit = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
  // quit is cleared again so a later Open can start a new worker.
  quit = false;
}

bool CStreamBuffer::Open(CAudioSource* source_) {
  if (!directSound || !source_ || !source_->IsOpen()) {
    open = false;
    return false;
  }
  {
    std::unique_lock<std::mutex> guard(lock);
    state = kPrimed;
    if (!source_->GetFormat(&format)) return false;
    desc = DSBUFFERDESC{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    // At 44100 Hz in stereo with 16 bits this is 176400 bytes, split into two halves of 88200.
    desc.dwBufferBytes = format.nAvgBytesPerSec;  // one second of sound
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    source = source_;
    bool ok = true;
    // A buffer made by an earlier Open is reused rather than created again.
    if (!buffer) {
      LPDIRECTSOUNDBUFFER first = nullptr;
      ok = SUCCEEDED(directSound->CreateSoundBuffer(&desc, &first, nullptr));
      if (ok) {
        // The version-8 interface is asked for and the first interface released, so buffer holds
        // this object's only reference.
        ok = SUCCEEDED(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)));
        first->Release();
      }
    }
    if (ok) ok = PrimeLocked();
    if (!ok) {
      // The lock is dropped first because Reset joins the worker and then takes the same lock
      // itself.
      guard.unlock();
      Reset();
      return false;
    }
  }
  // A worker that is already running is kept, so at most one runs.
  if (!worker.joinable()) worker = std::thread([this] { WorkerMain(); });
  open = true;
  return true;
}

bool CStreamBuffer::Prime() {
  bool ok;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!source) return false;
    ok = PrimeLocked();
  }
  if (!ok) Reset();
  return ok;
}

bool CStreamBuffer::PrimeLocked() {
  if (!source || !buffer) return false;
  // Priming always starts from the beginning of both the source and the buffer.
  source->Rewind();
  buffer->SetCurrentPosition(0);
  void* region = nullptr;
  DWORD regionSize = 0;
  // DSBLOCK_ENTIREBUFFER ignores the offset and size and locks the whole buffer as one region.
  if (FAILED(buffer->Lock(0, 0, &region, &regionSize, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return false;
  DWORD count = 0;
  BOOL end = FALSE;
  source->Read(static_cast<BYTE*>(region), regionSize, &count, &end);
  buffer->Unlock(region, regionSize, nullptr, 0);
  primedToEnd = end != 0;
  // The whole buffer is fresh: the next refill is the first half's.
  firstHalfRefilled = false;
  return true;
}

bool CStreamBuffer::Play(bool loop_) {
  if (!open) return false;
  std::lock_guard<std::mutex> guard(lock);
  loop = loop_;
  if (source) source->SetLoop(loop_);
  // A piece shorter than the buffer was primed before it was told to loop;
  // prime it again so that the first second repeats it instead of a gap.
  if (loop_ && state == kPrimed && primedToEnd && !PrimeLocked()) return false;
  if (!buffer || FAILED(buffer->Play(0, 0, DSBPLAY_LOOPING))) return false;
  state = kPlaying;
  return true;
}

void CStreamBuffer::Stop() {
  if (!open) return;
  bool ok;
  {
    std::lock_guard<std::mutex> guard(lock);
    state = kPrimed;
    buffer->Stop();
    // Stopping primes the buffer again, so the next Play starts from the beginning of the source.
    ok = PrimeLocked();
  }
  if (!ok) Reset();
}

void CStreamBuffer::SetVolume(LONG volume) {
  if (!open) return;
  std::lock_guard<std::mutex> guard(lock);
  if (buffer) buffer->SetVolume(volume);
}

bool CStreamBuffer::FillRegion(DWORD offset, DWORD bytes) {
  void* region1 = nullptr;
  void* region2 = nullptr;
  DWORD size1 = 0, size2 = 0;
  if (FAILED(buffer->Lock(offset, bytes, &region1, &size1, &region2, &size2, 0))) return false;
  DWORD count = 0;
  BOOL end = FALSE;
  // Both halves end at or before the buffer's end, so the lock returns all of them in the first
  // region.
  source->Read(static_cast<BYTE*>(region1), size1, &count, &end);
  buffer->Unlock(region1, size1, region2, size2);
  return true;
}

void CStreamBuffer::RefillOnce() {
  std::lock_guard<std::mutex> guard(lock);
  if (state == kPrimed) {
    // While primed, the whole buffer is fresh, so the first half is due to be refilled next again.
    firstHalfRefilled = false;
    return;
  }
  if (state != kPlaying || !buffer || !source) return;
  DWORD play = 0;
  if (FAILED(buffer->GetCurrentPosition(&play, nullptr))) return;
  const DWORD half = desc.dwBufferBytes / 2;
  // With 176400 bytes, half is 88200. Once the cursor reaches 88200 the first half is refilled,
  // and once it wraps below 88200 the second half is refilled, so each half is written while the
  // other plays.
  if (!firstHalfRefilled && play >= half) {
    if (FillRegion(0, half)) firstHalfRefilled = true;
  } else if (firstHalfRefilled && play < half) {
    if (FillRegion(half, desc.dwBufferBytes - half)) firstHalfRefilled = false;
  }
}

void CStreamBuffer::WorkerMain() {
  std::unique_lock<std::mutex> guard(wakeMutex);
  while (!quit) {
    guard.unlock();
    RefillOnce();
    guard.lock();
    // Waits one period, or less when StopThread sets quit and notifies.
    wake.wait_for(guard, std::chrono::milliseconds(kWorkerPeriodMs), [this] { return quit.load(); });
  }
}
