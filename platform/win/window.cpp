/*
 * Keeps the table of window classes and windows behind Win32-style calls, each window a
 * WindowRecord tied to an SDL window and its handle. Creation looks up the class, converts outer
 * sizes to client sizes with FrameInsets, creates a hidden SDL window and then sends WM_CREATE;
 * showing, sizing, full screen and destruction keep the record's visible, minimised, maximised and
 * last-size fields in step and send WM_SIZE or activation messages after releasing the recursive
 * TableLock. Activation is held in g_active, and focus listeners hear of each change before the
 * window gets WM_ACTIVATE. Destroyed SDL windows are only hidden and parked until
 * DestroyRetiredWindows.
 */
#include <strings.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/hwnd.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"

namespace platform::win {
namespace {

// The class as registered; name is the owned copy, since the stored WNDCLASSEXA has its string
// pointers cleared.
struct ClassRecord {
  WNDCLASSEXA wc;
  std::string name;
  ATOM atom;
};

// Class names compare without regard to case, so registering "Main" and "MAIN" counts as a
// duplicate.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, ClassRecord, NoCase> g_classes;
// Each registration takes the next atom; atoms are not reused after unregistering.
ATOM g_nextAtom = 0xC000;  // registered class atoms live above 0xC000
// Owns every live window record; lookups are linear scans by handle or SDL window.
std::vector<std::unique_ptr<WindowRecord>> g_windows;
// SDL windows of destroyed handles, hidden and kept until DestroyRetiredWindows runs.
std::vector<SDL_Window*> g_retired;
// The handle that last received WA_ACTIVE, or null; read and written under TableLock.
HWND g_active = nullptr;
// Held while listeners hear of a change and while one is added, so that a
// new listener hears of the focus once, in order.
std::recursive_mutex g_focusMutex;
// Plain function values, compared by equality in AddFocusListener and RemoveFocusListener.
std::vector<FocusListener> g_focusListeners;

// Runs every listener synchronously in the order they were added.
void TellFocus(HWND hwnd, bool focused) {
  std::lock_guard<std::recursive_mutex> lock(g_focusMutex);
  for (FocusListener l : g_focusListeners) l(hwnd, focused);
}

// Captions and frames as the classic desktop draws them; the game sizes its
// window from these numbers.
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;

// The lambda runs once per process, so a failed video start is remembered and every later call
// also returns false.
bool EnsureVideo() {
  static const bool ready = [] {
    // Closing a window is its own event (WM_CLOSE); a quit request then
    // comes only from outside (Ctrl+C, a signal, the session ending).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Keep the GL library loaded for the life of the process: SDL would unload
    // it with the last OpenGL window, and the graphics layer keeps using it.
    SDL_GL_LoadLibrary(nullptr);
    return true;
  }();
  return ready;
}

// Sends synchronously, so the window procedure has seen the new size before the caller goes on.
void SendSize(HWND hwnd, WPARAM kind, int w, int h) { SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(w, h)); }

// Applies the caption/border part of a style to the SDL window.
void ApplyDecoration(WindowRecord& r) {
  // Full-screen windows keep their borderless state; the border comes back when ApplyDecoration
  // runs after leaving full screen.
  bool framed = (r.style & WS_CAPTION) || (r.style & WS_THICKFRAME);
  if (!r.fullscreen) SDL_SetWindowBordered(r.sdl, framed ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

// Recursive so that calls such as SetWindowLongA can reach GetWindowLongA, and window procedures
// can use table calls, with the lock already held.
std::recursive_mutex& TableLock() {
  static std::recursive_mutex m;
  return m;
}

// Takes no lock itself; callers hold TableLock while they use the pointer.
WindowRecord* FindRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (auto& r : g_windows)
    if (r->hwnd == hwnd) return r.get();
  return nullptr;
}

WindowRecord* FindRecordBySdl(SDL_Window* window) {
  if (!window) return nullptr;
  for (auto& r : g_windows)
    if (r->sdl == window) return r.get();
  return nullptr;
}

// Returns a copy so callers can post or destroy while iterating without the table lock.
std::vector<HWND> LiveWindows() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::vector<HWND> out;
  for (auto& r : g_windows) out.push_back(r->hwnd);
  return out;
}

WNDPROC ProcOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  return r ? r->proc : nullptr;
}

// Gives the frame on each side and the caption added on top. An overlapped window with a sizing
// frame and caption gets 4 on the sides and bottom and 4 + 19 = 23 on top; WS_BORDER alone gives 1
// all round, and no frame bits give 0.
RECT FrameInsets(DWORD style) {
  int side = 0;
  if (style & WS_THICKFRAME)
    side = kSizingFrame;
  else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME))
    side = kFixedFrame;
  else if (style & WS_BORDER)
    side = kBorder;
  // WS_CAPTION is two bits, so the caption counts only when both are set.
  int top = side + ((style & WS_CAPTION) == WS_CAPTION ? kCaption : 0);
  return RECT{side, top, side, side};
}

HWND ActiveWindow() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return g_active;
}

// Does nothing for an unknown handle or the window that is already active.
void Activate(HWND hwnd) {
  HWND previous;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (!FindRecord(hwnd) || g_active == hwnd) return;
    previous = g_active;
    g_active = hwnd;
  }
  // Listeners (the input devices) hear of it before the window does.
  if (previous) {
    TellFocus(previous, false);
    SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  // Keys held during the switch are forgotten, so no key stays down in the newly active window.
  ClearKeys();
  TellFocus(hwnd, true);
  SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

// Only the active window can be deactivated; any other handle leaves g_active alone.
void Deactivate(HWND hwnd) {
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (!hwnd || g_active != hwnd) return;
    g_active = nullptr;
  }
  ClearKeys();
  TellFocus(hwnd, false);
  SendMessageA(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
}

}  // namespace platform::win

using namespace platform::win;

// Returns 0 for a wrong cbSize, an empty or missing name, a missing procedure or a name already
// registered in any case.
ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc)
    return 0;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::string name = wc->lpszClassName;
  if (g_classes.count(name)) return 0;  // already registered
  // The record keeps a copy of the whole structure, so later changes to the caller's one have no
  // effect.
  ClassRecord rec{*wc, name, g_nextAtom++};
  rec.wc.lpszClassName = nullptr;  // the caller's text may not outlive the call
  rec.wc.lpszMenuName = nullptr;
  g_classes.emplace(name, rec);
  return rec.atom;
}

// Fails while any window of the class exists, and the name matches without regard to case.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  for (auto& r : g_windows)
    if (::strcasecmp(r->className.c_str(), className) == 0) return FALSE;  // still in use
  return g_classes.erase(className) ? TRUE : FALSE;
}

// Sizes are outer sizes including frame and caption, as in Win32; they are converted to the client
// size the SDL window takes.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WNDCLASSEXA wc;
  std::string cls;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    auto it = className ? g_classes.find(className) : g_classes.end();
    if (it == g_classes.end()) return nullptr;
    wc = it->second.wc;
    cls = it->second.name;
  }
  // Video is started on the first creation; if it cannot start no window is made.
  if (!EnsureVideo()) return nullptr;

  RECT in = FrameInsets(style);
  // An 800 by 600 overlapped window with sizing frame and caption becomes a 792 by 573 client area
  // (8 off the width, 23 + 4 off the height); CW_USEDEFAULT gives 640 by 480 and any result is at
  // least 1.
  int cw = width == CW_USEDEFAULT ? 640 : std::max(1, width - in.left - in.right);
  int ch = height == CW_USEDEFAULT || width == CW_USEDEFAULT ? 480 : std::max(1, height - in.top - in.bottom);
  int px = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x + in.left;
  // As in Win32, a default x makes SDL centre the window on both axes and y is not used.
  int py = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y + in.top;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) flags |= SDL_WINDOW_RESIZABLE;  // lets the desktop offer maximise
  if (!(style & (WS_CAPTION | WS_THICKFRAME))) flags |= SDL_WINDOW_BORDERLESS;
  std::string title = windowName ? windowName : "";
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), px, py, cw, ch, flags);
  if (!sdl) return nullptr;

  auto rec = std::make_unique<WindowRecord>();
  rec->sdl = sdl;
  rec->hwnd = platform::RegisterWindow(sdl);
  rec->className = cls;
  rec->title = title;
  rec->proc = wc.lpfnWndProc;
  rec->classCursor = wc.hCursor;
  // Visibility lives in r->visible, so the stored style never carries WS_VISIBLE; GetWindowLongA
  // adds it back.
  rec->style = style & ~WS_VISIBLE;
  rec->exStyle = exStyle;
  SDL_GetWindowSize(sdl, &rec->lastWidth, &rec->lastHeight);
  // Only top-level windows take an instance claim, which FindWindowA's cross-process check relies
  // on.
  if (!(style & WS_CHILD)) {
    rec->claim = std::make_unique<platform::InstanceClaim>();
    rec->claim->Acquire(cls, title);  // a copy elsewhere keeps its claim; this one just runs unclaimed
  }
  HWND hwnd = rec->hwnd;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    g_windows.push_back(std::move(rec));
  }

  // Fields follow CREATESTRUCTA's order, with height and width as given, before conversion to
  // client size.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // The record is already in the table, so the procedure can use its handle during WM_CREATE;
  // returning -1 destroys the window and makes creation fail.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The SDL window was created hidden; it appears only after WM_CREATE succeeds.
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return FindRecord(hwnd) ? TRUE : FALSE;
}

// Order: lose activation, WM_DESTROY, WM_NCDESTROY, then removal from the table, handle registry
// and queue.
BOOL DestroyWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  Deactivate(hwnd);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // The record is moved out under the lock and freed when this function returns.
  std::unique_ptr<WindowRecord> rec;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    auto it = std::find_if(g_windows.begin(), g_windows.end(), [&](auto& r) { return r->hwnd == hwnd; });
    if (it == g_windows.end()) return FALSE;  // destroyed while handling its own WM_DESTROY
    rec = std::move(*it);
    g_windows.erase(it);
    if (rec->fullscreen) SDL_SetWindowFullscreen(rec->sdl, 0);
    SDL_HideWindow(rec->sdl);
    // The SDL window stays alive, hidden, until DestroyRetiredWindows.
    g_retired.push_back(rec->sdl);
  }
  // Queued messages for the handle are dropped only after the handle is unregistered.
  platform::UnregisterWindow(hwnd);
  DropMessagesFor(hwnd);
  return TRUE;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
  bool wasVisible, firstShow = false, activate = false;
  WPARAM sizeKind = SIZE_RESTORED;
  bool sendSize = false;
  int w = 0, h = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    WindowRecord* r = FindRecord(hwnd);
    if (!r) return FALSE;
    // Any command other than hide and the minimise and maximise ones shows the window; the restore
    // commands also undo a minimised or maximised state.
    wasVisible = r->visible;
    switch (command) {
      case SW_HIDE:
        SDL_HideWindow(r->sdl);
        r->visible = false;
        break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
        SDL_ShowWindow(r->sdl);
        SDL_MinimizeWindow(r->sdl);
        r->visible = true;
        if (!r->minimized) {
          r->minimized = true;
          r->maximized = false;
          sendSize = true;
          sizeKind = SIZE_MINIMIZED;
        }
        break;
      case SW_MAXIMIZE:
        SDL_ShowWindow(r->sdl);
        SDL_MaximizeWindow(r->sdl);
        r->visible = true;
        activate = true;
        if (!r->maximized) {
          r->maximized = true;
          r->minimized = false;
          sendSize = true;
          sizeKind = SIZE_MAXIMIZED;
        }
        break;
      default: {
        bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWDEFAULT;
        SDL_ShowWindow(r->sdl);
        if (restore && (r->minimized || r->maximized)) {
          SDL_RestoreWindow(r->sdl);
          r->minimized = r->maximized = false;
          sendSize = true;
        }
        r->visible = true;
        activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
        if (command == SW_SHOW || restore) SDL_RaiseWindow(r->sdl);
        break;
      }
    }
    // The first time a window becomes visible it gets a WM_SIZE even if its state did not change.
    if (r->visible && !r->shownOnce) {
      r->shownOnce = true;
      firstShow = true;  // a window learns its size when first shown
    }
    SDL_GetWindowSize(r->sdl, &w, &h);
    r->lastWidth = w;
    r->lastHeight = h;
  }
  // A first show with no state change reports SIZE_RESTORED and the current size.
  if (firstShow && !sendSize) {
    sendSize = true;
    sizeKind = SIZE_RESTORED;
  }
  // Hidden and minimised windows lose activation before WM_SIZE; activation of shown windows comes
  // after WM_SIZE.
  if (command == SW_HIDE || sizeKind == SIZE_MINIMIZED) Deactivate(hwnd);
  if (sendSize) SendSize(hwnd, sizeKind, sizeKind == SIZE_MINIMIZED ? 0 : w, sizeKind == SIZE_MINIMIZED ? 0 : h);
  if (activate) Activate(hwnd);
  if (command != SW_HIDE) PostPaintOnce(hwnd);
  // Every command except SW_HIDE also queues one WM_PAINT.
  return wasVisible ? TRUE : FALSE;
}

// Paints are queued by ShowWindow, so this only reports whether the handle is live.
BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  return r && r->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  return r && r->minimized ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r || !rect) return FALSE;
  int w, h;
  SDL_GetWindowSize(r->sdl, &w, &h);
  *rect = RECT{0, 0, w, h};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r || !rect) return FALSE;
  int x, y, w, h;
  SDL_GetWindowPosition(r->sdl, &x, &y);
  SDL_GetWindowSize(r->sdl, &w, &h);
  // In full screen the window is borderless, so the window rectangle equals the client area on
  // screen.
  RECT in = r->fullscreen ? RECT{0, 0, 0, 0} : FrameInsets(r->style);
  *rect = RECT{x - in.left, y - in.top, x + w + in.right, y + h + in.bottom};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  bool resized = false, show = false, hide = false;
  int w = 0, h = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    WindowRecord* r = FindRecord(hwnd);
    if (!r) return FALSE;
    // Full screen ends only when both a move and a size are requested; a call with SWP_NOMOVE or
    // SWP_NOSIZE leaves it as it is.
    if (r->fullscreen && !(flags & (SWP_NOMOVE | SWP_NOSIZE))) {
      // Placing the window again means windowed display again.
      SDL_SetWindowFullscreen(r->sdl, 0);
      r->fullscreen = false;
      ApplyDecoration(*r);
    }
    if (r->maximized && !(flags & SWP_NOSIZE)) {
      SDL_RestoreWindow(r->sdl);
      r->maximized = false;
    }
    // cx and cy are outer sizes; the frame insets of the stored style turn them into the client
    // size, at least 1 by 1.
    RECT in = FrameInsets(r->style);
    if (!(flags & SWP_NOSIZE)) {
      int cw = std::max(1, cx - in.left - in.right), ch = std::max(1, cy - in.top - in.bottom);
      SDL_SetWindowSize(r->sdl, cw, ch);
    }
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(r->sdl, x + in.left, y + in.top);
    if (!(flags & SWP_NOZORDER)) {
      if (insertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(r->sdl, SDL_TRUE);
      if (insertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(r->sdl, SDL_FALSE);
    }
    SDL_GetWindowSize(r->sdl, &w, &h);
    // WM_SIZE goes out only when SDL reports a different size, so a request SDL ignores or clamps
    // is measured, not assumed.
    if (w != r->lastWidth || h != r->lastHeight) {
      r->lastWidth = w;
      r->lastHeight = h;
      resized = true;
    }
    // Showing and hiding go through ShowWindow after the lock is released, so they bring its
    // activation and WM_SIZE rules with them.
    show = (flags & SWP_SHOWWINDOW) && !r->visible;
    hide = (flags & SWP_HIDEWINDOW) && r->visible;
  }
  if (show) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (hide) ShowWindow(hwnd, SW_HIDE);
  if (resized) SendSize(hwnd, SIZE_RESTORED, w, h);
  return TRUE;
}

// Unknown handles and indices return 0.
LONG GetWindowLongA(HWND hwnd, int index) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r) return 0;
  switch (index) {
    case GWL_STYLE:
      // The state bits are built from the record's flags on every read.
      return static_cast<LONG>(r->style | (r->visible ? WS_VISIBLE : 0) | (r->minimized ? WS_MINIMIZE : 0) |
                               (r->maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE:
      return static_cast<LONG>(r->exStyle);
    case GWL_USERDATA:
      return r->userData;
    default:
      return 0;
  }
}

// Returns the previous value read through GetWindowLongA, or 0 for an unknown handle or index, in
// which case nothing changes.
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r) return 0;
  // This re-enters TableLock, which the recursive mutex allows.
  LONG old = GetWindowLongA(hwnd, index);
  switch (index) {
    case GWL_STYLE:
      // Visibility and the minimised/maximised state are not changed this way.
      r->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
      ApplyDecoration(*r);
      break;
    case GWL_EXSTYLE:
      r->exStyle = static_cast<DWORD>(value);
      break;
    case GWL_USERDATA:
      r->userData = value;
      break;
    default:
      return 0;
  }
  return old;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r) return FALSE;
  r->title = text ? text : "";
  SDL_SetWindowTitle(r->sdl, r->title.c_str());
  return TRUE;
}

// The menu flag and extended style are not used; client {0,0,640,480} with sizing frame and
// caption becomes {-4,-23,644,484}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (!rect) return FALSE;
  RECT in = FrameInsets(style);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

// A null class or title matches any window; names compare without regard to case, and the first
// match in creation order wins.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (auto& r : g_windows) {
      if (className && ::strcasecmp(r->className.c_str(), className) != 0) continue;
      if (windowName && ::strcasecmp(r->title.c_str(), windowName) != 0) continue;
      return r->hwnd;
    }
  }
  // A copy running in this working folder in another process. Its window
  // cannot be reached from here; the handle only tells that it exists.
  if (className && windowName && platform::InstanceClaim::HeldElsewhere(className, windowName))
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFFF0));
  // The handle for another process's copy is non-null but names no window in this table, so
  // IsWindow and the other calls treat it as unknown.
  return nullptr;
}

// Both return the same tracked active window.
HWND GetActiveWindow() { return ActiveWindow(); }
HWND GetForegroundWindow() { return ActiveWindow(); }

// The handle must be registered with an SDL window; the window is raised and then activated.
BOOL SetForegroundWindow(HWND hwnd) {
  SDL_Window* w = platform::WindowFromHandle(hwnd);
  if (!w) return FALSE;
  SDL_RaiseWindow(w);
  Activate(hwnd);
  return TRUE;
}

// Frame metrics are the constants FrameInsets uses, so game-side size arithmetic matches window
// creation.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      SDL_DisplayMode mode;
      // The desktop size of display 0; 1024 by 768 stands in when video or the mode query fails.
      if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return index == SM_CXSCREEN ? 1024 : 768;
      return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    case SM_CYCAPTION:
      return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kSizingFrame;
    default:
      return 0;
  }
}

namespace platform {

// Returns true when the window is already in the requested state, without touching it.
bool SetWindowFullscreen(HWND hwnd, bool fullscreen) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  if (!r) return false;
  if (r->fullscreen == fullscreen) return true;
  if (fullscreen && r->maximized) {
    SDL_RestoreWindow(r->sdl);  // the desktop's maximised state would outlive full screen
    r->maximized = false;
  }
  if (fullscreen) {
    // The full-screen state is the window manager's to grant; without one the
    // window would keep its size while the picture is made for the display.
    // A move and resize over the whole display the X server carries out
    // itself, so the window covers the display either way and the picture is
    // letterboxed into it.
    SDL_GetWindowPosition(r->sdl, &r->windowed.x, &r->windowed.y);
    SDL_GetWindowSize(r->sdl, &r->windowed.w, &r->windowed.h);
    SDL_Rect display{};
    // A negative display index from SDL falls back to display 0.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(r->sdl)), &display) == 0) {
      SDL_SetWindowBordered(r->sdl, SDL_FALSE);
      SDL_SetWindowPosition(r->sdl, display.x, display.y);
      SDL_SetWindowSize(r->sdl, display.w, display.h);
    }
  }
  // The record changes only if SDL accepts the switch.
  const bool switched = SDL_SetWindowFullscreen(r->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (switched) r->fullscreen = fullscreen;
  // When leaving full screen, and also when entering fails, the saved windowed rectangle is put
  // back; windowed.w stays 0 until a rectangle has been saved.
  if (!r->fullscreen && r->windowed.w > 0) {
    SDL_SetWindowSize(r->sdl, r->windowed.w, r->windowed.h);
    SDL_SetWindowPosition(r->sdl, r->windowed.x, r->windowed.y);
  }
  // Restores the border from the style once the window is windowed again.
  ApplyDecoration(*r);
  if (!switched) return false;
  // The new size is recorded without sending WM_SIZE.
  SDL_GetWindowSize(r->sdl, &r->lastWidth, &r->lastHeight);
  return true;
}

bool IsWindowFullscreen(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  WindowRecord* r = FindRecord(hwnd);
  return r && r->fullscreen;
}

// Largest rectangle of the source's aspect centred in the destination; a non-positive size returns
// the whole destination, clamped at 0.
RECT FitRect(int srcW, int srcH, int dstW, int dstH) {
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return RECT{0, 0, std::max(dstW, 0), std::max(dstH, 0)};
  // Compare dstW/srcW with dstH/srcH without rounding.
  long long wide = static_cast<long long>(dstW) * srcH, tall = static_cast<long long>(dstH) * srcW;
  // Example: 640x480 into 1920x1080 gives wide 921600 and tall 691200, so w = 691200 / 480 = 1440
  // and the result is {240,0,1680,1080}.
  int w = dstW, h = dstH;
  if (wide > tall)
    w = static_cast<int>(tall / srcH);  // bars left and right
  else
    h = static_cast<int>(wide / srcW);  // bars above and below
  // Odd leftovers put the extra pixel on the right or bottom.
  int x = (dstW - w) / 2, y = (dstH - h) / 2;
  return RECT{x, y, x + w, y + h};
}

// SDL windows of destroyed handles are freed only here.
void DestroyRetiredWindows() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  for (SDL_Window* w : g_retired) SDL_DestroyWindow(w);
  g_retired.clear();
}

// The number of hidden SDL windows still waiting for DestroyRetiredWindows.
int RetiredWindowCount() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return static_cast<int>(g_retired.size());
}

// Null and duplicate listeners are ignored.
void AddFocusListener(FocusListener listener) {
  std::lock_guard<std::recursive_mutex> lock(g_focusMutex);
  // While the focus mutex is held, a focus change on another thread waits until the new listener
  // has been told of the current window.
  if (!listener || std::find(g_focusListeners.begin(), g_focusListeners.end(), listener) != g_focusListeners.end())
    return;
  g_focusListeners.push_back(listener);
  // A listener that comes late still learns which window has the focus now.
  if (HWND active = ActiveWindow()) listener(active, true);
}

// Removes every equal entry; a listener that was never added is ignored.
void RemoveFocusListener(FocusListener listener) {
  std::lock_guard<std::recursive_mutex> lock(g_focusMutex);
  g_focusListeners.erase(std::remove(g_focusListeners.begin(), g_focusListeners.end(), listener),
                         g_focusListeners.end());
}

}  // namespace platform
