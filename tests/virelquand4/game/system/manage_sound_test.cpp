/*
 * Tests the game's sound manager against an emulated DirectSound that mixes by hand: each test
 * builds a sound archive from files_, installs it as the global archive reader and creates the
 * manager, then checks what is heard in the mixed left channel, which bank entries exist and what
 * is logged. Effects are loaded from the archive at start-up, voices are listed from system.dat
 * but loaded only on AddVoice under bank number 1000 plus the voice, and music streams from Ogg
 * files. Volume settings are checked both as a pure conversion and as the gain applied to played
 * samples.
 */
#include "virelquand4/game/system/manage_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/dsound.h"
#include "demo/writers/dat1_writer.h"
#include "tests/support/scratch_dir.h"
#include "demo/writers/sound_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_mix.h"
#include "common/files/ext_file.h"
#include "common/sound/sound_bank.h"
#include "virelquand4/engine/sound/stream_buffer.h"

using namespace vq4;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

const char kNoReader[] = "サウンド管理クラス：クラス生成：拡張ファイルクラスが無効です。\n";
const char kNoSystemDat[] = "システム管理ファイル「system.dat」がありません。\n";
const char kBadSystemDat[] = "システム管理ファイルが不正です。\n";
const char kBgmFailed[] = "サウンド管理クラス：ＢＧＭ再生：音の再生に失敗しました。\n";

HWND FakeWindow() { return reinterpret_cast<HWND>(0x2000); }

// A wave whose every sample is `level`, so what is heard shows the volume.
Bytes LevelWave(std::int16_t level) { return writers::BuildWave(1, 44100, 16, writers::PcmBytes(Samples(64, level))); }

// One row of the conversion table: a volume setting and the exact attenuation, in hundredths of a
// decibel, it must give, so any change to the formula's rounding shows here.
struct VolumeCase {
  int setting;
  LONG attenuation;
};

class VolumeFormulaTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeFormulaTest, TurnsASettingIntoHundredthsOfADecibel) {
  EXPECT_EQ(CManageSound::VolumeToAttenuation(GetParam().setting), GetParam().attenuation);
}

// Settings 0 to 100 map to fixed values, from -12 at 100 down to -5512 at 0; settings outside that
// range, including the smallest int, end at -10000.
INSTANTIATE_TEST_SUITE_P(Settings, VolumeFormulaTest,
                         ::testing::Values(VolumeCase{100, -12}, VolumeCase{70, -612}, VolumeCase{50, -1512},
                                           VolumeCase{1, -5408}, VolumeCase{0, -5512},
                                           // config.dat may hold anything: never past silence, never overflowing
                                           VolumeCase{-40, -10000}, VolumeCase{100000, -10000},
                                           VolumeCase{-2147483647 - 1, -10000}));

class ManageSoundTest : public ::testing::Test {
 protected:
  // Manual mixing must be on before Create so sound only advances when a test mixes it. The
  // default system.dat must stay the last entry of files_, because SystemDatTest removes it with
  // erase(end() - 1); it lists voices 5 and 200, plus a repeated voice 7.
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    platform::SetDirectSoundManualMixing(true);
    files_ = {
        {"wav/se_000.wav", LevelWave(1000)}, {"wav/se_001.wav", LevelWave(4000)},
        {"wav/se_002.wav", LevelWave(-3000)}, {"wav/vo0005.wav", LevelWave(6000)},
        {"wav/vo0200.wav", LevelWave(5000)},
        {"dat/system.dat", writers::BuildSystemDat({{5, 90}, {200, 45}, {7, 1}, {7, 2}})},
    };
    // 13230 frames at 44100 Hz is 0.3 s of a 440 Hz stereo tone; the same piece is written as two
    // loose files beside the archive, not inside vswav.dat.
    Bytes piece = writers::BuildOggVorbis(2, 44100, writers::ToneSamples(2, 44100, 13230, 440.0));
    ASSERT_TRUE(writers::WriteBytes("bgm/bgm_001.ogg", piece));
    ASSERT_TRUE(writers::WriteBytes("bgm/bgm_002.ogg", piece));
  }
  // The manager is destroyed while the archive reader still exists and before the global is
  // cleared; the live counters then show every DirectSound buffer and object it made was released.
  void TearDown() override {
    sound_.reset();
    g_pExtFile = nullptr;
    ext_.reset();
    platform::SetDirectSoundManualMixing(false);
    EXPECT_EQ(platform::LiveDirectSoundBuffers(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
  }

  // The archive is rebuilt from files_ on every call, so a test may edit files_ first; the manager
  // finds the reader only through g_pExtFile, which CreateNeedsTheArchiveReader leaves unset.
  HRESULT Create(int musicOn = 1, int effectsOn = 1) {
    EXPECT_TRUE(writers::WriteBytes("vswav.dat", writers::BuildDat1(files_)));
    ext_ = std::make_unique<CExtFile>();
    EXPECT_EQ(ext_->AddArchive("vswav.dat"), S_OK);
    g_pExtFile = ext_.get();
    sound_ = std::make_unique<CManageSound>();
    return sound_->Create(FakeWindow(), musicOn, effectsOn);
  }

  // Mixing advances every playing buffer by the given number of frames, so each call both measures
  // and consumes sound; MixLeft(100) lets a 64-sample effect finish before the next check.
  static Samples MixLeft(std::size_t frames) { return vq::test::LeftChannel(vq::test::MixStereo(nullptr, frames)); }
  static std::int16_t Heard() { return MixLeft(1)[0]; }
  static int Peak(const Samples& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }
  // Converts hundredths of a decibel to an amplitude factor as 10 to the power hundredths / 2000,
  // so Scaled(4000, -500) is 4000 * 10^-0.25, about 2249.
  static std::int16_t Scaled(int level, LONG hundredths) {
    return static_cast<std::int16_t>(std::lrint(level * std::pow(10.0, hundredths / 2000.0)));
  }
  // Play cursor of the music's stream buffer in bytes; the piece is 16-bit stereo, 4 bytes a
  // frame, so 4410 mixed frames read as 17640.
  DWORD MusicCursor() const {
    DWORD play = 0;
    sound_->GetStream()->GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
  }

  fixtures::ScratchDir scratch_;
  vq::test::LogCapture log_;
  std::vector<writers::Dat1File> files_;
  std::unique_ptr<CExtFile> ext_;
  std::unique_ptr<CManageSound> sound_;
};

// Without the fixture's Create, g_pExtFile is null, so the manager refuses with E_POINTER, shows
// kNoReader and builds no bank.
TEST_F(ManageSoundTest, CreateNeedsTheArchiveReader) {
  CManageSound sound;
  EXPECT_EQ(sound.Create(FakeWindow(), 1, 1), E_POINTER);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kNoReader});
  EXPECT_EQ(sound.GetBank(), nullptr);
}

TEST_F(ManageSoundTest, CreateLoadsEveryEffectAndNotesTheVoices) {
  ASSERT_EQ(Create(), S_OK);
  EXPECT_TRUE(log_.Shown().empty());
  EXPECT_TRUE(sound_->IsSeLoaded(0));  // present, but number 0 is never added
  EXPECT_TRUE(sound_->IsSeLoaded(1));
  EXPECT_TRUE(sound_->IsSeLoaded(2));
  EXPECT_FALSE(sound_->IsSeLoaded(3));
  EXPECT_EQ(platform::LiveDirectSoundBuffers(), 2);  // the music's buffer waits for a piece
  EXPECT_EQ(sound_->GetBank()->FindSound(0), nullptr);
  EXPECT_TRUE(sound_->IsVoicePresent(5));
  EXPECT_TRUE(sound_->IsVoicePresent(200));
  EXPECT_FALSE(sound_->IsVoicePresent(6));
  EXPECT_EQ(sound_->GetBank()->FindSound(1005), nullptr);  // voices wait for their battle
}

TEST_F(ManageSoundTest, EffectsAndVoicesPlayByNumber) {
  ASSERT_EQ(Create(), S_OK);
  // Before the settings are applied every effect plays at its own -500.
  ASSERT_EQ(sound_->PlaySe(1), S_OK);
  EXPECT_EQ(Heard(), Scaled(4000, -500));
  MixLeft(100);
  ASSERT_EQ(sound_->SetSeVolume(100), S_OK);
  ASSERT_EQ(sound_->PlaySe(1), S_OK);
  ASSERT_EQ(sound_->PlaySe(2), S_OK);
  // Two effects started before one mix are summed in the same frame, each at the attenuation for
  // setting 100.
  EXPECT_EQ(Heard(), Scaled(4000, -12) + Scaled(-3000, -12));
  MixLeft(100);

  // Out of range, negative or missing numbers play nothing and succeed.
  for (int n : {1000, -1, -1000, 3, 0}) {
    EXPECT_EQ(sound_->PlaySe(n), S_OK) << n;
    EXPECT_EQ(Heard(), 0) << n;
  }
  for (int n : {3000, -5, 6, 5}) {  // 5 is present but not added yet
    EXPECT_EQ(sound_->PlayVoice(n), S_OK) << n;
    EXPECT_EQ(Heard(), 0) << n;
  }
  // AddVoice loads voice 5 under bank number 1005; numbers outside 0 to 2999 or not in system.dat
  // add nothing and still return S_OK.
  ASSERT_EQ(sound_->AddVoice(5), S_OK);
  ASSERT_NE(sound_->GetBank()->FindSound(1005), nullptr);
  ASSERT_EQ(sound_->PlayVoice(5), S_OK);
  EXPECT_EQ(Heard(), Scaled(6000, -12));
  EXPECT_EQ(sound_->AddVoice(-3), S_OK);
  EXPECT_EQ(sound_->AddVoice(3000), S_OK);
  EXPECT_EQ(sound_->AddVoice(6), S_OK);
  EXPECT_EQ(sound_->GetBank()->FindSound(1006), nullptr);

  // RemoveVoices drops only the voice entries; the effects loaded at start-up stay in the bank.
  ASSERT_EQ(sound_->RemoveVoices(), S_OK);
  EXPECT_EQ(sound_->GetBank()->FindSound(1005), nullptr);
  EXPECT_NE(sound_->GetBank()->FindSound(1), nullptr);
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(ManageSoundTest, EffectsSwitchActsWhenSoundsAreAdded) {
  // Both switches start off. The effects switch gates AddVoice but not PlaySe, and SetSeVolume
  // turns it on for a non-zero setting and off again at 0.
  ASSERT_EQ(Create(0, 0), S_OK);
  EXPECT_FALSE(sound_->IsSeEnabled());
  EXPECT_FALSE(sound_->IsBgmEnabled());
  // Effects were loaded at start-up whatever the switch says.
  EXPECT_NE(sound_->GetBank()->FindSound(1), nullptr);
  EXPECT_EQ(sound_->AddVoice(5), S_OK);
  EXPECT_EQ(sound_->GetBank()->FindSound(1005), nullptr);

  ASSERT_EQ(sound_->SetSeVolume(70), S_OK);
  EXPECT_TRUE(sound_->IsSeEnabled());
  ASSERT_EQ(sound_->AddVoice(5), S_OK);
  EXPECT_NE(sound_->GetBank()->FindSound(1005), nullptr);
  ASSERT_EQ(sound_->RemoveVoices(), S_OK);

  // Volume 0: nothing more is added, and what is loaded plays at -5512.
  ASSERT_EQ(sound_->SetSeVolume(0), S_OK);
  EXPECT_FALSE(sound_->IsSeEnabled());
  ASSERT_EQ(sound_->AddVoice(5), S_OK);
  EXPECT_EQ(sound_->GetBank()->FindSound(1005), nullptr);
  ASSERT_EQ(sound_->PlaySe(1), S_OK);
  EXPECT_EQ(Heard(), Scaled(4000, -5512));

  // With music switched off, PlayBgm succeeds but records no track and opens no stream.
  EXPECT_EQ(sound_->PlayBgm(1, -1), S_OK);
  EXPECT_EQ(sound_->GetLoopTrack(), 0);
  EXPECT_FALSE(sound_->GetStream()->IsOpen());
}

TEST_F(ManageSoundTest, PlayBgmRemembersTheTrackOfEachLoopKind) {
  ASSERT_EQ(Create(), S_OK);
  ASSERT_EQ(sound_->SetBgmVolume(100), S_OK);
  // Loop kind -1 is remembered as the loop track and any other kind as the other track; setting
  // one clears the other, as the checks below show.
  ASSERT_EQ(sound_->PlayBgm(1, -1), S_OK);
  EXPECT_EQ(sound_->GetLoopTrack(), 1);
  EXPECT_EQ(sound_->GetOtherTrack(), 0);
  EXPECT_EQ(sound_->GetStream()->GetState(), CStreamBuffer::kPlaying);
  // 4410 frames is 0.1 s; a peak above 8000 shows the tone is audible at setting 100.
  EXPECT_GT(Peak(MixLeft(4410)), 8000);
  EXPECT_EQ(MusicCursor(), 4410u * 4);

  // The same piece of the same kind goes on undisturbed.
  ASSERT_EQ(sound_->PlayBgm(1, -1), S_OK);
  EXPECT_EQ(MusicCursor(), 4410u * 4);
  // The same track as the other kind starts over.
  ASSERT_EQ(sound_->PlayBgm(1, 0), S_OK);
  EXPECT_EQ(sound_->GetLoopTrack(), 0);
  EXPECT_EQ(sound_->GetOtherTrack(), 1);
  EXPECT_EQ(MusicCursor(), 0u);
  MixLeft(100);
  ASSERT_EQ(sound_->PlayBgm(1, 0), S_OK);
  EXPECT_EQ(MusicCursor(), 100u * 4);
  // Kind 1 also counts as the other track, so track 2 replaces track 1 there.
  ASSERT_EQ(sound_->PlayBgm(2, 1), S_OK);
  EXPECT_EQ(sound_->GetOtherTrack(), 2);

  // StopBgm clears the remembered track and closes the stream.
  ASSERT_EQ(sound_->StopBgm(), S_OK);
  EXPECT_EQ(sound_->GetOtherTrack(), 0);
  EXPECT_FALSE(sound_->GetStream()->IsOpen());
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(ManageSoundTest, OnlyTheLoopingKindsRepeatThePiece) {
  ASSERT_EQ(Create(), S_OK);
  ASSERT_EQ(sound_->SetBgmVolume(100), S_OK);
  // The piece lasts 0.3 s; the stream buffer holds a second.
  struct Case {
    int loopKind;
    bool repeats;
  };
  // Kinds -1 and 2 repeat the piece and kind 0 does not.
  for (const Case& c : {Case{0, false}, Case{-1, true}, Case{2, true}}) {
    ASSERT_EQ(sound_->PlayBgm(1, c.loopKind), S_OK);
    const Samples heard = MixLeft(44100);
    // The tail starts at frame 22050, 0.5 s in and past the 0.3 s piece, so anything heard there
    // can only come from a repeat.
    const Samples tail(heard.begin() + 22050, heard.end());
    EXPECT_EQ(Peak(tail) > 8000, c.repeats) << c.loopKind;
    ASSERT_EQ(sound_->StopBgm(), S_OK);
  }
}

TEST_F(ManageSoundTest, MissingMusicIsReportedAndTheVolumeFollowsTheSetting) {
  ASSERT_EQ(Create(), S_OK);
  ASSERT_EQ(sound_->SetBgmVolume(40), S_OK);
  // A missing track fails with E_FAIL and kBgmFailed, yet the loop track is still set to 9.
  EXPECT_EQ(sound_->PlayBgm(9, -1), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kBgmFailed});
  EXPECT_EQ(sound_->GetLoopTrack(), 9);

  ASSERT_EQ(sound_->PlayBgm(2, -1), S_OK);
  LONG volume = 0;
  ASSERT_EQ(sound_->GetStream()->GetBuffer()->GetVolume(&volume), DS_OK);
  // The playing buffer carries the attenuation the conversion gives for 40, and SetBgmVolume(0)
  // changes it at once to the value for 0.
  EXPECT_EQ(volume, CManageSound::VolumeToAttenuation(40));
  ASSERT_EQ(sound_->SetBgmVolume(0), S_OK);
  EXPECT_FALSE(sound_->IsBgmEnabled());
  ASSERT_EQ(sound_->GetStream()->GetBuffer()->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, -5512);
  // Switched off, the music asked for next does not start.
  EXPECT_EQ(sound_->PlayBgm(1, 0), S_OK);
  EXPECT_EQ(sound_->GetOtherTrack(), 0);
}

// One system.dat variant: result is what Create must return, and values lists the lengths
// GetVoiceLength must then report, 0 for voices unlisted or out of range.
struct SystemDatCase {
  const char* what;
  Bytes file;  // empty: no system.dat at all
  HRESULT result;
  const char* shown;  // the last line shown, or null for none
  std::vector<std::pair<int, int>> values;  // voice number, expected value
};

class SystemDatTest : public ManageSoundTest, public ::testing::WithParamInterface<SystemDatCase> {};

TEST_P(SystemDatTest, FillsTheVoiceTable) {
  const SystemDatCase& c = GetParam();
  // Removes the fixture's default system.dat, which SetUp puts last, before this case's file is
  // added.
  files_.erase(files_.end() - 1);  // the default system.dat
  if (!c.file.empty()) files_.push_back({"dat/system.dat", c.file});
  EXPECT_EQ(Create(), c.result) << c.what;
  if (c.shown) {
    ASSERT_FALSE(log_.Shown().empty()) << c.what;
    EXPECT_EQ(log_.Shown().back(), c.shown) << c.what;
  } else {
    EXPECT_TRUE(log_.Shown().empty()) << c.what;
  }
  for (const auto& [voice, value] : c.values) EXPECT_EQ(sound_->GetVoiceLength(voice), value) << c.what << " " << voice;
}

Bytes Truncated(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// The magic may be lower or upper case, voices 3000 and above are ignored, a count larger than the
// entries present reads only what is there, a cut entry is dropped, a count of 0xFFFFFFFF reads
// nothing, and a wrong magic or a header too short fails Create.
INSTANTIATE_TEST_SUITE_P(
    Rules, SystemDatTest,
    ::testing::Values(
        SystemDatCase{"entries", writers::BuildSystemDat({{5, 90}, {2999, 7}}), S_OK, nullptr,
                      {{5, 90}, {2999, 7}, {6, 0}, {-1, 0}, {3000, 0}}},
        SystemDatCase{"capital magic", writers::BuildSystemDat({{1, 3}}, "SYS0"), S_OK, nullptr, {{1, 3}}},
        SystemDatCase{"voice 3000 and above skipped", writers::BuildSystemDat({{3000, 5}, {65535, 6}, {0, 4}}), S_OK,
                      nullptr, {{0, 4}, {3000, 0}}},
        SystemDatCase{"later entry wins", writers::BuildSystemDat({{8, 1}, {8, 2}}), S_OK, nullptr, {{8, 2}}},
        SystemDatCase{"count beyond the file", writers::BuildSystemDat({{8, 1}, {9, 2}}, "sys0", 1000000), S_OK,
                      nullptr, {{8, 1}, {9, 2}}},
        SystemDatCase{"entry cut in half", Truncated(writers::BuildSystemDat({{8, 1}, {9, 2}}), 14), S_OK, nullptr,
                      {{8, 1}, {9, 0}}},
        SystemDatCase{"negative count", writers::BuildSystemDat({{8, 1}}, "sys0", 0xFFFFFFFFll), S_OK, nullptr,
                      {{8, 0}}},
        SystemDatCase{"wrong magic", writers::BuildSystemDat({{8, 1}}, "sys1"), E_FAIL, kBadSystemDat, {}},
        SystemDatCase{"too short for a header", Bytes{'s', 'y', 's', '0', 1, 0}, E_FAIL, kBadSystemDat, {}},
        SystemDatCase{"missing", Bytes{}, E_FAIL, kNoSystemDat, {}}));

}  // namespace
