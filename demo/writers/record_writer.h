#pragma once
// Writer of the records file "record.dat": the magic, then 790 little-endian
// 32-bit words. Word numbers below count the magic as word 0.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

constexpr int kRecordWordHeader = 1;
constexpr int kRecordWordBattles = 2;
constexpr int kRecordWordFirstRow = 3;  // 20 rows of 33 words
constexpr int kRecordRowSize = 33;
constexpr int kRecordWordLastSelection = 663;  // side 0: character, variant, colour; side 1 at 666
constexpr int kRecordWordLastStage = 669;
constexpr int kRecordWordPlayTime = 670;
constexpr int kRecordWordReserved = 671;  // 120 words to the end
constexpr int kRecordWords = 791;
using RecordWords = std::array<std::int32_t, kRecordWords>;

// Word `w` of character row `r` (w 0 played, 1..20 wins against, 21 best combo count, 22 best combo damage).
constexpr int RecordRowWord(int r, int w) { return kRecordWordFirstRow + r * kRecordRowSize + w; }

// Words 1..790 as a fresh game writes them: header 390, side 1's last character 1, all else 0.
std::array<std::int32_t, kRecordWords> DefaultRecordWords();

// The file bytes: the magic (any four characters) and words 1..790; `keep`
// bytes of the result when given (a cut file), else all 3164.
std::vector<std::uint8_t> RecordFileBytes(const std::array<std::int32_t, kRecordWords>& words,
                                          const char* magic = "rcd_", long long keep = -1);

// Reads the words of a file image back (words past its end read 0).
std::array<std::int32_t, kRecordWords> RecordWordsOf(const std::vector<std::uint8_t>& bytes);

}  // namespace writers
