// The application class without its window: defaults, settings, the play
// clock, the title menu's rows of the transition table, and the entry
// routine's refusal to start without the random table.
#include "virelquand4/game/app/main_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "platform/core/mmtime.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win/window_services.h"
#include "demo/writers/config_writer.h"
#include "tests/support/scratch_dir.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "tests/virelquand4/game/net/net_test_util.h"
#include "common/replay/manage_replay.h"
#include "common/files/ext_file.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/input/manage_input.h"
#include "common/files/manage_random.h"
#include "virelquand4/game/system/manage_system.h"
#include "virelquand4/game/modes/mode_title_menu.h"
#include "virelquand4/game/app/win_main.h"

using namespace vq4;

namespace {

// Fixed handle values that the focus and input calls receive; nothing below dereferences them.
const HWND kWindow = reinterpret_cast<HWND>(0x7171);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// Opens what the frame would set up: the environment and the game system manager.
class TestApp : public CMainApp {
 public:
  // Hands the application its environment and system manager. The application deletes the system
  // manager, while the environment belongs to the frame.
  void Attach(CManageD3D* environment, CManageSystem* manageSystem) {
    env = environment;
    system = manageSystem;
  }
  // Exposes the protected clock step, logic step and flags so the tests can drive and read them.
  void Tick() { AdvancePlayClock(); }
  HRESULT LogicStep() { return Update(); }
  int RunsWhileInactive() const { return runWhileInactive; }
  int IsWindowedFlag() const { return CAppWindow::windowed; }
};

// The values a fresh application holds before LoadConfig reads or writes any file.
TEST(MainAppTest, ConstructorDefaults) {
  TestApp app;
  EXPECT_EQ(app.GetTitle(), "Virelquand ver.t4.00-03a");
  EXPECT_EQ(app.GetClientWidth(), 1024);
  EXPECT_EQ(app.GetClientHeight(), 768);
  EXPECT_EQ(app.GetColourDepth(), 24);
  EXPECT_EQ(app.IsWindowedFlag(), 1);
  EXPECT_EQ(app.GetDrawRate(), 60u);
  EXPECT_EQ(app.GetSystem(), nullptr);
  EXPECT_EQ(app.GetMode(), nullptr);
  EXPECT_EQ(app.GetModeNumber(), 0);
  EXPECT_EQ(app.GetPlayClock(), 0.0);
  for (std::int32_t w : app.GetSettings().word) ASSERT_EQ(w, 0);
}

// The play time rises on the 61st step and then once every 60 steps: 61 + 60 × 9 = 601 steps in
// all give 10.
TEST(MainAppTest, PlayTimeRisesOnThe61stStepThenEvery60) {
  TestApp app;
  auto* system = new CManageSystem;  // the application deletes it
  app.Attach(nullptr, system);
  system->records.playTime = 0;
  for (int step = 1; step <= 60; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 0);
  app.Tick();
  EXPECT_EQ(system->records.playTime, 1);
  for (int step = 0; step < 60 * 9; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 10);
}

// At 0x7FFFFFFF another 61 steps must leave the value there, not wrap it to a negative number.
TEST(MainAppTest, PlayTimeAtItsLargestValueStaysThere) {
  TestApp app;
  auto* system = new CManageSystem;  // the application deletes it
  app.Attach(nullptr, system);
  system->records.playTime = 0x7FFFFFFF;  // as a record file may hold it
  for (int step = 0; step < 61; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 0x7FFFFFFF);
}

// With no config.dat in the scratch directory, LoadConfig writes a default file and then applies
// its display: 800×600, full screen, and an effect volume of 70.
TEST(MainAppTest, LoadConfigWritesDefaultsAndAppliesTheDisplay) {
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  TestApp app;
  ASSERT_EQ(app.LoadConfig(), S_OK);
  EXPECT_TRUE(platform::FileExists("config.dat"));
  EXPECT_EQ(app.GetClientWidth(), 800);
  EXPECT_EQ(app.GetClientHeight(), 600);
  EXPECT_EQ(app.IsWindowedFlag(), 0);
  EXPECT_EQ(app.GetSettings().word[kConfigSeVolume], 70);
}

TEST(MainAppTest, DamagedConfigRunsOnTheDefaultsAndIsKept) {
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  // Two damaged files: eight bytes that are too short, and a full set of default words under a
  // foreign magic.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {'c', 'f', 'g', '_', 1, 0, 0, 0},                                     // short
      writers::ConfigFileBytes(writers::DefaultConfigFileWords(), "xyz_"),  // foreign magic
  };
  ConfigBlock defaults;
  SetDefaultConfig(defaults);
  for (const auto& bytes : damaged) {
    ASSERT_TRUE(writers::WriteConfigFile("config.dat", bytes));
    vq::test::LogCapture log;
    TestApp app;
    // A damaged file fails the load, but the application keeps running on the constructor's
    // display values (1024×768, 24-bit, windowed, 60) rather than the default file's 800×600.
    EXPECT_EQ(app.LoadConfig(), E_FAIL);
    EXPECT_TRUE(log.Has("メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n", 1));
    EXPECT_EQ(app.GetClientWidth(), 1024);
    EXPECT_EQ(app.GetClientHeight(), 768);
    EXPECT_EQ(app.IsWindowedFlag(), 1);
    // Keys and volumes as a new file has them, so the menus can be used; the
    // display words say what the game runs on.
    const ConfigBlock& s = app.GetSettings();
    // The words from kConfigEffectFlags to the end take the defaults, so keys and volumes work
    // even though the display words stay as the constructor set them.
    for (int w = kConfigEffectFlags; w < kConfigBlockWords; ++w) ASSERT_EQ(s.word[w], defaults.word[w]) << w;
    EXPECT_EQ(s.word[kConfigWindowed], 1);
    EXPECT_EQ(s.word[kConfigWidth], 1024);
    EXPECT_EQ(s.word[kConfigHeight], 768);
    EXPECT_EQ(s.word[kConfigColourDepth], 24);
    EXPECT_EQ(s.word[kConfigFrameRate], 60);
    // The damaged file must be left byte for byte as it was, not overwritten with defaults.
    std::vector<BYTE> kept;
    ASSERT_TRUE(platform::ReadWholeFile("config.dat", kept));
    EXPECT_EQ(kept, std::vector<BYTE>(bytes.begin(), bytes.end())) << "the damaged file is left for the player";
  }
}

// Run in an empty scratch directory, WinMain cannot create the random table and returns -1 before
// it registers a window class or writes config.dat.
TEST(WinMainTest, EndsWithoutTheRandomTable) {
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  vq::test::LogCapture log;
  // Timer periods are counted before the call, so any period WinMain begins must also have ended
  // by the time it returns.
  const int periods = platform::ActiveTimerPeriods();
  EXPECT_EQ(WinMain(kInstance, nullptr, nullptr, 1), -1);
  EXPECT_EQ(platform::ActiveTimerPeriods(), periods);
  EXPECT_EQ(g_pExtFile, nullptr);
  EXPECT_EQ(g_pManageRandom, nullptr);
  EXPECT_TRUE(log.Has("アプリケーションを開始します\n", 0));
  EXPECT_TRUE(log.Has("メイン：乱数管理クラスの生成に失敗\n", 0));
  EXPECT_FALSE(log.Has("・ウィンドウクラスの登録\n", 0)) << "no window without the table";
  EXPECT_FALSE(platform::FileExists("config.dat"));
}

// ---- the title menu's rows of the transition table, through the real modes ----

struct TitleRow {
  // The test stores `item` in gameType before the title menu is built, and the menu's cursor
  // starts there.
  int item;         // where the menu's cursor is when deciding
  int side;         // who decides (-1: nobody, the demo runs)
  int gameType;     // afterwards
  int chooserSide;
  int demo;
  // The test sets both controllers to 7 first, so a 7 in a row means the transition left that side
  // alone.
  int controllers[2];  // 7: left as they were
  int modeNumber;
};

class MainAppTransitionTest : public testing::TestWithParam<TitleRow> {
 protected:
  // Builds a real environment, a system manager with roster, replay, input and a loopback network
  // manager, so the title menu and every mode it can lead to can be built.
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&keys_);
    // The window is given focus so the input manager reads the scripted keys.
    platform::SetWindowFocus(kWindow, true);
    ASSERT_NE(device_.device(), nullptr);
    auto* environment = new CManageD3D;  // the frame deletes it
    ASSERT_EQ(environment->Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    system_ = new CManageSystem;  // the application deletes it
    system_->rules.characterCount = kCharacterCount;
    system_->InitRoster();
    system_->replay = new CManageReplay;
    system_->input = new CManageInput;
    ASSERT_EQ(system_->input->Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(system_->input->Update(0), S_OK);
    // The lobby's network manager, on 127.0.0.1 with no peers.
    const std::vector<int> ports = vq::test::ClaimFreePorts(1);
    ASSERT_EQ(ports.size(), 1u);
    ASSERT_TRUE(netDir_.ok());
    nettest::WriteNetTxt(netDir_.File("net.txt"), "me", ports[0], "", {});
    system_->net = new CManageNet;
    system_->net->SetNetInfoPath(netDir_.File("net.txt"));
    system_->net->SetBindAddress(INADDR_LOOPBACK);
    ASSERT_EQ(system_->net->Init(), S_OK);
    app_.Attach(environment, system_);
  }
  void TearDown() override {
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
    platform::ResetMessageQueue();
  }

  // One logic step of the current mode with these keys held; 1 when it finished.
  HRESULT Step(std::initializer_list<int> held = {}) {
    keys_.ReleaseAll();
    for (int key : held) keys_.SetKey(key, true);
    // The mode's FrameShift result is returned as is: 0 while it runs, 1 once it has finished.
    if (FAILED(system_->input->Update(16))) return E_FAIL;
    return app_.GetMode()->FrameShift();
  }

  vq::test::LogCapture log_;
  fixtures::TempDir netDir_{"vq_app_net"};
  vq::test::TestDevice device_;
  vq::test::TestArchive archive_{vq::test::ModeScreenFiles()};
  platform::ScriptedInput keys_;
  CManageSystem* system_ = nullptr;
  TestApp app_;
};

TEST_P(MainAppTransitionTest, TitleMenuResult) {
  const TitleRow& row = GetParam();
  system_->gameType = row.item;
  system_->sides[0].controller = 7;
  system_->sides[1].controller = 7;
  ASSERT_EQ(app_.ChangeMode(kModeTitleMenu), S_OK);
  ASSERT_NE(app_.GetMode(), nullptr);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);

  HRESULT r = 0;
  // With nobody deciding, up to 700 idle steps let the title menu run on into its demo.
  if (row.side < 0) {
    for (int i = 0; i < 700 && r == 0; ++i) r = Step();
  } else {
    // Side 0 decides with Z and side 1 with comma: two presses separated by idle steps, then up to
    // 40 steps for the menu to finish.
    const int button = row.side == 0 ? DIK_Z : DIK_COMMA;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Step(), 0);
    ASSERT_EQ(Step({button}), 0);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(Step(), 0);
    ASSERT_EQ(Step({button}), 0);
    for (int i = 0; i < 40 && r == 0; ++i) r = Step();
  }
  ASSERT_EQ(r, 1);
  // NextMode, given the number of the mode that finished, applies the transition row and builds
  // the next mode.
  ASSERT_EQ(app_.NextMode(app_.GetModeNumber()), S_OK);

  EXPECT_EQ(system_->gameType, row.gameType);
  EXPECT_EQ(system_->chooserSide, row.chooserSide);
  EXPECT_EQ(system_->demo, row.demo);
  EXPECT_EQ(system_->sides[0].controller, row.controllers[0]);
  EXPECT_EQ(system_->sides[1].controller, row.controllers[1]);
  EXPECT_EQ(app_.GetModeNumber(), row.modeNumber);
  // Only the quit row leads to kModeClose, and it must leave no mode built.
  if (row.modeNumber == kModeClose) {
    EXPECT_EQ(app_.GetMode(), nullptr) << "quitting builds no mode";
  } else {
    ASSERT_NE(app_.GetMode(), nullptr) << "the next mode is built";
  }
}

class MainAppNetTest : public MainAppTransitionTest {};

// The first step has no network battle, so the application does not run while its window is
// inactive.
TEST_F(MainAppNetTest, ANetworkBattleStepsOnWhileTheWindowIsInactive) {
  ASSERT_EQ(app_.LogicStep(), S_OK);
  EXPECT_EQ(app_.RunsWhileInactive(), 0);
  // As StartSync leaves it (without its sender): the step exchanges inputs.
  system_->net->battleActive = 1;
  // With battleActive set, a step exchanges inputs and advances localFrame from 0 to 1, and the
  // application keeps running while inactive. StopSync turns that back off.
  ASSERT_EQ(app_.LogicStep(), S_OK);
  EXPECT_EQ(system_->net->localFrame, 1u);
  EXPECT_EQ(app_.RunsWhileInactive(), 1);
  system_->net->StopSync();
  ASSERT_EQ(app_.LogicStep(), S_OK);
  EXPECT_EQ(app_.RunsWhileInactive(), 0);
}

// In each row the deciding side gets controller 0 and the other side is set by the item: for
// example, item 0 gives the other side 2 and item 1 gives it 1. The demo row turns item 2 into
// game type 5 with both sides at 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainAppTransitionTest,
    testing::Values(TitleRow{0, 0, 0, 0, 0, {0, 2}, kModeCharacterSelect},
                    TitleRow{0, 1, 0, 1, 0, {2, 0}, kModeCharacterSelect},
                    TitleRow{1, 1, 1, 1, 0, {1, 0}, kModeCharacterSelect},
                    TitleRow{2, 0, 2, 0, 0, {0, 0}, kModeCharacterSelect},
                    TitleRow{3, 1, 3, 1, 0, {0, 0}, kModeNetBattle},
                    TitleRow{4, 0, 4, 0, 0, {0, 1}, kModeCharacterSelect},
                    TitleRow{5, 0, 5, 0, 0, {0, 1}, kModeCharacterSelect}, TitleRow{6, 0, 6, 0, 0, {7, 7}, kModeOption},
                    TitleRow{7, 1, 7, 1, 0, {7, 7}, kModeRecord}, TitleRow{9, 0, 9, 0, 0, {7, 7}, kModeClose},
                    TitleRow{2, -1, 5, 0, 1, {2, 2}, kModeBattleReady}));

}  // namespace
