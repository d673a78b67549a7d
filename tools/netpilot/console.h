#pragma once
// The console dialogue: lines read with a bound, numbers read strictly. The
// console is outside input: a wrong answer asks again, and the end of the
// input ends the program ("Console input ended.").
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace netpilot {

// A whole decimal integer, blanks around it allowed; nothing else.
bool ParseDecimal(const std::string& text, int* value);

class Console {
 public:
  static constexpr size_t kMaxLine = 256;  // longer lines are cut; the rest is skipped

  Console(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

  // One line without its end; none at the end of the input.
  std::optional<std::string> ReadLine();
  // The address prompt: the host's address, or none to be the host (an empty
  // answer or one that is not a dotted IPv4 address).
  std::optional<uint32_t> AskHostAddress();
  // Asks until the answer is a number from `low` to `high`; `again` before
  // each new try.
  int AskNumber(const char* prompt, const char* again, int low, int high);
  void Print(const std::string& text);

 private:
  std::string NextLineOrFail();

  std::FILE* in_;
  std::FILE* out_;
};

}  // namespace netpilot
