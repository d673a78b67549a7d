#pragma once
// "record.dat": the per-character records, 791 little-endian 32-bit words,
// the first the magic "rcd_". In memory the same words without the magic.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"

namespace vq4 {

constexpr int kRecordCharacters = 20;
constexpr int kRecordRowWords = 33;
constexpr int kRecordFileWords = 791;
constexpr std::size_t kRecordFileSize = kRecordFileWords * 4;  // 3164 bytes
constexpr const char* kRecordFileName = "record.dat";
constexpr std::int32_t kRecordHeaderWord = 390;

// Words of a character row.
enum RecordRowWord {
  kRowPlayed = 0,
  kRowWinsAgainst = 1,  // 20 words: versus-human wins against character 0..19
  kRowBestComboCount = 21,
  kRowBestComboDamage = 22,
};

struct RecordData {
  std::int32_t header;
  std::int32_t battles;
  std::int32_t rows[kRecordCharacters][kRecordRowWords];
  std::int32_t lastSelection[2][3];  // per side: character, variant, colour
  std::int32_t lastStage;            // 0 to 2, 3 for a random stage
  std::int32_t playTime;             // seconds
  std::int32_t reservedA[20];
  std::int32_t reservedB[100];
};
static_assert(sizeof(RecordData) == (kRecordFileWords - 1) * 4, "record words without the magic");

// Adds one to a count of the records. The file may hold any value; a count
// already at the largest one stays there rather than overflowing.
inline void CountUp(std::int32_t& count) {
  if (count < INT32_MAX) ++count;
}

void SetDefaultRecords(RecordData& records);

void BuildRecordImage(const RecordData& records, BYTE (&image)[kRecordFileSize]);

// Takes the words of an image; false (records untouched) for an image shorter
// than the file or without the magic "rcd_" (letter case ignored). A last
// stage outside 0..3 becomes 0.
bool ReadRecordImage(const BYTE* data, std::size_t size, RecordData& records);

}  // namespace vq4
