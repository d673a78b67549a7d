#pragma once
// Comparing back-buffer pixels read as 0xAARRGGBB.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace vq::test {

inline int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// True when red, green and blue differ by at most `tolerance`.
inline ::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) <= tolerance) continue;
    // Written whole: the failure takes each streamed value apart, dropping std::hex.
    std::ostringstream text;
    text << std::hex << "pixel 0x" << (actual & 0xFFFFFF) << ", expected 0x" << (expected & 0xFFFFFF);
    return ::testing::AssertionFailure() << text.str();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vq::test
