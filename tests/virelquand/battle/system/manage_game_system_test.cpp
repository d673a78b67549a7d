// The game system manager of the earlier edition: "dat/system.dat" read
// within the file, the sound effects and voices loaded by number and played
// only inside their ranges (negative numbers too), each at its own level,
// the sound switch, and the music tracks that do not restart while they
// play.
#include "virelquand/battle/system/manage_game_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "demo/writers/sound_writers.h"
#include "platform/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_archive.h"
#include "virelquand/engine/sound/manage_music.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A non-null handle of value 1; it is only handed to the bank's and the music manager's Create
// calls.
HWND Window() { return reinterpret_cast<HWND>(1); }

// Every sound file of the archive and both music tracks on disk share this one wave, so what a
// test checks is which number sounds, never what it sounds like.
Bytes Tone() { return writers::BuildWave(1, 22050, 16, writers::PcmBytes(writers::ToneSamples(1, 22050, 2000, 440.0))); }

// One system.dat image, whether ReadVoiceLengths accepts it, and the voice slots checked
// afterwards with the length each should hold.
struct LengthCase {
  const char* name;
  Bytes file;
  bool ok;
  std::vector<std::pair<int, int>> lengths;  // voice, expected length
};

// Voice 1 appears twice (30, then 40), and 3000 and 65535 lie outside the voice range; the order
// matters to the cases that cut the file or its count short.
std::vector<writers::SystemDatEntry> Entries() { return {{1, 30}, {2999, 7}, {3000, 9}, {65535, 9}, {1, 40}, {5, 12}}; }

// Takes the bytes by value and truncates the copy: 12 + 4 * 5 + 3 keeps the 12-byte header, five
// whole 4-byte entries and 3 bytes of the sixth, so {5, 12} is never read.
Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

class VoiceLengthTable : public testing::TestWithParam<LengthCase> {};

TEST_P(VoiceLengthTable, ReadsEntriesWithinTheFile) {
  const LengthCase& c = GetParam();
  // Zero-filled so that every voice the file does not name reads 0; slot 777 is a sentinel no case
  // names.
  int lengths[CManageGameSystem::kVoiceCount] = {};
  lengths[777] = 3;  // untouched by a refused file, kept by a read one
  EXPECT_EQ(CManageGameSystem::ReadVoiceLengths(c.file.data(), c.file.size(), lengths), c.ok);
  for (const auto& [voice, length] : c.lengths) EXPECT_EQ(lengths[voice], length) << voice;
  EXPECT_EQ(lengths[777], 3);
}

// Each case's name becomes the test name, so the names must stay unique identifiers; "header_cut"
// keeps 11 bytes, one short of the 12-byte header, and is refused before any entry is read.
INSTANTIATE_TEST_SUITE_P(
    Files, VoiceLengthTable,
    testing::Values(
        // A later entry replaces an earlier one; 3000 and above are skipped.
        LengthCase{"whole", writers::BuildEarlierSystemDat(Entries()), true, {{1, 40}, {2999, 7}, {5, 12}}},
        LengthCase{"magic_in_capitals", writers::BuildEarlierSystemDat(Entries(), {}, "SYS0"), true, {{5, 12}}},
        // The count says more than the file holds: what is there is read.
        LengthCase{"count_beyond_the_file", writers::BuildEarlierSystemDat(Entries(), {}, "sys0", 0xFFFFFFFF), true,
                   {{1, 40}, {5, 12}}},
        LengthCase{"entry_cut_short", Cut(writers::BuildEarlierSystemDat(Entries()), 12 + 4 * 5 + 3), true,
                   {{1, 40}, {5, 0}}},
        LengthCase{"count_below_the_entries", writers::BuildEarlierSystemDat(Entries(), {}, "sys0", 1), true,
                   {{1, 30}, {5, 0}}},
        // The staff roll's section after the entries is not taken for entries.
        LengthCase{"staff_roll_after", writers::BuildEarlierSystemDat({{9, 2}}, Bytes(64, 0x05)), true,
                   {{9, 2}, {0x0505, 0}}},
        LengthCase{"foreign", writers::BuildEarlierSystemDat(Entries(), {}, "rnd_"), false, {{1, 0}}},
        LengthCase{"header_cut", Cut(writers::BuildEarlierSystemDat(Entries()), 11), false, {{1, 0}}}),
    [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// Effects 0, 1, 2 and 999 and voices 0, 1 and 2999; an empty system image leaves "dat/system.dat"
// out of the archive altogether.
std::vector<writers::Dat1File> Archive(const Bytes& system) {
  std::vector<writers::Dat1File> files = {{"wav/se_000.wav", Tone()}, {"wav/se_001.wav", Tone()},
                                          {"wav/se_002.wav", Tone()}, {"wav/se_999.wav", Tone()},
                                          {"wav/vo0000.wav", Tone()}, {"wav/vo0001.wav", Tone()},
                                          {"wav/vo2999.wav", Tone()}};
  if (!system.empty()) files.push_back({"dat/system.dat", system});
  return files;
}

// Members are set up in declaration order: the scratch directory first, then the "wav" folder,
// then the archive.
class GameSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // Turned on before the bank is created and turned off again in TearDown.
    platform::SetDirectSoundManualMixing(true);
    ASSERT_EQ(bank_.Create(Window(), 1, 0), S_OK);
    ASSERT_EQ(music_.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
    // Only tracks 1 and 2 are written, as plain files in "wav", so PlayBgm(7, ...) finds no file.
    for (int track : {1, 2}) {
      const Bytes wave = Tone();
      std::ofstream("wav/bgm_00" + std::to_string(track) + ".wav", std::ios::binary)
          .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    }
  }
  void TearDown() override { platform::SetDirectSoundManualMixing(false); }
  // False as well when the bank never loaded the id.
  bool Playing(int id) {
    CSoundBuffer* sound = bank_.FindSound(id);
    return sound && sound->IsPlaying();
  }
  // Counts the nodes of the music manager's segment list.
  static int Segments(const CManageMusic& m) {
    int n = 0;
    for (const MusicSegmentNode* p = m.GetHead(); p; p = p->next) ++n;
    return n;
  }

  fixtures::ScratchDir scratch_;
  bool madeFolder_ = platform::MakeDirectory("wav");
  // The default system file gives voice 1 a length of 30 and voice 2999 a length of 7; every other
  // voice is 0.
  vq::test::TestArchive archive_{Archive(writers::BuildEarlierSystemDat({{1, 30}, {2999, 7}}))};
  CSoundBank bank_;
  CManageMusic music_;
  vq::test::LogCapture log_;
};

// Create takes the music manager, the sound bank, the music switch and the sound switch, in that
// order; each refusal logs its own line.
TEST_F(GameSystemTest, CreateRefusesMissingManagersAndReader) {
  CManageGameSystem system;
  EXPECT_EQ(system.Create(nullptr, &bank_, 1, 1), E_POINTER);
  EXPECT_TRUE(log_.Has("ゲームシステム管理クラス：クラス生成：音管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(system.Create(&music_, nullptr, 1, 1), E_POINTER);
  EXPECT_TRUE(log_.Has("ゲームシステム管理クラス：クラス生成：サウンド管理クラスに NULL を指定しました。\n", 1));
  // The global reader is saved and put back, so the tests that follow still have it.
  CExtFile* reader = g_pExtFile;
  g_pExtFile = nullptr;
  EXPECT_EQ(system.Create(&music_, &bank_, 1, 1), E_POINTER);
  g_pExtFile = reader;
  EXPECT_TRUE(log_.Has("ゲームシステム管理クラス：クラス生成：拡張ファイルクラスが無効です。\n", 1));
}

// The block ends the archive without a system file before the foreign one is built.
TEST_F(GameSystemTest, AMissingOrForeignSystemFileFailsCreate) {
  {
    vq::test::TestArchive without{Archive({})};
    CManageGameSystem system;
    EXPECT_EQ(system.Create(&music_, &bank_, 1, 1), E_FAIL);
    EXPECT_TRUE(log_.Has("システム管理ファイル「system.dat」がありません。\n", 1));
  }
  vq::test::TestArchive foreign{Archive(writers::BuildEarlierSystemDat({}, {}, "cfg_"))};
  CManageGameSystem system;
  EXPECT_EQ(system.Create(&music_, &bank_, 1, 1), E_FAIL);
  EXPECT_TRUE(log_.Has("システム管理ファイルが不正です。\n", 1));
}

// Effect 0 is known from the archive yet never loaded into the bank; effect 3 has no file; voice 2
// is missing from system.dat, so its length is 0.
TEST_F(GameSystemTest, EffectsAndVoicesAreKnownByNumberAndZeroIsNeverLoaded) {
  CManageGameSystem system;
  ASSERT_EQ(system.Create(&music_, &bank_, 1, 1), S_OK);
  EXPECT_TRUE(system.HasSe(0));
  EXPECT_TRUE(system.HasSe(999));
  EXPECT_FALSE(system.HasSe(3));
  EXPECT_EQ(bank_.FindSound(0), nullptr);
  EXPECT_NE(bank_.FindSound(1), nullptr);
  EXPECT_NE(bank_.FindSound(999), nullptr);
  EXPECT_TRUE(system.HasVoice(0));
  EXPECT_TRUE(system.HasVoice(2999));
  EXPECT_EQ(system.GetVoiceLength(1), 30);
  EXPECT_EQ(system.GetVoiceLength(2999), 7);
  EXPECT_EQ(system.GetVoiceLength(2), 0);
  // Voices are added on demand, under n + 1000.
  EXPECT_EQ(system.AddVoice(0), S_OK);
  EXPECT_EQ(system.AddVoice(1), S_OK);
  EXPECT_EQ(bank_.FindSound(1000), nullptr);
  EXPECT_NE(bank_.FindSound(1001), nullptr);
  EXPECT_EQ(system.RemoveVoices(), S_OK);
  EXPECT_EQ(bank_.FindSound(1001), nullptr);
}

// The level is only checked when something sounds, so the cases that sound nothing keep the
// default.
struct PlayCase {
  bool voice;
  int number;
  int soundId;   // what sounds, or -1 for nothing
  LONG level = 0;  // the level it sounds at, in hundredths of a decibel
};

// The volume of the sound's buffer that plays.
LONG PlayingLevel(CSoundBuffer* sound) {
  // A sound may hold several buffers; the volume of the first one that is playing is returned.
  for (DWORD i = 0; sound && i < sound->GetCount(); ++i) {
    DWORD status = 0;
    LONG volume = 0;
    IDirectSoundBuffer* buffer = sound->GetBuffer(i);
    if (buffer && buffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) &&
        buffer->GetVolume(&volume) == DS_OK)
      return volume;
  }
  // DirectSound volumes are at most 0, so 1 can never match an expected level.
  return 1;  // none plays
}

TEST_F(GameSystemTest, OnlyNumbersInsideTheRangesSound) {
  CManageGameSystem system;
  ASSERT_EQ(system.Create(&music_, &bank_, 1, 1), S_OK);
  ASSERT_EQ(system.AddVoice(1), S_OK);
  ASSERT_EQ(system.AddVoice(2999), S_OK);
  // Sound effects sound 5 dB down, voices 2 dB.
  const PlayCase cases[] = {
      {false, 1, 1, -500},     {false, 999, 999, -500}, {false, 0, -1},      {false, 3, -1},
      {false, 1000, -1},       {false, -1, -1},         {false, -1000, -1},  {false, INT32_MIN, -1},
      {true, 1, 1001, -200},   {true, 2999, 3999, -200}, {true, 0, -1},      {true, 3000, -1},
      {true, -1, -1},          {true, -2000, -1},       {true, 5, -1},
  };
  for (const PlayCase& c : cases) {
    // All four loaded ids are stopped first, so Playing reflects only the case under test.
    for (int id : {1, 999, 1001, 3999})
      if (CSoundBuffer* s = bank_.FindSound(id)) s->Stop();
    // Every call returns S_OK, even for a number outside the ranges; only what sounds differs,
    // e.g. voice 2999 sounds id 3999 at -200.
    EXPECT_EQ(c.voice ? system.PlayVoice(c.number) : system.PlaySe(c.number), S_OK) << c.number;
    for (int id : {1, 999, 1001, 3999}) EXPECT_EQ(Playing(id), id == c.soundId) << c.voice << " " << c.number << " " << id;
    if (c.soundId >= 0) {
      EXPECT_EQ(PlayingLevel(bank_.FindSound(c.soundId)), c.level) << c.voice << " " << c.number;
    }
  }
}

// A sound switch of 2 turns sound off: HasSe still answers from the archive, nothing reaches the
// bank, and playing still returns S_OK.
TEST_F(GameSystemTest, WithTheSoundSwitchOffNothingIsLoadedAndPlayingSucceeds) {
  CManageGameSystem system;
  ASSERT_EQ(system.Create(&music_, &bank_, 1, 2), S_OK);
  EXPECT_TRUE(system.HasSe(1));
  EXPECT_EQ(bank_.FindSound(1), nullptr);
  EXPECT_EQ(system.AddVoice(1), S_OK);
  EXPECT_EQ(bank_.FindSound(1001), nullptr);
  EXPECT_EQ(system.PlaySe(1), S_OK);
  EXPECT_EQ(system.PlayVoice(1), S_OK);
}

// A second argument of 0 plays a track once as the intro and -1 loops it; asking again for a track
// that is already playing adds no segment.
TEST_F(GameSystemTest, ATrackThatPlaysIsNotStartedAgainUntilStopped) {
  CManageGameSystem system;
  ASSERT_EQ(system.Create(&music_, &bank_, 1, 1), S_OK);
  EXPECT_EQ(system.PlayBgm(1, 0), S_OK);  // intro
  EXPECT_EQ(system.PlayBgm(2, -1), S_OK);  // loop, queued behind it
  EXPECT_EQ(Segments(music_), 2);
  EXPECT_EQ(system.PlayBgm(2, -1), S_OK);
  EXPECT_EQ(system.PlayBgm(1, 0), S_OK);
  EXPECT_EQ(Segments(music_), 2);
  EXPECT_EQ(system.GetIntroTrack(), 1);
  EXPECT_EQ(system.GetLoopTrack(), 2);
  EXPECT_EQ(system.StopBgm(), S_OK);
  EXPECT_EQ(system.GetLoopTrack(), 0);
  // StopBgm may leave segments in the list, so the count is measured afresh and the restarted loop
  // must add exactly one.
  const int before = Segments(music_);
  EXPECT_EQ(system.PlayBgm(2, -1), S_OK);
  EXPECT_EQ(Segments(music_), before + 1);
  // A missing track is reported.
  EXPECT_EQ(system.PlayBgm(7, -1), E_FAIL);
  EXPECT_TRUE(log_.Has("ゲームシステム管理クラス：ＢＧＭ再生：音の再生に失敗しました。\n", 1));
}

// A music switch of 0 makes PlayBgm succeed without queueing a segment or recording a loop track.
TEST_F(GameSystemTest, WithTheMusicSwitchOffNoTrackStarts) {
  CManageGameSystem system;
  ASSERT_EQ(system.Create(&music_, &bank_, 0, 1), S_OK);
  EXPECT_EQ(system.PlayBgm(1, -1), S_OK);
  EXPECT_EQ(Segments(music_), 0);
  EXPECT_EQ(system.GetLoopTrack(), 0);
}

}  // namespace
