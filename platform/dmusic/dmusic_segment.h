#pragma once
// The segment object behind IDirectMusicSegment8 and the counters of the
// DirectMusic layer (internal to platform/dmusic).
#include <atomic>
#include <memory>

#include "platform/dmusic/dmusic.h"
#include "platform/dsound/mixer.h"

namespace platform::dmusic {

// Frames of the wave per tick of music time at the performance's tempo of 120.
double FramesPerTick(DWORD rate);

class Segment final : public ComObject<IDirectMusicSegment8> {
 public:
  explicit Segment(std::shared_ptr<const dsound::PcmData> data);
  ~Segment() override;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  HRESULT SetLength(MUSIC_TIME length) override;
  HRESULT SetRepeats(DWORD repeats) override;
  HRESULT SetLoopPoints(MUSIC_TIME start, MUSIC_TIME end) override;
  HRESULT Download(IUnknown* target) override;
  HRESULT Unload(IUnknown* target) override;

  // What a performance copies when it starts the segment.
  struct Playback {
    std::shared_ptr<const dsound::PcmData> data;
    DWORD endFrame = 0;        // one pass ends here
    DWORD loopStartFrame = 0;  // repeats go back here...
    DWORD loopEndFrame = 0;    // ...from here
    DWORD repeats = 0;
    std::uint64_t id = 0;
  };
  Playback Describe() const;
  bool Downloaded() const { return downloads_ > 0; }
  std::uint64_t Id() const { return id_; }

 private:
  DWORD TicksToFrames(MUSIC_TIME ticks) const;

  std::shared_ptr<const dsound::PcmData> data_;
  std::uint64_t id_;
  MUSIC_TIME length_ = 0;  // 0: the whole wave
  MUSIC_TIME loopStart_ = 0;
  MUSIC_TIME loopEnd_ = 0;
  DWORD repeats_ = 0;
  int downloads_ = 0;
};

// Live objects of the layer, for leak checks.
extern std::atomic<int> g_liveObjects;

}  // namespace platform::dmusic
