#pragma once
// Keys the game reads outside DirectInput (Escape on the title menu, F4 for
// the display switch). They count only while the game's own window has the
// keyboard focus, never from another program's window.
#include "platform/core/win32_types.h"

namespace vq4 {

// True while the key is down and the window is the focused one.
bool IsKeyDownInWindow(HWND window, int virtualKey);
// The same for the window of the process-wide application object.
bool IsAppKeyDown(int virtualKey);
// Escape, for the title menu.
bool IsAppEscapeDown();

}  // namespace vq4
