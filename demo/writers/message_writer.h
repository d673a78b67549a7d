#pragma once
// Writer of the win-message files "dat/msg_chr%02d.dat": the magic "msg_", a
// little-endian int32 count of entries, then per entry the opponent character
// (99 for any), the grade (0 to 3), the number of pairs K, and K pairs of
// lines, each an int32 length and that many bytes (Shift-JIS, no terminator).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct MessagePair {
  std::string first;  // bytes as stored
  std::string second;
};

struct MessageEntry {
  std::int32_t opponent;
  std::int32_t grade;
  std::vector<MessagePair> pairs;
  // Written in place of the number of pairs when set (damaged files).
  std::optional<std::int32_t> pairCountOverride;
};

// countOverride >= 0 writes that count instead of the number of entries.
std::vector<std::uint8_t> BuildMessageFile(const std::vector<MessageEntry>& entries, const char* magic = "msg_",
                                           long long countOverride = -1);

}  // namespace writers
