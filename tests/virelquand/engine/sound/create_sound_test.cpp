#include "virelquand/engine/sound/create_sound.h"

#include <gtest/gtest.h>

#include "virelquand/engine/sound/manage_music.h"
#include "common/sound/sound_bank.h"
#include "tests/support/log_capture.h"

using namespace vq3;

namespace {

HWND Window() { return reinterpret_cast<HWND>(1); }

class CreateSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDirectSoundManualMixing(true); }
  void TearDown() override {
    delete music_;
    delete bank_;
    g_pSoundBank = nullptr;
    platform::SetDirectMusicFaults({});
    EXPECT_EQ(platform::LiveDirectMusicObjects(), 0);
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
    platform::SetDirectSoundManualMixing(false);
  }

  CManageMusic* music_ = nullptr;
  CSoundBank* bank_ = nullptr;
  vq::test::LogCapture log_;
};

TEST_F(CreateSoundTest, SettingWordsOfOneEnableEachPart) {
  struct Case {
    int musicWord, soundWord;
    bool soundDevice;
  };
  const Case cases[] = {{1, 1, true}, {0, 1, true}, {1, 0, false}, {2, 2, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(CreateSound(Window(), c.musicWord, c.soundWord, &music_, &bank_), S_OK);
    ASSERT_NE(music_, nullptr);
    ASSERT_NE(bank_, nullptr);
    EXPECT_EQ(g_pSoundBank, bank_);
    EXPECT_EQ(bank_->GetDevice() != nullptr, c.soundDevice);
    // A disabled music manager plays nothing and lists nothing.
    music_->Play(L"missing.wav", 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(music_->GetNodeCount(), c.musicWord == 1 ? 1 : 0);
  }
  EXPECT_TRUE(log_.Has("・音管理クラスを初期化\n", 0));
}

TEST_F(CreateSoundTest, MakingThemAgainReplacesBoth) {
  ASSERT_EQ(CreateSound(Window(), 1, 1, &music_, &bank_), S_OK);
  ASSERT_EQ(CreateSound(Window(), 1, 1, &music_, &bank_), S_OK);
  EXPECT_EQ(g_pSoundBank, bank_);
  // Only one of each lives: one performance with its output, one bank device.
  EXPECT_EQ(platform::LiveDirectSoundObjects(), 2);
}

// A failed music manager ends the making before the bank is replaced: the
// bank made before stays alive, working and named.
TEST_F(CreateSoundTest, MusicFailureIsLoggedAndTheLiveBankStaysNamed) {
  ASSERT_EQ(CreateSound(Window(), 1, 1, &music_, &bank_), S_OK);
  CSoundBank* before = bank_;
  platform::SetDirectMusicFaults({0, 0, 1, 0});
  EXPECT_EQ(CreateSound(Window(), 1, 1, &music_, &bank_), E_FAIL);
  EXPECT_TRUE(log_.Has("メイン：初期化：音管理クラスの初期化に失敗しました。\n", 0));
  EXPECT_EQ(bank_, before);
  EXPECT_EQ(g_pSoundBank, before);
  EXPECT_NE(bank_->GetDevice(), nullptr);
}

}  // namespace
