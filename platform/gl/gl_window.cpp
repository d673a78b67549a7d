/*
 * Starts SDL video once and makes hidden OpenGL-capable windows registered as HWNDs, pinning every
 * shared library loaded along the way.
 */
#include "platform/gl/gl_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "platform/core/hwnd.h"

namespace platform {
namespace {

int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
  // The main program's entry has an empty name. RTLD_NOLOAD returns a handle only for a library
  // already loaded, RTLD_NODELETE keeps it mapped, and dlclose drops the reference just taken.
  if (info->dlpi_name && info->dlpi_name[0]) {
    if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
  return 0;
}

}  // namespace

void PinLoadedLibraries() { dl_iterate_phdr(PinLibrary, nullptr); }

bool EnsureVideo() {
  // Runs once, thread-safely, on the first call; a failed start is cached and never retried.
  static const bool ready = [] {
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    PinLoadedLibraries();
    return started;
  }();
  return ready;
}

HWND CreateGraphicsWindow(int width, int height, const char* title) {
  if (!EnsureVideo()) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  // Creating the window can load more driver libraries.
  PinLoadedLibraries();
  return RegisterWindow(window);
}

void DestroyGraphicsWindow(HWND window) {
  SDL_Window* sdlWindow = WindowFromHandle(window);
  UnregisterWindow(window);
  if (sdlWindow) SDL_DestroyWindow(sdlWindow);
}

}  // namespace platform
