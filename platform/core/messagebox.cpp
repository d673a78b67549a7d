#include "platform/core/messagebox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::vector<ShownBox> g_boxes;
std::atomic<int> g_enabled{-1};  // -1: not decided yet, read the environment

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

void SetMessageBoxesEnabled(bool enabled) { g_enabled.store(enabled ? 1 : 0); }

bool MessageBoxesEnabled() {
  int e = g_enabled.load();
  if (e < 0) {
    e = EnvSet("VQ_NO_MESSAGEBOX") ? 0 : 1;
    g_enabled.store(e);
  }
  return e == 1;
}

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

std::vector<ShownBox> ShownBoxes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_boxes;
}

void ClearShownBoxes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_boxes.clear();
}

}  // namespace platform

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "Error";
  std::fprintf(stderr, "[%s] %s%s", c, t, (*t && t[std::strlen(t) - 1] == '\n') ? "" : "\n");
  {
    std::lock_guard<std::mutex> lock(platform::g_mutex);
    platform::g_boxes.push_back({c, t, type});
  }
  if (platform::MessageBoxesEnabled() && platform::DisplayAvailable()) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, c, t, nullptr);
  }
  if ((type & 0x0F) == MB_YESNO) return IDYES;
  return IDOK;
}
