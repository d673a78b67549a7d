// The earlier edition's application run headless on a folder of its own
// (archives made with the writers, a driven clock): the start on its first
// mode, the black screen of a mode not built yet, the step scheduler at 60
// and 30 frames a second (input on the first step of each drawn frame, the
// play clock at 0.96 of real time), F4 once per press from the focused
// window only, the network exchange through the net link, the command words
// and the start-up failures of the entry routine, and the close.
#include <gtest/gtest.h>

#include <vector>

#include "demo/writers/config_writer.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/record2_writer.h"
#include "demo/writers/sound_writers.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/mmtime.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/core/files.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/app/net_link.h"
#include "virelquand/game/net/net_messages.h"
#include "virelquand/game/app/start_hooks.h"
#include "virelquand/game/app/win_main.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;

class PollingClock : public platform::DrivenClock {
 public:
  void SleepMs(DWORD ms) override { DrivenClock::SleepMs(ms ? ms : 1); }
};

int g_inputUpdates = 0;
void CountInput(std::int32_t*, std::int32_t, std::int32_t) { ++g_inputUpdates; }

std::vector<std::uint16_t> Table() {
  std::vector<std::uint16_t> values(500);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 7);
  return values;
}

// The four archives the game opens, with what this layer reads.
void WriteArchives(bool withSound = true) {
  const std::vector<std::uint8_t> tone =
      writers::BuildWave(1, 22050, 16, writers::PcmBytes(writers::ToneSamples(1, 22050, 200, 440.0)));
  writers::WriteBytes("vsobj2.dat", writers::BuildDat1({{"dat/a.txt", {'a'}}}));
  writers::WriteBytes("vsdat.dat", writers::BuildDat1({{"dat/random.dat", writers::BuildRandomDat(Table())},
                                                        {"dat/system.dat", writers::BuildEarlierSystemDat({{1, 20}})}}));
  writers::WriteBytes("vsobj.dat", writers::BuildDat1({{"obj/tex_sys05.bmt", writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0})}}));
  if (withSound) writers::WriteBytes("vswav.dat", writers::BuildDat1({{"wav/se_001.wav", tone}}));
}

// A "config.dat" with the display windowed (no switch at start) and the rate.
void WriteConfig(int rate, int windowed = 1) {
  writers::ConfigFileWords words = writers::EarlierConfigFileWords();
  words[1] = windowed;
  words[3] = rate;
  writers::WriteBytes(kConfigFileName, writers::ConfigFileBytes(words));
}

int g_instanceTag = 0;
HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&g_instanceTag); }

class AppRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::SetClockSource(&clock_);
    g_inputUpdates = 0;
    WriteArchives();
    // The frame and the scheduler are tried on a first mode that is not
    // built, with no title menu to go back to (the modes' effects and
    // pictures are not in these archives): a black screen.
    for (int m : {kModeTitleLogo, kModeTitleMenu}) {
      ModeFactoryRow row = *app_.GetModeFactory().Find(m);
      row.make = nullptr;
      app_.GetModeFactory().SetRow(row);
    }
  }
  void TearDown() override {
    if (app_.Window() && IsWindow(app_.Window())) SendMessageA(app_.Window(), WM_CLOSE, 0, 0);
    delete g_pNetBattle;
    g_pNetBattle = nullptr;
    delete g_pManageRandom;
    g_pManageRandom = nullptr;
    delete g_pExtFile;
    g_pExtFile = nullptr;
    platform::win::SetKeyDown(VK_F4, false);
    platform::SetClockSource(nullptr);
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }

  // The entry routine's start, up to the window.
  void Start() {
    CodePointHooks hooks;
    hooks.inputGathered = CountInput;
    app_.SetCodePoints(hooks);
    ASSERT_EQ(app_.LoadConfig(), S_OK);
    ASSERT_EQ(app_.LoadRecord(), S_OK);
    g_pExtFile = new CExtFile;
    for (const char* a : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}) ASSERT_EQ(g_pExtFile->AddArchive(a), S_OK);
    g_pManageRandom = new CManageRandom;
    ASSERT_EQ(g_pManageRandom->Load(), S_OK);
    ASSERT_EQ(app_.Create(Instance()), S_OK);
  }
  // Drawn frames, as the message loop runs them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(app_.FrameStep(), S_OK) << "frame " << i;
  }
  int PostedSizeSwitches() {
    int n = 0;
    MSG msg;
    while (PeekMessageA(&msg, app_.Window(), WM_SIZE, WM_SIZE, PM_REMOVE))
      if (msg.wParam == SIZE_MAXIMIZED) ++n;
    return n;
  }

  fixtures::ScratchDir dir_;
  PollingClock clock_;
  CMainApp app_;
  vq::test::LogCapture log_;
};

TEST_F(AppRunTest, StartsOnTheTitleLogoAndShowsBlackWhenItIsNotBuilt) {
  WriteConfig(60);
  Start();
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleLogo);
  EXPECT_EQ(app_.GetMode(), nullptr);
  EXPECT_TRUE(log_.Has("・モード 11 はまだありません\n", 0));
  EXPECT_STREQ(app_.GetTitle(), "Virelquand   ver.3.01a  ");
  EXPECT_TRUE(log_.Has("・入力管理クラスを初期化\n", 0));
  EXPECT_TRUE(log_.Has("・システムクラスを初期化\n", 0));
  // Settings word 6 is 1 (linear): the texture manager's flags stay clear.
  EXPECT_EQ(app_.GetEnvironment()->GetTextureManager()->HalfSize(), 0u);
  EXPECT_EQ(app_.GetEnvironment()->GetCachedRenderState(D3DRS_ALPHAREF), 0x40);
  platform::d3d8::StartRecording();
  Frames(2);
  const auto clears = platform::d3d8::RecordedCallsOf(Call::Clear);
  ASSERT_EQ(clears.size(), 2u);
  for (const auto& c : clears) EXPECT_EQ(c.b, 0xFF000000u);
  EXPECT_EQ(log_.SilentErrors(), std::vector<std::string>{});
}

TEST_F(AppRunTest, AFirstRunOpensWindowedAndAsksForFullScreen) {
  Start();  // no config.dat: the defaults, word 0 = 0
  EXPECT_EQ(app_.IsWindowed(), 1);
  EXPECT_EQ(PostedSizeSwitches(), 1);
  EXPECT_EQ(app_.GetSettings().word[kConfigWindowed], 0);
  Frames(1);
  // Word 0 follows the frame's display on every drawn frame.
  EXPECT_EQ(app_.GetSettings().word[kConfigWindowed], 1);
}

TEST_F(AppRunTest, TheStartKeepsARememberedRandomStage) {
  writers::Record2Words words = writers::DefaultRecord2Words();
  words[kRecordLastStage] = 9;
  writers::WriteBytes(kRecordFileName, writers::Record2FileBytes(words));
  WriteConfig(60);
  Start();
  EXPECT_EQ(app_.GetBattleInfo().word[kInfoStage], 9) << "the select screen's stage list opens on random";
}

struct RateCase {
  int rate;
  int frames;
  int steps;
  int inputUpdates;  // with the one at creation
  int playSeconds;
};

class StepSchedulerTable : public AppRunTest, public testing::WithParamInterface<RateCase> {};

TEST_P(StepSchedulerTable, InputOnTheFirstStepOfEachFrameAndThePlayClock) {
  const RateCase& c = GetParam();
  WriteConfig(c.rate);
  Start();
  ASSERT_EQ(app_.GetDrawRate(), static_cast<unsigned>(c.rate));
  const int before = app_.GetRecords().word[kRecordPlayTime];
  Frames(c.frames);
  EXPECT_EQ(g_inputUpdates, c.inputUpdates);
  EXPECT_EQ(app_.GetRecords().word[kRecordPlayTime] - before, c.playSeconds);
}

// The first second is counted at the 63rd step (16 ms a step, above 1.0).
INSTANTIATE_TEST_SUITE_P(Rates, StepSchedulerTable,
                         testing::Values(RateCase{60, 62, 62, 63, 0}, RateCase{60, 63, 63, 64, 1},
                                         RateCase{30, 31, 62, 32, 0}, RateCase{30, 32, 64, 33, 1}));

TEST(AppStepTest, TheInputIsToldTheFramesMilliseconds) {
  EXPECT_EQ(InputElapsedMs(60), 16);
  EXPECT_EQ(InputElapsedMs(30), 32);
  EXPECT_EQ(InputElapsedMs(45), 21);
  EXPECT_EQ(InputElapsedMs(1), 960);
  EXPECT_EQ(InputElapsedMs(0), 960);
}

TEST(AppStepTest, ThePlayClockCountsSixtySecondsInSixtyTwoAndAHalf) {
  PlayClock clock;
  std::vector<int> counted;
  for (int step = 1; step <= 3751; ++step)
    if (clock.Step()) counted.push_back(step);
  // 16 ms a step summed in single precision: the first second at the 63rd
  // step, the sixtieth one step after 62.5 s of steps (3750).
  ASSERT_EQ(counted.size(), 60u);
  EXPECT_EQ(counted.front(), 63);
  EXPECT_EQ(counted[58], 3688);
  EXPECT_EQ(counted.back(), 3751);
}

TEST_F(AppRunTest, FFourSwitchesOncePerPressAndOnlyFromTheGamesWindow) {
  WriteConfig(60);
  Start();
  ASSERT_EQ(PostedSizeSwitches(), 0);
  platform::win::Activate(app_.Window());
  platform::win::SetKeyDown(VK_F4, true);
  Frames(5);
  EXPECT_EQ(PostedSizeSwitches(), 1) << "held for five frames";
  platform::win::SetKeyDown(VK_F4, false);
  Frames(1);
  platform::win::SetKeyDown(VK_F4, true);
  Frames(2);
  EXPECT_EQ(PostedSizeSwitches(), 1) << "pressed again";
  platform::win::SetKeyDown(VK_F4, false);
  Frames(1);
  platform::win::Deactivate(app_.Window());
  platform::win::SetKeyDown(VK_F4, true);
  Frames(3);
  EXPECT_EQ(PostedSizeSwitches(), 0) << "another window has the focus";
}

// A network battle of the test's own: answers with a fixed peer word and index.
class FakeLink : public CNetLink {
 public:
  FakeLink(int side, WORD peerWord, DWORD peerIndex) : side_(side), peerWord_(peerWord), peerIndex_(peerIndex) {}
  int Side() const override { return side_; }
  HRESULT ExchangeInput(WORD input, DWORD randomIndex) override {
    sent.push_back({input, randomIndex});
    if (count) *count = sent.size();
    if (failAt != 0 && sent.size() >= failAt) fail = true;
    return fail ? E_FAIL : S_OK;
  }
  WORD PeerInput() const override { return peerWord_; }
  DWORD PeerRandomIndex(DWORD count) const override { return count ? peerIndex_ % count : 0; }
  void Close() override { ++closed; }
  std::vector<std::pair<WORD, DWORD>> sent;
  bool fail = false;
  std::size_t failAt = 0;          // the exchange that fails first (0: none)
  std::size_t* count = nullptr;    // the exchanges so far, kept outside the link
  int closed = 0;

 private:
  int side_;
  WORD peerWord_;
  DWORD peerIndex_;
};

struct NetCase {
  int side;
  WORD player0, player1;  // the words the players hold after the exchange (local input: none)
  bool followsIndex;
};

class NetExchangeTable : public AppRunTest, public testing::WithParamInterface<NetCase> {};

TEST_P(NetExchangeTable, OncePerDrawnFrameTheSidesTakeTheirWords) {
  const NetCase& c = GetParam();
  WriteConfig(30);
  Start();
  auto* link = new FakeLink(c.side, 0x0012, 1234);
  g_pNetBattle = link;
  g_pManageRandom->position = 7;
  Frames(3);
  ASSERT_EQ(link->sent.size(), 3u);
  EXPECT_EQ(link->sent[0].first, 0);
  EXPECT_EQ(link->sent[0].second, 7u);
  EXPECT_EQ(app_.GetInput()->GetInputWord(0), c.player0);
  EXPECT_EQ(app_.GetInput()->GetInputWord(1), c.player1);
  EXPECT_EQ(g_pManageRandom->position, c.followsIndex ? 1234u % 500u : 7u);
  link->fail = true;
  EXPECT_EQ(app_.FrameStep(), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(Sides, NetExchangeTable,
                         testing::Values(NetCase{kNetServer, 0, 0x0012, false}, NetCase{kNetClient, 0x0012, 0, true}));

// The peer waits for every frame: a minimized or unfocused window keeps
// stepping in a network battle (the message loop would otherwise sleep in
// GetMessage until the window came back). The link's fifth exchange fails,
// which closes the window and ends the loop.
struct AwayCase {
  UINT message;
  WPARAM wParam;
};

class AwayWindowTable : public AppRunTest, public testing::WithParamInterface<AwayCase> {};

TEST_P(AwayWindowTable, ANetworkBattleStepsOnWhileTheWindowIsAway) {
  WriteConfig(60);
  std::size_t exchanges = 0;
  auto* link = new FakeLink(kNetServer, 0, 0);
  link->failAt = 5;
  link->count = &exchanges;
  g_pNetBattle = link;
  Start();
  SendMessageA(app_.Window(), GetParam().message, GetParam().wParam, 0);
  app_.Run();
  EXPECT_EQ(exchanges, 5u);
  EXPECT_EQ(g_pNetBattle, nullptr) << "closed and deleted at the end";
}

INSTANTIATE_TEST_SUITE_P(Away, AwayWindowTable,
                         testing::Values(AwayCase{WM_SIZE, SIZE_MINIMIZED}, AwayCase{WM_ACTIVATE, WA_INACTIVE}));

TEST_F(AppRunTest, ClosingTearsEverythingDownInOrder) {
  WriteConfig(60);
  Start();
  auto* link = new FakeLink(kNetServer, 0, 0);
  g_pNetBattle = link;
  SendMessageA(app_.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.GetInput(), nullptr);
  EXPECT_EQ(app_.GetEnvironment(), nullptr);
  EXPECT_EQ(app_.GetGameSystem(), nullptr);
  EXPECT_EQ(g_pNetBattle, nullptr);
  EXPECT_EQ(g_pManageRandom, nullptr);
  EXPECT_EQ(g_pExtFile, nullptr);
  EXPECT_TRUE(log_.Contains("合計テクスチャサイズの最大値"));
}

TEST_F(AppRunTest, ASecondCopyInTheSameFolderIsRefusedWithoutAMessage) {
  WriteConfig(60);
  Start();
  CMainApp second;
  const std::size_t lines = log_.Count();
  EXPECT_EQ(second.Create(Instance()), -1);
  EXPECT_EQ(log_.Count(), lines);
  EXPECT_EQ(second.Window(), nullptr);
}

TEST(CommandLineTest, OnlyTheExactWordsStartANetworkBattle) {
  const std::pair<const char*, int> cases[] = {
      {"netvssv", kNetServer}, {"netvscl", kNetClient}, {"NETVSSV", kNetNone}, {"netvssv ", kNetNone},
      {" netvscl", kNetNone},  {"netvs", kNetNone},     {"", kNetNone},        {nullptr, kNetNone},
  };
  for (const auto& [line, side] : cases) EXPECT_EQ(NetBattleSide(line), side) << (line ? line : "null");
}

int g_startedSide = 0;
CNetLink* RefusingStarter(int side, ConfigBlock* settings, RecordFile* records) {
  g_startedSide = settings && records ? side : -1;
  return nullptr;
}

class EntryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    platform::ResetMessageQueue();
  }
  void TearDown() override { GameStartHooks() = StartHooks{}; }
  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  char server_[8] = "netvssv";
  char client_[8] = "netvscl";
};

TEST_F(EntryTest, ACommandWordWithoutANetworkBattleEndsTheStart) {
  WriteArchives();
  GameStartHooks().startNetBattle = RefusingStarter;
  EXPECT_EQ(WinMain(Instance(), nullptr, client_, SW_SHOWNORMAL), -1);
  EXPECT_EQ(g_startedSide, kNetClient);
  EXPECT_TRUE(log_.Has("メイン：ネット対戦の初期化に失敗\n", 0));
  EXPECT_EQ(g_pExtFile, nullptr);
  EXPECT_EQ(platform::ActiveTimerPeriods(), 0);
  GameStartHooks() = StartHooks{};
  EXPECT_EQ(WinMain(Instance(), nullptr, server_, SW_SHOWNORMAL), -1);
}

TEST_F(EntryTest, AMissingArchiveEndsTheStart) {
  WriteArchives(false);
  char line[] = "";
  EXPECT_EQ(WinMain(Instance(), nullptr, line, SW_SHOWNORMAL), -1);
  EXPECT_TRUE(log_.Contains("結合ファイルの読込に失敗しました"));
  EXPECT_EQ(g_pExtFile, nullptr);
  EXPECT_EQ(g_pManageRandom, nullptr);
}

TEST_F(EntryTest, AForeignSettingsFileEndsTheStartBeforeTheRecords) {
  WriteArchives();
  writers::WriteBytes(kConfigFileName, writers::ConfigFileBytes(writers::EarlierConfigFileWords(), "rcd_"));
  char line[] = "";
  EXPECT_EQ(WinMain(Instance(), nullptr, line, SW_SHOWNORMAL), -1);
  EXPECT_TRUE(log_.Has("メイン：コンフィグファイルの読み込みに失敗\n", 0));
  EXPECT_FALSE(platform::FileExists(kRecordFileName));
}

}  // namespace
