/*
 * Emulates DirectSound on top of SDL: each Device owns a Core that holds its secondary buffers and
 * its attached mix sources, and Core::Mix turns them into 16-bit stereo frames at kMixRate. Output
 * drives that mix from the SDL audio callback or, when no audio device opens, from a thread that
 * mixes in real time and throws the result away. When manual mixing is set before a device is
 * created, it gets no Output and only MixDirectSound drives its mix. Buffer state that the mixer
 * reads is changed only under the core's mutex, so it changes only between mix steps. A
 * process-wide registry of devices, guarded by g_registryMu, lets the free functions find cores;
 * where both locks are held, the registry lock is taken first.
 */
#include "platform/dsound/dsound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/dsound/mixer.h"

namespace platform::dsound {
namespace {

// Cursors move in steps of at most 10 ms of output, so that a writer polling
// the play cursor always finds the part behind it finished with.
constexpr std::size_t kMaxStepFrames = kMixRate / 100;
// How far the write cursor runs ahead of the play cursor.
constexpr DWORD kWriteAheadMs = 15;

// Read only when a Device is constructed, so it affects devices created after it is set.
std::atomic<bool> g_manualMixing{false};
// Constructors increment and destructors decrement these; primary buffers are not counted.
std::atomic<int> g_liveDevices{0};
std::atomic<int> g_liveBuffers{0};

// Both CreateSoundBuffer and SetFormat use this check; for example, stereo 16-bit must declare
// nBlockAlign 4. nAvgBytesPerSec and cbSize are not checked, because callers recompute or zero
// them.
bool ValidPcm(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

class Buffer;

// State shared by a DirectSound object and its buffers: the mixer.
class Core {
 public:
  std::mutex mu;
  std::vector<Buffer*> buffers;  // secondary buffers, guarded by mu
  std::vector<platform::MixSource*> sources;  // guarded by mu
  DWORD level = 0;               // cooperative level, guarded by mu
  // 22050 Hz stereo 16-bit, 4 bytes per frame and 88200 bytes per second; only a primary buffer's
  // SetFormat changes it, and Core::Mix does not read it.
  WAVEFORMATEX primaryFormat{WAVE_FORMAT_PCM, 2, 22050, 22050 * 4, 4, 16, 0};

  // Mixes `frames` stereo frames into `out` (added to it when `add`).
  void Mix(std::int16_t* out, std::size_t frames, bool add);

 private:
  // Scratch space for one mix step, reused across calls and touched only under mu; its size is why
  // Mix works in steps of at most kMaxStepFrames.
  float acc_[kMaxStepFrames * 2];
  std::int16_t chunk_[kMaxStepFrames * 2];
};

class Buffer final : public ComObject<IDirectSoundBuffer8> {
 public:
  // Only secondary buffers join the mixer's list and the live count; a primary buffer never gets
  // sample data and is never mixed.
  Buffer(std::shared_ptr<Core> core, DWORD flags, bool primary) : core_(std::move(core)), flags_(flags), primary_(primary) {
    if (!primary_) {
      std::lock_guard<std::mutex> lock(core_->mu);
      core_->buffers.push_back(this);
      ++g_liveBuffers;
    }
  }
  // Removal happens under the lock, so a mix step never reaches a destroyed buffer.
  ~Buffer() {
    if (!primary_) {
      std::lock_guard<std::mutex> lock(core_->mu);
      auto& list = core_->buffers;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
      --g_liveBuffers;
    }
  }

  // The caller holds the lock: the buffer is already in the mixer's list.
  void SetData(std::shared_ptr<PcmData> data) {
    voice_.data = std::move(data);
    voice_.step = StepForRate(voice_.data->format.nSamplesPerSec);
  }
  // Copies volume, pan and frequency and re-derives gains and step; position, play state and open
  // locks are not copied.
  void CopySettingsFrom(const Buffer& other) {
    volume_ = other.volume_;
    pan_ = other.pan_;
    frequency_ = other.frequency_;
    UpdateGains();
    voice_.step = StepForRate(Rate());
  }
  bool IsPrimary() const { return primary_; }
  DWORD Flags() const { return flags_; }
  const std::shared_ptr<PcmData>& Data() const { return voice_.data; }
  Voice& GetVoice() { return voice_; }

  // Called with the core's lock held.
  void Lose(int restoreFailures) {
    // Restore fails restoreFailures times before it succeeds. The buffer stops, and its samples
    // are zeroed; duplicates share the same PcmData, so their samples are zeroed too.
    lost_ = true;
    restoreFailures_ = restoreFailures;
    voice_.playing = false;
    if (voice_.data) std::fill(voice_.data->bytes.begin(), voice_.data->bytes.end(), BYTE{0});
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // A primary buffer answers IID_IDirectSoundBuffer but not IID_IDirectSoundBuffer8.
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer || (!primary_ && riid == IID_IDirectSoundBuffer8)) {
      AddRef();
      *object = static_cast<IDirectSoundBuffer8*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  // Play and write cursors in bytes (the caller holds the lock); the write
  // cursor runs a little ahead of the play cursor while the buffer plays.
  void Cursors(DWORD& play, DWORD& write) const {
    const WAVEFORMATEX& f = voice_.data->format;
    const DWORD size = static_cast<DWORD>(voice_.data->bytes.size());
    // The voice position is 32.32 fixed point, so the high word is the frame; the play cursor
    // always sits on a frame boundary and wraps to 0 at the end.
    play = static_cast<DWORD>(voice_.pos >> 32) * f.nBlockAlign;
    if (play >= size) play = 0;
    // Example: at 22050 Hz with 4-byte frames, 22050 * 15 / 1000 = 330 frames, so write is play +
    // 1320 bytes modulo the buffer size; a stopped buffer reports write equal to play.
    write = voice_.playing ? (play + Rate() * kWriteAheadMs / 1000 * f.nBlockAlign) % size : play;
  }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    std::lock_guard<std::mutex> lock(core_->mu);
    DWORD p = 0, w = 0;
    // A primary buffer reports both cursors as 0.
    if (!primary_) Cursors(p, w);
    if (play) *play = p;
    if (write) *write = w;
    return DS_OK;
  }

  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, DWORD* sizeWritten) override {
    // A null format with a non-null sizeWritten only reports the size needed.
    if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    const WAVEFORMATEX& f = primary_ ? core_->primaryFormat : voice_.data->format;
    if (format) {
      if (sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
      *format = f;
    }
    if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
  }

  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(core_->mu);
    *volume = volume_;
    return DS_OK;
  }
  HRESULT GetPan(LONG* pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(core_->mu);
    *pan = pan_;
    return DS_OK;
  }
  HRESULT GetFrequency(DWORD* frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (primary_ || !(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(core_->mu);
    *frequency = Rate();
    return DS_OK;
  }

  HRESULT GetStatus(DWORD* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    DWORD s = 0;
    // LOOPING is reported only together with PLAYING.
    if (voice_.playing) s |= DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0);
    if (lost_) s |= DSBSTATUS_BUFFERLOST;
    *status = s;
    return DS_OK;
  }

  HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2, DWORD* bytes2,
               DWORD flags) override {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    *audio1 = nullptr;
    *bytes1 = 0;
    if (audio2) *audio2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (primary_) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(core_->mu);
    if (lost_) return DSERR_BUFFERLOST;
    const DWORD size = static_cast<DWORD>(voice_.data->bytes.size());
    // This flag discards the offset argument and uses the current write cursor instead;
    // ENTIREBUFFER likewise discards the byte count.
    if (flags & DSBLOCK_FROMWRITECURSOR) {
      DWORD play = 0;
      Cursors(play, offset);
    }
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;

    // The caller writes into a copy that Unlock puts back under the lock, so
    // the mixer never reads a half-written region.
    auto staging = std::make_unique<Staging>();
    staging->offset1 = offset;
    // Example: size 1000, offset 800, bytes 400 gives 200 bytes at 800, plus 200 bytes from the
    // start when audio2 is given; without audio2 the lock covers only 200 bytes.
    staging->size1 = std::min(bytes, size - offset);
    staging->size2 = audio2 ? bytes - staging->size1 : 0;
    const BYTE* data = voice_.data->bytes.data();
    try {
      // The staging copy starts with the current contents, so any bytes the caller leaves
      // unwritten go back unchanged.
      staging->bytes.assign(data + offset, data + offset + staging->size1);
      staging->bytes.insert(staging->bytes.end(), data, data + staging->size2);
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    *audio1 = staging->bytes.data();
    *bytes1 = staging->size1;
    if (audio2 && staging->size2) *audio2 = staging->bytes.data() + staging->size1;
    if (bytes2) *bytes2 = staging->size2;
    // Each open lock keeps its own staging; Unlock matches it by the address handed out as audio1,
    // which stays put because the unique_ptr keeps the vector in place.
    locks_.push_back(std::move(staging));
    return DS_OK;
  }

  HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) override {
    if (primary_) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = std::find_if(locks_.begin(), locks_.end(),
                           [audio1](const std::unique_ptr<Staging>& s) { return s->bytes.data() == audio1; });
    // A null or unknown audio1 fails and leaves the data untouched.
    if (!audio1 || it == locks_.end()) return DSERR_INVALIDPARAM;
    const Staging& s = **it;
    BYTE* data = voice_.data->bytes.data();
    // A buffer lost while locked keeps its cleared data.
    if (!lost_) {
      // At most the locked sizes are copied back; smaller counts leave the rest of the region as
      // it was.
      std::memcpy(data + s.offset1, s.bytes.data(), std::min(bytes1, s.size1));
      if (audio2) std::memcpy(data, s.bytes.data() + s.size1, std::min(bytes2, s.size2));
    }
    locks_.erase(it);
    return DS_OK;
  }

  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override {
    if (reserved != 0) return DSERR_INVALIDPARAM;
    // On a primary buffer, Play and Stop succeed without doing anything.
    if (primary_) return DS_OK;
    std::lock_guard<std::mutex> lock(core_->mu);
    if (lost_) return DSERR_BUFFERLOST;
    voice_.playing = true;
    // Play keeps the current position, so a stopped buffer resumes where it stopped.
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    if (primary_) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(core_->mu);
    if (position >= voice_.data->bytes.size()) return DSERR_INVALIDPARAM;
    // Rounds down to a frame and drops any fraction; for example, 1003 with 4-byte frames gives
    // frame 250, byte 1000.
    voice_.pos = static_cast<std::uint64_t>(position / voice_.data->format.nBlockAlign) << 32;
    return DS_OK;
  }

  HRESULT SetFormat(LPCWAVEFORMATEX format) override {
    if (!primary_) return DSERR_INVALIDCALL;
    if (!format) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    // The cooperative level is checked before the format, so a low level reports PRIOLEVELNEEDED
    // even for a bad format.
    if (core_->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!ValidPcm(*format)) return DSERR_BADFORMAT;
    core_->primaryFormat = *format;
    // Recomputed from rate and block align, so the caller's value is ignored.
    core_->primaryFormat.nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
    core_->primaryFormat.cbSize = 0;
    return DS_OK;
  }

  HRESULT SetVolume(LONG volume) override {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    volume_ = volume;
    UpdateGains();
    return DS_OK;
  }
  HRESULT SetPan(LONG pan) override {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    pan_ = pan;
    UpdateGains();
    return DS_OK;
  }
  HRESULT SetFrequency(DWORD frequency) override {
    if (primary_ || !(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is let through, and Rate() then falls back to the wave's own rate.
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
      return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    frequency_ = frequency;
    voice_.step = StepForRate(Rate());
    return DS_OK;
  }

  HRESULT Stop() override {
    if (primary_) return DS_OK;
    std::lock_guard<std::mutex> lock(core_->mu);
    voice_.playing = false;
    return DS_OK;
  }

  HRESULT Restore() override {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (!lost_) return DS_OK;
    // Example: after Lose(2), the first two Restore calls return BUFFERLOST and the third clears
    // lost_; a buffer that is not lost restores at once.
    if (restoreFailures_ > 0) {
      --restoreFailures_;
      return DSERR_BUFFERLOST;
    }
    lost_ = false;
    return DS_OK;
  }

 private:
  struct Staging {
    std::vector<BYTE> bytes;
    DWORD offset1 = 0, size1 = 0, size2 = 0;
  };

  // A frequency_ of zero means the wave's own sample rate.
  DWORD Rate() const { return frequency_ ? frequency_ : voice_.data->format.nSamplesPerSec; }
  // Each channel's gain is the volume gain times that side's pan gain, so the two controls
  // combine.
  void UpdateGains() {
    float left, right;
    PanToGains(pan_, &left, &right);
    const float gain = AttenuationToGain(volume_);
    voice_.gainLeft = gain * left;
    voice_.gainRight = gain * right;
  }

  std::shared_ptr<Core> core_;
  const DWORD flags_;
  const bool primary_;
  Voice voice_;
  LONG volume_ = 0;
  LONG pan_ = 0;
  DWORD frequency_ = DSBFREQUENCY_ORIGINAL;
  bool lost_ = false;
  int restoreFailures_ = 0;
  std::vector<std::unique_ptr<Staging>> locks_;
};

// Each step of at most kMaxStepFrames locks mu on its own, so buffer calls can run between steps.
// Buffers, then sources, are summed into acc_. In add mode the converted step is added to out and
// clamped; for example, 30000 + 10000 gives 32767.
void Core::Mix(std::int16_t* out, std::size_t frames, bool add) {
  while (frames > 0) {
    const std::size_t n = std::min(frames, kMaxStepFrames);
    {
      std::lock_guard<std::mutex> lock(mu);
      std::fill(acc_, acc_ + n * 2, 0.0f);
      for (Buffer* b : buffers) MixVoice(b->GetVoice(), acc_, n);
      for (platform::MixSource* s : sources) s->MixInto(acc_, n);
      if (!add) {
        StoreMix(acc_, out, n * 2);
      } else {
        StoreMix(acc_, chunk_, n * 2);
        for (std::size_t i = 0; i < n * 2; ++i)
          out[i] = static_cast<std::int16_t>(std::clamp(out[i] + chunk_[i], -32768, 32767));
      }
    }
    out += n * 2;
    frames -= n;
  }
}

// Feeds a core's mix to the sound card through SDL, or, when no audio output
// can be opened, consumes it silently in real time so the cursors still move.
class Output {
 public:
  void Start(Core* core) {
    core_ = core;
    // Asks SDL for kMixRate, native-endian signed 16-bit, stereo, in callbacks of 256 frames, with
    // the core as userdata.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      sdlAudio_ = true;
      SDL_AudioSpec want{};
      SDL_AudioSpec have{};
      want.freq = static_cast<int>(kMixRate);
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 256;
      want.callback = &Output::Callback;
      want.userdata = core;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        return;
      }
    }
    // Also reached when the subsystem started but the device did not open; sdlAudio_ is then still
    // true, so Stop still shuts the subsystem down.
    std::fprintf(stderr, "DirectSound: no audio output (%s); sound is mixed silently\n", SDL_GetError());
    silent_ = std::thread([this] { SilentLoop(); });
  }

  // Closing the device stops the callback before the subsystem quits. stop_ is set under stopMu_,
  // so the silent thread's wait predicate cannot miss it.
  void Stop() {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    if (sdlAudio_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      sdlAudio_ = false;
    }
    if (silent_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(stopMu_);
        stop_ = true;
      }
      stopCv_.notify_all();
      silent_.join();
    }
  }

 private:
  static void Callback(void* userdata, Uint8* stream, int len) {
    // Each stereo 16-bit frame is 4 bytes.
    static_cast<Core*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4,
                                       false);
  }

  void SilentLoop() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::uint64_t done = 0;
    std::vector<std::int16_t> scratch;
    std::unique_lock<std::mutex> lock(stopMu_);
    // Wakes every 5 ms or on stop and mixes all frames due since start, so a late wake catches up
    // and rounding never drifts; for example, after 5000 µs, due is kMixRate / 200 frames.
    while (!stopCv_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; })) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      const std::uint64_t due = static_cast<std::uint64_t>(elapsed) * kMixRate / 1000000;
      const std::size_t n = static_cast<std::size_t>(due - done);
      scratch.resize(n * 2);
      core_->Mix(scratch.data(), n, false);
      done = due;
    }
  }

  Core* core_ = nullptr;
  bool sdlAudio_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::thread silent_;
  std::mutex stopMu_;
  std::condition_variable stopCv_;
  bool stop_ = false;
};

class Device;
std::mutex g_registryMu;
std::vector<Device*> g_devices;

class Device final : public ComObject<IDirectSound8> {
 public:
  // The output starts before the device is registered, so a callback may mix the core before
  // MixDirectSound can find it.
  Device() : core_(std::make_shared<Core>()) {
    if (!g_manualMixing.load()) {
      output_ = std::make_unique<Output>();
      output_->Start(core_.get());
    }
    std::lock_guard<std::mutex> lock(g_registryMu);
    g_devices.push_back(this);
    ++g_liveDevices;
  }
  ~Device() {
    // The output stops first, so no callback mixes the core while the device is torn down.
    if (output_) output_->Stop();
    std::lock_guard<std::mutex> lock(g_registryMu);
    g_devices.erase(std::remove(g_devices.begin(), g_devices.end(), this), g_devices.end());
    --g_liveDevices;
  }

  Core& GetCore() { return *core_; }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSound8) {
      AddRef();
      *object = static_cast<IDirectSound8*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) override {
    if (!desc || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      // Each call makes a new primary object that is never mixed; primaries take no size or
      // format.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      *buffer = new (std::nothrow) Buffer(core_, desc->dwFlags, true);
      return *buffer ? DS_OK : DSERR_OUTOFMEMORY;
    }
    if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& f = *desc->lpwfxFormat;
    if (!ValidPcm(f)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    // Example: 1001 bytes with 4-byte frames gives 250 frames; less than one frame is rejected.
    const DWORD frames = desc->dwBufferBytes / f.nBlockAlign;
    if (frames == 0) return DSERR_INVALIDPARAM;
    std::shared_ptr<PcmData> data;
    try {
      // Samples start as silence: 0x80 for unsigned 8-bit and 0 for signed 16-bit.
      data = std::make_shared<PcmData>();
      data->format = f;
      data->format.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
      data->format.cbSize = 0;
      data->frames = frames;
      // A size that is not a whole number of frames keeps its tail bytes,
      // which are locked and written but never played.
      data->bytes.assign(desc->dwBufferBytes, f.wBitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    Buffer* b = new (std::nothrow) Buffer(core_, desc->dwFlags, false);
    if (!b) return DSERR_OUTOFMEMORY;
    {
      std::lock_guard<std::mutex> lock(core_->mu);
      // The buffer is already in the mixer's list, so its data is set under the lock.
      b->SetData(std::move(data));
    }
    *buffer = b;
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override {
    if (!original || !duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // The original is cast straight to Buffer.
    Buffer* source = static_cast<Buffer*>(original);
    if (source->IsPrimary() || (source->Flags() & DSBCAPS_CTRLFX)) return DSERR_INVALIDCALL;
    Buffer* b = new (std::nothrow) Buffer(core_, source->Flags(), false);
    if (!b) return DSERR_OUTOFMEMORY;
    {
      std::lock_guard<std::mutex> lock(core_->mu);
      // The duplicate shares the same PcmData, so a write through either buffer is heard in both.
      b->SetData(source->Data());
      b->CopySettingsFrom(*source);
    }
    *duplicate = b;
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    // The level is only stored here; SetFormat is the only reader.
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->level = level;
    return DS_OK;
  }

 private:
  std::shared_ptr<Core> core_;
  std::unique_ptr<Output> output_;
};

}  // namespace
}  // namespace platform::dsound

HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* directSound, LPUNKNOWN outer) {
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // Only the default device, given as null or GUID_NULL, is accepted.
  if (device && !IsEqualGUID(*device, GUID_NULL)) return DSERR_NODRIVER;
  auto* d = new (std::nothrow) platform::dsound::Device();
  if (!d) return DSERR_OUTOFMEMORY;
  *directSound = d;
  return DS_OK;
}

namespace platform {

void SetDirectSoundManualMixing(bool manual) { dsound::g_manualMixing.store(manual); }

// With a device, its mix overwrites out. With null, out is zeroed and then each registered
// device's mix is added with clamping, under the registry lock.
void MixDirectSound(IDirectSound8* device, std::int16_t* out, std::size_t frames) {
  if (device) {
    static_cast<dsound::Device*>(device)->GetCore().Mix(out, frames, false);
    return;
  }
  std::fill(out, out + frames * 2, std::int16_t{0});
  std::lock_guard<std::mutex> lock(dsound::g_registryMu);
  for (dsound::Device* d : dsound::g_devices) d->GetCore().Mix(out, frames, true);
}

// A null device loses the buffers of every device; primary buffers are not in the lists and are
// unaffected.
void LoseDirectSoundBuffers(IDirectSound8* device, int restoreFailures) {
  std::lock_guard<std::mutex> lock(dsound::g_registryMu);
  for (dsound::Device* d : dsound::g_devices) {
    if (device && device != d) continue;
    dsound::Core& core = d->GetCore();
    std::lock_guard<std::mutex> coreLock(core.mu);
    for (dsound::Buffer* b : core.buffers) b->Lose(restoreFailures);
  }
}

namespace {

// The core of a device of ours, or null.
dsound::Core* FindCore(IDirectSound8* device) {
  // The returned pointer outlives the registry lock, so it is valid only while that device lives.
  std::lock_guard<std::mutex> lock(dsound::g_registryMu);
  for (dsound::Device* d : dsound::g_devices)
    if (d == device) return &d->GetCore();
  return nullptr;
}

}  // namespace

bool AttachMixSource(IDirectSound8* device, MixSource* source) {
  // A null source is rejected without searching.
  dsound::Core* core = source ? FindCore(device) : nullptr;
  if (!core) return false;
  std::lock_guard<std::mutex> lock(core->mu);
  core->sources.push_back(source);
  return true;
}

// Removes every occurrence and returns true even when the source was not attached; false only for
// an unknown device.
bool DetachMixSource(IDirectSound8* device, MixSource* source) {
  dsound::Core* core = FindCore(device);
  if (!core) return false;
  std::lock_guard<std::mutex> lock(core->mu);
  auto& list = core->sources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
  return true;
}

int LiveDirectSoundObjects() { return dsound::g_liveDevices.load(); }
int LiveDirectSoundBuffers() { return dsound::g_liveBuffers.load(); }

}  // namespace platform
