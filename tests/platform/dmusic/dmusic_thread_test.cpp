// The performance played by the real output thread while the main thread
// starts, stops and turns down segments (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "demo/writers/sound_writers.h"
#include "platform/dmusic/dmusic.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(DirectMusicThreads, PlayAndStopWhileTheMixerRuns) {
  fixtures::TempDir dir("vq_dmusic_thread");
  ASSERT_TRUE(dir.ok());
  // A 440 Hz tone is written as a stereo 16-bit 44100 Hz WAV file into the scratch folder, so the
  // loader can later find it by the bare name "t.wav".
  const std::vector<std::uint8_t> wave =
      writers::BuildWave(2, 44100, 16, writers::PcmBytes(writers::ToneSamples(2, 44100, 2000, 440.0)));
  std::ofstream(dir.File("t.wav"), std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));

  CoInitialize(nullptr);
  IDirectMusicLoader8* loader = nullptr;
  IDirectMusicPerformance8* performance = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                             reinterpret_cast<void**>(&loader)),
            S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                             reinterpret_cast<void**>(&performance)),
            S_OK);
  ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO, 96, DMUS_AUDIOF_ALL, nullptr),
            S_OK);
  // SetSearchDirectory takes a wide string, so each byte of the narrow path is widened one to one.
  std::wstring folder(dir.path().begin(), dir.path().end());
  loader->SetSearchDirectory(GUID_DirectMusicAllTypes, folder.c_str(), FALSE);

  // The twenty rounds cycle through the cases. Odd rounds repeat forever. Rounds not divisible by
  // 3 are queued as primary segments, and multiples of 3 play as secondary. Every fourth round (3,
  // 7, 11, ...) stops its own segment early. For example, round 1 repeats forever, is queued and
  // is never stopped, so it is still playing when the loop ends.
  for (int round = 0; round < 20; ++round) {
    IDirectMusicSegment8* segment = nullptr;
    ASSERT_EQ(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, L"t.wav",
                                         reinterpret_cast<void**>(&segment)),
              S_OK);
    segment->Download(performance);
    segment->SetRepeats(round % 2 ? DMUS_SEG_REPEAT_INFINITE : 1);
    ASSERT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, round % 3 ? DMUS_SEGF_QUEUE : DMUS_SEGF_SECONDARY,
                                         0, nullptr, nullptr, nullptr),
              S_OK);
    // Volume is in hundredths of a decibel and falls by 1 dB per round, down to -1900 in round 19.
    LONG volume = -100 * round;
    performance->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));
    // The short sleep lets the output thread mix while segments are being started, stopped and
    // unloaded on this thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    if (round % 4 == 3) performance->Stop(segment, nullptr, 0, 0);
    segment->Unload(performance);
    segment->Release();  // the performance keeps what it plays
  }
  // Segments that repeat forever and were not stopped, such as round 1, still count as playing
  // even though every segment pointer was released.
  EXPECT_GT(platform::PlayingDirectMusicSegments(), 0);
  // A null segment stops everything the performance is playing.
  performance->Stop(nullptr, nullptr, 0, 0);
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
  performance->CloseDown();
  performance->Release();
  loader->Release();
  CoUninitialize();
  // After CloseDown and the last Release, no DirectMusic object may remain. No DirectSound object
  // may remain either, which shows the performance let go of the sound device it created in
  // InitAudio.
  EXPECT_EQ(platform::LiveDirectMusicObjects(), 0);
  EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
}

}  // namespace
