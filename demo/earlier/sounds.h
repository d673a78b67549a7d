#pragma once
// The earlier edition's demo sounds: what the voice table of "dat/system.dat"
// lists, and the staff roll's section of that file.
#include <cstdint>
#include <vector>

namespace demo::earlier {

struct DemoVoice {
  std::uint16_t number;  // "wav/vo%04d.wav"
  std::uint16_t frames;  // its length in battle steps
};
std::vector<DemoVoice> DemoVoices();

// The bytes of the staff-roll section that follow the voice table
// (staff_roll.cpp).
std::vector<std::uint8_t> StaffRollSection();

}  // namespace demo::earlier
