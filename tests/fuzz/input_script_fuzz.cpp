// Input scripts (VQ_INPUT_SCRIPT): parsed, then played step by step through
// the keyboard and pad reads the input manager makes.
#include <string>
#include <vector>

#include "platform/dinput/scripted_input.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Allows 32 bytes per input byte plus 64 KiB, so a 1000-byte script may peak at 32000 + 65536 =
  // 97536 bytes.
  fuzz::Run run(size, 32, 64 << 10);
  platform::ScriptedInput input;
  std::string error;
  if (!input.Parse(std::string(data, data + size), &error)) {
    fuzz::Expect(!error.empty() && !input.Finished(), "a refused script says why and queues nothing");
    return 0;
  }
  BYTE keys[256];
  std::vector<platform::PadDescription> pads;
  // The 500-step cap keeps a long or looping script bounded, and the loop stops early once the
  // script is finished.
  for (int step = 0; step < 500 && !input.Finished(); ++step) {
    input.NextStep();
    input.ReadKeyboard(keys);
    input.ListPads(&pads);
    fuzz::Expect(pads.size() <= platform::ScriptedInput::kMaxPads, "at most eight pads");
    for (const platform::PadDescription& pad : pads) {
      platform::PadReading reading;
      // A pad listed in this step must both open and read in this same step.
      fuzz::Expect(input.OpenPad(pad.id) && input.ReadPad(pad.id, &reading), "a listed pad reads");
    }
  }
  return 0;
}
