// The program entry on Linux: hands over to the game's entry routine. The
// network battle and a controller's code points are given to the game here
// (GameStartHooks) before it starts.
#include "platform/win/entry.h"
#include "virelquand/game/app/win_main.h"

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, WinMain, SW_SHOWNORMAL); }
