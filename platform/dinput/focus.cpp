/*
 * Records, per window and under one mutex, whether it has the focus and how many times it lost it;
 * SetWindowFocus feeds the table, directly or as the window services' focus listener.
 */
#include "platform/dinput/focus.h"

#include <mutex>
#include <unordered_map>

#include "platform/win/window_services.h"

namespace platform {
namespace {

struct FocusState {
  bool focused = false;
  unsigned losses = 0;
};

std::mutex g_mutex;
std::unordered_map<HWND, FocusState> g_windows;

}  // namespace

void SetWindowFocus(HWND window, bool focused) {
  if (!window) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // A window not yet seen gets an unfocused entry with no losses.
  FocusState& state = g_windows[window];
  // Only a change from focused to unfocused counts, so repeated lost reports add one loss.
  if (state.focused && !focused) ++state.losses;
  state.focused = focused;
}

void ListenToWindowFocus() { AddFocusListener(&SetWindowFocus); }

bool WindowHasFocus(HWND window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_windows.find(window);
  return it != g_windows.end() && it->second.focused;
}

unsigned WindowFocusLosses(HWND window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_windows.find(window);
  return it == g_windows.end() ? 0 : it->second.losses;
}

}  // namespace platform
