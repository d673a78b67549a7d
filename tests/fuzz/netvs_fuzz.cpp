// "netvs.dat" as the launcher and the game read it: a file that is taken
// holds every field, and writing it again gives the same fields.
#include <cstring>

#include "common/netvs/net_vs_info.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 4, 1 << 16);
  vq3::NetVsInfo info;
  info.name = "unchanged";
  if (!vq3::DecodeNetVsInfo(data, size, &info)) {
    fuzz::Expect(info.name == "unchanged", "a refused file leaves the values as they were");
    return 0;
  }
  fuzz::Expect(info.name.size() <= vq3::kNetVsMaxName, "the name is within the launcher's limit");
  const std::size_t length = vq3::kNetVsHeaderSize + info.name.size();
  fuzz::Expect(length <= size, "every field was inside the file");
  const auto again = vq3::EncodeNetVsInfo(info);
  fuzz::Expect(again.size() == length && std::memcmp(again.data() + 4, data + 4, length - 4) == 0,
               "written again, the fields are the same bytes");
  return 0;
}
