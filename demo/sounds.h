#pragma once
// Sounds made for the demo data.
#include <cstdint>
#include <vector>

namespace demo {

// A short tone per note (Hz), each with a soft start and a falling end, as a
// 22,050 Hz mono 16-bit wave file.
std::vector<std::uint8_t> Chime(const std::vector<double>& notes, int msPerNote);

}  // namespace demo
