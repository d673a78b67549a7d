// "record.dat": the per-character records, read and written back.
#include <cstring>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/game/system/record_file.h"

using namespace vq4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 1, 0);
  RecordData records;
  // The records start from their defaults before the image is read into them; a refused image ends
  // the run.
  SetDefaultRecords(records);
  if (!ReadRecordImage(data, size, records)) return 0;
  fuzz::Expect(records.lastStage >= 0 && records.lastStage <= 3, "the last stage is one the game has");
  // Counting up each row's played entry before writing makes the round trip check a changed value,
  // not only the bytes just read.
  for (auto& row : records.rows) CountUp(row[kRowPlayed]);
  BYTE image[kRecordFileSize];
  BuildRecordImage(records, image);
  RecordData again;
  fuzz::Expect(ReadRecordImage(image, sizeof image, again), "a written file reads back");
  fuzz::Expect(std::memcmp(&again, &records, sizeof records) == 0, "and holds what was written");
  return 0;
}
