#pragma once
// MessageBoxA as a sink: every box is printed to stderr and kept for tests;
// a real box appears only when a display exists and boxes are not turned off.
// A box that asks (Yes/No, OK/Cancel) answers with the button pressed, or,
// when none appears, with the answer a test queued or else its first button.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace platform {

struct ShownBox {
  std::string caption;
  std::string text;
  UINT type;
};

// Boxes are turned off by the environment variable VQ_NO_MESSAGEBOX or by a test.
void SetMessageBoxesEnabled(bool enabled);
bool MessageBoxesEnabled();

// The boxes shown since the last ClearShownBoxes, oldest first (thread-safe
// copy). Only the newest kKeptBoxes are kept: a game that shows a box every
// frame for hours must not grow without end.
constexpr std::size_t kKeptBoxes = 256;
std::vector<ShownBox> ShownBoxes();
void ClearShownBoxes();

// Test surface: the answers (IDYES, IDNO, IDOK, IDCANCEL) the next boxes give
// when no real box appears, oldest first; ClearShownBoxes forgets them too.
void QueueMessageBoxAnswer(int answer);

// True when a real window system is reachable (not the offscreen or dummy driver).
bool DisplayAvailable();

}  // namespace platform
