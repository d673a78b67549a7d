// The demo story played through the application on the demo data, with the
// real battle mode for its battle request: the title menu's story item, the
// text and pictures, a save before the battle, a battle won (the story goes
// on at the label the request names), the saved position loaded again, the
// same battle lost (the defeat mode), retried and won, and the story to its
// end and back to the title menu. A player drives it by keys chosen from what
// the game shows each frame (text waits, menu pages, where the fighter
// faces); screenshots of the screens go to the build tree and their pixels,
// BattleInfo's story words and the story's files are checked.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "demo/writers/byte_io.h"
#include "demo/writers/config_writer.h"
#include "platform/core/mmtime.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gdi/mbstring.h"
#include "platform/gl/gl_device.h"
#include "platform/win/window_services.h"
#include "tests/support/log_capture.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/mode/mode_battle.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/mode_title_menu.h"
#include "virelquand/game/story/files/save_files.h"
#include "virelquand/game/story/modes/mode_novel.h"
#include "virelquand/game/story/modes/mode_novel_defeat.h"
#include "virelquand/game/story/modes/novel_menu.h"

using namespace vq3;

namespace {

namespace fs = std::filesystem;

// Player 0's default keys (DirectInput codes) and the menu key.
constexpr int kKeyLeft = 0x22;     // G
constexpr int kKeyRight = 0x24;    // J
constexpr int kKeyUp = 0x15;       // Y
constexpr int kKeyDown = 0x23;     // H
constexpr int kKeyButton1 = 0x2C;  // Z
constexpr int kKeyButton2 = 0x2D;  // X
constexpr int kKeyMenu = 0x3B;     // F1

// The slot the player saves in: page 3, row 7.
constexpr int kSlot = 37;

class PollingClock : public platform::DrivenClock {
 public:
  void SleepMs(DWORD ms) override { DrivenClock::SleepMs(ms ? ms : 1); }
};

int g_instanceTag = 0;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

class StoryBattleRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    for (const auto& e : fs::directory_iterator(VQ3_DEMO_DATA_DIR))
      fs::copy(e.path(), e.path().filename(), fs::copy_options::recursive);
    writers::ConfigFileWords words = writers::EarlierConfigFileWords();
    words[1] = 1;   // windowed
    words[10] = 2;  // half life: shorter battles
    ASSERT_TRUE(writers::WriteBytes(kConfigFileName, writers::ConfigFileBytes(words)));
    fs::create_directories(kShots);
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::SetClockSource(&clock_);
    platform::SetInputSource(&keys_);
    // The entry routine's start, up to the window.
    ASSERT_EQ(app_.LoadConfig(), S_OK);
    ASSERT_EQ(app_.LoadRecord(), S_OK);
    g_pExtFile = new CExtFile;
    for (const char* a : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"})
      ASSERT_EQ(g_pExtFile->AddArchive(a), S_OK);
    g_pManageRandom = new CManageRandom;
    ASSERT_EQ(g_pManageRandom->Load(), S_OK);
    ASSERT_EQ(app_.Create(reinterpret_cast<HINSTANCE>(&g_instanceTag)), S_OK);
  }
  void TearDown() override {
    if (app_.Window() && IsWindow(app_.Window())) SendMessageA(app_.Window(), WM_CLOSE, 0, 0);
    delete g_pManageRandom;
    g_pManageRandom = nullptr;
    delete g_pExtFile;
    g_pExtFile = nullptr;
    platform::SetInputSource(nullptr);
    platform::SetClockSource(nullptr);
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }

  template <class M>
  M* Mode() {
    return dynamic_cast<M*>(app_.GetMode());
  }
  int ModeNumber() const { return app_.GetModeNumber(); }
  std::int32_t Info(int word) { return app_.GetBattleInfo().word[word]; }

  // Nothing held for the next frame.
  void Release() { keys_.ReleaseAll(); }
  // The key down on every other frame, so that each press is a new one.
  void Tap(int key) {
    keys_.ReleaseAll();
    if (frame_ % 2 == 0) keys_.SetKey(key, true);
  }
  // Drawn frames until `done` holds, `keys` choosing what is held before
  // each; false when `limit` frames passed first.
  bool RunUntil(const std::function<bool()>& done, const std::function<void()>& keys, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      keys();
      if (app_.FrameStep() != S_OK) {
        ADD_FAILURE() << "frame " << frame_ << " failed in mode " << ModeNumber();
        return false;
      }
      ++frame_;
    }
    return done();
  }
  void Wait(int frames) {
    int n = 0;
    RunUntil([&] { return n++ >= frames; }, [&] { Release(); }, frames + 1);
  }

  // The story's text: button 1 while it waits for the player.
  void ReadOn() {
    CModeNovel* n = Mode<CModeNovel>();
    if (n && !n->Menu() && n->Text().WaitKind() != kNovelNoWait)
      Tap(kKeyButton1);
    else
      Release();
  }
  bool AtWait(const char* labelUtf8) {
    CModeNovel* n = Mode<CModeNovel>();
    return n && !n->Menu() && !n->Restoring() && n->Text().WaitKind() == kNovelLineWait &&
           std::strcmp(n->Script().LabelText(), Sjis(labelUtf8).c_str()) == 0;
  }
  // The player's fighter walks at the other and punches and kicks by turns.
  void Fight() {
    keys_.ReleaseAll();
    CModeBattle* b = Mode<CModeBattle>();
    if (!b || !b->GetCharacter(0)) return;
    keys_.SetKey(b->GetCharacter(0)->screenFacing ? kKeyRight : kKeyLeft, true);
    if (frame_ % 4 == 0) keys_.SetKey(kKeyButton1, true);
    if (frame_ % 4 == 2) keys_.SetKey(kKeyButton2, true);
  }
  // Through the battle start into the battle, then `keys` until it ends.
  void Battle(const std::function<void()>& keys, const char* shot = nullptr) {
    ASSERT_TRUE(RunUntil([&] { return ModeNumber() == kModeBattle && Mode<CModeBattle>(); }, [&] { Release(); }, 2000));
    CModeBattle* b = Mode<CModeBattle>();
    EXPECT_EQ(b->GetInfo().word[kInfoGameType], kGameStory);
    EXPECT_EQ(b->GetInfo().word[kInfoStoryScenario], 1);
    EXPECT_EQ(b->GetInfo().word[kInfoStoryLabel], 2);
    if (shot) {
      int n = 0;
      ASSERT_TRUE(RunUntil([&] { return n++ >= 420; }, keys, 421));
      // A fighter just hit flashes in another colour: the shot waits for both
      // to stand or walk.
      auto steady = [&] {
        for (int side = 0; side < 2; ++side) {
          const CCharacter* c = b->GetCharacter(side);
          if (!c || c->action < 1 || c->action > 4) return false;
        }
        return true;
      };
      ASSERT_TRUE(RunUntil(steady, keys, 600)) << "the fighters never stood steady";
      const std::string path = Shot(shot);
      // Both fighters on the stage, lit by its light: ARDEN's red shirt, and
      // BRISA in the colour the request gave (1: a white shirt, grey-blue trousers).
      EXPECT_GT(Count(80, 100, 720, 560, 0x902320, 12), 600) << path;
      EXPECT_GT(Count(80, 100, 720, 560, 0xA8A397, 12), 600) << path;
      EXPECT_GT(Count(80, 100, 720, 560, 0x48466C, 12), 600) << path;
    }
    ASSERT_TRUE(RunUntil([&] { return ModeNumber() != kModeBattle; }, keys, 12000)) << "the battle never ended";
  }

  // Opens the story menu and brings it to its main page.
  void OpenMenu() {
    ASSERT_TRUE(RunUntil(
        [&] {
          CModeNovel* n = Mode<CModeNovel>();
          return n && n->Menu() && n->Menu()->GetState() == CNovelMenu::kMain;
        },
        [&] {
          CModeNovel* n = Mode<CModeNovel>();
          if (n && !n->Menu())
            Tap(kKeyMenu);
          else
            Release();
        },
        200));
  }
  // From the main page to `slot` of the save or load page.
  void ToSlot(int item, int slot) {
    const int page = item == CNovelMenu::kSaveItem ? CNovelMenu::kSave : CNovelMenu::kLoad;
    ASSERT_TRUE(RunUntil(
        [&] {
          CNovelMenu* m = Mode<CModeNovel>()->Menu();
          return m->GetState() == page && m->GetSlotPage() == slot / 10 && m->GetSlotRow() == slot % 10;
        },
        [&] {
          CNovelMenu* m = Mode<CModeNovel>()->Menu();
          if (m->GetState() == CNovelMenu::kMain)
            Tap(m->GetMainItem() != item ? kKeyUp : kKeyButton1);
          else if (m->GetState() != page)
            Release();
          else if (m->GetSlotPage() != slot / 10)
            Tap(kKeyRight);
          else
            Tap(kKeyDown);
        },
        400));
  }

  // The last drawn frame into a file of the build tree, and its pixels kept for Pixel.
  std::string Shot(const char* name) {
    const std::string path = std::string(kShots) + "/" + name;
    gl::Device* core = platform::d3d8::CoreOf(app_.GetDevice());
    EXPECT_TRUE(core->WritePng(path)) << path;
    pixels_.assign(800 * 600, 0);
    EXPECT_TRUE(core->ReadPixels(gl::Rect{0, 0, 800, 600}, pixels_.data()));
    return path;
  }
  DWORD Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * 800 + x]; }
  // Pixels near the colour in a rectangle of the screen.
  int Count(int x0, int y0, int x1, int y1, DWORD rgb, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) n += vq::test::ColourNear(Pixel(x, y), rgb, tolerance);
    return n * 4;
  }

  static constexpr const char* kShots = VQ_STORY_SHOTS_DIR;
  fixtures::ScratchDir dir_;
  PollingClock clock_;
  platform::ScriptedInput keys_;
  CMainApp app_;
  vq::test::LogCapture log_;
  int frame_ = 0;
  std::vector<std::uint32_t> pixels_;
};

TEST_F(StoryBattleRun, ThroughTheRealBattleToTheWonLabelAndAfterALostOneIntoTheDefeatMode) {
  // The title menu's story item (7).
  ASSERT_TRUE(RunUntil([&] { return ModeNumber() == kModeStory; },
                       [&] {
                         CModeTitleMenu* t = Mode<CModeTitleMenu>();
                         if (!t || t->GetPhase() == CModeTitleMenu::kPhaseTitle)
                           Tap(kKeyButton1);
                         else if (t->GetPhase() == CModeTitleMenu::kPhaseMenu)
                           Tap(t->GetMenuCursor() != 7 ? kKeyDown : kKeyButton1);
                         else
                           Release();
                       },
                       3000));
  EXPECT_EQ(Info(kInfoGameType), kGameStory);

  // The first line: the meadow, the figure, the window and the text.
  ASSERT_TRUE(RunUntil([&] { return AtWait(""); }, [&] { Release(); }, 600));
  Wait(20);
  Shot("story_run_text.png");
  EXPECT_TRUE(vq::test::ColourNear(Pixel(290, 595), 0x408030, 4)) << "the meadow's ground";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 342), 0x6040A0 / 2 & 0x7F7F7F, 8)) << "the dress, behind the window";
  int bright = 0;
  for (int y = 80; y < 108; ++y)
    for (int x = 60; x < 400; ++x) bright += (Pixel(x, y) & 0xFF) > 0xE0;
  EXPECT_GT(bright, 50) << "the text's first line";

  // On the eve of the battle the player saves in slot 37.
  ASSERT_TRUE(RunUntil([&] { return AtWait("決戦前夜"); }, [&] { ReadOn(); }, 6000));
  const std::uint32_t evePosition = Mode<CModeNovel>()->Script().Position();
  OpenMenu();
  ToSlot(CNovelMenu::kSaveItem, kSlot);
  ASSERT_TRUE(RunUntil([&] { return fs::exists("savedata/nvsave37.dat"); }, [&] { Tap(kKeyButton1); }, 20));
  Wait(2);
  Shot("story_run_saved.png");
  // The page shows the slot filled (row 7: its chapter title) and the one above it empty.
  EXPECT_GT(Count(230, 400, 340, 426, 0xFFFFFF, 40), 100) << "slot 37's title";
  EXPECT_EQ(Count(230, 348, 340, 374, 0xFFFFFF, 40), 0) << "slot 36";
  const auto slot = writers::ReadBytes("savedata/nvsave37.dat");
  const std::string title = Sjis("第一話　北の城へ"), eve = Sjis("決戦前夜");
  ASSERT_EQ(slot.size(), kNovelSaveFixedBytes + title.size() + 1 + eve.size() + 1);
  EXPECT_EQ(writers::ReadI32(slot, 4), 2);
  EXPECT_EQ(writers::ReadI32(slot, 8), 1) << "the scenario";
  EXPECT_EQ(writers::ReadI32(slot, 12), 1) << "the label";
  EXPECT_EQ(static_cast<std::uint32_t>(writers::ReadI32(slot, 16)), evePosition);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&slot[34 + title.size() + 1])), eve);
  // Back out of the page and the menu.
  ASSERT_TRUE(RunUntil([&] { return !Mode<CModeNovel>()->Menu(); }, [&] { Tap(kKeyButton2); }, 200));

  // The battle request: the story's side against the computer, and won.
  ASSERT_TRUE(RunUntil([&] { return ModeNumber() != kModeStory; }, [&] { ReadOn(); }, 6000));
  EXPECT_EQ(ModeNumber(), kModeBattleReady);
  EXPECT_EQ(Info(kInfoStoryScenario), 1);
  EXPECT_EQ(Info(kInfoStoryLabel), 2);
  EXPECT_EQ(Info(kInfoCharacter + 0), 0);
  EXPECT_EQ(Info(kInfoCharacter + 1), 1);
  EXPECT_EQ(Info(kInfoKind + 0), kKindPlayer);
  EXPECT_EQ(Info(kInfoKind + 1), kKindComputer);
  EXPECT_EQ(Info(kInfoVariant + 0), 0) << "the menu's battle variant";
  EXPECT_TRUE(Info(kInfoVariant + 1) == 0 || Info(kInfoVariant + 1) == 1);
  EXPECT_EQ(Info(kInfoColour + 1), 1);
  EXPECT_EQ(Info(kInfoStage), 1);
  EXPECT_EQ(Info(kInfoRounds), 2) << "the request gave no rounds";
  EXPECT_EQ(Info(kInfoSecondWinLimit), 1);
  auto record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_GT(writers::ReadI32(record, 4 + 4), 0) << "scenario 1 read up to the request";
  Battle([&] { Fight(); }, "story_run_battle.png");
  EXPECT_EQ(Info(kInfoWinner), 0);
  ASSERT_EQ(ModeNumber(), kModeStory) << "a won battle goes back to the story";

  // The story goes on at label 2: the castle at dusk, the figure smiling.
  ASSERT_TRUE(RunUntil([&] { return AtWait("城門の前で"); }, [&] { Release(); }, 600));
  EXPECT_EQ(Mode<CModeNovel>()->Script().Scenario(), 1);
  EXPECT_EQ(Mode<CModeNovel>()->Script().Label(), 2);
  Wait(30);
  ASSERT_TRUE(
      RunUntil([&] { return Mode<CModeNovel>()->MenuVariables().windowHidden != 0; }, [&] { Tap(kKeyButton2); }, 20));
  Wait(20);
  Shot("story_run_resumed.png");
  ASSERT_TRUE(
      RunUntil([&] { return Mode<CModeNovel>()->MenuVariables().windowHidden == 0; }, [&] { Tap(kKeyButton2); }, 20));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(5, 2), 0x301040, 8)) << "the dusk sky's top";
  EXPECT_GT(Count(250, 280, 390, 400, 0x6040A0, 6), 2000) << "the dress at 40 % across";

  // The saved eve loaded back: the story stands before the battle again.
  OpenMenu();
  ToSlot(CNovelMenu::kLoadItem, kSlot);
  ASSERT_TRUE(RunUntil([&] { return !Mode<CModeNovel>()->Menu() && !Mode<CModeNovel>()->Restoring(); },
                       [&] { Tap(kKeyButton1); }, 100));
  EXPECT_EQ(Mode<CModeNovel>()->Script().Label(), 1);
  EXPECT_STREQ(Mode<CModeNovel>()->Script().LabelText(), eve.c_str());
  EXPECT_GE(Mode<CModeNovel>()->Script().Position(), evePosition);

  // This time the player does nothing and loses: the defeat mode.
  ASSERT_TRUE(RunUntil([&] { return ModeNumber() != kModeStory; }, [&] { ReadOn(); }, 6000));
  Battle([&] { Release(); });
  EXPECT_EQ(Info(kInfoWinner), 1);
  ASSERT_EQ(ModeNumber(), kModeStoryDefeat);
  EXPECT_EQ(Info(kInfoStoryScenario), 1) << "kept for the retry";
  ASSERT_TRUE(
      RunUntil([&] { return Mode<CModeNovelDefeat>()->GetPhase() == CModeBase::kPhaseRun; }, [&] { Release(); }, 200));
  Wait(2);
  Shot("story_run_defeat.png");
  EXPECT_TRUE(vq::test::ColourNear(Pixel(5, 2), 0x302040, 12)) << "the defeat screen's background";
  EXPECT_GT(Count(310, 280, 490, 320, 0xFFE080, 40), 200) << "the question";
  // Retry chosen: its answer opaque, the separator, give up at half alpha.
  EXPECT_GT(Count(300, 360, 350, 390, 0xFFFFFF, 24), 40) << "retry";
  EXPECT_GT(Count(390, 360, 410, 390, 0xFFFFFF, 24), 8) << "the separator";
  EXPECT_EQ(Count(450, 360, 500, 390, 0xFFFFFF, 60), 0) << "give up, dimmed";
  EXPECT_GT(Count(450, 360, 500, 390, 0x908898, 40), 20) << "give up, dimmed";

  // Retried: straight into the battle again, one continue counted, and won.
  ASSERT_TRUE(RunUntil([&] { return ModeNumber() != kModeStoryDefeat; }, [&] { Tap(kKeyButton1); }, 300));
  ASSERT_EQ(ModeNumber(), kModeBattle);
  EXPECT_EQ(Info(kInfoContinues), 1);
  Battle([&] { Fight(); });
  EXPECT_EQ(Info(kInfoWinner), 0);
  ASSERT_EQ(ModeNumber(), kModeStory);
  EXPECT_EQ(Mode<CModeNovel>()->Script().Label(), 2);

  // The story to its end and back to the title menu.
  ASSERT_TRUE(RunUntil([&] { return ModeNumber() != kModeStory; }, [&] { ReadOn(); }, 6000));
  EXPECT_EQ(ModeNumber(), kModeTitleMenu);
  EXPECT_EQ(Info(kInfoStoryScenario), 0);
  EXPECT_EQ(Info(kInfoStoryLabel), 0);
  EXPECT_EQ(Info(kInfoRounds), 2);
  EXPECT_EQ(Info(kInfoSecondWinLimit), 0);
  record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_EQ(writers::ReadI32(record, 4 + 4), -1) << "scenario 1 completed";
  EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
}

}  // namespace
