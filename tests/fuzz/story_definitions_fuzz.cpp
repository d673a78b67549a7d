// "dat/nv_def.dat": the story's five lists of line-breaking marks.
#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/story/files/story_data.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 2, 1024);
  NovelDefinitions definitions;
  const NovelFileCheck check = ReadNovelDefinitions(data, size, definitions);
  std::size_t marks = 0;
  // The marks are counted before the check, so a refused file can be tested for leaving every list
  // empty.
  for (const auto& list : definitions.marks) marks += list.size();
  if (check != NovelFileCheck::kRead) {
    fuzz::Expect(marks == 0, "a refused file leaves no lists");
    return 0;
  }
  // At two bytes a mark, the file must hold the marks plus 4 + 5 * 4 bytes; for example 3 marks
  // need at least 30 bytes.
  fuzz::Expect(4 + 5 * 4 + 2 * marks <= size, "the lists are what the file holds");
  return 0;
}
