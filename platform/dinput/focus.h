#pragma once
// Which windows have the keyboard focus, as the input devices see it. Once
// DirectInput is created it listens to the window services' focus reports
// (SDL's focus events: gained true, lost or destroyed false); tests set it
// directly. A window never reported has no focus, so a foreground input
// device cannot be acquired for it.
#include "platform/core/win32_types.h"

namespace platform {

void SetWindowFocus(HWND window, bool focused);
// Starts listening to the window services' focus reports (once per process).
void ListenToWindowFocus();
bool WindowHasFocus(HWND window);
// How many times the window has lost the focus so far. A device acquired
// before a loss has lost its input even when the focus is back by now.
unsigned WindowFocusLosses(HWND window);

}  // namespace platform
