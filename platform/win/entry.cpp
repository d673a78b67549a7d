#include "platform/win/entry.h"

#include <string>

#include "platform/win/window_services.h"

namespace platform {
namespace {
// The process's instance handle only needs to be a distinct, non-null value.
char g_instanceTag;
}  // namespace

int RunWinMain(int argc, char** argv, WinMainFunction winMain, int showCommand) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = winMain(reinterpret_cast<HINSTANCE>(&g_instanceTag), nullptr, commandLine.data(), showCommand);
  DestroyRetiredWindows();
  return result;
}

}  // namespace platform
