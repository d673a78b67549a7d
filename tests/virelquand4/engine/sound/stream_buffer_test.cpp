#include "virelquand4/engine/sound/stream_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dsound/dsound.h"
#include "tests/support/sound_mix.h"
#include "virelquand4/engine/sound/audio_source.h"

namespace {

using Samples = std::vector<std::int16_t>;

// 16-bit stereo frames whose left sample counts the frames (wrapping at
// 30000) and whose right sample is its negative; `frames` frames long. Each
// test makes it before the stream: the stream's worker reads it until the
// stream is destroyed.
class CountingSource : public CAudioSource {
 public:
  CountingSource(int rate, long long frames) : total(frames) {
    SetChannels(2);
    SetRate(rate);
    SetBits(16);
    SetOpen(true);
  }
  bool Read(BYTE* buffer, DWORD length, DWORD* count, BOOL* end) override {
    std::memset(buffer, 0, length);
    *end = 0;
    DWORD sum = 0;
    while (sum + 4 <= length) {
      if (next == total) {
        if (!GetLoop() || total == 0) {
          *end = 1;
          break;
        }
        next = 0;
      }
      const std::int16_t s[2] = {Value(next), static_cast<std::int16_t>(-Value(next))};
      std::memcpy(buffer + sum, s, 4);
      sum += 4;
      ++next;
    }
    *count = sum;
    return true;
  }
  bool Rewind() override {
    next = 0;
    return true;
  }
  bool Open(const char*) override { return true; }
  static std::int16_t Value(long long frame) { return static_cast<std::int16_t>(frame % 30000 + 1); }

  long long total;
  std::atomic<long long> next{0};  // the worker reads too
};

class StreamBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDirectSoundManualMixing(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    ds_->Release();
    platform::SetDirectSoundManualMixing(false);
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
  }
  Samples MixLeft(std::size_t frames) { return vq::test::LeftChannel(vq::test::MixStereo(ds_, frames)); }
  static Samples Counting(long long from, long long n) {
    Samples out;
    for (long long i = 0; i < n; ++i) out.push_back(CountingSource::Value(from + i));
    return out;
  }
  static DWORD Cursor(CStreamBuffer& stream) {
    DWORD play = 0;
    stream.GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
  }

  IDirectSound8* ds_ = nullptr;
};

TEST_F(StreamBufferTest, OpenMakesOneSecondPrimedAndAWorker) {
  CStreamBuffer stream(ds_);
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.GetState(), CStreamBuffer::kEmpty);
  stream.SetVolume(-1000);  // before Open: nothing to set, nothing breaks
  CountingSource source(44100, 10 * 44100);
  ASSERT_TRUE(stream.Open(&source));
  EXPECT_TRUE(stream.IsOpen());
  EXPECT_TRUE(stream.HasWorker());
  EXPECT_EQ(stream.GetState(), CStreamBuffer::kPrimed);
  WAVEFORMATEX format{};
  ASSERT_EQ(stream.GetBuffer()->GetFormat(&format, sizeof(format), nullptr), DS_OK);
  EXPECT_EQ(format.nAvgBytesPerSec, 44100u * 4);
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(stream.GetBuffer()->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n, 44100u * 4);
  stream.GetBuffer()->Unlock(p, n, nullptr, 0);
  EXPECT_EQ(source.next, 44100);
  // Primed but not playing: the mixer hears nothing.
  EXPECT_EQ(MixLeft(4), Samples(4, 0));

  stream.Reset();
  EXPECT_FALSE(stream.HasWorker());
  EXPECT_EQ(stream.GetBuffer(), nullptr);
  EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
  EXPECT_FALSE(stream.Play(true));
}

TEST_F(StreamBufferTest, RefusesSourcesThatAreNotOpen) {
  CountingSource source(44100, 100);
  source.SetOpen(false);
  CStreamBuffer stream(ds_);
  EXPECT_FALSE(stream.Open(&source));
  EXPECT_FALSE(stream.Open(nullptr));
  CStreamBuffer noDevice(nullptr);
  source.SetOpen(true);
  EXPECT_FALSE(noDevice.Open(&source));
  EXPECT_FALSE(noDevice.HasWorker());
}

TEST_F(StreamBufferTest, RefillsTheHalfBehindTheCursorOnly) {
  CountingSource source(44100, 10 * 44100);
  CStreamBuffer stream(ds_);
  ASSERT_TRUE(stream.Open(&source));
  ASSERT_TRUE(stream.Play(true));
  EXPECT_EQ(stream.GetState(), CStreamBuffer::kPlaying);

  // Still in the first half: nothing to refill.
  EXPECT_EQ(MixLeft(22049), Counting(0, 22049));
  stream.RefillOnce();
  EXPECT_EQ(source.next, 44100);
  // Past the middle: the first half takes the next half second.
  EXPECT_EQ(MixLeft(1), Counting(22049, 1));
  stream.RefillOnce();
  EXPECT_EQ(source.next, 44100 + 22050);
  stream.RefillOnce();  // the same half is not filled twice
  EXPECT_EQ(source.next, 44100 + 22050);
  // Wrapped to the first half: the second half follows.
  EXPECT_EQ(MixLeft(22050), Counting(22050, 22050));
  EXPECT_EQ(Cursor(stream), 0u);
  stream.RefillOnce();
  EXPECT_EQ(source.next, 2 * 44100);
  // Refilled every 100 ms of play, the stream is seamless.
  long long played = 44100;
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(MixLeft(4410), Counting(played, 4410)) << "at frame " << played;
    played += 4410;
    stream.RefillOnce();
  }
}

TEST_F(StreamBufferTest, APieceThatDoesNotLoopEndsInSilenceAndKeepsPlaying) {
  CountingSource source(44100, 30000);
  CStreamBuffer stream(ds_);
  ASSERT_TRUE(stream.Open(&source));
  ASSERT_TRUE(stream.Play(false));
  Samples heard;
  for (int i = 0; i < 20; ++i) {
    Samples part = MixLeft(4410);
    heard.insert(heard.end(), part.begin(), part.end());
    stream.RefillOnce();
  }
  Samples expected = Counting(0, 30000);
  expected.resize(heard.size(), 0);
  EXPECT_EQ(heard, expected);
  DWORD status = 0;
  stream.GetBuffer()->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  stream.Stop();
  EXPECT_EQ(stream.GetState(), CStreamBuffer::kPrimed);
  stream.GetBuffer()->GetStatus(&status);
  EXPECT_EQ(status, 0u);
}

TEST_F(StreamBufferTest, AShortLoopingPieceFillsTheFirstSecondByRepeating) {
  CountingSource source(44100, 10000);
  CStreamBuffer stream(ds_);
  ASSERT_TRUE(stream.Open(&source));
  ASSERT_TRUE(stream.Play(true));
  Samples heard = MixLeft(44100);
  Samples expected;
  while (expected.size() < 44100) {
    Samples piece = Counting(0, 10000);
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  expected.resize(44100);
  EXPECT_EQ(heard, expected);
}

TEST_F(StreamBufferTest, StopPrimesAgainFromTheStart) {
  CountingSource source(22050, 5 * 22050);
  CStreamBuffer stream(ds_);
  ASSERT_TRUE(stream.Open(&source));
  ASSERT_TRUE(stream.Play(true));
  MixLeft(30000);
  stream.RefillOnce();
  stream.Stop();
  EXPECT_EQ(Cursor(stream), 0u);
  stream.RefillOnce();  // primed: nothing is refilled
  EXPECT_EQ(source.next, 22050);
  ASSERT_TRUE(stream.Play(true));
  // 22050 Hz: each frame is heard twice, the second time halfway to the next.
  Samples heard = MixLeft(4);
  EXPECT_EQ(heard[0], CountingSource::Value(0));
  EXPECT_EQ(heard[2], CountingSource::Value(1));
  stream.SetVolume(DSBVOLUME_MIN);
  EXPECT_EQ(MixLeft(4), Samples(4, 0));
}

TEST_F(StreamBufferTest, TheWorkerRefillsWhileTheCursorMoves) {
  CountingSource source(44100, 100 * 44100);
  CStreamBuffer stream(ds_);
  ASSERT_TRUE(stream.Open(&source));
  ASSERT_TRUE(stream.Play(true));
  MixLeft(30000);
  // The worker looks every 100 ms; give it a few rounds.
  for (int i = 0; i < 100 && source.next < 44100 + 22050; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(source.next, 44100 + 22050) << "one half, once";
}

// End to end with a real (here: dummy) audio output: the cursor moves in real
// time and the worker keeps both halves coming.
TEST(StreamBufferRealTimeTest, TheWorkerFollowsARealOutput) {
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  {
    CountingSource source(44100, 100 * 44100);
    CStreamBuffer stream(ds);
    ASSERT_TRUE(stream.Open(&source));
    ASSERT_TRUE(stream.Play(true));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.next < 2 * 44100 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(source.next, 2 * 44100) << "the first half, then the second, were refilled";
    stream.Stop();
  }
  ds->Release();
}

}  // namespace
