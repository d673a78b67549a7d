/*
 * Converts the records to and from the image of "record.dat": the magic followed by the record's
 * 790 words, each stored little-endian.
 */
#include "virelquand4/game/system/record_file.h"

#include <strings.h>

#include <cstring>

#include "platform/core/le_bytes.h"

namespace vq4 {

void SetDefaultRecords(RecordData& records) {
  // Every count, row and reserved word starts at zero; side 1's last character starts at 1.
  std::memset(&records, 0, sizeof records);
  records.header = kRecordHeaderWord;
  records.lastSelection[1][0] = 1;
}

void BuildRecordImage(const RecordData& records, BYTE (&image)[kRecordFileSize]) {
  std::memcpy(image, "rcd_", 4);
  std::int32_t words[kRecordFileWords - 1];
  // Image word i holds record word i - 1, because word 0 is the magic.
  std::memcpy(words, &records, sizeof words);
  for (int i = 1; i < kRecordFileWords; ++i) {
    platform::WriteLeI32(image + i * 4, words[i - 1]);
  }
}

bool ReadRecordImage(const BYTE* data, std::size_t size, RecordData& records) {
  if (!data || size < kRecordFileSize || strncasecmp(reinterpret_cast<const char*>(data), "rcd_", 4) != 0)
    return false;
  std::int32_t words[kRecordFileWords - 1];
  for (int i = 1; i < kRecordFileWords; ++i) {
    words[i - 1] = platform::ReadLeI32(data + i * 4);
  }
  std::memcpy(&records, words, sizeof words);
  // The unsigned cast also catches negative stages, so -1 becomes 0 as well.
  if (static_cast<std::uint32_t>(records.lastStage) > 3u) records.lastStage = 0;
  return true;
}

}  // namespace vq4
