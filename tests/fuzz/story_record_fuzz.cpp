// The story record "savedata/nvrecord.dat", read and written back.
#include <cstring>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/story/files/save_files.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 1, 8192);
  NovelStoryRecord record;
  if (ReadNovelStoryRecordImage(data, size, record) != NovelFileCheck::kRead) return 0;
  fuzz::Expect(record.textSpeed >= 1.0f && record.textSpeed <= 10.0f, "the text speed is one the menu offers");
  fuzz::Expect(record.seVolume >= 0 && record.seVolume <= 100 && record.musicVolume >= 0 && record.musicVolume <= 100,
               "the volumes are ones the menu offers");
  // OR-ing the flags and shifting right by one gives zero only when neither has a bit above the
  // lowest: 1 | 0 gives 1 and 1 >> 1 is 0, while a flag of 2 leaves 1.
  fuzz::Expect((record.skipRead | record.battleVariant) >> 1 == 0, "the flags are 0 or 1");
  BYTE image[kNovelStoryRecordBytes];
  // The image is a fixed array of kNovelStoryRecordBytes, so the build writes a whole record
  // whatever the read accepted.
  BuildNovelStoryRecordImage(record, image);
  NovelStoryRecord again;
  fuzz::Expect(ReadNovelStoryRecordImage(image, sizeof image, again) == NovelFileCheck::kRead,
               "a written record reads back");
  // The whole structure is compared byte for byte, so every field read back must match the one
  // written.
  fuzz::Expect(std::memcmp(&again, &record, sizeof record) == 0, "and holds what was written");
  return 0;
}
