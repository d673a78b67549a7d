// The program entry on Linux: hands over to the game's entry routine.
#include <string>

#include "platform/win/window_services.h"
#include "platform/win/winuser.h"
#include "virelquand4/game/win_main.h"

namespace {
// The process's instance handle only needs to be a distinct, non-null value.
char g_instanceTag;
}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = WinMain(reinterpret_cast<HINSTANCE>(&g_instanceTag), nullptr, commandLine.data(), SW_SHOWNORMAL);
  // Every device is gone now, so the windows they drew into can go too.
  platform::DestroyRetiredWindows();
  return result;
}
