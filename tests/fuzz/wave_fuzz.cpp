// Wave sounds: read through the archive reader into the sound bank, played
// and mixed, the way the game plays its sound effects and voices.
#include <vector>

#include "common/sound/sound_bank.h"
#include "common/sound/wave_reader.h"
#include "platform/dsound/dsound.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool manual = (platform::SetDirectSoundManualMixing(true), true);
  const std::string path = fuzz::WriteInput("sound.wav", data, size);
  fuzz::Run run(size, 8, 1 << 20);
  // A bank of its own: a sound that fails to load leaves its node in the bank.
  CSoundBank bank;
  fuzz::Expect(manual && SUCCEEDED(bank.Create(reinterpret_cast<HWND>(0x1000), 1)), "a bank without a sound card");
  WaveImage wave{};
  std::vector<BYTE> copy(data, data + size);
  if (ParseWaveImage(copy.data(), static_cast<DWORD>(copy.size()), &wave)) {
    fuzz::Expect(wave.data >= copy.data() && wave.data + wave.size <= copy.data() + copy.size(),
                 "the data chunk lies inside the file");
  }
  if (SUCCEEDED(bank.Add(path.c_str(), 7, -300))) {
    bank.Play(7);
    std::int16_t mixed[2 * 2048];
    platform::MixDirectSound(nullptr, mixed, 2048);
    bank.Play(7);
    platform::MixDirectSound(nullptr, mixed, 512);
  }
  return 0;
}
