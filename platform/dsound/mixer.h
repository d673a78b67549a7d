#pragma once
// The mixing kernel behind the DirectSound facade: one voice (the playback
// state of one secondary buffer) resampled and added into a float stereo
// accumulator, and the accumulator turned into 16-bit output.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dsound/dsound.h"

namespace platform::dsound {

// Sample data of a buffer; duplicates share one.
struct PcmData {
  std::vector<BYTE> bytes;
  WAVEFORMATEX format{};
  DWORD frames = 0;
};

struct Voice {
  std::shared_ptr<PcmData> data;
  std::uint64_t pos = 0;   // source frames, 32.32 fixed point
  std::uint64_t step = 0;  // source frames per output frame, 32.32
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  bool playing = false;
  bool looping = false;
};

// Step for a source rate against the mix rate.
std::uint64_t StepForRate(DWORD sourceRate);

// Adds `frames` output frames of the voice into `acc` (interleaved stereo).
// A voice that is not looping stops at the end of its data and goes back to 0.
void MixVoice(Voice& voice, float* acc, std::size_t frames);

// Clamps and rounds `samples` accumulator values into 16-bit samples.
void StoreMix(const float* acc, std::int16_t* out, std::size_t samples);

}  // namespace platform::dsound
