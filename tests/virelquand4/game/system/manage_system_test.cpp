// The game system manager started as the game starts it (input, sound, replay
// and network managers, record.dat), and two of them playing a network
// battle in lock-step over 127.0.0.1.
#include "virelquand4/game/system/manage_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "tests/virelquand4/game/net/net_test_util.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "platform/dsound/dsound.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/record_writer.h"
#include "tests/support/scratch_dir.h"
#include "demo/writers/sound_writers.h"
#include "tests/support/log_capture.h"
#include "common/files/ext_file.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/system/manage_sound.h"

using namespace vq4;

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x5150);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// DirectInput key codes of inputs 0..7 (left, right, up, down, buttons 1-4)
// with the default settings, and the word bit of each input.
const int kKeys[2][8] = {{34, 36, 21, 35, 44, 45, 46, 47}, {203, 205, 200, 208, 51, 52, 53, 43}};
const WORD kBits[8] = {0x0004, 0x0001, 0x0008, 0x0002, 0x0010, 0x0020, 0x0040, 0x0080};

// The inputs player p holds in step k (a fixed pseudo-random pattern).
int Held(int player, int step) {
  unsigned v = static_cast<unsigned>(step) * 2654435761u + static_cast<unsigned>(player) * 40503u;
  return static_cast<int>((v >> 13) & 0xFF);
}

WORD WordOf(int held) {
  WORD w = 0;
  for (int i = 0; i < 8; ++i)
    if (held & (1 << i)) w |= kBits[i];
  return w;
}

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok());
    platform::SetMessageBoxesEnabled(false);
    platform::SetDirectSoundManualMixing(true);
    platform::SetInputSource(&keys);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_TRUE(writers::WriteBytes("vswav.dat", writers::BuildDat1({{"dat/system.dat", writers::BuildSystemDat({})}})));
    ext = std::make_unique<CExtFile>();
    ASSERT_EQ(ext->AddArchive("vswav.dat"), S_OK);
    g_pExtFile = ext.get();
    SetDefaultConfig(config);
    ports = vq::test::ClaimFreePorts(2);
    ASSERT_EQ(ports.size(), 2u);
    nettest::WriteNetTxt("a.txt", "Alice", ports[0], "from A", {{ports[1], " b"}});
    nettest::WriteNetTxt("b.txt", "Bob", ports[1], "from B", {{ports[0], " a"}});
  }
  void TearDown() override {
    platform::SetSendFilter(nullptr);
    a.reset();
    b.reset();
    g_pExtFile = nullptr;
    ext.reset();
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
    platform::SetDirectSoundManualMixing(false);
  }

  std::unique_ptr<CManageSystem> Make(const char* name, HRESULT expect = S_OK) {
    auto s = std::make_unique<CManageSystem>();
    NetOptions options;
    options.netInfoPath = std::string(name) + ".txt";
    options.bindAddress = INADDR_LOOPBACK;
    options.timing = timing;
    s->SetNetOptions(options);
    s->SetRecordPath(std::string(name) + "_record.dat");
    EXPECT_EQ(s->Init(kWindow, kInstance, &config), expect);
    return s;
  }

  // The lobby's part: A challenges B, B accepts with delay d; both start.
  void Link(int d) {
    const int settingsA[4] = {1, 1, 2, 0};
    const int settingsB[4] = {d, 1, 2, 0};
    a->net->OpenLobby(settingsA);
    b->net->OpenLobby(settingsB);
    ASSERT_EQ(a->net->SendChallenge(0), S_OK);
    ASSERT_TRUE(nettest::WaitFor([&] { return b->net->challengeReceived == 1; }));
    ASSERT_EQ(b->net->AnswerChallenge(1), S_OK);
    ASSERT_TRUE(nettest::WaitFor([&] { return a->net->replyType == kLobbyAccept; }));
    ASSERT_EQ(a->net->StartSync(), S_OK);
    ASSERT_EQ(b->net->StartSync(), S_OK);
    // The challenged side plays side 0.
    a->chooserSide = 1;
    b->chooserSide = 0;
    a->netBattle = b->netBattle = 1;
  }

  void HoldKeys(int step) {
    keys.ReleaseAll();
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < 8; ++i)
        if (Held(p, step) & (1 << i)) keys.SetKey(kKeys[p][i], true);
  }

  // Plays `steps` logic steps; each step both machines take their turn, and
  // each keeps the two words it applied.
  void Play(int steps, std::vector<std::pair<WORD, WORD>>& seenA, std::vector<std::pair<WORD, WORD>>& seenB) {
    for (int k = 1; k <= steps; ++k) {
      HoldKeys(k);
      ASSERT_EQ(a->FrameShift(16), S_OK) << "step " << k;
      seenA.push_back({a->input->GetInputWord(0), a->input->GetInputWord(1)});
      ASSERT_EQ(b->FrameShift(16), S_OK) << "step " << k;
      seenB.push_back({b->input->GetInputWord(0), b->input->GetInputWord(1)});
    }
  }

  static void ExpectDelayed(const std::vector<std::pair<WORD, WORD>>& seen, int d) {
    for (int k = 1; k <= static_cast<int>(seen.size()); ++k) {
      WORD side0 = k > d ? WordOf(Held(0, k - d)) : 0;
      WORD side1 = k > d ? WordOf(Held(1, k - d)) : 0;
      ASSERT_EQ(seen[k - 1].first, side0) << "step " << k;
      ASSERT_EQ(seen[k - 1].second, side1) << "step " << k;
    }
  }

  fixtures::ScratchDir scratch;
  vq::test::LogCapture log;
  platform::ScriptedInput keys;
  std::unique_ptr<CExtFile> ext;
  ConfigBlock config;
  NetTiming timing = nettest::FastTiming();
  std::vector<int> ports;
  std::unique_ptr<CManageSystem> a, b;
};

TEST_F(SystemTest, InitTakesSettingsAndTheLastSelection) {
  writers::RecordWords words = writers::DefaultRecordWords();
  const std::int32_t last[6] = {5, 1, 1, 4, 0, 1};
  for (int i = 0; i < 6; ++i) words[writers::kRecordWordLastSelection + i] = last[i];
  words[writers::kRecordWordLastStage] = 2;
  ASSERT_TRUE(writers::WriteBytes("a_record.dat", writers::RecordFileBytes(words)));
  config.word[kConfigGameSpeed] = 2;
  config.word[kConfigEffectFlags] = 7;
  config.word[kConfigComputerLevel] = 3;
  config.word[kConfigRoundTime] = 1;
  config.word[kConfigWinsNeeded] = 3;
  a = Make("a");
  ASSERT_NE(a->input, nullptr);
  ASSERT_NE(a->sound, nullptr);
  ASSERT_NE(a->replay, nullptr);
  ASSERT_NE(a->net, nullptr);
  EXPECT_STREQ(a->net->own.name, "Alice");
  EXPECT_EQ(a->rules.characterCount, 10);
  EXPECT_EQ(a->rules.gameSpeed, 2);
  EXPECT_EQ(a->rules.effectFlags, 7);
  EXPECT_EQ(a->computerLevel, 3);
  EXPECT_EQ(a->roundTime, 1);
  EXPECT_EQ(a->winsNeeded, 3);
  EXPECT_EQ(a->stage, 2);
  EXPECT_EQ(a->sideCount, 2);
  EXPECT_EQ(a->replayState, 1);
  EXPECT_EQ(a->gameType, 0);
  EXPECT_EQ(a->recordCursor, -1);
  const int want[2][6] = {{0, 0, 5, 1, 1, 0}, {1, 2, 4, 0, 1, 0}};
  for (int s = 0; s < 2; ++s) {
    const SideSelection& sel = a->sides[s];
    const int got[6] = {sel.index, sel.controller, sel.character, sel.variant, sel.colour, sel.spare};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[s][i]) << "side " << s << " word " << i;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a->characterSlots[i].character, i);
  const int options[13] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(a->battleOptions[i], options[i]) << "option " << i;
  EXPECT_TRUE(a->sound->IsSeEnabled());
  EXPECT_TRUE(log.Contains("・入力管理クラスを初期化"));
  EXPECT_TRUE(log.Contains("・サウンド管理クラスを初期化"));

  a->records.playTime = 4321;
  a.reset();  // saved on the way out
  std::vector<BYTE> bytes;
  ASSERT_TRUE(platform::ReadWholeFile("a_record.dat", bytes));
  EXPECT_EQ(writers::RecordWordsOf(bytes)[writers::kRecordWordPlayTime], 4321);
}

TEST_F(SystemTest, InitFailsWithTheManagerThatFailed) {
  auto s = std::make_unique<CManageSystem>();
  EXPECT_EQ(s->Init(nullptr, kInstance, &config), E_FAIL);
  EXPECT_TRUE(log.Contains("全体管理：初期化：入力管理クラスの初期化に失敗しました。"));
  EXPECT_EQ(s->Init(kWindow, kInstance, nullptr), E_POINTER);

  g_pExtFile = nullptr;
  Make("a", E_FAIL);
  EXPECT_TRUE(log.Contains("全体管理：初期化：サウンド管理クラスの初期化に失敗しました。"));
  g_pExtFile = ext.get();

  Make("missing", E_FAIL);
  EXPECT_TRUE(log.Contains("全体管理：初期化：ネット管理クラスの生成に失敗しました。"));

  ASSERT_TRUE(writers::WriteBytes("a_record.dat", writers::RecordFileBytes(writers::DefaultRecordWords(), "rcd_", 100)));
  Make("a", E_FAIL);
  EXPECT_TRUE(log.Contains("メイン：レコードの読み込み：レコード情報が不正です。"));
}

// A port another program holds (here: another copy with the same net.txt)
// leaves the game without networking, not without a game.
TEST_F(SystemTest, APortInUseStartsTheGameWithNetworkingOff) {
  a = Make("a");
  ASSERT_TRUE(a->net->HasSocket());
  b = Make("a");  // the same net.txt, the same port
  ASSERT_NE(b->net, nullptr);
  EXPECT_FALSE(b->net->HasSocket());
  EXPECT_EQ(b->net->UnboundPort(), ports[0]);
  EXPECT_TRUE(b->net->PortInUse());
  EXPECT_STREQ(b->net->own.name, "Alice");
  EXPECT_EQ(b->net->own.port, ports[0]);
  EXPECT_FALSE(log.Contains("全体管理：初期化：ネット管理クラスの生成に失敗しました。"));
  char line[160];
  std::snprintf(line, sizeof line, "ネット管理クラス：初期化：ポート %d が使用中のため、ネット対戦なしで始めます。", ports[0]);
  EXPECT_TRUE(log.Contains(line));
  // The game goes on: its step reads the devices.
  HoldKeys(3);
  ASSERT_EQ(b->FrameShift(16), S_OK);
  EXPECT_EQ(b->input->GetInputWord(0), WordOf(Held(0, 3)));
}

TEST_F(SystemTest, WithoutANetworkBattleTheStepOnlyReadsTheDevices) {
  a = Make("a");
  HoldKeys(5);
  ASSERT_EQ(a->FrameShift(16), S_OK);
  EXPECT_EQ(a->input->GetInputWord(0), WordOf(Held(0, 5)));
  EXPECT_EQ(a->input->GetInputWord(1), WordOf(Held(1, 5)));
}

class SystemLockStep : public SystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(SystemLockStep, TheOwnWordTakesEffectDStepsLaterOnBothMachines) {
  const int d = GetParam();
  a = Make("a");
  b = Make("b");
  Link(d);
  std::vector<std::pair<WORD, WORD>> seenA, seenB;
  Play(40, seenA, seenB);
  EXPECT_EQ(seenA, seenB);
  ExpectDelayed(seenA, d);
}

// The two machines take their steps in turn on one thread, so a side whose
// last message was lost gets no later message to repair it from: only its
// repeats while it waits keep the battle going, at every delay.
TEST_P(SystemLockStep, SixHundredStepsWithLostDoubledAndReorderedInputs) {
  const int d = GetParam();
  a = Make("a");
  b = Make("b");
  Link(d);
  std::mt19937 random(10 + d);
  int dropped = 0, total = 0;
  std::mutex filterMutex;
  platform::SetSendFilter([&](const BYTE* data, int length, USHORT) {
    if (length < 1 || data[0] != kLobbyInput) return platform::SendAction::kSend;
    std::lock_guard<std::mutex> lock(filterMutex);
    ++total;
    int r = static_cast<int>(random() % 10);
    if (r == 0) {
      ++dropped;
      return platform::SendAction::kDrop;
    }
    if (r == 1) return platform::SendAction::kDuplicate;
    if (r == 2) return platform::SendAction::kHold;
    return platform::SendAction::kSend;
  });
  std::vector<std::pair<WORD, WORD>> seenA, seenB;
  Play(600, seenA, seenB);
  platform::SetSendFilter(nullptr);
  ASSERT_EQ(seenA.size(), 600u);
  EXPECT_EQ(seenA, seenB);
  ExpectDelayed(seenA, d);
  EXPECT_GT(dropped, total / 20);
}

INSTANTIATE_TEST_SUITE_P(Delays, SystemLockStep, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(SystemTest, ASilentPeerSendsBothMachinesBackThroughTheTimeOut) {
  timing.syncWaitMs = 300;
  a = Make("a");
  timing.sendWaitMs = 300;
  b = Make("b");
  Link(2);
  HoldKeys(1);
  EXPECT_EQ(a->FrameShift(16), S_OK);
  EXPECT_EQ(a->FrameShift(16), S_OK);
  // B takes no more steps: A waits in vain, gives up once and stops the battle.
  EXPECT_EQ(a->FrameShift(16), 1);
  EXPECT_TRUE(log.Contains("全体管理：フレームシフト：ネット対戦の同期に失敗しました。"));
  EXPECT_EQ(a->net->battleActive, 0);
  EXPECT_EQ(a->FrameShift(16), S_OK);
  // B's sender heard nothing from its own frame step and ended the battle;
  // B's next step reports it once instead of playing on alone.
  ASSERT_TRUE(nettest::WaitFor([&] { return b->net->battleActive == 0; }));
  EXPECT_EQ(b->FrameShift(16), 1);
  EXPECT_EQ(b->FrameShift(16), S_OK);
}

}  // namespace
