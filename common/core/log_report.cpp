/*
 * Hands each log line to the installed sink. It then shows the line in a message box or, for a
 * silent line, echoes it to stderr when VQ_LOG is set to anything but "0".
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/core/log.h"
#include "platform/core/messagebox.h"

namespace vq {
namespace {
LogSink* g_sink = nullptr;
}

void SetLogSink(LogSink* sink) { g_sink = sink; }

int ReportLog(int show, int isError, const char* text, const char* errorCaption, const char* noticeCaption) {
  if (!text) text = "";
  if (g_sink) g_sink->OnLog(show, isError, text);
  if (show) {
    char caption[256];
    // Copying through snprintf limits the caption to 255 characters.
    std::snprintf(caption, sizeof caption, "%s", isError ? errorCaption : noticeCaption);
    return MessageBoxA(nullptr, text, caption, MB_OK);
  }
  if (const char* v = std::getenv("VQ_LOG"); v && *v && std::strcmp(v, "0") != 0) std::fputs(text, stderr);
  return 0;
}

}  // namespace vq
