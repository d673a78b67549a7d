#pragma once
// What both editions' frames do alike with window messages: the system
// commands a full-screen display swallows, the activation WM_ACTIVATE gives,
// the cursor the device draws following the mouse, and the wait after a
// maximize switched the display.
#include "common/core/frame_clock.h"
#include "platform/core/win32_types.h"
#include "platform/win/winuser.h"

namespace vq {

// Resizing, moving, maximizing, the menu key and monitor power: a full-screen
// display would be lost to them.
inline bool SwallowedInFullScreen(WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MAXIMIZE:
    case SC_KEYMENU:
    case SC_MONITORPOWER:
      return true;
    default:
      return false;
  }
}

// `active` as a WM_ACTIVATE of this wParam leaves it.
inline int ActiveAfter(WPARAM wParam, int active) {
  const WORD kind = LOWORD(wParam);
  if (kind == WA_ACTIVE || kind == WA_CLICKACTIVE) return 1;
  if (kind == WA_INACTIVE) return 0;
  return active;
}

// Moves the device's cursor to where the mouse is in the window.
template <class Device>
void FollowMouse(HWND hwnd, Device* device) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  device->SetCursorPosition(p.x, p.y, 0);
}

// True while the key is down and `window` is the focused one: keys the games
// read outside DirectInput (Escape, F4) never count from another program's window.
inline bool IsKeyDownInWindow(HWND window, int virtualKey) {
  if (!window || GetForegroundWindow() != window) return false;
  return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// A maximize toggles the display; the maximize messages the toggle itself
// brings arrive while it settles and are passed over.
class SwitchSettle {
 public:
  // True while the last toggle settles; once past, forgets it.
  bool Settling(DWORD now) {
    if (settling && MsSince(now, until) < 0) return true;
    settling = false;
    return false;
  }
  void Toggled(DWORD now, DWORD settleMs) {
    settling = true;
    until = now + settleMs;
  }

 private:
  DWORD until = 0;
  bool settling = false;
};

}  // namespace vq
