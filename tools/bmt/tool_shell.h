#pragma once
// The window shell the three texture tools share: the window class, the
// Direct3D 9 device and the objects each tool keeps for the whole process,
// the messages that tell the user what went wrong, and the tool's dialogs
// (Dear ImGui drawn by the same device).
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_sprite.h"
#include "platform/imgui/imgui_window.h"
#include "platform/win/shellapi.h"

// Process-wide, as each tool keeps them: the Direct3D object, the device, the
// current texture (32-bit with alpha, managed) and the viewer's sprite drawer.
extern IDirect3D9* g_pD3D;
extern IDirect3DDevice9* g_pd3dDevice;
extern IDirect3DTexture9* g_pTexture;
extern ID3DXSprite* g_pSprite;

// The device for the window: windowed, discarding swap effect, back buffer in
// the desktop's format and of the client area's size, software vertex
// processing. 0 or E_FAIL.
HRESULT InitD3D(HWND hwnd);
// Releases the texture, the sprite drawer and the dialogs' drawing, then the
// device, then the Direct3D object.
void CleanupD3D();

// The dialogs drawn in the tool's window (made on first use; null before
// InitD3D).
platform::ImGuiWindow* ToolUi();

namespace bmt {

// The caption of every box that tells the user of wrong input.
inline constexpr const char* kWrongCaption = "Something is wrong";
// The box "wrong input": the text, then the file it is about on a line of its own.
void ShowWrong(HWND owner, const std::string& text, const std::string& path = "");

// What a tool's WinMain differs in.
struct ToolWindow {
  const char* title;
  int width, height;  // of the whole window, frame included
  WNDPROC proc;
  bool whiteBackground;
  // After InitD3D, before the window is shown; a failure ends the tool.
  HRESULT (*afterInit)() = nullptr;
  // After every dispatched message.
  void (*afterMessage)() = nullptr;
};

inline constexpr const char* kClassName = "D3D Tutorial";

// The shell's WinMain: OpenToolWindow, the message loop, then the class is
// unregistered; returns 0.
int RunToolWindow(HINSTANCE instance, const ToolWindow& tool);
// Registers the class "D3D Tutorial", makes the window at (100, 100) and
// lets it accept dropped files; when the device (and afterInit) can be made,
// shows the window and returns it. Otherwise the window is never shown, is
// destroyed with what was made, and the result is null.
HWND OpenToolWindow(HINSTANCE instance, const ToolWindow& tool);
// Gets and dispatches messages until WM_QUIT, calling afterMessage after each.
void RunMessageLoop(const ToolWindow& tool);

// Draws one centred line of text on a white client area and presents it (the
// painting of the maker and the converter).
void PaintSlogan(const char* text);

// What every tool's window procedure does besides painting and drops: the
// desktop's pointer is left as it is (the class has no cursor), destruction
// releases the device and ends the loop, the rest goes to DefWindowProcA.
LRESULT DefToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedure of the maker and the converter: paints the slogan,
// hands a drop to onDrop, the rest as DefToolProc.
LRESULT SloganDropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char* slogan,
                       void (*onDrop)(HDROP drop, HWND hwnd));

// The name of dropped file `index` ("" when there is none).
std::string DroppedFile(HDROP drop, UINT index);

}  // namespace bmt
