/*
 * Tests the wave parser, the in-memory wave reader, sound buffers and the sound bank. All of them
 * run against a DirectSound platform layer that is mixed by hand, so whatever a buffer plays can
 * be read back as samples with Mix. SoundTestBase switches manual mixing on for each test and, at
 * teardown, expects every DirectSound buffer and object to have been released. SoundBufferTest
 * adds an initialised device with a 2-channel 44100 Hz 16-bit primary format. SoundBankTest
 * instead writes a small dat archive of waves into a scratch directory and publishes its reader
 * through g_pExtFile, which the bank loads from and which teardown clears.
 */
#include "common/sound/sound_bank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "common/sound/dsound_device.h"
#include "common/sound/sound_buffer.h"
#include "common/sound/wave_reader.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/sound_writers.h"
#include "platform/core/mmtime.h"
#include "platform/dsound/dsound.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_mix.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// The exact lines the bank logs when a wave cannot be opened, when it cannot be read into a
// buffer, and when Create is given a null window.
const char kOpenFailed[] = "サウンドクラス：ファイルオープン：waveファイルのオープンに失敗しました。\n";
const char kReadFailed[] = "サウンドクラス：ファイルオープン：waveファイルの読込に失敗しました。\n";
const char kNullWindow[] = "サウンドクラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n";

// A non-null handle for Init and Create.
HWND FakeWindow() { return reinterpret_cast<HWND>(0x1000); }

// ---- Wave parsing -------------------------------------------------------

struct WaveCase {
  const char* what;
  int channels, rate, bits;
  writers::WaveOptions options;
  std::size_t dataBytes;
  // Must not exceed the built file's size, since it is subtracted before the resize.
  long long cutTo;           // bytes removed from the end of the file
  bool ok;
  std::size_t expectedSize;  // data size the parser reports
  std::size_t expectedStart; // offset of the data in the file
};

class ParseWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(ParseWaveTest, FindsFormatAndData) {
  const WaveCase& c = GetParam();
  Bytes data(c.dataBytes);
  // A varying byte pattern, so a wrong data offset or length shows up in the checks.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
  Bytes file = writers::BuildWave(c.channels, c.rate, c.bits, data, c.options);
  file.resize(file.size() - static_cast<std::size_t>(c.cutTo));
  WaveImage wave{};
  ASSERT_EQ(ParseWaveImage(file.data(), static_cast<DWORD>(file.size()), &wave), c.ok) << c.what;
  if (!c.ok) return;
  EXPECT_EQ(wave.format.wFormatTag, c.options.formatTag);
  EXPECT_EQ(wave.format.nChannels, c.channels);
  EXPECT_EQ(wave.format.nSamplesPerSec, static_cast<DWORD>(c.rate));
  EXPECT_EQ(wave.format.wBitsPerSample, c.bits);
  // nBlockAlign must come from channels and bits: 2 channels of 16 bits give 4.
  EXPECT_EQ(wave.format.nBlockAlign, c.channels * c.bits / 8);
  EXPECT_EQ(wave.format.cbSize, 0);
  EXPECT_EQ(wave.size, c.expectedSize) << c.what;
  // data points into the caller's buffer, so its distance from file.data() is the data offset.
  EXPECT_EQ(static_cast<std::size_t>(wave.data - file.data()), c.expectedStart) << c.what;
}

writers::WaveOptions Fact() {
  writers::WaveOptions o;
  o.factChunk = true;
  return o;
}
writers::WaveOptions FmtSize(int size) {
  writers::WaveOptions o;
  o.fmtSize = size;
  return o;
}
writers::WaveOptions List() {
  writers::WaveOptions o;
  o.extraChunkId = "LIST";
  o.extraChunkData = Bytes(6, 0x55);
  return o;
}
writers::WaveOptions Declared(long long size) {
  writers::WaveOptions o;
  o.declaredDataSize = size;
  return o;
}

// With the plain 44-byte header the data starts at 44; an 18-byte fmt chunk moves it to 46 and a
// 12-byte fact chunk moves it to 56. A declared size past the end is cut to the 40 bytes present,
// and cutting 100 of 400 data bytes reports 300. A file that ends inside the data chunk's header
// or inside the fmt chunk is refused.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParseWaveTest,
    ::testing::Values(
        WaveCase{"16-bit stereo", 2, 44100, 16, {}, 400, 0, true, 400, 44},
        WaveCase{"8-bit mono", 1, 11025, 8, {}, 101, 0, true, 101, 44},
        WaveCase{"18-byte format chunk", 1, 22050, 16, FmtSize(18), 40, 0, true, 40, 46},
        WaveCase{"fact chunk is skipped", 1, 22050, 16, Fact(), 40, 0, true, 40, 56},
        // Another chunk is not looked at: it is taken as the data.
        WaveCase{"LIST chunk taken as data", 1, 22050, 16, List(), 40, 0, true, 6, 44},
        WaveCase{"data size beyond the file is cut", 1, 22050, 16, Declared(100000), 40, 0, true, 40, 44},
        WaveCase{"data cut short", 2, 44100, 16, {}, 400, 100, true, 300, 44},
        WaveCase{"data header missing", 2, 44100, 16, {}, 0, 4, false, 0, 0},
        WaveCase{"format cut", 2, 44100, 16, {}, 0, 20, false, 0, 0},
        WaveCase{"format chunk claims too much", 2, 44100, 16, FmtSize(16), 8, 0, true, 8, 44}));

// Chunk sizes are 32-bit lengths, and adding one to the current offset must not overflow into a
// position that lies inside the file.
TEST(ParseWaveTest, HugeChunkSizesDoNotWrap) {
  Bytes file = writers::BuildWave(1, 22050, 16, Bytes(8), Fact());
  // The fact chunk's size: skipping it must not wrap around to the start.
  const std::size_t factSize = 36 + 4;
  // The fact chunk header starts at 36 (12-byte RIFF header, 8-byte fmt header, 16 fmt bytes), so
  // its size field is at 40. 0xFFFFFFF8 is -8 in 32 bits, and skipping from offset 48 would land
  // back on 40 if the sum wrapped.
  file[factSize] = 0xF8;
  file[factSize + 1] = 0xFF;
  file[factSize + 2] = 0xFF;
  file[factSize + 3] = 0xFF;
  WaveImage wave{};
  EXPECT_FALSE(ParseWaveImage(file.data(), static_cast<DWORD>(file.size()), &wave));
  file = writers::BuildWave(1, 22050, 16, Bytes(8), FmtSize(16));
  // Bytes 16 to 19 are the fmt chunk's size, here set to 0xFFFFFFFF.
  file[16] = 0xFF;
  file[17] = 0xFF;
  file[18] = 0xFF;
  file[19] = 0xFF;
  EXPECT_FALSE(ParseWaveImage(file.data(), static_cast<DWORD>(file.size()), &wave));
}

// ---- Wave reader and buffers ---------------------------------------------

TEST(WaveReaderTest, ReadsUpToTheEndOfItsData) {
  CWaveReader reader;
  BYTE out[8] = {};
  DWORD count = 99;
  // Before OpenMemory, Read fails and still zeroes a count that came in as 99.
  EXPECT_EQ(reader.Read(out, 4, &count), CO_E_NOTINITIALIZED);
  EXPECT_EQ(count, 0u);
  BYTE data[5] = {1, 2, 3, 4, 5};
  WAVEFORMATEX format{};
  // Only WAVEFILE_READ is accepted; mode 2 is reported as not implemented.
  EXPECT_EQ(reader.OpenMemory(data, 5, &format, 2), E_NOTIMPL);
  ASSERT_EQ(reader.OpenMemory(data, 5, &format, WAVEFILE_READ), S_OK);
  ASSERT_EQ(reader.Read(out, 3, &count), S_OK);
  EXPECT_EQ(count, 3u);
  // A read past the end is cut to the 2 bytes left, and the next read returns 0 bytes with S_OK
  // rather than an error.
  ASSERT_EQ(reader.Read(out + 3, 8, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::memcmp(out, data, 5), 0);
  ASSERT_EQ(reader.Read(out, 8, &count), S_OK);
  EXPECT_EQ(count, 0u);
  // Rewind goes back to the first byte.
  reader.Rewind();
  ASSERT_EQ(reader.Read(out, 1, &count), S_OK);
  EXPECT_EQ(out[0], 1);
}

// A device mixed by hand: what plays is read back sample by sample.
class SoundTestBase : public ::testing::Test {
 protected:
  // Manual mixing lets Mix pull samples from the playing buffers.
  void SetUp() override { platform::SetDirectSoundManualMixing(true); }
  void TearDown() override {
    platform::SetDirectSoundManualMixing(false);
    // Each test must release its buffers and DirectSound objects before these counts are taken.
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
  }
  // Output is stereo, so N frames give 2N samples (Mix(2) returns four); Left keeps one channel of
  // them.
  static Samples Mix(std::size_t frames) { return vq::test::MixStereo(nullptr, frames); }
  static Samples Left(const Samples& stereo) { return vq::test::LeftChannel(stereo); }
  vq::test::LogCapture log_;
};

class SoundBufferTest : public SoundTestBase {
 protected:
  void SetUp() override {
    SoundTestBase::SetUp();
    ASSERT_EQ(device_->Init(FakeWindow(), DSSCL_PRIORITY), DS_OK);
    ASSERT_EQ(device_->SetPrimaryFormat(2, 44100, 16), DS_OK);
  }
  void TearDown() override {
    // The device is released before the base teardown counts live objects.
    device_.reset();
    SoundTestBase::TearDown();
  }
  std::unique_ptr<CDSoundDevice> device_ = std::make_unique<CDSoundDevice>();
};

TEST_F(SoundBufferTest, FillRepeatsOrPadsWithSilence) {
  struct Case {
    int bits;
    BOOL repeat;
    Bytes expected;
  };
  const Bytes wave = {10, 20, 30};
  // An 8-byte buffer filled from a 3-byte wave. With repeat, 10, 20, 30 loops until the buffer is
  // full; without it, the rest is silence, which is 0x80 for unsigned 8-bit samples and 0 for
  // 16-bit ones.
  const Case cases[] = {{8, TRUE, {10, 20, 30, 10, 20, 30, 10, 20}},
                        {8, FALSE, {10, 20, 30, 0x80, 0x80, 0x80, 0x80, 0x80}},
                        {16, FALSE, {10, 20, 30, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 0, static_cast<WORD>(c.bits / 8), static_cast<WORD>(c.bits), 0};
    format.nAvgBytesPerSec = 44100u * format.nBlockAlign;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, 8, 0, &format, DS3DALG_DEFAULT};
    // The test never deletes the array or the reader and never releases buffers[0]. sound is
    // destroyed at the end of each iteration, and the teardown count reaches zero only if that
    // releases the buffer.
    auto* buffers = new LPDIRECTSOUNDBUFFER[1];
    ASSERT_EQ(device_->GetDirectSound()->CreateSoundBuffer(&desc, &buffers[0], nullptr), DS_OK);
    auto* reader = new CWaveReader;
    Bytes data = wave;
    reader->OpenMemory(data.data(), 3, &format, WAVEFILE_READ);
    CSoundBuffer sound(buffers, 8, 1, reader, DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(sound.Fill(buffers[0], c.repeat), S_OK);
    void* p = nullptr;
    DWORD n = 0;
    // Locking the whole buffer reads back exactly what Fill wrote.
    ASSERT_EQ(buffers[0]->Lock(0, 8, &p, &n, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(Bytes(static_cast<BYTE*>(p), static_cast<BYTE*>(p) + n), c.expected) << c.bits << " " << c.repeat;
    buffers[0]->Unlock(p, n, nullptr, 0);
  }
}

TEST_F(SoundBufferTest, CreateSoundMakesDuplicatesOrSeparateEffectBuffers) {
  Samples samples = {1000, 2000, 3000, 4000};
  Bytes data = writers::PcmBytes(samples);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  CSoundBuffer* sound = nullptr;
  // A count of zero and a null output are refused, and a device without Init refuses both
  // CreateSound and SetPrimaryFormat; the 8 bytes are four 16-bit mono samples.
  EXPECT_EQ(device_->CreateSound(&sound, data.data(), 8, &format, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 0),
            E_INVALIDARG);
  EXPECT_EQ(device_->CreateSound(nullptr, data.data(), 8, &format, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 1),
            E_INVALIDARG);
  CDSoundDevice none;
  EXPECT_EQ(none.CreateSound(&sound, data.data(), 8, &format, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 1),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(none.SetPrimaryFormat(2, 44100, 16), CO_E_NOTINITIALIZED);

  for (DWORD flags : {DWORD{DSBCAPS_CTRLVOLUME}, DWORD{DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX}}) {
    ASSERT_EQ(device_->CreateSound(&sound, data.data(), 8, &format, flags, DS3DALG_DEFAULT, 3), S_OK);
    ASSERT_EQ(sound->GetCount(), 3u);
    // One CSoundBuffer created with a count of 3 holds three DirectSound buffers.
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 3);
    // Only the first buffer is filled; duplicates see its data, separate
    // buffers stay silent.
    for (DWORD i = 0; i < 3; ++i) {
      // Each buffer is played alone and mixed for its four frames; with DSBCAPS_CTRLFX only buffer
      // 0 gives back the samples.
      ASSERT_EQ(sound->GetBuffer(i)->Play(0, 0, 0), DS_OK);
      const Samples left = Left(Mix(4));
      const bool heard = left == samples;
      EXPECT_EQ(heard, i == 0 || !(flags & DSBCAPS_CTRLFX)) << "buffer " << i << " flags " << flags;
    }
    // Three plays at once take the three buffers; a fourth takes one of them.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sound->Play(0, 0, 0, -1, 0), S_OK);
    for (DWORD i = 0; i < 3; ++i) {
      DWORD status = 0;
      sound->GetBuffer(i)->GetStatus(&status);
      EXPECT_EQ(status, DSBSTATUS_PLAYING);
    }
    // With all three buffers busy, a fourth Play still succeeds.
    EXPECT_EQ(sound->Play(0, 0, 0, -1, 0), S_OK);
    EXPECT_TRUE(sound->IsPlaying());
    // Stop halts every buffer, so IsPlaying turns false.
    EXPECT_EQ(sound->Stop(), S_OK);
    EXPECT_FALSE(sound->IsPlaying());
    // Deleting the sound releases all three of its buffers.
    delete sound;
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
  }
}

TEST_F(SoundBufferTest, RestoreKeepsAskingWhileTheBufferStaysLost) {
  Bytes data = writers::PcmBytes({100, 200});
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  CSoundBuffer* sound = nullptr;
  ASSERT_EQ(device_->CreateSound(&sound, data.data(), 4, &format, DSBCAPS_CTRLVOLUME, DS3DALG_DEFAULT, 1), S_OK);
  std::unique_ptr<CSoundBuffer> owned(sound);
  BOOL restored = TRUE;
  // On a buffer that was never lost, Restore returns 1 (S_FALSE) and reports nothing restored.
  EXPECT_EQ(sound->Restore(sound->GetBuffer(0), &restored), 1);
  EXPECT_FALSE(restored);

  platform::DrivenClock clock;
  platform::SetClockSource(&clock);
  // The next three restore attempts find the buffer lost, and the driven clock lets the waits
  // between tries pass without real time.
  platform::LoseDirectSoundBuffers(nullptr, 3);
  EXPECT_EQ(sound->Restore(sound->GetBuffer(0), &restored), S_OK);
  platform::SetClockSource(nullptr);
  EXPECT_TRUE(restored);
  // Three sleeps adding up to 30 ms come before the attempt that succeeds.
  EXPECT_EQ(clock.Sleeps(), 3);
  EXPECT_EQ(clock.NowMs(), 30u);
}

// ---- The bank --------------------------------------------------------------

class SoundBankTest : public SoundTestBase {
 protected:
  void SetUp() override {
    SoundTestBase::SetUp();
    ASSERT_TRUE(scratch_.ok());
    std::vector<writers::Dat1File> files;
    // tone.wav holds six rising samples, other.wav two of -500, short.wav a single 2-byte sample,
    // broken.wav 20 bytes that are not a wave, and stereo8.wav two 8-bit stereo frames at 22050
    // Hz.
    files.push_back({"wav/tone.wav", writers::BuildWave(1, 44100, 16, writers::PcmBytes(tone_))});
    files.push_back({"wav/other.wav", writers::BuildWave(1, 44100, 16, writers::PcmBytes({-500, -500}))});
    files.push_back({"wav/short.wav", writers::BuildWave(1, 44100, 16, writers::PcmBytes({7}))});
    files.push_back({"wav/broken.wav", Bytes(20, 1)});
    files.push_back({"wav/stereo8.wav", writers::BuildWave(2, 22050, 8, Bytes{0x90, 0x70, 0xA0, 0x60})});
    ASSERT_TRUE(writers::WriteBytes("sound.dat", writers::BuildDat1(files)));
    ASSERT_EQ(ext_.AddArchive("sound.dat"), S_OK);
    // The bank reads its waves through this global; teardown resets it.
    g_pExtFile = &ext_;
  }
  void TearDown() override {
    g_pExtFile = nullptr;
    SoundTestBase::TearDown();
  }

  fixtures::ScratchDir scratch_;
  CExtFile ext_;
  const Samples tone_ = {1000, 2000, 3000, 4000, 5000, 6000};
};

TEST_F(SoundBankTest, CreateNeedsAWindowAndMakesNothingWhenDisabled) {
  CSoundBank bank;
  // A null window is refused and logged.
  EXPECT_EQ(bank.Create(nullptr, 1), E_POINTER);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kNullWindow});
  // A second argument of 0 creates no device: Add and Play still return S_OK, FindSound finds
  // nothing and the mix stays silent (2 frames, 4 samples).
  EXPECT_EQ(bank.Create(FakeWindow(), 0), S_OK);
  EXPECT_EQ(bank.GetDevice(), nullptr);
  EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
  EXPECT_EQ(bank.Add("wav/tone.wav", 1, 0), S_OK);
  EXPECT_EQ(bank.FindSound(1), nullptr);
  EXPECT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Mix(2), Samples(4, 0));
}

TEST_F(SoundBankTest, PlaysTheWaveOnceAndRestartsWhenPlayedAgain) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  ASSERT_EQ(bank.Add("wav/tone.wav", 7, 0), S_OK);
  ASSERT_EQ(bank.Play(7), S_OK);
  EXPECT_EQ(Left(Mix(3)), (Samples{1000, 2000, 3000}));
  // Played again while it sounds: back to the start of the same buffer.
  ASSERT_EQ(bank.Play(7), S_OK);
  // Restarted after 3 frames, all six samples play and silence follows; the sound has then stopped
  // by itself, and the next Play starts again from the first sample.
  EXPECT_EQ(Left(Mix(8)), (Samples{1000, 2000, 3000, 4000, 5000, 6000, 0, 0}));
  EXPECT_FALSE(bank.FindSound(7)->IsPlaying());
  ASSERT_EQ(bank.Play(7), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{1000});
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(SoundBankTest, EightBitStereoAtAnotherRatePlays) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  ASSERT_EQ(bank.Add("wav/stereo8.wav", 3, 0), S_OK);
  ASSERT_EQ(bank.Play(3), S_OK);
  const Samples out = Mix(4);
  // 8-bit samples are unsigned around 0x80, so 0x90 and 0x70 become +0x10 and -0x10, scaled by
  // 256. At 22050 Hz each source frame spans two output frames, so the second output frame lies
  // halfway between the two source frames (0x18) and the last one holds 0x20.
  EXPECT_EQ(out, (Samples{0x10 * 256, -0x10 * 256, 0x18 * 256, -0x18 * 256, 0x20 * 256, -0x20 * 256, 0x20 * 256,
                          -0x20 * 256}));
}

TEST_F(SoundBankTest, AnIdIsLoadedOnceAndKeepsItsFirstSound) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  ASSERT_EQ(bank.Add("wav/tone.wav", 1, 0), S_OK);
  // A second Add of id 1 succeeds without loading other.wav: there is still one buffer, and Play
  // gives tone's first sample.
  EXPECT_EQ(bank.Add("wav/other.wav", 1, 0), S_OK);
  EXPECT_EQ(platform::LiveDirectSoundBuffers(), 1);
  ASSERT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{1000});
}

TEST_F(SoundBankTest, VolumeIsTheSoundsOwnUntilASharedOneIsSet) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  // Volumes are in hundredths of a decibel, so -2000 is -20 dB, a factor of 0.1, and 1000 plays as
  // 100.
  ASSERT_EQ(bank.Add("wav/tone.wav", 1, -2000), S_OK);
  ASSERT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{100});
  // Once a shared volume is set it replaces the sound's own: 0 plays 1000 unchanged, and -600 (-6
  // dB, about 0.501) gives 501.
  bank.SetPlayVolume(0);
  ASSERT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{1000});
  bank.SetPlayVolume(-600);
  ASSERT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{501});
}

TEST_F(SoundBankTest, LoadFailuresAreReportedAndTriedAgainLater) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  // missing.wav is not in the archive.
  EXPECT_EQ(bank.Add("wav/missing.wav", 4, 0), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 2u);  // the archive reader's own line, then the bank's
  EXPECT_EQ(log_.Shown()[1], kOpenFailed);
  log_.Clear();
  EXPECT_EQ(bank.Add("wav/broken.wav", 5, 0), E_FAIL);
  EXPECT_EQ(bank.Add("wav/short.wav", 6, 0), E_FAIL);  // 2 bytes are too few for a buffer
  EXPECT_EQ(log_.Shown(), (std::vector<std::string>{kReadFailed, kReadFailed}));
  // An id whose load failed plays as nothing, and Play still reports success.
  EXPECT_EQ(bank.Play(4), S_OK);
  EXPECT_EQ(bank.FindSound(4), nullptr);
  // A later Add of the id loads again.
  ASSERT_EQ(bank.Add("wav/tone.wav", 4, 0), S_OK);
  ASSERT_NE(bank.FindSound(4), nullptr);

  CSoundBank withoutArchives;
  ASSERT_EQ(withoutArchives.Create(FakeWindow(), 1), S_OK);
  // With no archive reader, the bank logs only its own open failure.
  g_pExtFile = nullptr;
  log_.Clear();
  EXPECT_EQ(withoutArchives.Add("wav/tone.wav", 1, 0), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kOpenFailed});
}

TEST_F(SoundBankTest, RemoveDropsEveryNodeOfTheIdAndIgnoresOthers) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  ASSERT_EQ(bank.Add("wav/tone.wav", 1, 0), S_OK);
  ASSERT_EQ(bank.Add("wav/other.wav", 2, 0), S_OK);
  // Removing an unknown id succeeds and frees nothing.
  EXPECT_EQ(bank.Remove(99), S_OK);
  EXPECT_EQ(platform::LiveDirectSoundBuffers(), 2);
  ASSERT_EQ(bank.Play(1), S_OK);
  // Removing id 1 while it plays frees its buffer; later plays of id 1 are silent, and id 2 is
  // untouched.
  EXPECT_EQ(bank.Remove(1), S_OK);
  EXPECT_EQ(platform::LiveDirectSoundBuffers(), 1);
  EXPECT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{0});
  ASSERT_EQ(bank.Play(2), S_OK);
  EXPECT_EQ(Left(Mix(1)), Samples{-500});
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(SoundBankTest, ALostBufferIsRestoredAndFilledBeforeItPlays) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(FakeWindow(), 1), S_OK);
  ASSERT_EQ(bank.Add("wav/tone.wav", 1, 0), S_OK);
  platform::DrivenClock clock;
  platform::SetClockSource(&clock);
  // One restore attempt fails before Play. The mix then gives all six tone samples, so Play both
  // restored the buffer and wrote its data again.
  platform::LoseDirectSoundBuffers(nullptr, 1);
  ASSERT_EQ(bank.Play(1), S_OK);
  platform::SetClockSource(nullptr);
  EXPECT_EQ(Left(Mix(6)), tone_);
}

}  // namespace
