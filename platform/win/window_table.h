#pragma once
// The window services' own bookkeeping, shared by the files of this folder:
// registered classes, live windows, the active window and the message queue.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/instance_claim.h"
#include "platform/win/winuser.h"

namespace platform::win {

struct WindowRecord {
  HWND hwnd = nullptr;
  SDL_Window* sdl = nullptr;
  std::string className;
  std::string title;
  WNDPROC proc = nullptr;
  HCURSOR classCursor = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG userData = 0;
  bool visible = false;
  bool shownOnce = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;
  // The window's place and size before full screen, given back after it.
  SDL_Rect windowed{0, 0, 0, 0};
  int lastWidth = 0;
  int lastHeight = 0;
  std::unique_ptr<InstanceClaim> claim;
};

// Every access to the table holds this lock; window procedures are always
// called with it released (they may re-enter the services).
std::recursive_mutex& TableLock();
WindowRecord* FindRecord(HWND hwnd);
WindowRecord* FindRecordBySdl(SDL_Window* window);
WNDPROC ProcOf(HWND hwnd);
std::vector<HWND> LiveWindows();

// Border sizes around the client area for a style: left, top, right, bottom.
RECT FrameInsets(DWORD style);

// Activation bookkeeping (main thread): sends WM_ACTIVATE and tells the focus
// listeners, only on a real change.
void Activate(HWND hwnd);
void Deactivate(HWND hwnd);
HWND ActiveWindow();

// Keys and cursor (keyboard.cpp).
int VirtualKeyFromScancode(SDL_Scancode code);
void SetKeyDown(int vk, bool down);
bool KeyDown(int vk);
void ClearKeys();
void MoveCursor(HWND hwnd, int clientX, int clientY);
POINT CursorScreenPos();

// Queue (message_queue.cpp).
void DropMessagesFor(HWND hwnd);
void PostPaintOnce(HWND hwnd);
// A quit request from outside (Ctrl+C, SIGTERM): every window is asked to
// close, as if its close button had been pressed, so the program shuts down
// the ordinary way and saves what it saves.
void PostCloseToAll();

// Dropped files (drop_files.cpp): the desktop's drop events, and the drop
// handle of a WM_DROPFILES that is thrown away undelivered.
void DropEvent(const SDL_DropEvent& e);
void FinishUndeliveredDrop(const MSG& m);

}  // namespace platform::win
