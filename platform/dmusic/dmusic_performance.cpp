// The performance: plays segments on a DirectSound object of its own, as a
// source mixed beside that object's buffers. Segment boundaries are found to
// the output frame, so a repeat or a queued segment follows without a gap.
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include "platform/dmusic/dmusic_segment.h"

namespace platform::dmusic {

extern std::atomic<int> g_faultInitAudio;
bool TakeFault(std::atomic<int>& counter);

namespace {

std::atomic<int> g_playing{0};

// One started segment.
struct Instance {
  Segment::Playback play;
  dsound::Voice voice;

  explicit Instance(Segment::Playback p) : play(std::move(p)) {
    // The voice reads the segment's samples and never writes them.
    voice.data = std::const_pointer_cast<dsound::PcmData>(play.data);
    voice.step = dsound::StepForRate(play.data->format.nSamplesPerSec);
    voice.playing = true;
    voice.looping = false;
  }

  // Mixes up to `frames` frames; returns how many were played before the
  // segment ended (all of them while it goes on).
  std::size_t Mix(float* acc, std::size_t frames, float gain, bool& ended) {
    voice.gainLeft = voice.gainRight = gain;
    std::size_t done = 0;
    ended = false;
    while (done < frames) {
      const bool repeating = play.repeats != 0;
      const std::uint64_t boundary = static_cast<std::uint64_t>(repeating ? play.loopEndFrame : play.endFrame) << 32;
      if (voice.pos >= boundary) {
        if (!repeating) {
          ended = true;
          break;
        }
        // A fraction past a loop shorter than one step: start the loop afresh.
        voice.pos = static_cast<std::uint64_t>(play.loopStartFrame) << 32;
      }
      const std::uint64_t left = boundary - voice.pos;
      const std::uint64_t toBoundary = (left + voice.step - 1) / voice.step;
      const std::size_t n = toBoundary < frames - done ? static_cast<std::size_t>(toBoundary) : frames - done;
      const std::uint64_t after = voice.pos + n * voice.step;
      if (n > 0) dsound::MixVoice(voice, acc + 2 * done, n);
      done += n;
      if (n < toBoundary) {
        voice.pos = after;  // the boundary lies beyond this mix
        break;
      }
      if (!repeating) {
        ended = true;
        break;
      }
      if (play.repeats != DMUS_SEG_REPEAT_INFINITE) --play.repeats;
      // Back to the loop start, keeping the fraction past the boundary.
      voice.pos = (static_cast<std::uint64_t>(play.loopStartFrame) << 32) + (after - boundary);
      voice.playing = true;
    }
    return done;
  }
};

float MasterGain(LONG volume) {
  if (volume <= DMUS_VOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

class Performance final : public ComObject<IDirectMusicPerformance8>, public MixSource {
 public:
  Performance() { ++g_liveObjects; }
  ~Performance() override {
    CloseDown();
    --g_liveObjects;
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectMusicPerformance8) {
      AddRef();
      *object = static_cast<IDirectMusicPerformance8*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound8** directSound, HWND, DWORD pathType, DWORD channels,
                    DWORD, DMUS_AUDIOPARAMS*) override {
    if (directMusic || directSound) return E_INVALIDARG;
    if (pathType == 0 || channels == 0) return E_INVALIDARG;
    if (sound_) return DMUS_E_NOT_INIT;  // already opened
    if (TakeFault(g_faultInitAudio)) return E_FAIL;
    IDirectSound8* sound = nullptr;
    const HRESULT hr = DirectSoundCreate8(nullptr, &sound, nullptr);
    if (FAILED(hr)) return hr;
    if (!AttachMixSource(sound, this)) {
      sound->Release();
      return E_FAIL;
    }
    sound_ = sound;
    return S_OK;
  }

  HRESULT PlaySegmentEx(IUnknown* source, WCHAR*, IUnknown*, DWORD flags, REFERENCE_TIME,
                        IDirectMusicSegmentState** state, IUnknown*, IUnknown*) override {
    if (state) *state = nullptr;
    if (!source) return E_POINTER;
    if (!sound_) return DMUS_E_NOT_INIT;
    IDirectMusicSegment8* asked = nullptr;
    if (FAILED(source->QueryInterface(IID_IDirectMusicSegment8, reinterpret_cast<void**>(&asked)))) return E_INVALIDARG;
    auto* segment = static_cast<Segment*>(asked);
    const bool downloaded = segment->Downloaded();
    Segment::Playback play = segment->Describe();
    asked->Release();
    if (!downloaded) return DMUS_E_NOT_DOWNLOADED_TO_PORT;
    try {
      std::lock_guard<std::mutex> lock(mu_);
      if (flags & DMUS_SEGF_SECONDARY) {
        secondaries_.emplace_back(std::move(play));
      } else {
        if (!(flags & DMUS_SEGF_QUEUE)) primaries_.clear();
        primaries_.emplace_back(std::move(play));
      }
      Count();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState*, MUSIC_TIME, DWORD) override {
    std::uint64_t id = 0;
    if (segment) {
      IDirectMusicSegment8* asked = nullptr;
      if (FAILED(segment->QueryInterface(IID_IDirectMusicSegment8, reinterpret_cast<void**>(&asked))))
        return E_INVALIDARG;
      id = static_cast<Segment*>(asked)->Id();
      asked->Release();
    }
    std::lock_guard<std::mutex> lock(mu_);
    auto drop = [id](std::vector<Instance>& list) {
      std::vector<Instance> kept;
      for (Instance& i : list)
        if (id != 0 && i.play.id != id) kept.push_back(std::move(i));
      list.swap(kept);
    };
    drop(primaries_);
    drop(secondaries_);
    Count();
    return S_OK;
  }

  HRESULT CloseDown() override {
    if (!sound_) return S_OK;
    DetachMixSource(sound_, this);
    sound_->Release();
    sound_ = nullptr;
    std::lock_guard<std::mutex> lock(mu_);
    primaries_.clear();
    secondaries_.clear();
    Count();
    return S_OK;
  }

  HRESULT SetGlobalParam(REFGUID type, void* param, DWORD size) override {
    if (!param) return E_POINTER;
    if (type != GUID_PerfMasterVolume || size != sizeof(LONG)) return E_INVALIDARG;
    LONG volume = *static_cast<const LONG*>(param);
    if (volume < DMUS_VOLUME_MIN) volume = DMUS_VOLUME_MIN;
    if (volume > DMUS_VOLUME_MAX) volume = DMUS_VOLUME_MAX;
    std::lock_guard<std::mutex> lock(mu_);
    gain_ = MasterGain(volume);
    return S_OK;
  }

  // On the mixing thread, under the DirectSound object's lock.
  void MixInto(float* acc, std::size_t frames) override {
    std::lock_guard<std::mutex> lock(mu_);
    // The primary and, from the frame it ends, the next queued one.
    std::size_t at = 0;
    while (at < frames && !primaries_.empty()) {
      bool ended = false;
      at += primaries_.front().Mix(acc + 2 * at, frames - at, gain_, ended);
      if (ended) primaries_.erase(primaries_.begin());
    }
    for (std::size_t i = 0; i < secondaries_.size();) {
      bool ended = false;
      secondaries_[i].Mix(acc, frames, gain_, ended);
      if (ended) {
        secondaries_.erase(secondaries_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    Count();
  }

 private:
  // Keeps the process-wide count of playing segments; call with mu_ held.
  void Count() {
    const int now = static_cast<int>(primaries_.size() + secondaries_.size());
    g_playing += now - counted_;
    counted_ = now;
  }

  IDirectSound8* sound_ = nullptr;
  std::mutex mu_;
  std::vector<Instance> primaries_;  // the first plays, the rest wait in order
  std::vector<Instance> secondaries_;
  float gain_ = 1.0f;
  int counted_ = 0;
};

}  // namespace

IDirectMusicPerformance8* NewPerformance() { return new (std::nothrow) Performance; }

}  // namespace platform::dmusic

namespace platform {

int PlayingDirectMusicSegments() { return dmusic::g_playing.load(); }

}  // namespace platform
