/*
 * Turns SDL window, keyboard, mouse, drop and quit events into Win32-style messages, holds posted
 * messages in one process-wide queue, and runs the Peek/Get/Translate/Dispatch loop over it.
 * PeekMessageA first pumps SDL on the calling thread; the translators then either call a window
 * procedure at once (WM_SIZE, WM_SETCURSOR, activation) or append to the queue through Post. Take
 * hands queued messages out in posting order under g_queueMutex, and gives the pending quit
 * request only once nothing matching the filter is left. Other threads may post; the condition
 * variable wakes a waiting GetMessageA when video is not initialised.
 */
#include <chrono>
#include <condition_variable>
#include <deque>

#include "platform/core/hwnd.h"
#include "platform/core/mmtime.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"

namespace platform::win {
namespace {

// One queue for the process: the game keeps all its windows on one thread,
// and other threads only post.
std::mutex g_queueMutex;
// Notified after every post and after PostQuitMessage; only the non-video wait in GetMessageA
// listens to it.
std::condition_variable g_queueSignal;
// Posted messages in arrival order; Take scans from the front, so the oldest matching message
// wins.
std::deque<MSG> g_posted;
// Kept apart from the deque so that a quit is reported after every message posted before or after
// it.
bool g_quitPending = false;
int g_quitCode = 0;

// A null hwnd matches every window, and a 0..0 range matches every message, as in PeekMessage
// filters.
bool InFilter(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stamps the post time and the cursor's screen position, which Take later copies out unchanged.
  MSG m{hwnd, message, wParam, lParam, timeGetTime(), CursorScreenPos()};
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_posted.push_back(m);
  }
  // Notification happens after the lock is released, so a woken waiter can take the lock at once.
  g_queueSignal.notify_all();
}

// Null when SDL no longer knows the id or the window has no registered handle.
HWND HandleOfWindowId(Uint32 id) {
  SDL_Window* w = SDL_GetWindowFromID(id);
  return w ? platform::HandleFromWindow(w) : nullptr;
}

void WindowEvent(const SDL_WindowEvent& e) {
  HWND hwnd = HandleOfWindowId(e.windowID);
  if (!hwnd) return;
  // The state changes are worked out under the table lock and the messages are sent after it, so
  // the window procedure runs without the lock held; kind stays SIZE_RESTORED for restore and
  // plain size changes.
  bool sendSize = false;
  WPARAM kind = SIZE_RESTORED;
  int w = 0, h = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    WindowRecord* r = FindRecord(hwnd);
    if (!r) return;
    SDL_GetWindowSize(r->sdl, &w, &h);
    switch (e.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!r->minimized) {
          r->minimized = true;
          r->maximized = false;
          sendSize = true;
          kind = SIZE_MINIMIZED;
        }
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // In full screen the desktop may report the window as maximised; that
        // is not a request to switch again.
        if (!r->maximized && !r->fullscreen) {
          r->maximized = true;
          r->minimized = false;
          sendSize = true;
          kind = SIZE_MAXIMIZED;
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (r->minimized || r->maximized) {
          r->minimized = r->maximized = false;
          sendSize = true;
        }
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Sizes while minimised or maximised are left to the matching state events, and a repeat
        // of the last size sends nothing; for example 640x480 becoming 800x600 in a restored
        // window sends WM_SIZE SIZE_RESTORED with 800 and 600.
        if ((w != r->lastWidth || h != r->lastHeight) && !r->minimized && !r->maximized) sendSize = true;
        break;
      case SDL_WINDOWEVENT_SHOWN:
        r->visible = true;
        break;
      case SDL_WINDOWEVENT_HIDDEN:
        r->visible = false;
        break;
      default:
        break;
    }
    // A minimised window keeps its last restored size, so restoring it compares against real
    // dimensions rather than zero.
    if (sendSize && kind != SIZE_MINIMIZED) {
      r->lastWidth = w;
      r->lastHeight = h;
    }
  }
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Post(hwnd, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      PostPaintOnce(hwnd);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Activate(hwnd);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Deactivate(hwnd);
      break;
    default:
      break;
  }
  // The window loses activation before it hears that it is minimised, matching ShowWindow's order.
  if (kind == SIZE_MINIMIZED && sendSize) Deactivate(hwnd);
  // Minimised sizes go out as 0 by 0.
  if (sendSize) SendMessageA(hwnd, WM_SIZE, kind, kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(w, h));
}

void KeyEvent(const SDL_KeyboardEvent& e) {
  int vk = VirtualKeyFromScancode(e.keysym.scancode);
  if (!vk) return;
  HWND hwnd = HandleOfWindowId(e.windowID);
  // Keys that SDL reports for no known window go to the active window, if any.
  if (!hwnd) hwnd = ActiveWindow();
  bool down = e.state == SDL_PRESSED;
  // The key table is updated even when no window receives the message, so KeyDown stays true to
  // the keyboard.
  bool wasDown = KeyDown(vk);
  SetKeyDown(vk, down);
  if (!hwnd) return;
  // Alt held, Alt itself and F10 produce the WM_SYS* forms.
  bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_LMENU || vk == VK_RMENU;
  bool sys = alt || vk == VK_F10;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Generic Alt/Shift/Ctrl codes in the message, as the desktop reports them.
  int reported = vk;
  if (vk == VK_LMENU || vk == VK_RMENU) reported = VK_MENU;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) reported = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) reported = VK_CONTROL;
  // Repeat count 1; bit 29 is the Alt context code, bit 30 the previous key state, bit 31 set for
  // a release. A first press of A without Alt gives lParam 1; its release gives bits 30 and 31 set
  // as well.
  LPARAM lp = 1;
  if ((e.keysym.mod & KMOD_ALT) != 0) lp |= LPARAM(1) << 29;
  if (!down || wasDown || e.repeat) lp |= LPARAM(1) << 30;
  if (!down) lp |= LPARAM(1) << 31;
  Post(hwnd, message, static_cast<WPARAM>(reported), lp);
}

// Builds the MK_* word from the shared key table, which MouseButton updates before it posts.
WPARAM MouseKeys() {
  WPARAM k = 0;
  if (KeyDown(VK_LBUTTON)) k |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) k |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) k |= MK_MBUTTON;
  if (KeyDown(VK_LSHIFT) || KeyDown(VK_RSHIFT)) k |= MK_SHIFT;
  if (KeyDown(VK_LCONTROL) || KeyDown(VK_RCONTROL)) k |= MK_CONTROL;
  return k;
}

void MouseMotion(const SDL_MouseMotionEvent& e) {
  HWND hwnd = HandleOfWindowId(e.windowID);
  if (!hwnd) return;
  MoveCursor(hwnd, e.x, e.y);
  // The window procedure is asked for the hit-test code and then gets WM_SETCURSOR at once, before
  // the move is queued.
  LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, 0);
  SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
  Post(hwnd, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(e.x, e.y));
}

// Buttons other than left, right and middle are dropped without changing any state.
void MouseButton(const SDL_MouseButtonEvent& e) {
  HWND hwnd = HandleOfWindowId(e.windowID);
  if (!hwnd) return;
  bool down = e.state == SDL_PRESSED;
  int vk;
  UINT message;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      vk = VK_LBUTTON;
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      vk = VK_RBUTTON;
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      vk = VK_MBUTTON;
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      return;
  }
  SetKeyDown(vk, down);
  MoveCursor(hwnd, e.x, e.y);
  Post(hwnd, message, MouseKeys(), MAKELPARAM(e.x, e.y));
}

void MouseWheel(const SDL_MouseWheelEvent& e) {
  HWND hwnd = HandleOfWindowId(e.windowID);
  if (!hwnd || e.y == 0) return;
  // Flipped wheels are turned back to the natural direction before scaling.
  int y = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  POINT at = CursorScreenPos();
  // The high word holds the signed delta in WHEEL_DELTA steps, for example one notch up is
  // +WHEEL_DELTA and one down is -WHEEL_DELTA; the position is the cursor's screen position, not a
  // client position.
  WPARAM wp = MouseKeys() | (static_cast<WPARAM>(static_cast<WORD>(y * WHEEL_DELTA)) << 16);
  Post(hwnd, WM_MOUSEWHEEL, wp, MAKELPARAM(at.x, at.y));
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      WindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(e.key);
      break;
    case SDL_MOUSEMOTION:
      MouseMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(e.button);
      break;
    case SDL_MOUSEWHEEL:
      MouseWheel(e.wheel);
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      DropEvent(e.drop);
      break;
    // A quit from outside becomes WM_CLOSE for every window; the queue's own quit request comes
    // only from PostQuitMessage.
    case SDL_QUIT:
      PostCloseToAll();
      break;
    default:
      break;  // the input layer reads pads and raw keys itself
  }
}

// Takes the first posted message in the filter, or the quit request once no
// posted message is left for it.
bool Take(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if (!InFilter(*it, hwnd, lo, hi)) continue;
    *out = *it;
    if (remove) g_posted.erase(it);
    return true;
  }
  // The quit request ignores the window filter and is checked only against the message range.
  if (g_quitPending && ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, timeGetTime(), CursorScreenPos()};
    // A peek without removal leaves the request pending for the next call.
    if (remove) g_quitPending = false;
    return true;
  }
  return false;
}

}  // namespace

// Called from DestroyWindow, so nothing queued for a destroyed handle is ever delivered.
void DropMessagesFor(HWND hwnd) {
  std::vector<MSG> gone;
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    std::erase_if(g_posted, [&](const MSG& m) {
      if (m.hwnd != hwnd) return false;
      gone.push_back(m);
      return true;
    });
  }
  // Each removed message is handed to FinishUndeliveredDrop after the queue lock is released.
  for (const MSG& m : gone) FinishUndeliveredDrop(m);
}

// Collapses repeated expose events and ShowWindow calls into one queued WM_PAINT per window.
void PostPaintOnce(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    for (const MSG& m : g_posted)
      if (m.hwnd == hwnd && m.message == WM_PAINT) return;
  }
  Post(hwnd, WM_PAINT, 0, 0);
}

// Windows that already have a WM_CLOSE waiting do not get a second one.
void PostCloseToAll() {
  for (HWND hwnd : LiveWindows()) {
    bool pending = false;
    {
      std::lock_guard<std::mutex> lock(g_queueMutex);
      for (const MSG& m : g_posted) pending = pending || (m.hwnd == hwnd && m.message == WM_CLOSE);
    }
    if (!pending) Post(hwnd, WM_CLOSE, 0, 0);
  }
}

}  // namespace platform::win

using namespace platform::win;

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  // Every peek pumps SDL first, so a loop of PeekMessageA alone keeps the windows responsive.
  platform::PumpWindowEvents();
  return Take(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  for (;;) {
    // WM_QUIT is taken from the queue like any message but turns the result into FALSE.
    if (PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Wake for SDL's events or for a message posted by another thread.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      // Waits at most 5 ms for an SDL event; a post from another thread is then seen on the next
      // peek.
      SDL_WaitEventTimeout(nullptr, 5);
    } else {
      std::unique_lock<std::mutex> lock(g_queueMutex);
      // Without video there is nothing to pump, so the wait is on the queue itself, still bounded
      // by 5 ms.
      g_queueSignal.wait_for(lock, std::chrono::milliseconds(5), [] { return !g_posted.empty() || g_quitPending; });
    }
  }
}

BOOL TranslateMessage(const MSG* msg) {
  // Returns TRUE for every key-down, whether or not a character is produced.
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // Characters for the plain keys; the game itself reads keys, not characters.
  int vk = static_cast<int>(msg->wParam);
  bool shift = KeyDown(VK_LSHIFT) || KeyDown(VK_RSHIFT);
  int ch = 0;
  // Only letters, digits and a few control keys yield characters; Shift picks upper case, for
  // example 'A' without Shift becomes 'a'.
  if (vk >= 'A' && vk <= 'Z')
    ch = shift ? vk : vk - 'A' + 'a';
  else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK ||
           vk == VK_TAB)
    ch = vk;
  // The character is queued behind the key message, keeping the key's lParam.
  if (ch) Post(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  // Messages with no window, including WM_QUIT and thread posts, are not dispatched and return 0.
  if (!msg || !msg->hwnd) return 0;
  WNDPROC proc = ProcOf(msg->hwnd);
  return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

// Calls the procedure directly on the caller's thread; an unknown handle yields 0.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = ProcOf(hwnd);
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null hwnd is accepted and queues a message for no window.
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  Post(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_quitPending = true;
    g_quitCode = exitCode;
  }
  g_queueSignal.notify_all();
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command word are masked off before comparing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is the Alt context code set by KeyEvent.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (LPARAM(1) << 29)))
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETCURSOR:
      // Only client-area hits set the class cursor; TRUE stops further cursor handling.
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
        std::lock_guard<std::recursive_mutex> lock(TableLock());
        WindowRecord* r = FindRecord(hwnd);
        if (r) SetCursor(r->classCursor);
        return TRUE;
      }
      return FALSE;
    // Reports the background as erased so nothing else clears it.
    case WM_ERASEBKGND:
      return 1;
    default:
      return 0;
  }
}

namespace platform {

// Drains every pending SDL event, translating each in arrival order.
void PumpWindowEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

// Empties the queue, forgets a pending quit and clears the key table, so the next loop starts from
// nothing.
void ResetMessageQueue() {
  std::deque<MSG> gone;
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    gone.swap(g_posted);
    g_quitPending = false;
    g_quitCode = 0;
  }
  // Each discarded message goes to FinishUndeliveredDrop after the queue lock is released, as in
  // DropMessagesFor.
  for (const MSG& m : gone) FinishUndeliveredDrop(m);
  ClearKeys();
}

}  // namespace platform
