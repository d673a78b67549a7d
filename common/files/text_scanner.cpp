/*
 * Implements the scanner as one position over an owned string. Skipping blanks, reading words and
 * searching for characters all move the same index, so calls to Scan, Word and SkipPast can be
 * mixed, each resuming where the last one stopped.
 */
#include "common/files/text_scanner.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void TextScanner::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool TextScanner::Word(std::string* out) {
  SkipBlanks();
  if (pos_ >= text_.size()) return false;
  std::size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
  out->assign(text_, start, pos_ - start);
  return true;
}

bool TextScanner::SkipPast(char c) {
  std::size_t found = text_.find(c, pos_);
  if (found == std::string::npos) {
    pos_ = text_.size();
    return false;
  }
  pos_ = found + 1;
  return true;
}

int TextScanner::Scan(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int converted = 0;
  bool ended = false;
  for (const char* f = format; *f != '\0'; ++f) {
    if (IsBlank(*f)) {
      SkipBlanks();
      continue;
    }
    if (*f != '%') {
      if (pos_ >= text_.size()) {
        ended = true;
        break;
      }
      // A literal character that does not match stops the scan and is left unconsumed.
      if (text_[pos_] != *f) break;
      ++pos_;
      continue;
    }
    ++f;
    SkipBlanks();
    if (pos_ >= text_.size()) {
      ended = true;
      break;
    }
    // text_ keeps its terminating zero, so strtol/strtof stop inside it.
    const char* start = text_.c_str() + pos_;
    char* stop = nullptr;
    if (*f == 'd') {
      long value = std::strtol(start, &stop, 10);
      if (stop == start) break;
      *va_arg(args, int*) = static_cast<int>(value);
    } else if (*f == 'f') {
      float value = std::strtof(start, &stop);
      if (stop == start) break;
      *va_arg(args, float*) = value;
    } else if (*f == 's') {
      std::string* out = va_arg(args, std::string*);
      // The text is known not to be at its end here, so Word always reads a word.
      Word(out);
      ++converted;
      continue;
    } else {
      break;
    }
    // strtol and strtof report how far they read, and the position moves by exactly that amount.
    pos_ += static_cast<std::size_t>(stop - start);
    ++converted;
  }
  va_end(args);
  // kEnd is returned only when the text ran out before any conversion; a mismatch with no
  // conversions returns 0, as when "abc" is scanned with "%d".
  return (ended && converted == 0) ? kEnd : converted;
}
