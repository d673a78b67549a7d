// Music files of the earlier edition: wave files loaded by the DirectMusic
// loader, played looping with loop points and a queued repeat, and mixed.
#include <string>

#include "platform/dmusic/dmusic.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Built once as a static. Manual mixing is turned on before COM creates the loader and the
// performance, and the performance gets a dynamic stereo path with 96 performance channels.
struct Music {
  IDirectMusicLoader8* loader = nullptr;
  IDirectMusicPerformance8* performance = nullptr;
  Music() {
    platform::SetDirectSoundManualMixing(true);
    CoInitialize(nullptr);
    CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                     reinterpret_cast<void**>(&loader));
    CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                     reinterpret_cast<void**>(&performance));
    if (performance)
      performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO, 96, DMUS_AUDIOF_ALL, nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Music music;
  // Both objects must exist even with the dummy audio driver, or no input would reach the loader.
  fuzz::Expect(music.loader && music.performance, "a performance without a sound card");
  const std::string path = fuzz::WriteInput("music.wav", data, size);
  // The Run begins after WriteInput, so the path's allocation is part of the starting heap and not
  // counted against the input.
  fuzz::Run run(size, 8, 1 << 20);
  const std::wstring wide(path.begin(), path.end());
  IDirectMusicSegment8* segment = nullptr;
  if (FAILED(music.loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.c_str(),
                                              reinterpret_cast<void**>(&segment))))
    return 0;
  fuzz::Expect(segment != nullptr, "a loaded segment");
  segment->Download(music.performance);
  segment->SetRepeats(2);
  // Loop points from the input's first bytes, which may lie anywhere.
  const MUSIC_TIME start = size > 0 ? data[0] : 0;
  const MUSIC_TIME end = size > 1 ? start + data[1] : 0;
  // The length reaches one quarter note (DMUS_PPQ ticks) past the loop end.
  segment->SetLength(end + DMUS_PPQ);
  segment->SetLoopPoints(start, end);
  // The same segment is played as primary, queued after itself, and as a secondary segment.
  music.performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_DEFAULT, 0, nullptr, nullptr, nullptr);
  music.performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_QUEUE, 0, nullptr, nullptr, nullptr);
  music.performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr, nullptr);
  std::int16_t mixed[2 * 4096];
  // Mixes 4096 stereo frames into the 2 × 4096 sample buffer.
  platform::MixDirectSound(nullptr, mixed, 4096);
  music.performance->Stop(nullptr, nullptr, 0, 0);
  segment->Unload(music.performance);
  segment->Release();
  return 0;
}
