#pragma once
// Windows for the graphics device when no window layer made one (tests, tools).
//
// The device draws into the SDL window behind the HWND it is given
// (platform::WindowFromHandle, platform/core/hwnd.h). Any SDL window registered there
// will do, as long as it was created with SDL_WINDOW_OPENGL.
#include "platform/core/win32_types.h"

namespace platform {

// Starts SDL's video subsystem once for the life of the process; it is never shut
// down, so that the GL driver stays loaded. False when SDL cannot start it.
bool EnsureVideo();

// A hidden window of the given client size, able to carry an OpenGL context, with a
// registered handle. Null when SDL cannot make one.
HWND CreateGraphicsWindow(int width, int height, const char* title);
// Unregisters and destroys a window made by CreateGraphicsWindow.
void DestroyGraphicsWindow(HWND window);

// Keeps every library loaded so far mapped until the process ends. The GL driver's
// libraries are otherwise unloaded by exit-time destructors before the leak checker
// looks at the heap, which leaves the allocations they keep without the library names
// that the leak suppressions match. Called after the video system, a window or a GL
// context has loaded new libraries.
void PinLoadedLibraries();

}  // namespace platform
