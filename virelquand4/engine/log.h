#pragma once
// The one reporting function of the game. Only lines with the show flag reach
// the user (as a message box); the others are silent. On Linux every line is
// also echoed to stderr when the environment variable VQ_LOG is set, and a
// sink installed by a test sees every line.

// show != 0: a message box with the caption "Error" (isError != 0) or "Notice".
void WriteLog(int show, int isError, const char* text);

namespace vq {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void OnLog(int show, int isError, const char* text) = 0;
};

// nullptr removes the sink. Not for use while other threads are logging.
void SetLogSink(LogSink* sink);

}  // namespace vq
