// The latency board's entry.
#include "platform/win/entry.h"
#include "tools/pingboard/window/form.h"

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, pingboard::WinMain, SW_SHOWDEFAULT); }
