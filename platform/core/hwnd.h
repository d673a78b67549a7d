#pragma once
// Window handles. An HWND is an opaque handle that names one SDL window; the
// window services create the SDL window and register it here, and the
// graphics layer finds the SDL window of the HWND it is given.
#include "platform/core/win32_types.h"

struct SDL_Window;

namespace platform {

// Returns a new handle for the window (never null for a non-null window).
HWND RegisterWindow(SDL_Window* window);
// The SDL window behind a handle, or null for an unknown or destroyed handle.
SDL_Window* WindowFromHandle(HWND hwnd);
// The handle of an SDL window (for events), or null.
HWND HandleFromWindow(SDL_Window* window);
void UnregisterWindow(HWND hwnd);

}  // namespace platform
