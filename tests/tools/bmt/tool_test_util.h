#pragma once
// A texture tool's window in the test process, opened as its WinMain opens
// it, with messages dispatched as its loop dispatches them; files dropped on
// it and the output folder chooser answered by key, as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/messagebox.h"
#include "platform/win/shellapi.h"
#include "platform/win/window_services.h"
#include "tools/bmt/folder_chooser.h"
#include "tools/bmt/tool_shell.h"

namespace bmt_test {

// What the user does when the chooser opens.
enum class Chooser { kNotAsked, kChoose, kCancel };

class ToolSession {
 public:
  explicit ToolSession(const bmt::ToolWindow& tool) : tool_(tool) {
    platform::ResetMessageQueue();
    platform::ClearShownBoxes();
    hwnd_ = bmt::OpenToolWindow(Instance(), tool_);
    EXPECT_NE(hwnd_, nullptr);
    Pump();
  }
  ~ToolSession() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    Pump();
    UnregisterClassA(bmt::kClassName, Instance());
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
    platform::ClearShownBoxes();
    EXPECT_EQ(platform::LiveDrops(), 0);
  }
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Dispatches what is pending, as the tool's loop does, until nothing is left.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;  // the window's end; the session closes it anyway
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      if (tool_.afterMessage) tool_.afterMessage();
    }
  }

  // Drops the files on the window and lets the tool handle the drop; the
  // chooser, when it opens at `folder`, is answered with Enter or Escape.
  void Drop(const std::vector<std::string>& files, Chooser chooser = Chooser::kNotAsked,
            const std::string& folder = "") {
    bmt::SetChooserStart(folder);
    ASSERT_TRUE(platform::SimulateFileDrop(hwnd_, files));
    platform::PumpWindowEvents();  // the drop is queued before the answer
    if (chooser != Chooser::kNotAsked)
      PostMessageA(hwnd_, WM_KEYDOWN, chooser == Chooser::kChoose ? VK_RETURN : VK_ESCAPE, 0);
    Pump();
  }

  // The texts of the boxes shown so far.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const platform::ShownBox& b : platform::ShownBoxes()) out.push_back(b.text);
    return out;
  }

 private:
  static HINSTANCE Instance() {
    static char tag;
    return reinterpret_cast<HINSTANCE>(&tag);
  }

  bmt::ToolWindow tool_;
  HWND hwnd_ = nullptr;
};

// True when some box's text starts with `start`.
inline bool ShownBoxStartingWith(const std::string& start) {
  for (const platform::ShownBox& b : platform::ShownBoxes())
    if (b.text.rfind(start, 0) == 0) return true;
  return false;
}

}  // namespace bmt_test
