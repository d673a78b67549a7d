#pragma once
// Writers of the earlier edition's records: "record2.dat" (the magic "rcd_"
// and 700 little-endian words, 2804 bytes), the older "record.dat" as far as
// its take-over reads it, and the story record "savedata/nvrecord.dat" (the
// magic "nvr_" and 200 words).
#include <array>
#include <cstdint>
#include <vector>

namespace writers {

constexpr int kRecord2Words = 700;
using Record2Words = std::array<std::int32_t, kRecord2Words>;

// Byte offsets in "record2.dat".
constexpr std::size_t Record2Offset(int word) { return 4 + 4 * static_cast<std::size_t>(word); }
// Word w of character row r (33 words each from word 2).
constexpr int Record2RowWord(int r, int w) { return 2 + 33 * r + w; }

// A new file's words: version 200, player 1's last character (word 663) 1.
Record2Words DefaultRecord2Words();
// The file: the magic and the words; only `keep` bytes when given.
std::vector<std::uint8_t> Record2FileBytes(const Record2Words& words, const char* magic = "rcd_", long long keep = -1);

// The older file: 1888 bytes (or `keep`), the magic, the battle count at 8,
// the play count of row r at 32 + 92 r, the play time at 1884; `fill` in
// every other byte.
std::vector<std::uint8_t> OldRecordFileBytes(std::int32_t battles, const std::array<std::int32_t, 20>& plays,
                                             std::int32_t playTime, const char* magic = "rcd_", long long keep = -1,
                                             std::uint8_t fill = 0);

// The story record: the magic and 200 words (word 7 -1 opens the whole cast).
std::vector<std::uint8_t> NovelRecordBytes(const std::array<std::int32_t, 200>& words, const char* magic = "nvr_",
                                           long long keep = -1);

}  // namespace writers
