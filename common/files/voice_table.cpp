/*
 * Copies voice lengths into a table indexed by voice number, reading four-byte entries and capping
 * the count at what the buffer holds.
 */
#include "common/files/voice_table.h"

#include "platform/core/le_bytes.h"

namespace vq {

void ReadVoiceEntries(const BYTE* entries, std::size_t available, std::uint64_t count,
                      int (&table)[kVoiceTableSize]) {
  if (!entries) return;
  const std::uint64_t room = available / 4;
  const std::uint64_t n = count < room ? count : room;
  for (std::uint64_t i = 0; i < n; ++i) {
    const BYTE* e = entries + i * 4;
    const int voice = platform::ReadLe16(e);
    if (voice < kVoiceTableSize) table[voice] = platform::ReadLe16(e + 2);
  }
}

}  // namespace vq
