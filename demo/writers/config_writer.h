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

// The earlier edition's file of default settings, word by word from its
// layout: display 0 (full screen), colour depth 24, frame rate 60, effect
// flags 15, filter 1, sound 1, music 1, level 1, rounds 2, life 0, spare 0,
// speed 1, width 800, words 14..20 zero, then the two players' keys and pad
// buttons.
ConfigFileWords EarlierConfigFileWords();

// The 212 bytes of the words; `magic` replaces word 0 when not null (4 characters).
std::vector<std::uint8_t> ConfigFileBytes(const ConfigFileWords& words, const char* magic = "cfg_");

// The bytes as they are (WriteBytes), under the name the config tests know.
inline bool WriteConfigFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteBytes(path, bytes);
}

}  // namespace writers
