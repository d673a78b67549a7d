#pragma once
// Plays an audio source through one DirectSound buffer holding one second of
// sound: a worker thread looks at the play cursor every 100 ms and refills
// the half of the buffer that has just been played.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dsound/dsound.h"

class CAudioSource;

class CStreamBuffer {
 public:
  enum State { kEmpty = 0, kPlaying = 1, kPrimed = 3 };

  explicit CStreamBuffer(LPDIRECTSOUND8 directSound);
  ~CStreamBuffer();
  CStreamBuffer(const CStreamBuffer&) = delete;
  CStreamBuffer& operator=(const CStreamBuffer&) = delete;

  // Ends the worker, releases the buffer and forgets the source.
  void Reset();
  void StopThread();
  // Creates the buffer for the source's format, primes it with the first
  // second and starts the worker; the source is not owned.
  bool Open(CAudioSource* source);
  bool Prime();
  bool Play(bool loop);
  // Stops and primes again from the start of the source.
  void Stop();
  void SetVolume(LONG volume);
  bool IsOpen() const { return open.load(); }
  int GetState() const { return state.load(); }

  // One round of the worker: refills the half behind the play cursor when
  // the cursor has left it.
  void RefillOnce();
  LPDIRECTSOUNDBUFFER8 GetBuffer() const { return buffer; }
  bool HasWorker() const { return worker.joinable(); }

 private:
  static constexpr int kWorkerPeriodMs = 100;

  bool PrimeLocked();
  bool FillRegion(DWORD offset, DWORD bytes);
  void WorkerMain();

  CAudioSource* source = nullptr;
  WAVEFORMATEX format{};
  DSBUFFERDESC desc{};
  LPDIRECTSOUND8 directSound;
  LPDIRECTSOUNDBUFFER8 buffer = nullptr;
  std::atomic<bool> open{false};
  std::thread worker;
  std::atomic<bool> quit{false};
  bool loop = true;
  std::atomic<int> state{kEmpty};

  // Held by the worker around a refill and by the main thread around the
  // operations that lock the buffer or read the source.
  std::mutex lock;
  bool firstHalfRefilled = false;
  bool primedToEnd = false;  // the last priming reached the end of the source
  std::mutex wakeMutex;
  std::condition_variable wake;
};
