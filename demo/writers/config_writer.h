#pragma once
// Writes "config.dat" word by word from its layout: 53 little-endian 32-bit
// words, word 0 the magic "cfg_".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"

namespace writers {

using ConfigFileWords = std::array<std::int32_t, 53>;

// The file the game writes with its default settings (filler 14..19 included).
ConfigFileWords DefaultConfigFileWords();

// The 212 bytes of the words; `magic` replaces word 0 when not null (4 characters).
std::vector<std::uint8_t> ConfigFileBytes(const ConfigFileWords& words, const char* magic = "cfg_");

// The bytes as they are (WriteBytes), under the name the config tests know.
inline bool WriteConfigFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteBytes(path, bytes);
}

}  // namespace writers
