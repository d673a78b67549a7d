#pragma once
// Writer of the staff-roll section of the earlier edition's "dat/system.dat"
// (the part the word at file offset 4 points at): a little-endian uint32
// count of entries, then per entry seven int32 words: x and y of the
// picture's top-left corner in 640 x 480 screen units, the delay in pauses,
// the texel column and row in the 512 x 512 roll picture, the width and the
// height in texels. An entry with x and width 0 is a pause marker whose
// pause is y x 1.25 + height x 0.625 steps.
#include <cstdint>
#include <vector>

namespace writers {

struct StaffRollEntry {
  std::int32_t x, y, delay, u, v, width, height;
};

// A pause marker of `steps` steps (y = steps x 0.8, height 0; exact for a
// multiple of 5).
StaffRollEntry StaffRollPause(std::int32_t steps);

// countOverride >= 0 writes that count instead of the number of entries.
std::vector<std::uint8_t> BuildStaffRollSection(const std::vector<StaffRollEntry>& entries,
                                                long long countOverride = -1);

}  // namespace writers
