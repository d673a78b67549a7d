// "config.dat": the settings block and the display settings it asks for.
#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/game/system/config_file.h"

using namespace vq4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("config.dat", data, size);
  fuzz::Run run(size, 4, 64 << 10);
  ConfigBlock block;
  SetDefaultConfig(block);
  DisplaySettings display{};
  if (SUCCEEDED(LoadConfigFile(block, display, path.c_str()))) {
    fuzz::Expect(display.width == 640 || display.width == 800 || display.width == 1024, "a known window width");
    // The rate goes on as the file holds it; the frame runs what it cannot pace at 60.
    fuzz::Expect(display.drawRate == static_cast<UINT>(block.word[kConfigFrameRate]), "the frame rate as read");
  }
  ConfigBlock image;
  if (ReadConfigImage(data, size, image)) {
    const DisplaySettings shown = DisplayFromConfig(image);
    fuzz::Expect(shown.height == 480 || shown.height == 600 || shown.height == 768, "a known window height");
  }
  return 0;
}
