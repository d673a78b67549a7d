// The win messages "dat/msg_chr%02d.dat": a pair chosen for every grade, for
// a listed opponent and for one the file does not name.
#include "common/modes/win_message.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 0, 16 << 10);
  for (int grade = 0; grade < 4; ++grade) {
    for (int opponent : {0, 3, 42}) {
      WinMessage message;
      const WinMessageResult result =
          ChooseWinMessage(data, size, grade, opponent, static_cast<unsigned>(size) * 7919u, &message);
      if (result != WinMessageResult::kFound) continue;
      fuzz::Expect(message.first.size() <= kWinMessageLineMax && message.second.size() <= kWinMessageLineMax,
                   "a line is cut to the window's buffer");
      fuzz::Expect(message.first.size() + message.second.size() <= size, "the lines come from the file");
    }
  }
  return 0;
}
