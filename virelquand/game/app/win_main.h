#pragma once
// The game's entry routine: settings and records, the command words and the
// network battle, the archives and the random table, then the window and its
// loop. 0 after a normal run, -1 after any start-up failure. It reads the
// hooks of GameStartHooks(), which main() may fill first.
#include "platform/core/win32_types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
