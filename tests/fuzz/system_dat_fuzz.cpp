// "dat/system.dat": the voice table.
#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/game/system/manage_sound.h"

using namespace vq4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 1, 0);
  // Being static, the table starts zeroed and keeps the previous input's values; every entry,
  // whether this read wrote it or not, must fit 16 bits.
  static int table[CManageSound::kVoiceCount];
  CManageSound::ReadVoiceTable(data, size, table);
  for (int value : table) fuzz::Expect(value >= 0 && value <= 0xFFFF, "a voice value is a 16-bit word");
  return 0;
}
