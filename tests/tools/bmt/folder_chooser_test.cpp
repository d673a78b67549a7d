// The output folder chooser: the browser lists folders only, moves up and
// down the tree, and the chooser drawn in the tool's window answers clicks,
// keys and the window's close button.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtconv.h"
#include "tools/bmt/folder_browser.h"

namespace {

using bmt_test::ToolSession;
namespace fs = std::filesystem;

class FolderBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"beta", "alpha", ".hidden", "alpha/inner"}) fs::create_directory(dir_.path() + "/" + d);
    std::ofstream(dir_.path() + "/file.tga") << "x";
    fs::create_directory_symlink(dir_.path() + "/alpha", dir_.path() + "/link");
  }
  fixtures::TempDir dir_{"vq_chooser"};
};

TEST_F(FolderBrowserTest, ListsVisibleFoldersOnlySorted) {
  bmt::FolderBrowser browser(dir_.path());
  EXPECT_EQ(browser.folder(), dir_.path());
  EXPECT_EQ(browser.subfolders(), (std::vector<std::string>{"alpha", "beta", "link"}));
  EXPECT_EQ(browser.state(), bmt::FolderBrowser::State::kOpen);
}

TEST_F(FolderBrowserTest, MovesDownAndUpAndChoosesTheMarkedOrTheShownFolder) {
  bmt::FolderBrowser browser(dir_.path() + "/");
  EXPECT_FALSE(browser.Enter("file.tga"));
  EXPECT_FALSE(browser.Enter(".hidden"));
  ASSERT_TRUE(browser.Enter("alpha"));
  EXPECT_EQ(browser.folder(), dir_.path() + "/alpha");
  EXPECT_EQ(browser.subfolders(), (std::vector<std::string>{"inner"}));
  browser.Up();
  EXPECT_EQ(browser.folder(), dir_.path());
  browser.Select(1);
  browser.Choose();
  EXPECT_EQ(browser.chosen(), dir_.path() + "/beta");

  bmt::FolderBrowser root("/");
  root.Up();
  EXPECT_EQ(root.folder(), "/");
  root.Choose();
  EXPECT_EQ(root.chosen(), "/");
}

TEST_F(FolderBrowserTest, OpensAtTheNearestFolderThatExists) {
  bmt::FolderBrowser browser(dir_.path() + "/alpha/gone/deeper");
  EXPECT_EQ(browser.folder(), dir_.path() + "/alpha");
}

// Cancels the chooser if it is still open after 30 seconds, so that clicks
// that miss fail the test instead of leaving it waiting.
class Watchdog {
 public:
  explicit Watchdog(HWND hwnd)
      : thread_([this, hwnd] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; }))
            PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

class ChooserTest : public FolderBrowserTest {
 protected:
  // Where the chooser will put its controls: the layout of one frame drawn
  // with the tool's own dialogs, for the same folder.
  bmt::FolderBrowser::Layout LayoutAt(const std::string& folder) {
    bmt::FolderBrowser browser(folder);
    platform::ImGuiWindow* ui = ToolUi();
    EXPECT_NE(ui, nullptr);
    ui->NeedText(browser.Texts() + kChooseFolderTitle);
    for (int frame = 0; frame < 2; ++frame) {
      g_pd3dDevice->BeginScene();
      ui->NewFrame();
      browser.Frame(kChooseFolderTitle);
      ui->Render();
      g_pd3dDevice->EndScene();
    }
    return browser.layout();
  }

  void Click(POINT at) {
    PostMessageA(session_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessageA(session_.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(session_.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }

  ToolSession session_{bmtconv::Tool()};
};

TEST_F(ChooserTest, ClickingAFolderThenOkChoosesIt) {
  bmt::FolderBrowser::Layout layout = LayoutAt(dir_.path());
  ASSERT_GE(layout.rows.size(), 2u);
  EXPECT_EQ(layout.rows[1].first, 1);
  bmt::SetChooserStart(dir_.path());
  Click(layout.rows[1].second);  // "beta"
  Click(layout.ok);
  std::string folder;
  Watchdog watchdog(session_.hwnd());
  EXPECT_TRUE(ChooseOutputFolder(session_.hwnd(), folder));
  EXPECT_EQ(folder, dir_.path() + "/beta");
  EXPECT_EQ(bmt::ChooserStart(), folder);  // the next choice opens there
}

TEST_F(ChooserTest, TheCancelButtonAndEscapeCancel) {
  bmt::FolderBrowser::Layout layout = LayoutAt(dir_.path());
  bmt::SetChooserStart(dir_.path());
  Click(layout.cancel);
  std::string folder = "unchanged";
  {
    Watchdog watchdog(session_.hwnd());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ChooseOutputFolder(session_.hwnd(), folder));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));  // the click, not the watchdog
  }
  EXPECT_EQ(folder, "unchanged");
  PostMessageA(session_.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(ChooseOutputFolder(session_.hwnd(), folder));
  PostMessageA(session_.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(ChooseOutputFolder(session_.hwnd(), folder));
  EXPECT_EQ(folder, dir_.path());
}

TEST_F(ChooserTest, TheChooserIsDrawnInTheToolsWindow) {
  LayoutAt(dir_.path());
  // The dialog's light window over the white client area, with its darker title bar at the top.
  DWORD title = platform::d3d9::ReadPixel(g_pd3dDevice, 150, 5) & 0xFFFFFF;
  DWORD body = platform::d3d9::ReadPixel(g_pd3dDevice, 150, 80) & 0xFFFFFF;
  EXPECT_NE(title, body);
  EXPECT_NE(title, 0xFFFFFFu);
}

TEST_F(FolderBrowserTest, ClosingTheToolsWindowCancelsTheChooserAndTheCloseGoesOn) {
  // The close button, and Alt+F4 (which the window turns into the close command).
  for (UINT message : {WM_CLOSE, WM_SYSCOMMAND}) {
    ToolSession session(bmtconv::Tool());
    bmt::SetChooserStart(dir_.path());
    PostMessageA(session.hwnd(), message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
    std::string folder;
    EXPECT_FALSE(ChooseOutputFolder(session.hwnd(), folder)) << message;
    EXPECT_TRUE(IsWindow(session.hwnd()));
    EXPECT_NE(g_pd3dDevice, nullptr);
    session.Pump();
    EXPECT_FALSE(IsWindow(session.hwnd())) << message;  // the close reached the window after the chooser
  }
}

TEST_F(ChooserTest, FilesDroppedWhileChoosingAreIgnored) {
  bmt::SetChooserStart(dir_.path());
  ASSERT_TRUE(platform::SimulateFileDrop(session_.hwnd(), {dir_.path() + "/file.tga"}));
  platform::PumpWindowEvents();
  PostMessageA(session_.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  std::string folder;
  EXPECT_TRUE(ChooseOutputFolder(session_.hwnd(), folder));
  EXPECT_EQ(platform::LiveDrops(), 0);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

}  // namespace
