/*
 * Builds in-memory byte images of the earlier edition's three record files: record2, the older
 * record and the story record. Record2FileBytes and NovelRecordBytes append the magic and then
 * every word in array order. OldRecordFileBytes instead fills a fixed-size buffer and patches
 * values at set offsets. Each builder ends with Cut, so that `keep` can imitate a truncated file.
 */
#include "demo/writers/record2_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

namespace {

// Only ever shrinks the image. A negative `keep`, or one at or above the size, leaves the image
// whole; for example, keep 10 on 2804 bytes leaves the magic and one and a half words.
void Cut(std::vector<std::uint8_t>& bytes, long long keep) {
  if (keep >= 0 && static_cast<std::size_t>(keep) < bytes.size()) bytes.resize(static_cast<std::size_t>(keep));
}

}  // namespace

Record2Words DefaultRecord2Words() {
  Record2Words words{};
  // Word 0 sits right after the magic, at Record2Offset(0) = 4.
  words[0] = 200;
  // Record2Offset(663) = 4 + 4 x 663 = 2656.
  words[663] = 1;
  return words;
}

std::vector<std::uint8_t> Record2FileBytes(const Record2Words& words, const char* magic, long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // All 700 words are written, so an uncut file is 4 + 2800 = 2804 bytes.
  for (std::int32_t w : words) PutI32(out, w);
  Cut(out, keep);
  return out;
}

std::vector<std::uint8_t> OldRecordFileBytes(std::int32_t battles, const std::array<std::int32_t, 20>& plays,
                                             std::int32_t playTime, const char* magic, long long keep,
                                             std::uint8_t fill) {
  // The buffer is prefilled, so every byte not set below keeps `fill`.
  std::vector<std::uint8_t> out(1888, fill);
  // Exactly four characters of `magic` are read, so it must point at four or more.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(magic[i]);
  SetU32(out, 8, static_cast<std::uint32_t>(battles));
  // Rows are 92 bytes apart: row 0 is at 32 and row 19 is at 32 + 92 x 19 = 1780.
  for (int r = 0; r < 20; ++r) SetU32(out, 32 + 92 * static_cast<std::size_t>(r), static_cast<std::uint32_t>(plays[r]));
  // These are the last four bytes, 1884 to 1887.
  SetU32(out, 1884, static_cast<std::uint32_t>(playTime));
  Cut(out, keep);
  return out;
}

std::vector<std::uint8_t> NovelRecordBytes(const std::array<std::int32_t, 200>& words, const char* magic,
                                           long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // 200 words give 4 + 800 = 804 bytes when uncut.
  for (std::int32_t w : words) PutI32(out, w);
  Cut(out, keep);
  return out;
}

}  // namespace writers
