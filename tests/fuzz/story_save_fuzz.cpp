// A story save slot "savedata/nvsave%02d.dat", read and written back.
#include <cstring>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/story/files/save_files.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 1, 16384);
  NovelSaveRecord r;
  if (ReadNovelSaveImage(data, size, r) != NovelFileCheck::kRead) {
    // The record is checked straight after a refused read, so a read that fails partway must not
    // have touched kind, scenario or title.
    fuzz::Expect(r.kind == 0 && r.scenario == 0 && r.title[0] == '\0', "a refused slot leaves the record");
    return 0;
  }
  fuzz::Expect(r.scenario >= 0 && r.scenario < kNovelScenarioCount, "the scenario is one a story can have");
  // A zero inside each field is what keeps the strlen calls below from running past
  // kNovelTextBytes.
  fuzz::Expect(memchr(r.title, 0, kNovelTextBytes) && memchr(r.labelText, 0, kNovelTextBytes),
               "the texts end inside their fields");
  const std::vector<BYTE> image = BuildNovelSaveImage(r);
  // The written size follows the texts' lengths: a 5-character title and a 3-character label give
  // 5 + 3 + 2 + kNovelSaveFixedBytes bytes.
  fuzz::Expect(image.size() == std::strlen(r.title) + std::strlen(r.labelText) + 2 + kNovelSaveFixedBytes,
               "a written slot is L1 + L2 + 2034 bytes");
  NovelSaveRecord again;
  fuzz::Expect(ReadNovelSaveImage(image.data(), image.size(), again) == NovelFileCheck::kRead,
               "a written slot reads back");
  // Reading the built image back must give the same kind, position and label, and identical bytes
  // over the whole title and reserved fields.
  fuzz::Expect(again.kind == r.kind && again.position == r.position && again.label == r.label &&
                   std::memcmp(again.title, r.title, kNovelTextBytes) == 0 &&
                   std::memcmp(again.reserved, r.reserved, kNovelSaveReserved) == 0,
               "and holds what was written");
  return 0;
}
