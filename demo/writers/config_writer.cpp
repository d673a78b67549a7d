#include "demo/writers/config_writer.h"

#include <cstring>

namespace writers {

ConfigFileWords DefaultConfigFileWords() {
  return ConfigFileWords{
      0,                                       // magic, filled by ConfigFileBytes
      0,   800, 24,  60,  15,  1,  0,  70, 70,  // windowed, width, depth, rate, effects, texture, reserved, volumes
      1,   1,   2,   0,                         // computer level, game speed, wins needed, round time
      14,  15,  16,  17,  18,  19,              // filler
      34,  36,  21,  35,  44,  45,  46, 47, 59, 60,   // player 1 keys
      0,   1,   2,   3,   4,   5,                     // player 1 pad buttons
      203, 205, 200, 208, 51,  52,  53, 43, 59, 60,   // player 2 keys
      0,   1,   2,   3,   4,   5,                     // player 2 pad buttons
      0,                                              // reserved
  };
}

ConfigFileWords EarlierConfigFileWords() {
  return ConfigFileWords{
      0,                                                          // magic, filled by ConfigFileBytes
      0,    24,   60,   15,   1,    1,    1,    1,    2,    0,    0,    1,    800,  // display .. width
      0,    0,    0,    0,    0,    0,    0,                      // words 14..20
      0x22, 0x24, 0x15, 0x23, 0x2C, 0x2D, 0x2E, 0x2F, 0x3B, 0x3C,  // player 0 keys G J Y H Z X C V F1 F2
      0,    1,    2,    3,    4,    5,                            // player 0 pad buttons
      0xCB, 0xCD, 0xC8, 0xD0, 0x33, 0x34, 0x35, 0x2B, 0x3B, 0x3C,  // player 1 keys
      0,    1,    2,    3,    4,    5,                            // player 1 pad buttons
  };
}

std::vector<std::uint8_t> ConfigFileBytes(const ConfigFileWords& words, const char* magic) {
  std::vector<std::uint8_t> out;
  for (std::int32_t w : words) PutI32(out, w);
  if (magic) std::memcpy(out.data(), magic, 4);
  return out;
}

}  // namespace writers
