/*
 * Runs the folder browser as a modal loop inside the owner window. Messages are pulled with
 * PeekMessageA. Those for the owner go first to the ImGui window, then to the browser's keys, then
 * to normal dispatch. Between batches of messages one frame is drawn and the loop sleeps 10 ms,
 * until the browser's state leaves kOpen. A close or quit that arrives meanwhile is remembered and
 * posted again after the loop, and a chosen folder becomes the next start.
 */
#include "tools/bmt/folder_chooser.h"

#include <chrono>
#include <thread>

#include "tools/bmt/folder_browser.h"
#include "tools/bmt/tool_shell.h"

namespace bmt {
namespace {

std::string g_start;

// Handles one message of the chooser's loop.
void Handle(const MSG& msg, HWND owner, platform::ImGuiWindow& ui, FolderBrowser& browser, bool& closeAfter) {
  if (msg.hwnd == owner) {
    // A message the ImGui window consumed is neither acted on nor dispatched.
    if (ui.HandleMessage(msg.message, msg.wParam, msg.lParam)) return;
    switch (msg.message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) browser.Cancel();
        if (msg.wParam == VK_RETURN) browser.Choose();
        if (msg.wParam == VK_BACK) browser.Up();
        return;
      case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam, so they are masked off; Alt+F4 arrives as
        // SC_CLOSE.
        if ((msg.wParam & 0xFFF0) != SC_CLOSE) break;
        [[fallthrough]];
      case WM_CLOSE:
        browser.Cancel();
        closeAfter = true;
        return;
      case WM_DROPFILES:
        // The drop is finished and its files are ignored while the chooser is open.
        DragFinish(reinterpret_cast<HDROP>(msg.wParam));
        return;
      case WM_PAINT:
        return;  // the chooser draws every frame
      default:
        break;
    }
  }
  // Messages for other windows, and the owner's other messages, take the normal path.
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void DrawFrame(platform::ImGuiWindow& ui, FolderBrowser& browser, int& listing) {
  // listing starts at -1 in ChooseOutputFolder, so the first frame always hands over the texts;
  // after that, only a new listing does.
  if (listing != browser.listing()) {
    listing = browser.listing();
    ui.NeedText(browser.Texts());
  }
  g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 255, 255), 1.0f, 0);
  if (SUCCEEDED(g_pd3dDevice->BeginScene())) {
    if (SUCCEEDED(ui.NewFrame())) {
      browser.Frame(kChooseFolderTitle);
      ui.Render();
    }
    g_pd3dDevice->EndScene();
  }
  g_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void SetChooserStart(const std::string& folder) { g_start = folder; }

void ConvertEachDroppedFile(HDROP drop, HWND owner,
                            const std::function<bool(const std::string& file, const std::string& folder)>& each) {
  std::string folder;
  if (ChooseOutputFolder(owner, folder)) {
    // With index 0xFFFFFFFF, DragQueryFileA returns the number of dropped files.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
      if (!each(DroppedFile(drop, i), folder)) break;
  }
  // The drop is finished whether the choice was made or cancelled.
  DragFinish(drop);
}

const std::string& ChooserStart() { return g_start; }

}  // namespace bmt

BOOL ChooseOutputFolder(HWND owner, std::string& folder) {
  // A null or destroyed owner gives FALSE without anything being shown.
  if (!owner || !IsWindow(owner)) return FALSE;
  platform::ImGuiWindow* ui = ToolUi();
  if (!ui) {
    bmt::ShowWrong(owner, bmt::kNoChooser);
    return FALSE;
  }
  // The title is handed over once; the browser's own texts follow in DrawFrame.
  ui->NeedText(kChooseFolderTitle);
  bmt::FolderBrowser browser(bmt::ChooserStart());
  bool closeAfter = false, quit = false;
  int quitCode = 0, listing = -1;
  while (browser.state() == bmt::FolderBrowser::State::kOpen) {
    MSG msg;
    // The state is checked before each message, so a key that chose or cancelled stops the batch
    // and leaves the rest queued for the owner's loop.
    while (browser.state() == bmt::FolderBrowser::State::kOpen && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is taken out of the queue here, so it is recorded and posted again after the loop
      // to end the tool's own loop.
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        browser.Cancel();
        break;
      }
      bmt::Handle(msg, owner, *ui, browser, closeAfter);
      // A window destroyed meanwhile takes the device and the dialogs with it.
      if (!IsWindow(owner) || !g_pd3dDevice) {
        browser.Cancel();
        break;
      }
    }
    // No frame is drawn once the answer is known.
    if (browser.state() != bmt::FolderBrowser::State::kOpen) break;
    bmt::DrawFrame(*ui, browser, listing);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The window shows its own content again; a close or quit asked for meanwhile goes on.
  PostMessageA(owner, WM_PAINT, 0, 0);
  if (closeAfter) PostMessageA(owner, WM_CLOSE, 0, 0);
  if (quit) PostQuitMessage(quitCode);
  // A cancel covers Escape, the Cancel button, a close, a quit and a lost window or device.
  if (browser.state() != bmt::FolderBrowser::State::kChosen) return FALSE;
  folder = browser.chosen();
  bmt::SetChooserStart(folder);
  return TRUE;
}
