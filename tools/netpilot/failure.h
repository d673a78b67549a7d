#pragma once
// netpilot's one way of giving up: a text thrown to `main`, which prints it,
// shuts down and exits after a pause. Nothing else is thrown on purpose.
#include <string>
#include <utility>

namespace netpilot {

class Failure {
 public:
  explicit Failure(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace netpilot
