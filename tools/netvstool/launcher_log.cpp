/*
 * Appends launcher messages to "log.txt" and can also show them in a box; AppendLog opens the file
 * for appending on each call and closes it at once, so no file stays open between lines.
 */
#include "tools/netvstool/launcher_log.h"

#include <cstdio>

#include "common/core/log.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"

namespace netvstool {

std::string InFolder(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

void AppendLog(const std::string& folder, int show, int isError, const char* text) {
  if (!text) text = "";
  if (std::FILE* f = std::fopen(platform::ResolvePath(InFolder(folder, kLogFileName)).c_str(), "a")) {
    if (isError)
      std::fprintf(f, "  error!：%s", text);
    else
      std::fputs(text, f);
    std::fclose(f);
  }
  if (show) MessageBoxA(nullptr, text, isError ? "Virelquand error" : "Virelquand notice", MB_OK);
}

}  // namespace netvstool

// Always returns 0, whether or not the line reached the file.
int WriteLog(int show, int isError, const char* text) {
  netvstool::AppendLog("", show, isError, text);
  return 0;
}
