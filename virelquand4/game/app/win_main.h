#pragma once
// The game's entry routine: builds the process-wide objects, runs the window
// and tears everything down in order. 0 after a normal run, -1 when the
// random table cannot be loaded.
#include "platform/core/win32_types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
