/*
 * Reads the console line by line with a length bound and parses answers strictly. A prompt asks
 * again until the answer fits, and input that has ended throws Failure.
 */
#include "tools/netpilot/console.h"

#include <charconv>
#include <sstream>

#include "tools/netpilot/failure.h"
#include "tools/netpilot/transport.h"

namespace netpilot {

bool ParseDecimal(const std::string& text, int* value) {
  // The trimmed blanks are space, tab and carriage return, so lines ended with CR LF parse too.
  size_t begin = text.find_first_not_of(" \t\r");
  const size_t end = text.find_last_not_of(" \t\r");
  if (begin == std::string::npos) return false;
  // One leading '+' is skipped because from_chars does not accept it: " +42\r" gives 42, and "+"
  // alone fails.
  if (text[begin] == '+') ++begin;
  if (begin > end) return false;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  int parsed = 0;
  const auto [stop, error] = std::from_chars(first, last, parsed);
  // The whole trimmed text must be the number: "4 2" stops early and fails, and a value beyond int
  // fails with result_out_of_range.
  if (error != std::errc() || stop != last) return false;
  *value = parsed;
  return true;
}

std::optional<std::string> Console::ReadLine() {
  // Flushing first makes a prompt written without a newline visible before the read blocks.
  std::fflush(out_);
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') return line;
    // Characters past kMaxLine are read and dropped up to the newline, so the next read starts at
    // the next line.
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  // Only input that ended before any character gives none; a last line without a newline is still
  // returned.
  if (!any) return std::nullopt;
  return line;
}

std::string Console::NextLineOrFail() {
  const auto line = ReadLine();
  if (!line) throw Failure("Console input ended.");
  return *line;
}

void Console::Print(const std::string& text) {
  std::fputs(text.c_str(), out_);
  std::fflush(out_);
}

std::optional<uint32_t> Console::AskHostAddress() {
  Print("Type an IP address for connect to host,or press ENTER to build a server:\n");
  std::istringstream words(NextLineOrFail());
  std::string word;
  uint32_t ip = 0;
  if (!(words >> word) || !ParseDottedAddress(word, &ip)) return std::nullopt;
  return ip;
}

int Console::AskNumber(const char* prompt, const char* again, int low, int high) {
  Print(prompt);
  for (;;) {
    int value = 0;
    if (ParseDecimal(NextLineOrFail(), &value) && value >= low && value <= high) return value;
    Print(again);
  }
}

}  // namespace netpilot
