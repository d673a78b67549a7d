/*
 * Shows a message box through SDL when boxes are enabled and a display is present, and always logs
 * the box to stderr and records it for tests. MessageBoxA consumes one queued answer per box, if
 * there is one. It returns the button pressed in a real box, else that queued answer, else the
 * kind's first button. The box history and the answer queue share g_mutex.
 */
#include "platform/core/messagebox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::deque<ShownBox> g_boxes;
std::deque<int> g_answers;
std::atomic<int> g_enabled{-1};  // -1: not decided yet, read the environment

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  // An unset, empty or "0" value all count as off.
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
  // The offscreen and dummy SDL drivers cannot show boxes even when a display variable is set.
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

std::vector<ShownBox> ShownBoxes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return std::vector<ShownBox>(g_boxes.begin(), g_boxes.end());
}

void ClearShownBoxes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_boxes.clear();
  g_answers.clear();
}

void QueueMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers.push_back(answer);
}

namespace {

// The buttons of a box kind, first the default one.
std::vector<std::pair<int, const char*>> ButtonsOf(UINT type) {
  switch (type & 0x0F) {
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

// A real box with the kind's buttons; the button pressed (closing the box
// picks the last one, as Escape does), or 0 when none could be shown.
int ShowRealBox(const char* caption, const char* text, UINT type) {
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  // The low nibble of the type picks the buttons and the next nibble picks the icon; any other
  // icon stays informational.
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  std::vector<std::pair<int, const char*>> kinds = ButtonsOf(type);
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    Uint32 keys = 0;
    if (i == 0) keys |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i + 1 == kinds.size()) keys |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({keys, kinds[i].first, kinds[i].second});
  }
  SDL_MessageBoxData data{flags, nullptr, caption, text, static_cast<int>(buttons.size()), buttons.data(), nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return 0;
  // A pressed value of 0 or less is taken as the last button, the one Escape selects.
  return pressed > 0 ? pressed : kinds.back().first;
}

}  // namespace

}  // namespace platform

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "Error";
  // A newline is added unless the text already ends with one, so empty text still prints one.
  std::fprintf(stderr, "[%s] %s%s", c, t, (*t && t[std::strlen(t) - 1] == '\n') ? "" : "\n");
  int queued = 0;
  {
    std::lock_guard<std::mutex> lock(platform::g_mutex);
    // The history is capped: once it holds kKeptBoxes entries, the oldest is dropped first.
    if (platform::g_boxes.size() == platform::kKeptBoxes) platform::g_boxes.pop_front();
    platform::g_boxes.push_back({c, t, type});
    // An answer is consumed even when a real box is shown next, so queued answers stay matched to
    // the boxes in order.
    if (!platform::g_answers.empty()) {
      queued = platform::g_answers.front();
      platform::g_answers.pop_front();
    }
  }
  if (platform::MessageBoxesEnabled() && platform::DisplayAvailable()) {
    if (int pressed = platform::ShowRealBox(c, t, type)) return pressed;
  }
  if (queued) return queued;
  return platform::ButtonsOf(type).front().first;
}
