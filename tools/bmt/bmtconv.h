#pragma once
// bmtconv: turns every BMT or BMA file dropped on its window into a TGA
// picture in a folder the user chooses.
#include <string>
#include <vector>

#include "platform/win/shellapi.h"
#include "tools/bmt/tool_shell.h"

namespace bmtconv {

inline constexpr const char* kTitle = "Virelquand图像转换器";
inline constexpr int kWidth = 300, kHeight = 200;
// The line the window shows.
inline constexpr const char* kSlogan = "BMT进去，TGA出来，魔术！";

// Asks the output folder once, then converts the dropped files in order; a
// file of another type is told in a box and ends the drop, a file that
// cannot be read or written is told and skipped.
void ConvertDroppedFiles(HDROP drop, HWND hwnd);
// The file (read whole, after its magic was checked) as `folder`/name.tga;
// false when it was refused or could not be written (told in a box).
bool ConvertBmtToTga(const std::string& path, const std::string& folder, const std::vector<BYTE>& file);
bool ConvertBmaToTga(const std::string& path, const std::string& folder, const std::vector<BYTE>& file);
LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The tool's window: title, size, procedure and what its loop does.
bmt::ToolWindow Tool();
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace bmtconv
