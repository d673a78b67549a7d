#pragma once
// What the window services offer beyond the Windows names: full screen without
// a display-mode switch, the letterbox the graphics layer presents into, focus
// listeners, and a test surface.
#include "platform/win/winuser.h"

namespace platform {

// Full screen on Linux is a borderless window covering its display; the
// display mode never changes. The graphics layer scales the back buffer into
// FitRect of the window's drawable size.
bool SetWindowFullscreen(HWND hwnd, bool fullscreen);
bool IsWindowFullscreen(HWND hwnd);

// The largest rectangle with the aspect of src x srcH centred in dstW x dstH
// (bars left and right or above and below), in the destination's pixels.
RECT FitRect(int srcW, int srcH, int dstW, int dstH);

// DestroyWindow hides the SDL window but keeps it, because a graphics device
// may still hold a GL context made on it (on Windows a device outlives its
// window). Call this once no device uses destroyed windows any more.
void DestroyRetiredWindows();
int RetiredWindowCount();

// Called on the main thread when one of our windows gains (true) or loses
// (false) the keyboard focus, before the window hears WM_ACTIVATE. A listener
// added while a window has the focus is told of that window at once. Adding
// the same listener again changes nothing.
using FocusListener = void (*)(HWND hwnd, bool focused);
void AddFocusListener(FocusListener listener);
void RemoveFocusListener(FocusListener listener);

// Turns pending SDL events into messages (PeekMessageA and GetMessageA do this
// themselves).
void PumpWindowEvents();

// Test surface: the cursor position GetCursorPos reports until the mouse moves.
void SetCursorScreenPos(int x, int y);
// The cursor handle last given to SetCursor (null: hidden).
HCURSOR CurrentCursor();
// Forgets posted messages, the quit request and the key states (between tests).
void ResetMessageQueue();

}  // namespace platform
