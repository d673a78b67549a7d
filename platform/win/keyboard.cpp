/*
 * Keeps the keyboard and cursor state that the Win32 input calls read. Events set key flags
 * through SetKeyDown, with VirtualKeyFromScancode turning SDL scancodes into virtual-key codes,
 * and GetAsyncKeyState reads them back through KeyDown. The cursor position is stored in screen
 * coordinates, either converted from client coordinates by MoveCursor or set directly. The handle
 * last passed to SetCursor is kept for CurrentCursor.
 */
#include <array>
#include <atomic>

#include "platform/core/hwnd.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"

namespace platform::win {
namespace {

// One flag per virtual-key code, atomic so a reader on any thread sees each store without a lock.
std::array<std::atomic<bool>, 256> g_keys{};
std::atomic<int> g_cursorX{0}, g_cursorY{0};
std::atomic<HCURSOR> g_cursor{nullptr};

// Handles with no object behind them: the game only passes them back.
HCURSOR ArrowCursor() { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x7F00)); }

}  // namespace

int VirtualKeyFromScancode(SDL_Scancode code) {
  // The ranges rely on SDL numbering letters, digits 1 to 9, F1 to F12 and keypad 1 to 9
  // contiguously; SDL places 0 after 9, so 0 is handled separately. For example, SDL_SCANCODE_KP_3
  // gives VK_NUMPAD0 + 3.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
  switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    // Both Enter keys give VK_RETURN, so the two cannot be told apart.
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    // 0 means no code, and SetKeyDown ignores it.
    default: return 0;
  }
}

void SetKeyDown(int vk, bool down) {
  // Codes outside 1 to 255 are ignored, so the table is never indexed out of range.
  if (vk > 0 && vk < 256) g_keys[static_cast<std::size_t>(vk)].store(down);
}

bool KeyDown(int vk) {
  if (vk <= 0 || vk >= 256) return false;
  // The key events here store the sided codes, so the generic Shift, Control and Alt codes combine
  // both sides.
  switch (vk) {  // the generic codes stand for either side
    case VK_SHIFT: return g_keys[VK_LSHIFT].load() || g_keys[VK_RSHIFT].load();
    case VK_CONTROL: return g_keys[VK_LCONTROL].load() || g_keys[VK_RCONTROL].load();
    case VK_MENU: return g_keys[VK_LMENU].load() || g_keys[VK_RMENU].load();
    default: return g_keys[static_cast<std::size_t>(vk)].load();
  }
}

void ClearKeys() {
  for (auto& k : g_keys) k.store(false);
}

void MoveCursor(HWND hwnd, int clientX, int clientY) {
  POINT p{clientX, clientY};
  // If the window is unknown, the point stays in client coordinates and is stored as it is.
  ClientToScreen(hwnd, &p);
  g_cursorX.store(p.x);
  g_cursorY.store(p.y);
}

POINT CursorScreenPos() { return POINT{g_cursorX.load(), g_cursorY.load()}; }

}  // namespace platform::win

using namespace platform::win;

SHORT GetAsyncKeyState(int virtualKey) {
  // Only the window that has the focus hears the keyboard.
  if (!ActiveWindow()) return 0;
  // Only the high bit (key held now) is ever set; the low bit for a press since the last call is
  // never reported.
  return KeyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor.exchange(cursor);
  // A null cursor hides the SDL cursor and any other handle shows it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
  return old;
}

int ShowCursor(BOOL show) {
  // No display counter is kept: hiding always returns -1 and showing always returns 0.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return show ? 0 : -1;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  return show ? 0 : -1;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = CursorScreenPos();
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  SDL_Window* w = platform::WindowFromHandle(hwnd);
  if (!w || !point) return FALSE;
  int x, y;
  // Offsets by the window position only, with no frame offset.
  SDL_GetWindowPosition(w, &x, &y);
  point->x -= x;
  point->y -= y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  SDL_Window* w = platform::WindowFromHandle(hwnd);
  if (!w || !point) return FALSE;
  int x, y;
  SDL_GetWindowPosition(w, &x, &y);
  point->x += x;
  point->y += y;
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return ArrowCursor(); }

HICON LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x7F01)); }

HGDIOBJ GetStockObject(int object) {
  // Indices 0 to 19 give distinct non-null handles; any other index gives null.
  if (object < 0 || object > 19) return nullptr;
  return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x7E00 + object));
}

namespace platform {

// Sets the screen position directly, with none of MoveCursor's client-to-screen conversion.
void SetCursorScreenPos(int x, int y) {
  g_cursorX.store(x);
  g_cursorY.store(y);
}

HCURSOR CurrentCursor() { return g_cursor.load(); }

}  // namespace platform
