#pragma once
// The process entry of a program written for WinMain.
#include "platform/win/winuser.h"

using WinMainFunction = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace platform {

// Joins the arguments after the program's name with spaces into the command
// line, calls winMain with the process's instance handle, and, every device
// being gone by then, destroys the windows they drew into. winMain's result.
int RunWinMain(int argc, char** argv, WinMainFunction winMain, int showCommand);

}  // namespace platform
