// Ogg Vorbis music: opened from memory and decoded, looping and not.
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/engine/sound/ogg_mem_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("music.ogg", data, size);
  // The decoder's own tables come on top of the file.
  fuzz::Run run(size, 16, 8 << 20);
  COggMemSource source(path.c_str());
  if (!source.IsOpen()) return 0;
  WAVEFORMATEX format{};
  fuzz::Expect(source.GetFormat(&format), "an open source has a format");
  std::vector<BYTE> buffer(16384);
  for (int loop = 0; loop < 2; ++loop) {
    source.SetLoop(loop == 1);
    for (int i = 0; i < 4; ++i) {
      DWORD count = 0;
      BOOL end = FALSE;
      fuzz::Expect(source.Read(buffer.data(), static_cast<DWORD>(buffer.size()), &count, &end), "an open source reads");
      fuzz::Expect(count <= buffer.size(), "no more than was asked for");
      if (end) break;
    }
    source.Rewind();
  }
  return 0;
}
