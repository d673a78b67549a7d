/*
 * Plays waves through the DirectMusic loader and performance over a DirectSound object mixed by
 * hand, comparing the mixed left channel sample by sample with the waves. The fixture creates both
 * objects, opens the output with InitAudio and points the loader at a scratch folder. Load writes
 * a wave there, loads it as a segment and downloads it, and Mix pulls frames. The tests cover
 * looping, resampling, repeats and loop points, queued, replacing and secondary segments, Stop,
 * master volume, download state, accepted wave formats and creation failures. TearDown requires
 * that no object or playing segment is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "demo/writers/sound_writers.h"
#include "platform/dmusic/dmusic.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_mix.h"

namespace {

// Samples that are never 0, so a gap in the mix shows as silence.
std::vector<std::int16_t> Ramp(int frames, int base) {
  // Each sample is base plus i mod 700, so for base 100 the values run 100..799 and repeat every
  // 700 frames; the largest sums mixed below stay well within int16.
  std::vector<std::int16_t> s;
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<std::int16_t>(base + i % 700));
  return s;
}

// Writes the bytes exactly as given, in binary mode.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A performance and a loader over a DirectSound object mixed by hand; the
// waves are written into a scratch folder that the loader searches.
class DirectMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With manual mixing, sound is produced only when the test pulls frames, so Mix decides
    // exactly which frames are heard.
    platform::SetDirectSoundManualMixing(true);
    ASSERT_TRUE(dir_.ok());
    // Accepts any success code, S_FALSE included.
    ASSERT_GE(CoInitialize(nullptr), 0);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                               reinterpret_cast<void**>(&loader_)),
              S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                               reinterpret_cast<void**>(&performance_)),
              S_OK);
    // 96 performance channels on a dynamic stereo path. The output must be open before any segment
    // plays, as DirectMusicCreation shows.
    ASSERT_EQ(performance_->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO, 96, DMUS_AUDIOF_ALL,
                                      nullptr),
              S_OK);
    std::wstring folder(dir_.path().begin(), dir_.path().end());
    // Bare file names given to the loader are then looked up in the scratch folder.
    ASSERT_EQ(loader_->SetSearchDirectory(GUID_DirectMusicAllTypes, folder.c_str(), FALSE), S_OK);
  }
  void TearDown() override {
    // Segments are unloaded and released before the performance closes. The live counts that
    // follow must be zero, so any object still held fails the test.
    for (IDirectMusicSegment8* s : segments_) {
      s->Unload(performance_);
      s->Release();
    }
    performance_->CloseDown();
    performance_->Release();
    loader_->Release();
    CoUninitialize();
    EXPECT_EQ(platform::LiveDirectMusicObjects(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
    EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
    platform::SetDirectSoundManualMixing(false);
  }

  // A mono 16-bit wave of the samples, loaded and downloaded.
  IDirectMusicSegment8* Load(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100) {
    // One channel of 16-bit samples at the given rate.
    WriteFile(dir_.File(name), writers::BuildWave(1, rate, 16, writers::PcmBytes(samples)));
    IDirectMusicSegment8* segment = nullptr;
    std::wstring wide(name.begin(), name.end());
    EXPECT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.c_str(),
                                          reinterpret_cast<void**>(&segment)),
              S_OK);
    // On a failed load nothing is recorded, so TearDown never touches a null segment.
    if (!segment) return nullptr;
    EXPECT_EQ(segment->Download(performance_), S_OK);
    // Recorded so that TearDown unloads and releases it.
    segments_.push_back(segment);
    return segment;
  }

  HRESULT Play(IDirectMusicSegment8* segment, DWORD flags) {
    return performance_->PlaySegmentEx(segment, nullptr, nullptr, flags, 0, nullptr, nullptr, nullptr);
  }

  static std::vector<std::int16_t> Mix(std::size_t frames) {
    // The waves are mono, so the left channel alone carries them.
    return vq::test::LeftChannel(vq::test::MixStereo(nullptr, frames));
  }

  fixtures::TempDir dir_{"vq_dmusic"};
  IDirectMusicLoader8* loader_ = nullptr;
  IDirectMusicPerformance8* performance_ = nullptr;
  std::vector<IDirectMusicSegment8*> segments_;
};

TEST_F(DirectMusicTest, LoopingSegmentRepeatsWithoutAGap) {
  const std::vector<std::int16_t> wave = Ramp(1000, 100);
  IDirectMusicSegment8* s = Load("loop.wav", wave);
  ASSERT_EQ(s->SetRepeats(DMUS_SEG_REPEAT_INFINITE), S_OK);
  ASSERT_EQ(Play(s, DMUS_SEGF_DEFAULT), S_OK);
  // Mixed in pieces that do not divide the wave, across three repeats.
  std::vector<std::int16_t> heard;
  // 333 + 1000 + 77 + 1590 = 3000 frames, three passes of the 1000-frame wave. The piece edges
  // fall at 333, 1333 and 1410, all inside a pass.
  for (std::size_t piece : {333u, 1000u, 77u, 1590u}) {
    const std::vector<std::int16_t> part = Mix(piece);
    heard.insert(heard.end(), part.begin(), part.end());
  }
  ASSERT_EQ(heard.size(), 3000u);
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], wave[i % 1000]) << "frame " << i;
  // An infinite loop is still playing after the three passes.
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 1);
}

TEST_F(DirectMusicTest, ResampledLoopHasNoSilentFrame) {
  IDirectMusicSegment8* s = Load("slow.wav", Ramp(500, 300), 22050);
  s->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
  ASSERT_EQ(Play(s, DMUS_SEGF_DEFAULT), S_OK);
  // The 500-frame wave at 22050 Hz lasts 1000 frames at 44100, so 5000 frames are five passes with
  // four seams.
  const std::vector<std::int16_t> heard = Mix(5000);  // five passes of 1000 output frames
  // Every sample is at least 300, so a silent or zero frame at a seam would fall below 290.
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_GE(heard[i], 290) << "frame " << i;
}

TEST_F(DirectMusicTest, RepeatCountsAndLoopPoints) {
  struct Case {
    DWORD repeats;
    MUSIC_TIME loopStart, loopEnd;
    std::vector<std::pair<int, int>> runs;  // the wave's frames [first, last) heard in order
  };
  // 44100 Hz at 120 beats a minute: 28.7109375 frames a tick, so ticks 10 and
  // 20 are frames 287 and 574.
  const Case cases[] = {
      {0, 0, 0, {{0, 1000}}},
      {2, 0, 0, {{0, 1000}, {0, 1000}, {0, 1000}}},
      {1, 10, 20, {{0, 574}, {287, 1000}}},
      {2, 10, 20, {{0, 574}, {287, 574}, {287, 1000}}},
  };
  const std::vector<std::int16_t> wave = Ramp(1000, 100);
  for (const Case& c : cases) {
    // Each case rewrites piece.wav and loads a new segment, and earlier segments stay recorded
    // until TearDown.
    IDirectMusicSegment8* s = Load("piece.wav", wave);
    s->SetRepeats(c.repeats);
    if (c.loopEnd) {
      ASSERT_EQ(s->SetLoopPoints(c.loopStart, c.loopEnd), S_OK);
    }
    ASSERT_EQ(Play(s, DMUS_SEGF_DEFAULT), S_OK);
    std::vector<std::int16_t> expected;
    for (auto [first, last] : c.runs) expected.insert(expected.end(), wave.begin() + first, wave.begin() + last);
    // The 100 extra frames must be silent, and the segment must no longer be playing once its last
    // repeat ends.
    const std::vector<std::int16_t> heard = Mix(expected.size() + 100);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(heard[i], expected[i]) << "frame " << i;
    for (std::size_t i = expected.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << "after the end " << i;
    EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
  }
}

TEST_F(DirectMusicTest, QueuedPrimaryFollowsAtTheFrameTheFirstEnds) {
  const std::vector<std::int16_t> a = Ramp(700, 100);
  const std::vector<std::int16_t> b = Ramp(300, 2000);
  IDirectMusicSegment8* first = Load("a.wav", a);
  IDirectMusicSegment8* second = Load("b.wav", b);
  second->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
  ASSERT_EQ(Play(first, DMUS_SEGF_DEFAULT), S_OK);
  ASSERT_EQ(Play(second, DMUS_SEGF_QUEUE), S_OK);
  // Both count as playing while the second waits in the queue.
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 2);
  const std::vector<std::int16_t> heard = Mix(1600);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(heard[i], a[i]);
  // The queued segment starts at frame 700, the first frame after a ends, then loops every 300
  // frames: its 900 frames here are three passes.
  for (int i = 700; i < 1600; ++i) ASSERT_EQ(heard[i], b[(i - 700) % 300]) << "frame " << i;
  // Once a has ended, only the looping b remains.
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 1);
}

TEST_F(DirectMusicTest, PrimaryWithoutQueueReplacesThePlayingOne) {
  IDirectMusicSegment8* first = Load("a.wav", Ramp(800, 100));
  const std::vector<std::int16_t> b = Ramp(800, 3000);
  IDirectMusicSegment8* second = Load("b.wav", b);
  ASSERT_EQ(Play(first, DMUS_SEGF_DEFAULT), S_OK);
  // 100 frames of the first are heard before the second is played.
  Mix(100);
  ASSERT_EQ(Play(second, DMUS_SEGF_DEFAULT), S_OK);
  const std::vector<std::int16_t> heard = Mix(800);
  // The second replaces the first at once: the very next frame is b[0], with nothing of the first
  // left in the mix.
  for (int i = 0; i < 800; ++i) ASSERT_EQ(heard[i], b[i]);
}

TEST_F(DirectMusicTest, SecondaryMixesOverThePrimaryAndEndsAlone) {
  const std::vector<std::int16_t> music = Ramp(1000, 100);
  const std::vector<std::int16_t> jingle = Ramp(400, 5000);
  IDirectMusicSegment8* primary = Load("m.wav", music);
  IDirectMusicSegment8* secondary = Load("j.wav", jingle);
  primary->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
  ASSERT_EQ(Play(primary, DMUS_SEGF_DEFAULT), S_OK);
  Mix(250);
  ASSERT_EQ(Play(secondary, DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY), S_OK);
  const std::vector<std::int16_t> heard = Mix(1000);
  for (int i = 0; i < 1000; ++i) {
    // The primary has already moved 250 frames on, and the secondary's samples are added to it for
    // its 400 frames.
    const int expected = music[(250 + i) % 1000] + (i < 400 ? jingle[i] : 0);
    ASSERT_EQ(heard[i], expected) << "frame " << i;
  }
  // The secondary has ended alone, while the looping primary still plays.
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 1);
}

TEST_F(DirectMusicTest, StopSilencesOneSegmentOrAll) {
  const std::vector<std::int16_t> music = Ramp(1000, 100);
  IDirectMusicSegment8* primary = Load("m.wav", music);
  IDirectMusicSegment8* secondary = Load("j.wav", Ramp(1000, 5000));
  primary->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
  secondary->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
  Play(primary, DMUS_SEGF_DEFAULT);
  Play(secondary, DMUS_SEGF_SECONDARY);
  // Stopping one segment leaves the other: the mix is the primary alone from frame 0, since no
  // frames had been mixed yet.
  ASSERT_EQ(performance_->Stop(secondary, nullptr, 0, 0), S_OK);
  std::vector<std::int16_t> heard = Mix(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heard[i], music[i]);
  // A null segment stops everything.
  ASSERT_EQ(performance_->Stop(nullptr, nullptr, 0, 0), S_OK);
  heard = Mix(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heard[i], 0);
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
}

TEST_F(DirectMusicTest, MasterVolumeScalesEverySegment) {
  IDirectMusicSegment8* s = Load("m.wav", std::vector<std::int16_t>(100, 10000));
  Play(s, DMUS_SEGF_DEFAULT);
  // Volume is in hundredths of a decibel: -600 scales by 10^(-6/20), about 0.5012, so 10000
  // becomes about 5012.
  LONG volume = -600;  // 6 dB down: half the amplitude
  ASSERT_EQ(performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume)), S_OK);
  EXPECT_NEAR(Mix(1)[0], 5012, 2);
  // The minimum volume silences the mix entirely.
  volume = DMUS_VOLUME_MIN;
  performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));
  EXPECT_EQ(Mix(1)[0], 0);
  // The size of a LONG was accepted above; two bytes is refused.
  EXPECT_EQ(performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, 2), E_INVALIDARG);
}

TEST_F(DirectMusicTest, SegmentMustBeDownloadedToPlay) {
  IDirectMusicSegment8* s = Load("m.wav", Ramp(100, 100));
  ASSERT_EQ(s->Unload(performance_), S_OK);
  // An unloaded segment cannot play and is not counted as playing.
  EXPECT_EQ(Play(s, DMUS_SEGF_DEFAULT), DMUS_E_NOT_DOWNLOADED_TO_PORT);
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
  // Downloaded again so that, like every other recorded segment, it is downloaded when TearDown
  // unloads it.
  s->Download(performance_);
}

TEST_F(DirectMusicTest, LoaderRefusesWhatIsNotAPcmWave) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    HRESULT expected;
  };
  writers::WaveOptions withFact;
  withFact.factChunk = true;
  writers::WaveOptions other;
  other.extraChunkId = "LIST";  // a chunk the loader does not read is stepped over
  other.extraChunkData = {1, 2, 3, 4};
  writers::WaveOptions adpcm;
  adpcm.formatTag = 2;
  writers::WaveOptions overlong;
  overlong.declaredDataSize = 1000000;
  const std::vector<std::uint8_t> pcm = writers::PcmBytes(Ramp(10, 1));
  // A fact chunk and an unknown LIST chunk are accepted, and a data chunk declaring more bytes
  // than the file holds still loads. A non-PCM format tag, a header declaring 24-bit samples, an
  // empty data chunk, a cut-off RIFF header and plain text are refused with
  // DMUS_E_UNSUPPORTED_STREAM.
  const Case cases[] = {
      {"fact.wav", writers::BuildWave(1, 44100, 16, pcm, withFact), S_OK},
      {"list.wav", writers::BuildWave(1, 44100, 16, pcm, other), S_OK},
      {"cut.wav", writers::BuildWave(1, 44100, 16, pcm, overlong), S_OK},
      {"adpcm.wav", writers::BuildWave(1, 44100, 16, pcm, adpcm), DMUS_E_UNSUPPORTED_STREAM},
      {"24bit.wav", writers::BuildWave(1, 44100, 24, pcm), DMUS_E_UNSUPPORTED_STREAM},
      {"empty.wav", writers::BuildWave(1, 44100, 16, {}), DMUS_E_UNSUPPORTED_STREAM},
      {"short.wav", {'R', 'I', 'F', 'F', 0, 0}, DMUS_E_UNSUPPORTED_STREAM},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, DMUS_E_UNSUPPORTED_STREAM},
  };
  for (const Case& c : cases) {
    WriteFile(dir_.File(c.name), c.bytes);
    std::string n = c.name;
    std::wstring wide(n.begin(), n.end());
    IDirectMusicSegment8* s = nullptr;
    EXPECT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.c_str(),
                                          reinterpret_cast<void**>(&s)),
              c.expected)
        << c.name;
    // These segments are neither downloaded nor recorded, so they are released right here.
    if (s) s->Release();
    // A segment comes back exactly when the load succeeds.
    EXPECT_EQ(s != nullptr, c.expected == S_OK) << c.name;
  }
  IDirectMusicSegment8* s = nullptr;
  // A file the loader cannot open gives DMUS_E_LOADER_FAILEDOPEN and leaves the pointer null.
  EXPECT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, L"missing.wav",
                                        reinterpret_cast<void**>(&s)),
            DMUS_E_LOADER_FAILEDOPEN);
  EXPECT_EQ(s, nullptr);
}

TEST(DirectMusicCreation, FaultsAndUnknownClasses) {
  platform::SetDirectSoundManualMixing(true);
  void* object = nullptr;
  // Creation needs COM initialized first.
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object),
            CO_E_NOTINITIALIZED);
  CoInitialize(nullptr);
  // The segment class cannot be created through CoCreateInstance.
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicSegment, nullptr, CLSCTX_INPROC, IID_IDirectMusicSegment8, &object),
            REGDB_E_CLASSNOTREG);
  // The loader class does not give the performance interface.
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8, &object),
            E_NOINTERFACE);
  // With these faults set, the expectations show the next loader creation and the next performance
  // creation failing, the second performance creation succeeding, and its InitAudio failing.
  platform::SetDirectMusicFaults({1, 1, 1, 0});
  EXPECT_LT(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &object), 0);
  IDirectMusicPerformance8* performance = nullptr;
  EXPECT_LT(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                             reinterpret_cast<void**>(&performance)),
            0);
  ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                             reinterpret_cast<void**>(&performance)),
            S_OK);
  EXPECT_LT(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO, 96, DMUS_AUDIOF_ALL, nullptr),
            0);
  // The failed InitAudio leaves no DirectSound object behind.
  EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
  // Nothing plays before InitAudio has opened the output.
  EXPECT_EQ(performance->PlaySegmentEx(performance, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), DMUS_E_NOT_INIT);
  performance->Release();
  CoUninitialize();
  // Once released and uninitialized, no DirectMusic object remains live.
  EXPECT_EQ(platform::LiveDirectMusicObjects(), 0);
  platform::SetDirectSoundManualMixing(false);
}

}  // namespace
