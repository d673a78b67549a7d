// The earlier edition's form of the shared sound bank: Create with the
// streaming flag, which the application passes as 0.
#include <dirent.h>
#include <gtest/gtest.h>

#include "common/sound/sound_bank.h"
#include "tests/support/log_capture.h"

namespace {

// Any non-null handle will do here; the only case whose outcome depends on the window is the null
// one in NullWindowIsShown.
HWND Window() { return reinterpret_cast<HWND>(1); }

// Counts the process's threads as the entries of /proc/self/task, skipping "." and "..". It
// returns 0 if the directory cannot be opened.
int Threads() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

class EarlierSoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDirectSoundManualMixing(true); }
  // Each bank in these tests is a local of the test body, so it is already destroyed here. A
  // nonzero count means some DirectSound object outlived its bank.
  void TearDown() override {
    EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
    platform::SetDirectSoundManualMixing(false);
  }
  vq::test::LogCapture log_;
};

TEST_F(EarlierSoundBankTest, EnabledWithoutStreamingMakesTheDeviceAndNoThread) {
  // The count is taken before the bank exists and again after its scope closes, so neither Create
  // with flag 0 nor destruction may leave a thread behind.
  const int before = Threads();
  {
    CSoundBank bank;
    ASSERT_EQ(bank.Create(Window(), 1, 0), S_OK);
    EXPECT_NE(bank.GetDevice(), nullptr);
    EXPECT_EQ(Threads(), before);
    EXPECT_EQ(bank.OnStreamNotify(), S_OK);
  }
  EXPECT_EQ(Threads(), before);
}

TEST_F(EarlierSoundBankTest, DisabledMakesNothingAndAddsNothing) {
  CSoundBank bank;
  ASSERT_EQ(bank.Create(Window(), 0, 0), S_OK);
  EXPECT_EQ(bank.GetDevice(), nullptr);
  // A disabled bank still answers S_OK to Add and Play, but it stores nothing, as FindSound(1)
  // shows.
  EXPECT_EQ(bank.Add("wav/se_001.wav", 1, -500), S_OK);
  EXPECT_EQ(bank.FindSound(1), nullptr);
  EXPECT_EQ(bank.Play(1), S_OK);
  EXPECT_EQ(platform::LiveDirectSoundObjects(), 0);
}

TEST_F(EarlierSoundBankTest, StreamingIsRefusedRatherThanIgnored) {
  CSoundBank bank;
  EXPECT_EQ(bank.Create(Window(), 1, 1), E_FAIL);
  EXPECT_EQ(bank.GetDevice(), nullptr);
  EXPECT_FALSE(log_.SilentErrors().empty());
  // Disabled, the flag does not matter: nothing is made either way.
  CSoundBank quiet;
  EXPECT_EQ(quiet.Create(Window(), 0, 1), S_OK);
}

TEST_F(EarlierSoundBankTest, NullWindowIsShown) {
  CSoundBank bank;
  EXPECT_EQ(bank.Create(nullptr, 1, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("サウンドクラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n", 1));
}

}  // namespace
