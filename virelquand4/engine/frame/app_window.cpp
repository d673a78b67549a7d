/*
 * Runs a single top-level window application. Execute registers a window class and creates the
 * main window, both named by title, then calls Create, the message loop Run and Terminate in that
 * order. The one live object is kept in g_application so the class-wide window procedure can
 * forward every message to it. PreRegisterClass and PreCreateWindow receive the filled structures
 * just before use.
 */
#include "virelquand4/engine/frame/app_window.h"

#include "common/core/log.h"

namespace vq4 {

namespace {
// Set by the newest constructor and cleared only by the destructor of that same object.
CAppWindow* g_application = nullptr;
}

CAppWindow::CAppWindow() : title("Windows Application") { g_application = this; }

CAppWindow::~CAppWindow() {
  if (g_application == this) g_application = nullptr;
}

CAppWindow* CAppWindow::Application() { return g_application; }

LRESULT CAppWindow::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive while no object exists return 0 instead of default handling.
  if (!g_application) return 0;
  return g_application->WndProc(hwnd, message, wParam, lParam);
}

LRESULT CAppWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing posts quit, which makes GetMessageA return 0 and ends Run.
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HRESULT CAppWindow::Create() {
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return S_OK;
}

HRESULT CAppWindow::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return S_OK;
}

HRESULT CAppWindow::Terminate() { return S_OK; }

HRESULT CAppWindow::Execute(HINSTANCE inst) {
  // Class and caption are both the title, so a running copy is found by matching both.
  if (!allowSecondInstance && FindWindowA(title.c_str(), title.c_str())) {
    WriteLog(1, 1, "二重起動は禁止されています\n");
    return E_FAIL;
  }

  instance = inst;
  WriteLog(0, 0, "・ウィンドウクラスの登録\n");
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StaticWndProc;
  wc.hInstance = inst;
  wc.hIcon = LoadIconA(inst, "IDI_APPICON");
  wc.hIconSm = LoadIconA(inst, "IDI_APPICON");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = title.c_str();
  PreRegisterClass(&wc);
  if (!RegisterClassExA(&wc)) {
    WriteLog(1, 1, "ウィンドウクラスの登録に失敗しました\n");
    return E_FAIL;
  }

  WriteLog(0, 0, "・メインウィンドウの作成\n");
  CREATESTRUCTA cs{};
  cs.hInstance = inst;
  cs.style = static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  cs.dwExStyle = WS_EX_APPWINDOW;
  cs.lpszClass = title.c_str();
  cs.lpszName = title.c_str();
  cs.x = CW_USEDEFAULT;
  cs.y = CW_USEDEFAULT;
  // The client size plus both borders and 4 more pixels: width 640 with a border metric of 1 gives
  // 646.
  cs.cx = width + 2 * GetSystemMetrics(SM_CXBORDER) + 4;
  cs.cy = height + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + 4;
  PreCreateWindow(&cs);
  window = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                           cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!window) {
    WriteLog(1, 1, "メインウィンドウの作成に失敗しました\n");
    return E_FAIL;
  }
  // Style and rectangles are read back after creation, so they include any change PreCreateWindow
  // made.
  windowStyle = GetWindowLongA(window, GWL_STYLE);
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &clientRect);

  WriteLog(0, 0, "・アプリケーションの初期化\n");
  if (FAILED(Create())) return E_FAIL;

  // Run's result is ignored; once the loop ends, Execute calls Terminate and reports S_OK.
  Run();

  WriteLog(0, 0, "・アプリケーションの終了処理\n");
  Terminate();
  return S_OK;
}

}  // namespace vq4
