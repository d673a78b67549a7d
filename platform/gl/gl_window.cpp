#include "platform/gl/gl_window.h"

#include <SDL2/SDL.h>

#include "platform/core/hwnd.h"

namespace platform {

bool EnsureVideo() {
  static const bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return ready;
}

HWND CreateGraphicsWindow(int width, int height, const char* title) {
  if (!EnsureVideo()) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  return RegisterWindow(window);
}

void DestroyGraphicsWindow(HWND window) {
  SDL_Window* sdlWindow = WindowFromHandle(window);
  UnregisterWindow(window);
  if (sdlWindow) SDL_DestroyWindow(sdlWindow);
}

}  // namespace platform
