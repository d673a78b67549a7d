/*
 * Each line goes first to any installed sink. Then it is either shown in a message box captioned
 * "Error" or "Notice", or, when silent, written to stderr if VQ_LOG is set to anything other than
 * empty or "0". Null text is logged as empty.
 */
#include "virelquand4/engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/messagebox.h"

namespace vq {
namespace {
LogSink* g_sink = nullptr;
}
void SetLogSink(LogSink* sink) { g_sink = sink; }
}  // namespace vq

void WriteLog(int show, int isError, const char* text) {
  if (!text) text = "";
  if (vq::g_sink) vq::g_sink->OnLog(show, isError, text);
  if (show) {
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s", isError ? "Error" : "Notice");
    MessageBoxA(nullptr, text, caption, MB_OK);
  } else if (const char* v = std::getenv("VQ_LOG"); v && *v && std::strcmp(v, "0") != 0) {
    std::fputs(text, stderr);
  }
}
