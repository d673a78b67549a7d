#pragma once
// What the sound tests hear: DirectSound mixed by hand (manual mixing on),
// as interleaved 16-bit stereo, and its left channel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/dsound.h"

namespace vq::test {

// `frames` frames of `device` (null: every device), left and right interleaved.
inline std::vector<std::int16_t> MixStereo(IDirectSound8* device, std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  platform::MixDirectSound(device, out.data(), frames);
  return out;
}

inline std::vector<std::int16_t> LeftChannel(const std::vector<std::int16_t>& stereo) {
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

}  // namespace vq::test
