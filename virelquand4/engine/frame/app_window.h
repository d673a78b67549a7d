#pragma once
// The main window of the game: class registration, creation, the refusal of a
// second running copy, and a plain message loop. The Direct3D frame derives
// from it and fills the frame-by-frame work.
#include <string>

#include "platform/win/winuser.h"

namespace vq4 {

class CAppWindow {
 public:
  CAppWindow();
  virtual ~CAppWindow();
  CAppWindow(const CAppWindow&) = delete;
  CAppWindow& operator=(const CAppWindow&) = delete;

  virtual LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Hooks to change the class record or the creation parameters first.
  virtual void PreRegisterClass(WNDCLASSEXA* wc) {}
  virtual void PreCreateWindow(CREATESTRUCTA* cs) {}
  virtual HRESULT Create();
  virtual HRESULT Run();
  virtual HRESULT Terminate();

  // The whole life of the window; 0, or E_FAIL when it could not be made.
  HRESULT Execute(HINSTANCE instance);

  // The class's window procedure: hands every message to the application.
  static LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The process-wide application object (the last one constructed), or null.
  static CAppWindow* Application();

  HWND Window() const { return window; }

 protected:
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  int windowed = 1;
  int windowStyle = 0;
  RECT windowRect{};
  RECT clientRect{};
  int allowSecondInstance = 0;
  std::string title;  // also the window class name
  int width = 640;
  int height = 480;
};

}  // namespace vq4
