// A story scenario "dat/nv_scr%03d.dat": title, labels and word stream.
#include <cstring>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/story/files/story_data.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A label takes 8 bytes of the file and about 80 in memory.
  fuzz::Run run(size, 12, 4096);
  NovelScenario scenario;
  if (ReadNovelScenario(data, size, scenario) != NovelFileCheck::kRead) {
    fuzz::Expect(scenario.labels.empty() && scenario.words.empty(), "a refused file leaves nothing");
    return 0;
  }
  fuzz::Expect(memchr(scenario.title, 0, kNovelTextBytes) != nullptr, "the title ends inside its field");
  fuzz::Expect(4 + 4 + 4 + 4 + 8 * scenario.labels.size() + 2 * scenario.words.size() <= size,
               "labels and words are what the file holds");
  for (const NovelLabel& label : scenario.labels) {
    fuzz::Expect(memchr(label.text, 0, kNovelTextBytes) != nullptr, "a label text ends inside its field");
    fuzz::Expect(label.hasText || label.text[0] == '\0', "a label without text has none");
  }
  return 0;
}
