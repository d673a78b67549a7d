#pragma once
// bmtview: shows the first BMT or BMA file dropped on its window at 1:1.
#include "platform/win/shellapi.h"
#include "tools/bmt/tool_shell.h"

namespace bmtview {

inline constexpr const char* kTitle = "口爱的Virelquand图像察看器";
inline constexpr int kWidth = 800, kHeight = 600;

// Clears the back buffer to black, draws an empty scene and presents it.
void ClearView();
// Releases the current texture and makes one of the first dropped file;
// wrong input is told in a box and leaves no texture.
void LoadDroppedTexture(HDROP drop);
// One frame: the current texture whole at (0, 0), alpha-blended over black.
void Render();
// Makes the sprite drawer (after the device).
HRESULT CreateSprite();
LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The tool's window: title, size, procedure and what its loop does.
bmt::ToolWindow Tool();
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace bmtview
