/*
 * Holds a tool window's process-wide Direct3D objects and manages the window's life around them.
 * OpenToolWindow registers the class and creates the window, then the device through InitD3D.
 * RunMessageLoop then serves the window until WM_QUIT. DefToolProc's WM_DESTROY releases
 * everything with CleanupD3D and posts the quit. ToolUi makes the Dear ImGui window lazily from
 * the device and the window that InitD3D recorded, and PaintSlogan and the folder chooser draw
 * through it.
 */
#include "tools/bmt/tool_shell.h"

#include <imgui.h>

#include <memory>

#include "platform/core/messagebox.h"

IDirect3D9* g_pD3D = nullptr;
IDirect3DDevice9* g_pd3dDevice = nullptr;
IDirect3DTexture9* g_pTexture = nullptr;
ID3DXSprite* g_pSprite = nullptr;

namespace {

HWND g_hWnd = nullptr;
std::unique_ptr<platform::ImGuiWindow> g_ui;

}  // namespace

HRESULT InitD3D(HWND hwnd) {
  if (!(g_pD3D = Direct3DCreate9(D3D_SDK_VERSION))) return E_FAIL;
  D3DDISPLAYMODE desktop{};
  if (FAILED(g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return E_FAIL;
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // The back buffer takes the desktop's current format; its width and height stay 0, so in
  // windowed mode they follow the client area.
  pp.BackBufferFormat = desktop.Format;
  if (FAILED(g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                  &g_pd3dDevice)))
    return E_FAIL;
  // Recorded only on success, so ToolUi stays null after a failed InitD3D.
  g_hWnd = hwnd;
  return S_OK;
}

void CleanupD3D() {
  if (g_pTexture) g_pTexture->Release();
  g_pTexture = nullptr;
  if (g_pSprite) g_pSprite->Release();
  g_pSprite = nullptr;
  // The ImGui window is destroyed before the device it was made from.
  g_ui.reset();
  if (g_pd3dDevice) g_pd3dDevice->Release();
  g_pd3dDevice = nullptr;
  if (g_pD3D) g_pD3D->Release();
  g_pD3D = nullptr;
  // Every pointer is nulled, so a second call, as on OpenToolWindow's failure path, releases
  // nothing twice.
  g_hWnd = nullptr;
}

platform::ImGuiWindow* ToolUi() {
  // Null until both the device and the window exist; a failed Create leaves g_ui empty, so the
  // next call tries again.
  if (!g_pd3dDevice || !g_hWnd) return nullptr;
  if (!g_ui) {
    auto ui = std::make_unique<platform::ImGuiWindow>();
    if (FAILED(ui->Create(g_hWnd, g_pd3dDevice))) return nullptr;
    g_ui = std::move(ui);
  }
  return g_ui.get();
}

namespace bmt {

void ShowWrong(HWND owner, const std::string& text, const std::string& path) {
  // The path goes on a line of its own; an empty path leaves the text alone.
  std::string message = path.empty() ? text : text + "\n" + path;
  MessageBoxA(owner, message.c_str(), kWrongCaption, MB_OK);
}

int RunToolWindow(HINSTANCE instance, const ToolWindow& tool) {
  // The class is unregistered whether or not the window opened, and the result is always 0.
  if (OpenToolWindow(instance, tool)) RunMessageLoop(tool);
  UnregisterClassA(kClassName, instance);
  return 0;
}

HWND OpenToolWindow(HINSTANCE instance, const ToolWindow& tool) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = tool.proc;
  wc.hInstance = instance;
  // A null brush means Windows erases nothing, which leaves the client area to the tool's own
  // painting.
  wc.hbrBackground = tool.whiteBackground ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);

  HWND hwnd = CreateWindowExA(0, kClassName, tool.title, WS_OVERLAPPEDWINDOW, 100, 100, tool.width, tool.height,
                              nullptr, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  DragAcceptFiles(hwnd, TRUE);
  if (FAILED(InitD3D(hwnd)) || (tool.afterInit && FAILED(tool.afterInit()))) {
    // Destroying the window releases what was made of the device (WM_DESTROY)
    // and asks the loop to end; there is no loop to end.
    DestroyWindow(hwnd);
    CleanupD3D();
    MSG quit;
    // Takes only WM_QUIT messages out of the queue.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return nullptr;
  }
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);
  return hwnd;
}

void RunMessageLoop(const ToolWindow& tool) {
  MSG msg;
  // GetMessageA returns 0 on WM_QUIT, which ends the loop; afterMessage runs after each dispatched
  // message.
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (tool.afterMessage) tool.afterMessage();
  }
}

void PaintSlogan(const char* text) {
  // Called first so the ImGui window is made on the first paint if it is still missing; without a
  // device nothing is drawn or presented.
  platform::ImGuiWindow* ui = ToolUi();
  if (!g_pd3dDevice) return;
  g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 255, 255), 1.0f, 0);
  if (ui && SUCCEEDED(g_pd3dDevice->BeginScene())) {
    ui->NeedText(text);
    if (SUCCEEDED(ui->NewFrame())) {
      ImVec2 size = ImGui::CalcTextSize(text);
      ImVec2 display = ImGui::GetIO().DisplaySize;
      // Centres the text: on a display 400 pixels wide, a text 100 pixels wide starts at x = 150.
      // It is drawn on the foreground list, so no ImGui window is needed.
      ImGui::GetForegroundDrawList()->AddText(ImVec2((display.x - size.x) / 2, (display.y - size.y) / 2),
                                              IM_COL32(0, 0, 0, 255), text);
      ui->Render();
    }
    g_pd3dDevice->EndScene();
  }
  g_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

LRESULT DefToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      // Returning TRUE tells Windows the cursor is handled, so none is set over the window.
      return TRUE;
    case WM_DESTROY:
      CleanupD3D();
      // Destruction ends the message loop after the device has been released.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT SloganDropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char* slogan,
                       void (*onDrop)(HDROP drop, HWND hwnd)) {
  switch (message) {
    case WM_PAINT:
      PaintSlogan(slogan);
      return 0;
    case WM_DROPFILES:
      onDrop(reinterpret_cast<HDROP>(wParam), hwnd);
      return 0;
    default:
      return DefToolProc(hwnd, message, wParam, lParam);
  }
}

std::string DroppedFile(HDROP drop, UINT index) {
  UINT length = DragQueryFileA(drop, index, nullptr, 0);
  // A length of 0 means there is no such file, and "" is returned.
  if (length == 0) return "";
  std::string name(length, '\0');
  // The length excludes the terminating null. Passing length + 1 lets the API write that null into
  // the string's own terminator slot, so the string keeps exactly length characters.
  DragQueryFileA(drop, index, name.data(), length + 1);
  return name;
}

}  // namespace bmt
