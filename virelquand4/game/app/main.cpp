// The program entry on Linux: hands over to the game's entry routine.
#include "platform/win/entry.h"
#include "virelquand4/game/app/win_main.h"

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, WinMain, SW_SHOWNORMAL); }
