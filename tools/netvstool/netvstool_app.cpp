/*
 * Runs the launcher as a window program. WinMain makes a window sized to the dialog, a Direct3D 9
 * device and the dialog view, then loops: it handles pending messages, polls the launcher every
 * kTimerPeriodMs, draws a frame and sleeps 5 ms. The launcher and view live on WinMain's stack and
 * the window procedure reaches them through the globals, which are cleared before WinMain returns.
 * When the launcher has ended, one WM_CLOSE is posted; it stops both sockets and destroys the
 * window, and WM_DESTROY releases the device and posts the quit message that ends the loop.
 */
#include "tools/netvstool/netvstool_app.h"

#include "platform/core/mmtime.h"
#include "platform/d3d9/d3d9.h"
#include "tools/netvstool/dialog_layout.h"
#include "tools/netvstool/dialog_ui.h"
#include "tools/netvstool/launcher.h"

namespace netvstool {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

Launcher* g_launcher = nullptr;
DialogView* g_view = nullptr;
IDirect3D9* g_direct3D = nullptr;
IDirect3DDevice9* g_device = nullptr;

// The back buffer takes the desktop's current format; a failed step returns at once and leaves
// what was already created in the globals for ReleaseDevice.
HRESULT CreateDevice(HWND hwnd) {
  if (!(g_direct3D = Direct3DCreate9(D3D_SDK_VERSION))) return E_FAIL;
  D3DDISPLAYMODE desktop{};
  if (FAILED(g_direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return E_FAIL;
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.BackBufferFormat = desktop.Format;
  return g_direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                  &g_device);
}

// Nulling the pointers lets the second call, after the message loop, skip what WM_DESTROY already
// released.
void ReleaseDevice() {
  if (g_view) g_view->Release();
  if (g_device) g_device->Release();
  g_device = nullptr;
  if (g_direct3D) g_direct3D->Release();
  g_direct3D = nullptr;
}

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The view sees each message first; a message it takes is not handled here.
  if (g_view && g_view->HandleMessage(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CLOSE:
      // The close box ends the dialog without saving; the sockets go with it.
      if (g_launcher) {
        g_launcher->CloseBox();
        g_launcher->StopServer();
        g_launcher->StopClient();
      }
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      ReleaseDevice();
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      return 0;  // drawn every frame
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int showCommand) {
  if (!previous) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClassExA(&wc);
  }
  RECT frame{0, 0, kDialogWidth, kDialogHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // In the middle of the desktop, as the dialog centres itself.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // A window larger than the screen is placed at 0 instead of off the screen's top-left edge.
  HWND hwnd = CreateWindowExA(0, kClassName, kCaption, kStyle, x > 0 ? x : 0, y > 0 ? y : 0, width, height, nullptr,
                              nullptr, instance, nullptr);
  if (!hwnd) return 0;

  Launcher launcher;
  DialogView view;
  g_launcher = &launcher;
  g_view = &view;
  // On failure the window is destroyed, and its WM_DESTROY posts the quit message, so the loop
  // below ends on its first pass without the launcher being opened.
  if (FAILED(CreateDevice(hwnd)) || FAILED(view.Create(hwnd, g_device))) {
    DestroyWindow(hwnd);
  } else {
    launcher.Open();
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
  }

  int exitCode = 0;
  DWORD lastTick = timeGetTime();
  bool closing = false;
  for (;;) {
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode = static_cast<int>(msg.wParam);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (quit) break;
    const DWORD now = timeGetTime();
    // The unsigned subtraction keeps the interval right across the wrap of timeGetTime.
    if (now - lastTick >= kTimerPeriodMs) {
      lastTick = now;
      launcher.PollConnection();
    }
    // The dialog has ended: the window closes as the parent did.
    if (launcher.Ended() && !closing) {
      // closing keeps WM_CLOSE from being posted again on the passes that run while the window
      // goes away.
      closing = true;
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    if (g_device && SUCCEEDED(view.Frame(launcher))) g_device->Present(nullptr, nullptr, nullptr, nullptr);
    Sleep(5);
  }
  ReleaseDevice();
  g_view = nullptr;
  g_launcher = nullptr;
  UnregisterClassA(kClassName, instance);
  return exitCode;
}

}  // namespace netvstool
