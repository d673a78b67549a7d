#pragma once
// MessageBoxA as a sink: every box is printed to stderr and kept for tests;
// a real box appears only when a display exists and boxes are not turned off.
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

// Every box since the last ClearShownBoxes, oldest first (thread-safe copy).
std::vector<ShownBox> ShownBoxes();
void ClearShownBoxes();

// True when a real window system is reachable (not the offscreen or dummy driver).
bool DisplayAvailable();

}  // namespace platform
