/*
 * Keeps the ring behind CActionStream. Write and Read each move their own index and wrap it to 0
 * at kLength, so reading follows writing round the ring. SetMark records where reading stands,
 * together with a count. Repeat then counts down and jumps back to that mark until the count
 * reaches 0.
 */
#include "virelquand4/battle/character/action_stream.h"

#include <cstring>

namespace vq4 {

HRESULT CActionStream::Write(const WORD* words, int n) {
  for (int i = 0; i < n; ++i) {
    words_[writeIndex_] = words[i];
    writeIndex_ = writeIndex_ + 1 == kLength ? 0 : writeIndex_ + 1;
  }
  return S_OK;
}

HRESULT CActionStream::Clear() {
  // Clear zeroes the stored words as well as the indexes, so a fresh action never reads a leftover
  // word.
  std::memset(words_, 0, sizeof words_);
  readIndex_ = 0;
  writeIndex_ = 0;
  mark_ = 0;
  repeatCount_ = 0;
  return S_OK;
}

WORD CActionStream::Read() {
  const WORD word = words_[readIndex_];
  readIndex_ = readIndex_ + 1 == kLength ? 0 : readIndex_ + 1;
  return word;
}

HRESULT CActionStream::Skip(int n) {
  readIndex_ = Wrap(readIndex_ + n % kLength);
  return S_OK;
}

HRESULT CActionStream::SetMark(int count) {
  mark_ = readIndex_;
  repeatCount_ = count;
  return S_OK;
}

HRESULT CActionStream::Repeat() {
  // A count that starts at 0 or below keeps falling; it wraps rather than overflows.
  repeatCount_ = static_cast<int>(static_cast<unsigned>(repeatCount_) - 1u);
  // SetMark(3) runs the body three times: Repeat leaves 2 and then 1, jumping back each time, and
  // then 0 falls through.
  if (repeatCount_ != 0) readIndex_ = mark_;
  return S_OK;
}

}  // namespace vq4
