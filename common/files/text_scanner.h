#pragma once
// Formatted reading of a text held in memory, in the manner of the C scanf
// family, for the DirectX text meshes: a blank in the format skips any
// whitespace, "%d", "%f" and "%s" skip whitespace and convert, and any other
// character must come next in the text. Reading never passes the end.
#include <string>

class TextScanner {
 public:
  static constexpr int kEnd = -1;

  explicit TextScanner(std::string text) : text_(std::move(text)) {}

  // "%d" takes int*, "%f" float*, "%s" std::string*. Returns the number of
  // conversions made, or kEnd when the text ended before the first one.
  int Scan(const char* format, ...);
  // Reads one word ("%s"); false at the end of the text.
  bool Word(std::string* out);
  // Skips up to and including the next c; false when there is none.
  bool SkipPast(char c);
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Remaining() const { return text_.size() - pos_; }

 private:
  void SkipBlanks();

  std::string text_;
  std::size_t pos_ = 0;
};
