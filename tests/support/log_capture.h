#pragma once
// Keeps every log line written while it lives: it installs itself as the log
// sink on construction and removes itself on destruction. Safe for lines
// written from other threads (the network and sound managers log from theirs).
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "common/core/log.h"

namespace vq::test {

struct LogLine {
  int show;
  int isError;
  std::string text;
};

class LogCapture : public vq::LogSink {
 public:
  LogCapture() { vq::SetLogSink(this); }
  ~LogCapture() override { vq::SetLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void OnLog(int show, int isError, const char* text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({show, isError, text});
  }

  // Every line, in the order written.
  std::vector<LogLine> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // The texts the user was shown (message boxes).
  std::vector<std::string> Shown() const {
    return Texts([](const LogLine& l) { return l.show != 0; });
  }
  // The error texts that were only logged, not shown.
  std::vector<std::string> SilentErrors() const {
    return Texts([](const LogLine& l) { return l.show == 0 && l.isError != 0; });
  }
  // A line of exactly this text with this show flag.
  bool Has(const std::string& text, int show) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const LogLine& l : lines_)
      if (l.text == text && l.show == show) return true;
    return false;
  }
  // A line with this text anywhere in it.
  bool Contains(const std::string& part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const LogLine& l : lines_)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  template <typename Keep>
  std::vector<std::string> Texts(Keep keep) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
      if (keep(l)) out.push_back(l.text);
    return out;
  }

  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace vq::test
