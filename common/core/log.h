#pragma once
// The reporting function of the game. Only lines with the show flag reach the
// user (as a message box); the others are silent. On Linux every line is also
// echoed to stderr when the environment variable VQ_LOG is set, and a sink
// installed by a test sees every line.
//
// Both editions call it by this one declaration; each program links the
// definition of its own edition (virelquand4/engine/base or
// virelquand/engine/base), which differ in the captions of the box.

// show != 0: a message box captioned as an error (isError != 0) or a notice;
// returns the box's answer, or 0 when nothing was shown.
int WriteLog(int show, int isError, const char* text);

namespace vq {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void OnLog(int show, int isError, const char* text) = 0;
};

// nullptr removes the sink. Not for use while other threads are logging.
void SetLogSink(LogSink* sink);

// What both editions' WriteLog do, with the captions of the edition: hands the
// line to the sink, shows the box (show != 0) or echoes the silent line.
int ReportLog(int show, int isError, const char* text, const char* errorCaption, const char* noticeCaption);

}  // namespace vq
