/*
 * Turns SDL drag-and-drop events into WM_DROPFILES messages. DropEvent gathers a drop's paths per
 * SDL window between begin and complete. Deliver then wraps them in a new HDROP, registers it in
 * g_live and posts it to the window, which reads it with DragQueryFileA and frees it with
 * DragFinish. Those calls act only on handles found in g_live under g_dropMutex.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/hwnd.h"
#include "platform/win/shellapi.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"

// A drop handle is a list of paths made when the desktop finishes a drop and
// kept until the window gives it back with DragFinish.
struct HDROP__ {
  std::vector<std::string> files;
};

namespace platform::win {
namespace {

std::mutex g_dropMutex;
std::set<HDROP> g_live;
// Files of drops the desktop has begun and not completed, by SDL window id.
std::map<Uint32, std::vector<std::string>> g_pending;

bool Live(HDROP drop) {
  std::lock_guard<std::mutex> lock(g_dropMutex);
  return g_live.count(drop) != 0;
}

bool AcceptsFiles(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

// Falls back to the active window when the SDL window yields no handle. Nothing is posted for an
// empty drop or for a window without WS_EX_ACCEPTFILES, and a handle that cannot be posted is
// finished at once.
void Deliver(Uint32 windowId, std::vector<std::string> files) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  HWND hwnd = window ? platform::HandleFromWindow(window) : nullptr;
  if (!hwnd) hwnd = ActiveWindow();
  if (!hwnd || files.empty() || !AcceptsFiles(hwnd)) return;
  HDROP drop = new HDROP__{std::move(files)};
  {
    std::lock_guard<std::mutex> lock(g_dropMutex);
    g_live.insert(drop);
  }
  if (!PostMessageA(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) DragFinish(drop);
}

}  // namespace

void DropEvent(const SDL_DropEvent& e) {
  switch (e.type) {
    case SDL_DROPBEGIN: {
      std::lock_guard<std::mutex> lock(g_dropMutex);
      // A new begin discards any files left from an unfinished earlier drop on the same window.
      g_pending[e.windowID].clear();
      break;
    }
    case SDL_DROPFILE: {
      if (e.file) {
        std::lock_guard<std::mutex> lock(g_dropMutex);
        // A file arriving without a begin still creates the window's list through operator[].
        g_pending[e.windowID].emplace_back(e.file);
      }
      break;
    }
    case SDL_DROPCOMPLETE: {
      std::vector<std::string> files;
      {
        std::lock_guard<std::mutex> lock(g_dropMutex);
        auto it = g_pending.find(e.windowID);
        // A complete with no gathered list delivers nothing.
        if (it == g_pending.end()) break;
        files = std::move(it->second);
        g_pending.erase(it);
      }
      Deliver(e.windowID, std::move(files));
      break;
    }
    default:
      break;  // dropped text is not offered
  }
  // The handler owns the event's file string, so it is freed for every event type.
  if (e.file) SDL_free(e.file);
}

void FinishUndeliveredDrop(const MSG& m) {
  if (m.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(m.wParam));
}

}  // namespace platform::win

using namespace platform::win;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (!IsWindow(hwnd)) return;
  DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  ex = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES);
  SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  if (!drop || !Live(drop)) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
  if (index >= drop->files.size()) return 0;
  const std::string& name = drop->files[index];
  if (!file || size == 0) return static_cast<UINT>(name.size());
  // Copies at most size-1 characters and terminates the string; a 10-character name with size 5
  // copies 4 and returns 4.
  UINT n = std::min<UINT>(static_cast<UINT>(name.size()), size - 1);
  std::memcpy(file, name.data(), n);
  file[n] = 0;
  return n;
}

void DragFinish(HDROP drop) {
  {
    std::lock_guard<std::mutex> lock(g_dropMutex);
    // Unknown or already finished handles are ignored, so a second DragFinish does nothing.
    if (!g_live.erase(drop)) return;
  }
  delete drop;
}

namespace platform {

bool SimulateFileDrop(HWND hwnd, const std::vector<std::string>& paths) {
  SDL_Window* window = WindowFromHandle(hwnd);
  if (!window) return false;
  Uint32 id = SDL_GetWindowID(window);
  auto push = [id](Uint32 type, const char* file) {
    SDL_Event e{};
    e.drop.type = type;
    e.drop.windowID = id;
    e.drop.file = file ? SDL_strdup(file) : nullptr;
    if (SDL_PushEvent(&e) == 1) return true;
    SDL_free(e.drop.file);
    return false;
  };
  bool ok = push(SDL_DROPBEGIN, nullptr);
  // push is called first so every file is pushed even after a failure; the result is true only
  // when every event was queued.
  for (const std::string& path : paths) ok = push(SDL_DROPFILE, path.c_str()) && ok;
  return push(SDL_DROPCOMPLETE, nullptr) && ok;
}

int LiveDrops() {
  std::lock_guard<std::mutex> lock(platform::win::g_dropMutex);
  return static_cast<int>(platform::win::g_live.size());
}

}  // namespace platform
