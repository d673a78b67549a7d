// The network battle launcher of the earlier edition.
#include "platform/win/entry.h"
#include "tools/netvstool/netvstool_app.h"

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, netvstool::WinMain, SW_SHOWDEFAULT); }
