#pragma once
// bmtmake: turns TGA pictures dropped on its window into BMT or BMA files in
// a folder the user chooses.
#include <string>

#include "platform/win/shellapi.h"
#include "tools/bmt/tool_shell.h"

namespace bmtmake {

inline constexpr const char* kTitle = "Virelquand图像生成器";
inline constexpr int kWidth = 300, kHeight = 200;
// The line the window shows.
inline constexpr const char* kSlogan = "把TGA拖进来吧，加油！";
inline constexpr const char* kNotTga = "Sir,I need a tga file,Sir!";
inline constexpr const char* kQuestion = "Convert them to BMT format?(No means BMA format)";
inline constexpr const char* kQuestionCaption = "Do the choice";
// Told before the reader's own reason when a picture cannot be read.
inline constexpr const char* kUnreadablePicture = "The picture cannot be read";

// Asks the output folder once, then for each dropped file in order: a name
// not ending in ".tga" (letter case counts), or a file whose header is no TGA
// header, is told and ends the drop;
// otherwise the user chooses BMT (Yes) or BMA (No).
void ConvertDroppedFiles(HDROP drop, HWND hwnd);
// The picture at its own size as `folder`/name.bmt or name.bma, written whole
// or not at all; false when it could not be read or written (told in a box).
bool WriteBmt(const std::string& picture, const std::string& folder);
bool WriteBma(const std::string& picture, const std::string& folder);
LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The tool's window: title, size, procedure and what its loop does.
bmt::ToolWindow Tool();
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace bmtmake
