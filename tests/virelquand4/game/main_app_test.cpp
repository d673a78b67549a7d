// The application class without its window: defaults, settings, the play
// clock, the title menu's rows of the transition table, and the entry
// routine's refusal to start without the random table.
#include "virelquand4/game/main_app.h"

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
#include "tests/fixtures/config_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/texture_writers.h"
#include "tests/virelquand4/engine/d3d_test_env.h"
#include "virelquand4/engine/ext_file.h"
#include "virelquand4/engine/manage_d3d.h"
#include "virelquand4/engine/manage_input.h"
#include "virelquand4/engine/manage_random.h"
#include "virelquand4/game/manage_system.h"
#include "virelquand4/game/mode_title_menu.h"
#include "virelquand4/game/win_main.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x7171);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// Opens what the frame would set up: the environment and the game system manager.
class TestApp : public CMainApp {
 public:
  // Attach only assigns the protected env and system pointers and releases nothing already held,
  // so each TestApp is attached once, right after construction.
  void Attach(CManageD3D* environment, CManageSystem* manageSystem) {
    env = environment;
    system = manageSystem;
  }
  // Tick runs AdvancePlayClock once. The play-time tests count these calls: 61 raise playTime from
  // 0 to 1, and each later 60 add one more.
  void Tick() { AdvancePlayClock(); }
  // Reads the windowed flag kept in the CAppWindow base. The constructor leaves it 1, and the
  // defaults that LoadConfig writes turn it to 0.
  int IsWindowedFlag() const { return CAppWindow::windowed; }
};

// These are the values before any config is read. The damaged-config test expects every one of
// them to survive a failed LoadConfig, down to each settings word being zero.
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

// Traced: after 60 ticks playTime is still 0, and the 61st raises it to 1. Nine further groups of
// 60 (540 ticks, 601 in all) reach exactly 10, so after the first second each second costs 60
// ticks.
TEST(MainAppTest, PlayTimeRisesOnThe61stStepThenEvery60) {
  TestApp app;
  auto* system = new CManageSystem;  // the application deletes it
  app.Attach(nullptr, system);
  // Set explicitly so the count does not depend on what CManageSystem's constructor leaves in the
  // record.
  system->records.playTime = 0;
  for (int step = 1; step <= 60; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 0);
  app.Tick();
  EXPECT_EQ(system->records.playTime, 1);
  for (int step = 0; step < 60 * 9; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 10);
}

TEST(MainAppTest, PlayTimeAtItsLargestValueStaysThere) {
  TestApp app;
  auto* system = new CManageSystem;  // the application deletes it
  app.Attach(nullptr, system);
  // At the int32 maximum, 61 ticks would add one second. The value must stay put rather than wrap
  // to a negative number.
  system->records.playTime = 0x7FFFFFFF;  // as a record file may hold it
  for (int step = 0; step < 61; ++step) app.Tick();
  EXPECT_EQ(system->records.playTime, 0x7FFFFFFF);
}

TEST(MainAppTest, LoadConfigWritesDefaultsAndAppliesTheDisplay) {
  // Message boxes are turned off so that a dialog raised by a load cannot stop the test run.
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  TestApp app;
  // In an empty scratch directory there is no config.dat, so LoadConfig writes one with defaults
  // and applies it. That gives 800x600, full-screen (windowed 0) and a sound-effect volume of 70,
  // replacing the 1024x768 windowed constructor values.
  ASSERT_EQ(app.LoadConfig(), S_OK);
  EXPECT_TRUE(platform::FileExists("config.dat"));
  EXPECT_EQ(app.GetClientWidth(), 800);
  EXPECT_EQ(app.GetClientHeight(), 600);
  EXPECT_EQ(app.IsWindowedFlag(), 0);
  EXPECT_EQ(app.GetSettings().word[kConfigSeVolume], 70);
}

TEST(MainAppTest, DamagedConfigKeepsTheConstructorDefaults) {
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  // One file is only 8 bytes long. The other is complete but carries a foreign four-byte magic.
  // Both must fail the same way.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {'c', 'f', 'g', '_', 1, 0, 0, 0},                                     // short
      fixtures::ConfigFileBytes(fixtures::DefaultConfigFileWords(), "xyz_"),  // foreign magic
  };
  for (const auto& bytes : damaged) {
    ASSERT_TRUE(fixtures::WriteConfigFile("config.dat", bytes));
    // A fresh capture for each file, so Has with count 1 means this file's load logged the message
    // once.
    vq::test::LogCapture log;
    TestApp app;
    EXPECT_EQ(app.LoadConfig(), E_FAIL);
    EXPECT_TRUE(log.Has("メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n", 1));
    EXPECT_EQ(app.GetClientWidth(), 1024);
    EXPECT_EQ(app.GetClientHeight(), 768);
    EXPECT_EQ(app.IsWindowedFlag(), 1);
    for (std::int32_t w : app.GetSettings().word) ASSERT_EQ(w, 0);
    std::vector<BYTE> kept;
    ASSERT_TRUE(platform::ReadWholeFile("config.dat", kept));
    // LoadConfig must not overwrite a damaged file with defaults; the bytes read back equal the
    // bytes written.
    EXPECT_EQ(kept, std::vector<BYTE>(bytes.begin(), bytes.end())) << "the damaged file is left for the player";
  }
}

TEST(WinMainTest, EndsWithoutTheRandomTable) {
  platform::SetMessageBoxesEnabled(false);
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  vq::test::LogCapture log;
  // The active timer periods are counted first so the later check can show the count is back where
  // it was, whichever path WinMain took out.
  const int periods = platform::ActiveTimerPeriods();
  // The scratch directory holds no random table, so WinMain must log its start and the random
  // manager's failure, then return -1. It must do this before registering a window class or
  // writing config.dat.
  EXPECT_EQ(WinMain(kInstance, nullptr, nullptr, 1), -1);
  EXPECT_EQ(platform::ActiveTimerPeriods(), periods);
  // Both globals must be null after the return, so nothing created before the failure is left
  // reachable.
  EXPECT_EQ(g_pExtFile, nullptr);
  EXPECT_EQ(g_pManageRandom, nullptr);
  EXPECT_TRUE(log.Has("アプリケーションを開始します\n", 0));
  EXPECT_TRUE(log.Has("メイン：乱数管理クラスの生成に失敗\n", 0));
  EXPECT_FALSE(log.Has("・ウィンドウクラスの登録\n", 0)) << "no window without the table";
  EXPECT_FALSE(platform::FileExists("config.dat"));
}

// ---- the title menu's rows of the transition table ----

struct TitleRow {
  int item;         // where the menu's cursor is when deciding
  int side;         // who decides (-1: nobody, the demo runs)
  int gameType;     // afterwards
  int chooserSide;
  int demo;
  int controllers[2];  // 7: left as they were
  int modeNumber;
};

class MainAppTransitionTest : public testing::TestWithParam<TitleRow> {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&keys_);
    platform::SetWindowFocus(kWindow, true);
    // The headless device must exist before the environment's Create is given it.
    ASSERT_NE(device_.device(), nullptr);
    auto* environment = new CManageD3D;  // the frame deletes it
    ASSERT_EQ(environment->Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    system_ = new CManageSystem;  // the application deletes it
    system_->input = new CManageInput;
    ASSERT_EQ(system_->input->Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(system_->input->Update(0), S_OK);
    app_.Attach(environment, system_);
  }
  // Focus and the input source are undone, and queued messages cleared, so later tests do not see
  // this test's keys or messages.
  void TearDown() override {
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
    platform::ResetMessageQueue();
  }

  // One logic step of the current mode with these keys held; 1 when it finished.
  HRESULT Step(std::initializer_list<int> held = {}) {
    // Releasing everything first means each Step holds exactly the keys listed. Two Step calls
    // with the button and idle steps between them are therefore two separate presses.
    keys_.ReleaseAll();
    for (int key : held) keys_.SetKey(key, true);
    if (FAILED(system_->input->Update(16))) return E_FAIL;
    // FrameShift returns 0 while the mode runs and 1 once it has finished; any other value is
    // treated as a failure by the callers.
    return app_.GetMode()->FrameShift();
  }

  vq::test::TestDevice device_;
  vq::test::TestArchive archive_{
      {{"obj/tex_sys44.bmt", fixtures::BuildBmt(1024, 1024, {0xFF336699u}, std::vector<std::uint32_t>(1 << 20, 0))}}};
  platform::ScriptedInput keys_;
  CManageSystem* system_ = nullptr;
  TestApp app_;
};

TEST_P(MainAppTransitionTest, TitleMenuResult) {
  const TitleRow& row = GetParam();
  // Starting gameType at the row's item is what puts the menu's cursor on that item when the mode
  // is built.
  system_->gameType = row.item;
  // Both controllers start at 7, so rows expecting {7, 7} show the menu left them untouched.
  system_->sides[0].controller = 7;
  system_->sides[1].controller = 7;
  ASSERT_EQ(app_.ChangeMode(kModeTitleMenu), S_OK);
  ASSERT_NE(app_.GetMode(), nullptr);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);

  HRESULT r = 0;
  if (row.side < 0) {
    // With nobody pressing, up to 700 idle steps allow the menu to start the demo by itself and
    // fade out.
    for (int i = 0; i < 700 && r == 0; ++i) r = Step();
  } else {
    const int button = row.side == 0 ? DIK_Z : DIK_COMMA;
    // The 30 idle steps cover the default fade-in. Then come two presses of the same button 16
    // steps apart, and up to 40 steps for the fade-out to return 1.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Step(), 0);
    ASSERT_EQ(Step({button}), 0);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(Step(), 0);
    ASSERT_EQ(Step({button}), 0);
    for (int i = 0; i < 40 && r == 0; ++i) r = Step();
  }
  ASSERT_EQ(r, 1);
  // NextMode takes the finished mode's number and applies that mode's row of the transition table.
  ASSERT_EQ(app_.NextMode(app_.GetModeNumber()), S_OK);

  EXPECT_EQ(system_->gameType, row.gameType);
  EXPECT_EQ(system_->chooserSide, row.chooserSide);
  EXPECT_EQ(system_->demo, row.demo);
  EXPECT_EQ(system_->sides[0].controller, row.controllers[0]);
  EXPECT_EQ(system_->sides[1].controller, row.controllers[1]);
  EXPECT_EQ(app_.GetModeNumber(), row.modeNumber);
  // Any row whose target mode is not built yet leads back to a new title menu, with its cursor on
  // the resulting gameType.
  if (row.modeNumber == kModeTitleMenu) {
    ASSERT_NE(app_.GetMode(), nullptr) << "a mode not built yet leads back to the title menu";
    EXPECT_EQ(static_cast<CModeTitleMenu*>(app_.GetMode())->GetItem(), row.gameType);
  } else {
    EXPECT_EQ(app_.GetMode(), nullptr) << "quitting builds no mode";
  }
}

// For example, item 0 decided by side 0 gives controllers {0, 2}, and the same item decided by
// side 1 gives the mirror {2, 0}. Item 9 leads to kModeClose with no mode built. The last row is
// the demo: it starts from item 2 and leaves gameType 5 with demo 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainAppTransitionTest,
    testing::Values(TitleRow{0, 0, 0, 0, 0, {0, 2}, kModeTitleMenu}, TitleRow{0, 1, 0, 1, 0, {2, 0}, kModeTitleMenu},
                    TitleRow{1, 1, 1, 1, 0, {1, 0}, kModeTitleMenu}, TitleRow{2, 0, 2, 0, 0, {0, 0}, kModeTitleMenu},
                    TitleRow{3, 1, 3, 1, 0, {0, 0}, kModeTitleMenu}, TitleRow{4, 0, 4, 0, 0, {0, 1}, kModeTitleMenu},
                    TitleRow{5, 0, 5, 0, 0, {0, 1}, kModeTitleMenu}, TitleRow{6, 0, 6, 0, 0, {7, 7}, kModeTitleMenu},
                    TitleRow{7, 1, 7, 1, 0, {7, 7}, kModeTitleMenu}, TitleRow{9, 0, 9, 0, 0, {7, 7}, kModeClose},
                    TitleRow{2, -1, 5, 0, 1, {7, 7}, kModeTitleMenu}));

}  // namespace
