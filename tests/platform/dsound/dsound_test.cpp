/*
 * Exercises the DirectSound emulation through its COM-style interfaces. The fixture turns on
 * manual mixing, so buffer cursors move only when a test calls Mix. It creates a device at
 * priority level, and on teardown it releases every recorded buffer before checking the
 * live-object counters. Tests write PCM through Lock and Unlock, start buffers with Play, render
 * stereo 16-bit output and compare samples and cursors with values worked out by hand: formats,
 * wrapping locks, looping, 8-bit centring, duplicates, volume, pan, resampling, saturation, lost
 * buffers and concurrent writing. One test turns manual mixing off to watch the output thread move
 * the cursor in real time, and the last one attaches an extra mix source beside the buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dsound/dsound.h"
#include "tests/support/sound_mix.h"

namespace {

// Only the derived fields are computed: block align is channels * bits / 8, and bytes per second
// is rate * block align. For example, 2 channels at 16 bits and 44100 Hz give 4 and 176400.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

// A device mixed by hand, so every test sees exactly the samples it asks for.
class DirectSoundTest : public ::testing::Test {
 protected:
  // With manual mixing, no thread advances cursors between calls, so results depend only on Mix.
  // The window handle 1 is any non-null value, since a null one is refused.
  void SetUp() override {
    platform::SetDirectSoundManualMixing(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
  }
  // Buffers go before the device so that the counters can reach zero. A test that releases a
  // buffer itself must take it out of buffers_ first, or it would be released twice.
  void TearDown() override {
    for (IDirectSoundBuffer* b : buffers_) b->Release();
    ds_->Release();
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
    platform::SetDirectSoundManualMixing(false);
  }

  // Failure is recorded without aborting and returns null. The format is copied to a local because
  // the descriptor only points at it. Each created buffer is recorded for TearDown.
  IDirectSoundBuffer* Make(const WAVEFORMATEX& format, DWORD bytes, DWORD flags = DSBCAPS_CTRLVOLUME) {
    WAVEFORMATEX f = format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    if (b) buffers_.push_back(b);
    return b;
  }

  // Lock may split a region that crosses the end of the buffer into two parts. The first n1 bytes
  // go to p1 and the rest to p2. An ASSERT failure here returns only from Write, not from the
  // test.
  static void Write(IDirectSoundBuffer* b, DWORD offset, const void* data, DWORD size) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(offset, size, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, data, n1);
    if (p2) std::memcpy(p2, static_cast<const BYTE*>(data) + n1, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  }

  // Writes the whole vector from offset 0, taking size() * sizeof(T) bytes.
  template <class T>
  static void Write(IDirectSoundBuffer* b, const std::vector<T>& samples) {
    Write(b, 0, samples.data(), static_cast<DWORD>(samples.size() * sizeof(T)));
  }

  // Returns 2 * frames interleaved left/right samples, so Mix(2) yields four values.
  std::vector<std::int16_t> Mix(std::size_t frames) { return vq::test::MixStereo(ds_, frames); }

  static DWORD Status(IDirectSoundBuffer* b) {
    DWORD s = 0;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
  }
  // Only the play cursor is returned, in bytes.
  static DWORD Cursor(IDirectSoundBuffer* b) {
    DWORD play = 0, write = 0;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }

  IDirectSound8* ds_ = nullptr;
  std::vector<IDirectSoundBuffer*> buffers_;
};

// A primary buffer is created without a format or size. Its SetFormat needs priority level, and it
// only accepts PCM.
TEST_F(DirectSoundTest, PrimaryFormatNeedsPriorityLevelAndPcm) {
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(ds_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  buffers_.push_back(primary);

  WAVEFORMATEX f = Pcm(2, 44100, 16);
  ASSERT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(primary->SetFormat(&f), DS_OK);
  WAVEFORMATEX got{};
  ASSERT_EQ(primary->GetFormat(&got, sizeof(got), nullptr), DS_OK);
  EXPECT_EQ(got.nChannels, 2);
  EXPECT_EQ(got.nSamplesPerSec, 44100u);
  // 44100 frames per second times the 4-byte block of stereo 16-bit.
  EXPECT_EQ(got.nAvgBytesPerSec, 44100u * 4);

  WAVEFORMATEX bad = f;
  bad.wFormatTag = 3;
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  IDirectSoundBuffer8* eight = nullptr;
  EXPECT_EQ(primary->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&eight)), E_NOINTERFACE);
  EXPECT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);

  desc.dwBufferBytes = 100;
  IDirectSoundBuffer* wrong = nullptr;
  // A primary buffer with a nonzero size is refused, and the out pointer is left null.
  EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &wrong, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(wrong, nullptr);
}

// One creation that must fail: what labels the failure message, and expected is the HRESULT to be
// returned.
struct BadBuffer {
  const char* what;
  WAVEFORMATEX format;
  DWORD bytes;
  HRESULT expected;
};

class BadBufferTest : public DirectSoundTest, public ::testing::WithParamInterface<BadBuffer> {};

TEST_P(BadBufferTest, IsRefused) {
  const BadBuffer& c = GetParam();
  WAVEFORMATEX f = c.format;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = c.bytes;
  desc.lpwfxFormat = &f;
  // The out pointer starts non-null so the test proves that failure writes null into it.
  IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
  EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &b, nullptr), c.expected) << c.what;
  EXPECT_EQ(b, nullptr);
}

// Only nBlockAlign changes; nAvgBytesPerSec keeps the value Pcm derived.
WAVEFORMATEX WithAlign(WAVEFORMATEX f, WORD align) {
  f.nBlockAlign = align;
  return f;
}

// Channel count, bit depth, a 50 Hz rate and a block align of 2 (stereo 16-bit needs 4) are format
// errors. A 2-byte buffer and a 0x10000000-byte buffer are size errors.
INSTANTIATE_TEST_SUITE_P(
    Formats, BadBufferTest,
    ::testing::Values(BadBuffer{"three channels", Pcm(3, 44100, 16), 1200, DSERR_BADFORMAT},
                      BadBuffer{"24 bit", Pcm(2, 44100, 24), 1200, DSERR_BADFORMAT},
                      BadBuffer{"rate too low", Pcm(1, 50, 16), 1200, DSERR_BADFORMAT},
                      BadBuffer{"wrong alignment", WithAlign(Pcm(2, 44100, 16), 2), 1200, DSERR_BADFORMAT},
                      BadBuffer{"too small", Pcm(1, 44100, 8), 2, DSERR_INVALIDPARAM},
                      BadBuffer{"too large", Pcm(1, 44100, 8), 0x10000000, DSERR_INVALIDPARAM}));

TEST_F(DirectSoundTest, LockHandsOutTwoRegionsAcrossTheEnd) {
  // The buffer is 8-bit mono and 16 bytes long. Its unwritten bytes hold 0x80, which is 8-bit
  // silence.
  IDirectSoundBuffer* b = Make(Pcm(1, 44100, 8), 16);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // 8 bytes from offset 12 wrap: 4 bytes at 12..15 and 4 bytes at 0..3.
  ASSERT_EQ(b->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  ASSERT_NE(p2, nullptr);
  std::memset(p1, 1, n1);
  std::memset(p2, 2, n2);
  ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

  // DSBLOCK_ENTIREBUFFER ignores the offset and size and hands out all 16 bytes as one region.
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(n1, 16u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(p2, nullptr);
  const BYTE* bytes = static_cast<const BYTE*>(p1);
  std::vector<BYTE> seen(bytes, bytes + 16);
  std::vector<BYTE> expected = {2, 2, 2, 2, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 1, 1, 1, 1};
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

  // Without a second pointer the lock stops at the end of the buffer.
  ASSERT_EQ(b->Lock(12, 8, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

  // An offset equal to the buffer size, and a size larger than the buffer, are both refused. So is
  // an Unlock of memory that did not come from Lock.
  EXPECT_EQ(b->Lock(16, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 17, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  int notLocked = 0;
  EXPECT_EQ(b->Unlock(&notLocked, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, OneShotPlaysItsSamplesThenStopsAtTheStart) {
  // Four stereo 16-bit frames make 16 bytes.
  IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 4 * 4);
  Write(b, std::vector<std::int16_t>{100, -100, 200, -200, 300, -300, 400, -400});
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);

  auto out = Mix(2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{100, -100, 200, -200}));
  // Two frames of 4 bytes move the play cursor to byte 8.
  EXPECT_EQ(Cursor(b), 8u);
  out = Mix(4);
  // The last two frames play, followed by two frames of silence. A one-shot buffer then stops and
  // its cursor returns to 0.
  EXPECT_EQ(out, (std::vector<std::int16_t>{300, -300, 400, -400, 0, 0, 0, 0}));
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(Cursor(b), 0u);

  // Played again it starts from the beginning.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{100, -100}));
}

TEST_F(DirectSoundTest, LoopingWrapsAndStopKeepsTheCursor) {
  // Three mono frames make 6 bytes.
  IDirectSoundBuffer* b = Make(Pcm(1, 44100, 16), 3 * 2);
  Write(b, std::vector<std::int16_t>{1000, 2000, 3000});
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  auto out = Mix(7);
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    EXPECT_EQ(out[i], out[i + 1]) << "mono plays on both sides";
    left.push_back(out[i]);
  }
  // Seven output frames cover two full passes plus one frame. That leaves the cursor at frame 7
  // mod 3 = 1, which is byte 2.
  EXPECT_EQ(left, (std::vector<std::int16_t>{1000, 2000, 3000, 1000, 2000, 3000, 1000}));
  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_EQ(Cursor(b), 2u);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
  // Byte 4 is frame 2. The one-shot play gives 3000 and then stops at the end.
  ASSERT_EQ(b->SetCurrentPosition(4), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{3000, 3000, 0, 0}));
  // A position equal to the buffer size is out of range.
  EXPECT_EQ(b->SetCurrentPosition(6), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, EightBitSamplesAreCentredOn128) {
  IDirectSoundBuffer* b = Make(Pcm(1, 44100, 8), 4);
  Write(b, std::vector<BYTE>{0x80, 0xFF, 0x00, 0x90});
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  auto out = Mix(4);
  // Each 8-bit byte v becomes (v - 128) * 256. So 0xFF gives 127 * 256, 0x00 gives -32768 and 0x90
  // gives 16 * 256.
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 127 * 256, 127 * 256, -32768, -32768, 16 * 256, 16 * 256}));
}

TEST_F(DirectSoundTest, DuplicateSharesDataButHasItsOwnCursorAndVolume) {
  IDirectSoundBuffer* original = Make(Pcm(1, 44100, 16), 4 * 2);
  Write(original, std::vector<std::int16_t>{8000, 8000, 8000, 8000});
  IDirectSoundBuffer* dup = nullptr;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(original, &dup), DS_OK);
  buffers_.push_back(dup);

  // Data written through the original afterwards is heard through the copy.
  Write(original, std::vector<std::int16_t>{10000, 10000, 10000, 10000});
  ASSERT_EQ(dup->SetVolume(-600), DS_OK);
  ASSERT_EQ(dup->Play(0, 0, 0), DS_OK);
  auto out = Mix(2);
  // -600 hundredths is -6 dB. The gain is 10^(-600/2000) = 10^-0.3, about 0.501, so about 5012.
  EXPECT_NEAR(out[0], 10000 * std::pow(10.0, -0.3), 1.0);
  EXPECT_EQ(Status(original), 0u);
  EXPECT_EQ(Cursor(original), 0u);
  // The copy moved 2 frames of 2 bytes while the original stayed stopped at 0.
  EXPECT_EQ(Cursor(dup), 4u);

  ASSERT_EQ(original->Play(0, 0, 0), DS_OK);
  out = Mix(1);
  // The original plays frame 0 at full gain, and the copy plays its frame 2 at 0.501. The two are
  // summed.
  EXPECT_NEAR(out[0], 10000 + 10000 * std::pow(10.0, -0.3), 1.0);

  DSBUFFERDESC desc{};
  WAVEFORMATEX f = Pcm(1, 44100, 16);
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLFX;
  desc.dwBufferBytes = 8;
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* fx = nullptr;
  ASSERT_EQ(ds_->CreateSoundBuffer(&desc, &fx, nullptr), DS_OK);
  buffers_.push_back(fx);
  IDirectSoundBuffer* none = nullptr;
  // A buffer created with DSBCAPS_CTRLFX cannot be duplicated.
  EXPECT_EQ(ds_->DuplicateSoundBuffer(fx, &none), DSERR_INVALIDCALL);
}

TEST_F(DirectSoundTest, QueryInterfaceGivesTheSameBufferAsVersion8) {
  IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 64);
  IDirectSoundBuffer8* eight = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&eight)), S_OK);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(static_cast<IDirectSoundBuffer*>(eight), b);
  // The first interface can go; the buffer lives on through the second.
  EXPECT_EQ(b->Release(), 1u);
  buffers_.clear();
  buffers_.push_back(eight);
  EXPECT_EQ(eight->Play(0, 0, 0), DS_OK);
  IUnknown* other = nullptr;
  // A buffer does not hand out the device interface, and the out pointer is cleared.
  EXPECT_EQ(eight->QueryInterface(IID_IDirectSound8, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

// An attenuation in hundredths of a decibel and the linear gain expected from AttenuationToGain.
struct GainCase {
  LONG hundredths;
  float gain;
};

class AttenuationTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(AttenuationTest, FollowsDecibels) {
  EXPECT_NEAR(platform::AttenuationToGain(GetParam().hundredths), GetParam().gain, 1e-4);
}

// The gain follows 10^(h/2000): -600 gives 0.50119 and -2000 gives 0.1. The minimum, -10000, is
// exactly 0 rather than 10^-5.
INSTANTIATE_TEST_SUITE_P(Volumes, AttenuationTest,
                         ::testing::Values(GainCase{0, 1.0f}, GainCase{-600, 0.50119f}, GainCase{-2000, 0.1f},
                                           GainCase{-5512, 0.0017278f}, GainCase{-9999, 1.0002e-5f},
                                           GainCase{-10000, 0.0f}));

TEST(PanTest, AttenuatesTheFarSide) {
  float l = 0, r = 0;
  platform::PanToGains(0, &l, &r);
  EXPECT_EQ(l, 1.0f);
  EXPECT_EQ(r, 1.0f);
  // A positive pan attenuates the left side on the same decibel curve, so 2000 gives 0.1 while the
  // right side stays at 1. Full left silences the right side.
  platform::PanToGains(2000, &l, &r);
  EXPECT_NEAR(l, 0.1f, 1e-6);
  EXPECT_EQ(r, 1.0f);
  platform::PanToGains(DSBPAN_LEFT, &l, &r);
  EXPECT_EQ(l, 1.0f);
  EXPECT_EQ(r, 0.0f);
}

TEST_F(DirectSoundTest, VolumeAndPanShapeTheMix) {
  IDirectSoundBuffer* b = Make(Pcm(1, 44100, 16), 8, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
  Write(b, std::vector<std::int16_t>{20000, 20000, 20000, 20000});
  ASSERT_EQ(b->SetVolume(-2000), DS_OK);
  ASSERT_EQ(b->SetPan(DSBPAN_RIGHT), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto out = Mix(1);
  EXPECT_EQ(out[0], 0);
  // A gain of 0.1 at full right pan leaves the left side at 0 and puts 20000 * 0.1 = 2000 on the
  // right.
  EXPECT_EQ(out[1], 2000);
  ASSERT_EQ(b->SetVolume(DSBVOLUME_MIN), DS_OK);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
  // Volume above 0 and pan beyond 10000 are out of range. Frequency was not requested at creation.
  // None of these failed calls changes the stored volume.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
  LONG v = 0;
  ASSERT_EQ(b->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, DSBVOLUME_MIN);

  IDirectSoundBuffer* plain = Make(Pcm(1, 44100, 16), 8, 0);
  // A buffer created with no control flags refuses both volume and pan.
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, OtherRatesAreResampled) {
  // 22050 Hz: every source frame lasts two output frames, halves interpolated.
  IDirectSoundBuffer* slow = Make(Pcm(1, 22050, 16), 3 * 2, DSBCAPS_CTRLFREQUENCY);
  Write(slow, std::vector<std::int16_t>{0, 1000, 2000});
  ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
  std::vector<std::int16_t> left;
  auto out = Mix(7);
  for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  // Each source frame fills two output frames, and the second is interpolated toward the next
  // frame, giving 0, 500, 1000, 1500. The last frame, 2000, holds for both of its outputs because
  // nothing follows it. The buffer then stops, and the seventh frame is silent.
  EXPECT_EQ(left, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2000, 0}));
  EXPECT_EQ(Status(slow), 0u);

  // Raised to 88200 Hz the same data is played at double speed.
  ASSERT_EQ(slow->SetFrequency(88200), DS_OK);
  DWORD rate = 0;
  ASSERT_EQ(slow->GetFrequency(&rate), DS_OK);
  EXPECT_EQ(rate, 88200u);
  ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
  // At 88200 Hz each output frame advances two source frames, so output frame 1 (index 2) reads
  // source frame 2.
  out = Mix(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 2000);
  // 50 Hz is out of range. DSBFREQUENCY_ORIGINAL restores the rate from the buffer's format.
  EXPECT_EQ(slow->SetFrequency(50), DSERR_INVALIDPARAM);
  ASSERT_EQ(slow->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(slow->GetFrequency(&rate), DS_OK);
  EXPECT_EQ(rate, 22050u);
}

TEST_F(DirectSoundTest, MixedOutputSaturates) {
  for (int i = 0; i < 3; ++i) {
    IDirectSoundBuffer* b = Make(Pcm(1, 44100, 16), 4);
    const auto s = static_cast<std::int16_t>(i == 2 ? -30000 : 30000);
    Write(b, std::vector<std::int16_t>{s, s});
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  }
  // The sum is 30000 + 30000 - 30000 = 30000, within range.
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{30000, 30000}));
  for (IDirectSoundBuffer* b : buffers_) b->Play(0, 0, 0);
  buffers_[2]->Stop();
  // With the negative buffer stopped, 60000 is clamped to 32767 instead of wrapping.
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{32767, 32767}));
}

TEST_F(DirectSoundTest, LostBufferRefusesWorkUntilRestored) {
  IDirectSoundBuffer* b = Make(Pcm(1, 44100, 16), 4);
  Write(b, std::vector<std::int16_t>{500, 600});
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // With a count of 2, the first two Restore calls below fail and the third succeeds. A lost
  // buffer reports only DSBSTATUS_BUFFERLOST and refuses Lock and Play.
  platform::LoseDirectSoundBuffers(ds_, 2);
  EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
  void* p1 = nullptr;
  DWORD n1 = 0;
  EXPECT_EQ(b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DS_OK);
  // A restored buffer is stopped.
  EXPECT_EQ(Status(b), 0u);
  // The data is gone until the owner writes it again.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // It also holds silence, because its data was cleared.
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DirectSoundTest, WriteCursorRunsAheadWhilePlaying) {
  // The buffer holds one second: 176400 bytes.
  IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 44100 * 4);
  DWORD play = 1, write = 1;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, 0u);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Mix(441);
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  // Mixing 441 frames (10 ms) moves the play cursor 1764 bytes. The write cursor leads it by at
  // most 1/20 s, which is 8820 bytes.
  EXPECT_EQ(play, 441u * 4);
  EXPECT_GT(write, play);
  EXPECT_LE(write - play, 44100u * 4 / 20);
}

TEST_F(DirectSoundTest, CursorsAgreeWhenALoopWrapsBetweenMixes) {
  // Three frames at twice the output rate: two output samples step 4 frames,
  // one frame past the end of the loop.
  IDirectSoundBuffer* b = Make(Pcm(1, 88200, 16), 3 * 2);
  Write(b, std::vector<std::int16_t>{1000, 2000, 3000});
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Mix(2);
  DWORD play = 0, write = 0;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  // Four frames into a 3-frame loop is frame 1, which is byte 2.
  EXPECT_EQ(play, 2u) << "one frame into the second pass";
  // What is written from the write cursor lands where GetCurrentPosition said.
  void* p1 = nullptr;
  DWORD n1 = 0;
  // DSBLOCK_FROMWRITECURSOR ignores the offset of 0 and starts at the write cursor. The marker
  // must then sit at frame write / 2, so the reported write cursor and the lock agree even after
  // the wrap.
  ASSERT_EQ(b->Lock(0, 2, &p1, &n1, nullptr, nullptr, DSBLOCK_FROMWRITECURSOR), DS_OK);
  ASSERT_EQ(n1, 2u);
  const std::int16_t marker = 7777;
  std::memcpy(p1, &marker, sizeof marker);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
  ASSERT_EQ(b->Lock(0, 6, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  std::int16_t frames[3];
  std::memcpy(frames, p1, sizeof frames);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
  EXPECT_EQ(frames[write / 2], marker);
}

TEST_F(DirectSoundTest, BuffersMayBeWrittenWhileTheMixerRuns) {
  // The writer fills the two halves of the buffer (bytes 0 and 8820) with 1234 while this thread
  // keeps mixing the looping buffer. Every byte is written, so after join a full pass of 4410
  // frames must read 1234 throughout.
  IDirectSoundBuffer* b = Make(Pcm(2, 44100, 16), 4410 * 4);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::thread writer([b] {
    std::vector<std::int16_t> block(2205 * 2, 1234);
    for (int i = 0; i < 200; ++i) Write(b, (i % 2) * 2205 * 4, block.data(), 2205 * 4);
  });
  for (int i = 0; i < 200; ++i) Mix(256);
  writer.join();
  auto out = Mix(4410);
  for (std::int16_t s : out) ASSERT_EQ(s, 1234);
}

// With a real (here: dummy) output the cursor moves by itself, in small steps.
TEST(DirectSoundOutputTest, CursorAdvancesInSmallStepsInRealTime) {
  // Manual mixing is off, so the output thread moves the cursor. This test does not use the
  // fixture, so it creates and releases its own device.
  platform::SetDirectSoundManualMixing(false);
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  WAVEFORMATEX f = Pcm(2, 44100, 16);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwBufferBytes = f.nAvgBytesPerSec;
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD last = 0;
  std::vector<DWORD> steps;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    // The step is taken modulo the buffer size so a wrap counts forward. For example, going from
    // 176000 to 400 gives (400 + 176400 - 176000) % 176400 = 800.
    if (play != last) steps.push_back((play + f.nAvgBytesPerSec - last) % f.nAvgBytesPerSec);
    last = play;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  b->Release();
  ds->Release();
  ASSERT_GE(steps.size(), 5u);
  DWORD total = 0;
  DWORD smallest = ~0u;
  for (DWORD s : steps) {
    total += s;
    smallest = std::min(smallest, s);
  }
  // 1764 bytes is 441 frames, or 10 ms. 8820 bytes is 50 ms.
  EXPECT_LE(smallest, 441u * 4) << "the cursor moves 10 ms or less at a time";
  EXPECT_GE(total, 44100u * 4 / 20) << "at least 50 ms of the 300 ms were played";
}

// A further source (the music performance) is mixed beside the buffers while attached.
class ConstantSource : public platform::MixSource {
 public:
  // acc holds frames * 2 interleaved floats. Adding 1000 to each one puts a constant on both
  // sides.
  void MixInto(float* acc, std::size_t frames) override {
    for (std::size_t i = 0; i < frames * 2; ++i) acc[i] += 1000.0f;
  }
};

TEST_F(DirectSoundTest, MixSourceIsAddedWhileAttached) {
  ConstantSource source;
  // A null device or a null source is refused.
  EXPECT_FALSE(platform::AttachMixSource(nullptr, &source));
  EXPECT_FALSE(platform::AttachMixSource(ds_, nullptr));
  ASSERT_TRUE(platform::AttachMixSource(ds_, &source));
  const std::vector<std::int16_t> on = vq::test::MixStereo(ds_, 600);
  // No buffer plays, so the output is only the source: silence plus 1000 on every sample. After
  // detaching, it falls back to 0.
  EXPECT_TRUE(std::all_of(on.begin(), on.end(), [](std::int16_t s) { return s == 1000; }));
  ASSERT_TRUE(platform::DetachMixSource(ds_, &source));
  const std::vector<std::int16_t> off = vq::test::MixStereo(ds_, 600);
  EXPECT_TRUE(std::all_of(off.begin(), off.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
