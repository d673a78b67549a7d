/*
 * Builds and reads back record.dat images, with words numbered so that the magic is word 0.
 * Element 0 of the word array is therefore never written or read, and DefaultRecordWords only sets
 * words from 1 upward.
 */
#include "demo/writers/record_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

std::array<std::int32_t, kRecordWords> DefaultRecordWords() {
  std::array<std::int32_t, kRecordWords> w{};
  w[kRecordWordHeader] = 390;
  w[kRecordWordLastSelection + 3] = 1;
  return w;
}

std::vector<std::uint8_t> RecordFileBytes(const std::array<std::int32_t, kRecordWords>& words, const char* magic,
                                          long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // Starts at 1 because element 0 stands for the magic. The 790 words give 4 + 3160 = 3164 bytes.
  for (int i = 1; i < kRecordWords; ++i) PutI32(out, words[i]);
  if (keep >= 0 && static_cast<std::size_t>(keep) < out.size()) out.resize(static_cast<std::size_t>(keep));
  return out;
}

std::array<std::int32_t, kRecordWords> RecordWordsOf(const std::vector<std::uint8_t>& bytes) {
  std::array<std::int32_t, kRecordWords> w{};
  for (int i = 1; i < kRecordWords; ++i) {
    // Word i sits at byte 4i, so word 1 starts at offset 4, just after the magic.
    std::size_t at = static_cast<std::size_t>(i) * 4;
    // A truncated image stops at the first word that is not wholly present, and the rest stay 0.
    if (at + 4 > bytes.size()) break;
    w[i] = ReadI32(bytes, at);
  }
  return w;
}

}  // namespace writers
