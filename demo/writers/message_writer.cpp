/*
 * Serializes message entries as magic, an entry count, then each entry's opponent, grade, pair
 * count and text pairs. Every text is a signed 32-bit length followed by its bytes without a
 * terminator.
 */
#include "demo/writers/message_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

std::vector<std::uint8_t> BuildMessageFile(const std::vector<MessageEntry>& entries, const char* magic,
                                           long long countOverride) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  PutI32(out,
         countOverride >= 0 ? static_cast<std::int32_t>(countOverride) : static_cast<std::int32_t>(entries.size()));
  for (const MessageEntry& entry : entries) {
    PutI32(out, entry.opponent);
    PutI32(out, entry.grade);
    // An override is written as given while all pairs still follow, so an override of 0 with two
    // pairs still writes four texts.
    PutI32(out, entry.pairCountOverride ? *entry.pairCountOverride : static_cast<std::int32_t>(entry.pairs.size()));
    for (const MessagePair& pair : entry.pairs)
      for (const std::string* line : {&pair.first, &pair.second}) {
        PutI32(out, static_cast<std::int32_t>(line->size()));
        out.insert(out.end(), line->begin(), line->end());
      }
  }
  return out;
}

}  // namespace writers
