/*
 * These tests exercise CManageMusic over a DirectSound object mixed by hand. SetUp writes four
 * mono 16-bit 44.1 kHz ramp waves into a scratch working folder. Each test creates the manager,
 * plays files as primary or secondary segments, then pulls mixed samples and compares them with
 * the ramps, or checks the node list, the primary and queued pointers, and the log. Faults
 * injected through SetDirectMusicFaults make the loader, the performance or downloads fail.
 * TearDown clears the faults and requires that no DirectMusic or DirectSound object is still
 * alive, so each manager must be destroyed inside its test.
 */
#include "virelquand/engine/sound/manage_music.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "demo/writers/sound_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sound_mix.h"

using namespace vq3;

namespace {

HWND Window() { return reinterpret_cast<HWND>(1); }

// Sample i is base + i % 500; for example, base 2000 at frame 501 gives 2001. The distinct bases
// let a mixed sample show which file it came from.
std::vector<std::int16_t> Ramp(int frames, int base) {
  std::vector<std::int16_t> s;
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<std::int16_t>(base + i % 500));
  return s;
}

// The manager over a DirectSound object mixed by hand, in a scratch working
// folder (the loader searches the working folder) holding the music files.
class ManageMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDirectSoundManualMixing(true);
    // This writes bgm_001 to bgm_004 with bases 1000 to 4000, 1000 frames each.
    for (int i = 1; i <= 4; ++i) Write("bgm_00" + std::to_string(i) + ".wav", Ramp(1000, 1000 * i));
  }
  void TearDown() override {
    platform::SetDirectMusicFaults({});
    EXPECT_EQ(platform::LiveDirectMusicObjects(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
    platform::SetDirectSoundManualMixing(false);
  }

  static void Write(const std::string& name, const std::vector<std::int16_t>& samples) {
    const std::vector<std::uint8_t> bytes = writers::BuildWave(1, 44100, 16, writers::PcmBytes(samples));
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Mix advances the hand-mixed output by the given number of frames and keeps only the left
  // channel.
  static std::vector<std::int16_t> Mix(std::size_t frames) {
    return vq::test::LeftChannel(vq::test::MixStereo(nullptr, frames));
  }
  // Walks the next links from the head, so the list itself can be checked against GetNodeCount.
  static int Listed(const CManageMusic& m) {
    int n = 0;
    for (const MusicSegmentNode* p = m.GetHead(); p; p = p->next) ++n;
    return n;
  }

  fixtures::ScratchDir scratch_;
  vq::test::LogCapture log_;
};

TEST_F(ManageMusicTest, CreateRefusesANullWindow) {
  CManageMusic music;
  // A null window is refused with E_POINTER, and the manager is left without a performance.
  EXPECT_EQ(music.Create(nullptr, 1, 96, DMUS_APATH_DYNAMIC_STEREO), E_POINTER);
  EXPECT_TRUE(log_.Has("サウンドクラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n", 1));
  EXPECT_EQ(music.Stop(), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：停止：パフォーマンスが無効です。\n", 1));
}

TEST_F(ManageMusicTest, CreateFailuresAreShown) {
  struct Case {
    platform::DirectMusicFaults faults;
    const char* text;
    int nodes;  // with a loader the file is loaded and listed; with no output it cannot play
  };
  // The faults are set in order: loader creation, performance creation, performance
  // initialisation. Only the last case still has a loader, so its file gets listed.
  const Case cases[] = {
      {{1, 0, 0, 0}, "サウンドクラス：クラス生成：ローダーの生成に失敗しました。\n", 0},
      {{0, 1, 0, 0}, "サウンドクラス：クラス生成：パフォーマンスの生成に失敗しました。\n", 0},
      {{0, 0, 1, 0}, "サウンドクラス：クラス生成：パフォーマンスの初期化に失敗しました。\n", 1},
  };
  for (const Case& c : cases) {
    log_.Clear();
    platform::SetDirectMusicFaults(c.faults);
    CManageMusic music;
    EXPECT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), E_FAIL) << c.text;
    EXPECT_TRUE(log_.Has(c.text, 1)) << c.text;
    // A half-made manager still takes calls and cleans up.
    EXPECT_EQ(music.Play(L"bgm_001.wav", 1, 0, 0, 0, 0, 0), E_FAIL);
    EXPECT_EQ(music.GetNodeCount(), c.nodes);
  }
}

TEST_F(ManageMusicTest, TwoPrimariesQueueAndAThirdReplacesTheQueuedPointer) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  // The first primary becomes current; the next, with nothing playing between, is queued behind
  // it. New nodes go to the head of the list.
  ASSERT_EQ(music.Play(L"bgm_001.wav", 1, 0, 0, 0, 0, 0), S_OK);
  const MusicSegmentNode* first = music.GetHead();
  ASSERT_EQ(music.Play(L"bgm_002.wav", 1, DMUS_SEG_REPEAT_INFINITE, 0, 0, 0, 0), S_OK);
  const MusicSegmentNode* second = music.GetHead();
  EXPECT_EQ(music.GetPrimary(), first);
  EXPECT_EQ(music.GetQueued(), second);
  EXPECT_EQ(second->downloaded, 1);
  // A third primary only replaces the queued pointer; bgm_002's node stays listed, giving three
  // nodes.
  ASSERT_EQ(music.Play(L"bgm_003.wav", 1, 0, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(music.GetQueued(), music.GetHead());
  EXPECT_EQ(music.GetPrimary(), first);
  EXPECT_EQ(music.GetNodeCount(), 3);
  EXPECT_EQ(Listed(music), 3);

  // Stop removes the current and the queued primary; the second's node stays.
  ASSERT_EQ(music.Stop(), S_OK);
  EXPECT_EQ(music.GetPrimary(), nullptr);
  EXPECT_EQ(music.GetQueued(), nullptr);
  EXPECT_EQ(music.GetNodeCount(), 1);
  EXPECT_EQ(music.GetHead(), second);
  EXPECT_EQ(Listed(music), 1);
}

TEST_F(ManageMusicTest, IntroThenLoopPlaysWithoutAGap) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  music.SetVolume(0);  // unity gain, so the samples come back as written
  ASSERT_EQ(music.Play(L"bgm_001.wav", 1, 0, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(music.Play(L"bgm_002.wav", 1, DMUS_SEG_REPEAT_INFINITE, 0, 0, 0, 0), S_OK);
  const std::vector<std::int16_t> intro = Ramp(1000, 1000);
  const std::vector<std::int16_t> loop = Ramp(1000, 2000);
  const std::vector<std::int16_t> heard = Mix(4000);
  // The intro's 1000 frames are followed at once by the loop, repeating every 1000 frames.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(heard[i], intro[i]);
  for (int i = 1000; i < 4000; ++i) ASSERT_EQ(heard[i], loop[i % 1000]) << "frame " << i;
}

TEST_F(ManageMusicTest, SecondaryPlaysOverThePrimaryAndStopLeavesIt) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  music.SetVolume(0);
  ASSERT_EQ(music.Play(L"bgm_001.wav", 1, DMUS_SEG_REPEAT_INFINITE, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(music.Play(L"bgm_003.wav", 0, DMUS_SEG_REPEAT_INFINITE, 0, 0, 0, 0), S_OK);
  const MusicSegmentNode* secondary = music.GetHead();
  EXPECT_NE(music.GetPrimary(), secondary);
  EXPECT_EQ(music.GetQueued(), nullptr);
  std::vector<std::int16_t> heard = Mix(10);
  // The secondary adds to the primary sample by sample: (1000 + i) + (3000 + i).
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heard[i], 1000 + i + 3000 + i);
  ASSERT_EQ(music.Stop(), S_OK);
  EXPECT_EQ(music.GetNodeCount(), 1);
  EXPECT_EQ(music.GetHead(), secondary);
  heard = Mix(10);
  // After Stop only the secondary is heard, carrying on from frame 10.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heard[i], 3000 + 10 + i);
}

TEST_F(ManageMusicTest, StopWithoutPrimaryAndWhileDisabled) {
  CManageMusic music;
  // Disabled with 0: Play and Stop report S_OK but nothing is loaded, listed or played.
  ASSERT_EQ(music.Create(Window(), 0, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  EXPECT_EQ(music.Stop(), S_OK);
  EXPECT_EQ(music.Play(L"bgm_001.wav", 1, 0, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(music.GetNodeCount(), 0);
  EXPECT_EQ(music.GetHead(), nullptr);
  EXPECT_EQ(music.Stop(), S_OK);
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
}

TEST_F(ManageMusicTest, FailedLoadLeavesANodeWithoutSegmentThatFreesSafely) {
  {
    CManageMusic music;
    ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
    ASSERT_EQ(music.Play(L"bgm_001.wav", 1, DMUS_SEG_REPEAT_INFINITE, 0, 0, 0, 0), S_OK);
    // The missing file still leaves a node at the head, with no segment and not downloaded, and it
    // is not queued.
    EXPECT_EQ(music.Play(L"bgm_099.wav", 1, 0, 0, 0, 0, 0), E_FAIL);
    EXPECT_TRUE(log_.Has("サウンドクラス：追加：ファイルの読み込みに失敗しました。\n", 1));
    const MusicSegmentNode* failed = music.GetHead();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->segment, nullptr);
    EXPECT_EQ(failed->downloaded, 0);
    EXPECT_EQ(music.GetQueued(), nullptr);
    EXPECT_EQ(music.GetNodeCount(), 2);
    // A failed secondary too; then Stop, and the destructor frees both.
    EXPECT_EQ(music.Play(L"bgm_098.wav", 0, 0, 0, 0, 0, 0), E_FAIL);
    EXPECT_EQ(music.Stop(), S_OK);
    // The failed secondary was listed too and Stop took only the primary, so the count stays at 2.
    EXPECT_EQ(music.GetNodeCount(), 2);
    EXPECT_EQ(music.RemoveNode(const_cast<MusicSegmentNode*>(music.GetHead())), S_OK);
    EXPECT_EQ(music.GetNodeCount(), 1);
    // FreeNode accepts null and succeeds.
    EXPECT_EQ(music.FreeNode(nullptr), S_OK);
  }
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
}

TEST_F(ManageMusicTest, RemoveNodeOfAnUnknownNodeOrEmptyList) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  MusicSegmentNode stray;
  // An empty list and a node missing from the list are logged with different messages.
  EXPECT_EQ(music.RemoveNode(&stray), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：探して削除：連結リストが空です。\n", 1));
  ASSERT_EQ(music.Play(L"bgm_001.wav", 0, 0, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(music.RemoveNode(&stray), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：探して削除：削除するオブジェクトは連結リスト内に存在しません。\n", 1));
}

TEST_F(ManageMusicTest, DownloadAndLoopPointFailuresAreShown) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  // With the download fault set, both the primary and the secondary fail with their own messages.
  platform::SetDirectMusicFaults({0, 0, 0, 2});
  EXPECT_EQ(music.Play(L"bgm_001.wav", 1, 0, 0, 0, 0, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：追加：セグメントのダウンロードに失敗しました(Primary)。\n", 1));
  EXPECT_EQ(music.Play(L"bgm_002.wav", 0, 0, 0, 0, 0, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：追加：セグメントのダウンロードに失敗しました(Secondary)。\n", 1));
  // A loop that ends before it starts.
  EXPECT_EQ(music.Play(L"bgm_003.wav", 0, 0, 0, 20, 10, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("サウンドクラス：追加：ループポイントの設定に失敗しました。\n", 1));
  // All three failed nodes stay listed, and none of them plays.
  EXPECT_EQ(music.GetNodeCount(), 3);
  EXPECT_EQ(platform::PlayingDirectMusicSegments(), 0);
}

TEST_F(ManageMusicTest, LoopPointsRepeatTheRegion) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  music.SetVolume(0);
  // Ticks 10 to 20 are frames 287 to 574; the length becomes 20 + 768 ticks,
  // past the wave's end, so the whole wave plays after the repeat.
  ASSERT_EQ(music.Play(L"bgm_001.wav", 1, 1, 0, 10, 20, 0), S_OK);
  const std::vector<std::int16_t> wave = Ramp(1000, 1000);
  const std::vector<std::int16_t> heard = Mix(1400);
  // The first 574 frames play straight through. Then the loop from frame 287 repeats once for 713
  // frames, reaching the wave's end at frame 1000, so frame 1300 is silent.
  for (int i = 0; i < 574; ++i) ASSERT_EQ(heard[i], wave[i]);
  for (int i = 574; i < 574 + 713; ++i) ASSERT_EQ(heard[i], wave[i - 574 + 287]) << "frame " << i;
  EXPECT_EQ(heard[1300], 0);
}

// A loop end near the largest music time: the length a quarter note past it
// is held at that largest time rather than wrapping round.
TEST_F(ManageMusicTest, ALoopEndingNearTheLargestTimeKeepsItsLength) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  // Adding a quarter note (DMUS_PPQ) to these ends would pass the largest MUSIC_TIME.
  for (MUSIC_TIME end : {std::numeric_limits<MUSIC_TIME>::max() - DMUS_PPQ + 1, std::numeric_limits<MUSIC_TIME>::max()})
    EXPECT_EQ(music.Play(L"bgm_001.wav", 0, 0, 0, 10, end, 0), S_OK) << end;
  EXPECT_FALSE(log_.Has("サウンドクラス：追加：長さの設定に失敗しました。\n", 1));
}

TEST_F(ManageMusicTest, VolumeIsTheMasterLevel) {
  CManageMusic music;
  ASSERT_EQ(music.Create(Window(), 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
  ASSERT_EQ(music.Play(L"bgm_004.wav", 1, 0, 0, 0, 0, 0), S_OK);
  // Create sets +3 dB.
  EXPECT_NEAR(Mix(1)[0], 4000 * 1.4125, 2);
  // -10000 is the lowest master level and silences the output.
  EXPECT_EQ(music.SetVolume(-10000), S_OK);
  EXPECT_NEAR(Mix(1)[0], 0, 1);
}

}  // namespace
