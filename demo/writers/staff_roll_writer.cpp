#include "demo/writers/staff_roll_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

StaffRollEntry StaffRollPause(std::int32_t steps) {
  // The reader takes y x 1.25: exact for a multiple of 5 steps.
  return {0, steps * 4 / 5, 0, 0, 0, 0, 0};
}

std::vector<std::uint8_t> BuildStaffRollSection(const std::vector<StaffRollEntry>& entries, long long countOverride) {
  ByteVector out;
  PutU32(out, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride) : static_cast<std::uint32_t>(entries.size()));
  for (const StaffRollEntry& e : entries)
    for (std::int32_t w : {e.x, e.y, e.delay, e.u, e.v, e.width, e.height}) PutI32(out, w);
  return out;
}

}  // namespace writers
