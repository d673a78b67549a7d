#pragma once
// The voice table of "dat/system.dat", as both editions read it: entries of a
// voice number and a length (little-endian 16-bit words each). The editions'
// headers differ; each reads its own and hands the entries here.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"

namespace vq {

constexpr int kVoiceTableSize = 3000;

// Takes `count` entries from `entries`, but never more than the `available`
// bytes hold; entries for voice 3000 or above are skipped, and a later entry
// for a voice replaces an earlier one.
void ReadVoiceEntries(const BYTE* entries, std::size_t available, std::uint64_t count,
                      int (&table)[kVoiceTableSize]);

}  // namespace vq
