/*
 * Maps opaque HWND values to SDL windows in one table guarded by a mutex. Registering a window
 * that already has a handle returns that same handle.
 */
#include "platform/core/hwnd.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

std::mutex g_mutex;
std::unordered_map<std::uintptr_t, SDL_Window*> g_windows;
std::uintptr_t g_next = 0x10000;  // handles are small numbers, never valid pointers

}  // namespace

HWND RegisterWindow(SDL_Window* window) {
  if (!window) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& [h, w] : g_windows)
    if (w == window) return reinterpret_cast<HWND>(h);
  std::uintptr_t h = g_next;
  // Handles are never reused: a window that is unregistered and registered again gets a new value,
  // 0x10 above the last one handed out.
  g_next += 0x10;
  g_windows[h] = window;
  return reinterpret_cast<HWND>(h);
}

SDL_Window* WindowFromHandle(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == g_windows.end() ? nullptr : it->second;
}

HWND HandleFromWindow(SDL_Window* window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& [h, w] : g_windows)
    if (w == window) return reinterpret_cast<HWND>(h);
  return nullptr;
}

void UnregisterWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

}  // namespace platform
