#pragma once
// The action stream: the ring of script words a character is running. An
// action's script is written in when the action starts; the interpreter reads
// it word by word, and its read index survives between steps, so an action is
// a program that resumes where it stopped. Waits move the index back onto
// themselves, and one mark with a repeat count makes loops.
#include "platform/core/win32_types.h"

namespace vq4 {

class CActionStream {
 public:
  static constexpr int kLength = 500;

  CActionStream() { Clear(); }

  // Stores the words from the write index on, wrapping from the last slot to 0.
  HRESULT Write(const WORD* words, int n);
  // Every word and the four indices and counts become 0.
  HRESULT Clear();
  // The word at the read index; the index moves on, wrapping.
  WORD Read();
  // Moves the read index by n words (either way), wrapped into the ring.
  HRESULT Skip(int n);
  // Mark = the read index; repeat count = count.
  HRESULT SetMark(int count);
  // Count - 1; while that is not 0 the read index goes back to the mark, so a
  // block from SetMark(n) to Repeat runs n times (0 or less: without end).
  HRESULT Repeat();

  int ReadIndex() const { return readIndex_; }
  int WriteIndex() const { return writeIndex_; }
  int Mark() const { return mark_; }
  int RepeatCount() const { return repeatCount_; }
  WORD Word(int index) const { return words_[Wrap(index)]; }

 private:
  static int Wrap(int index) {
    index %= kLength;
    return index < 0 ? index + kLength : index;
  }

  WORD words_[kLength];
  int readIndex_;
  int writeIndex_;
  int mark_;
  int repeatCount_;
};

}  // namespace vq4
