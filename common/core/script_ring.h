#pragma once
// The ring of script words behind both editions' action streams: an action's
// script is written in when it starts, and the interpreter reads it word by
// word across steps, steps back onto a waiting opcode, skips, and repeats a
// marked stretch a counted number of times. Reading and writing past the
// last slot go on at the first; every index stays in the ring, whatever a
// script asks. The editions differ in the ring's length and whether a word
// is kept signed.
#include <cstring>

#include "platform/core/win32_types.h"

namespace vq {

template <class T, int Length>
class ScriptRing {
 public:
  static constexpr int kLength = Length;

  ScriptRing() { Clear(); }

  // Every word and the four indices and counts become 0.
  HRESULT Clear() {
    std::memset(words_, 0, sizeof words_);
    readIndex_ = 0;
    writeIndex_ = 0;
    mark_ = 0;
    repeatCount_ = 0;
    return S_OK;
  }
  // Stores the words from the write index on, wrapping from the last slot to
  // the first (a script longer than the ring overwrites its own beginning).
  HRESULT Write(const T* words, int n) {
    for (int i = 0; i < n; ++i) {
      words_[writeIndex_] = words[i];
      writeIndex_ = writeIndex_ == kLength - 1 ? 0 : writeIndex_ + 1;
    }
    return S_OK;
  }
  // The word at the read index; the index moves on, wrapping.
  T Read() {
    const T word = words_[readIndex_];
    readIndex_ = readIndex_ == kLength - 1 ? 0 : readIndex_ + 1;
    return word;
  }
  // Moves the read index by n words either way, wrapped into the ring (a
  // step back from the first slots comes round from the end).
  HRESULT Skip(int n) {
    readIndex_ = Wrap(readIndex_ + n % kLength);
    return S_OK;
  }
  // Mark = the read index; repeat count = count.
  HRESULT SetMark(int count) {
    mark_ = readIndex_;
    repeatCount_ = count;
    return S_OK;
  }
  // Count - 1; while that is not 0 the read index goes back to the mark, so a
  // block from SetMark(n) to Repeat runs n times (0 or less: without end).
  HRESULT Repeat() {
    // A count that starts at 0 or below keeps falling; it wraps rather than overflows.
    repeatCount_ = static_cast<int>(static_cast<unsigned>(repeatCount_) - 1u);
    if (repeatCount_ != 0) readIndex_ = mark_;
    return S_OK;
  }

  int ReadIndex() const { return readIndex_; }
  int WriteIndex() const { return writeIndex_; }
  int Mark() const { return mark_; }
  int RepeatCount() const { return repeatCount_; }
  T Word(int index) const { return words_[Wrap(index)]; }

 private:
  static int Wrap(int index) {
    index %= kLength;
    return index < 0 ? index + kLength : index;
  }

  T words_[Length];
  int readIndex_;
  int writeIndex_;
  int mark_;
  int repeatCount_;
};

}  // namespace vq
