#pragma once
// The launcher as a program: its window (the dialog, drawn every frame), the
// dialog's 20 ms timer, and the end of the program when the dialog ends.
#include "platform/win/winuser.h"

namespace netvstool {

inline constexpr DWORD kTimerPeriodMs = 20;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace netvstool
