#pragma once
// The settings block of this edition and its file "config.dat" (212 bytes:
// the magic "cfg_" and 52 little-endian words). The application's
// LoadConfig/SaveConfig hand their block to these functions, so the file
// rules work (and are tested) before any window exists.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"

namespace vq3 {

struct CodePointHooks;

constexpr int kConfigBlockWords = 46;
constexpr int kConfigFileWords = 53;
constexpr std::size_t kConfigFileSize = kConfigFileWords * 4;  // 212 bytes
constexpr const char* kConfigFileName = "config.dat";

// Word numbers of the settings block.
enum ConfigWord {
  kConfigWindowed = 0,  // 1 windowed, 0 full screen
  kConfigWidth = 1,
  kConfigHeight = 2,
  kConfigColourDepth = 3,
  kConfigFrameRate = 4,
  kConfigEffectFlags = 5,
  kConfigFilter = 6,  // 0 point sampling, 1 linear
  kConfigSpare = 7,
  kConfigSound = 8,  // 1 on, anything else off
  kConfigMusic = 9,  // 1 on, anything else off
  kConfigLevel = 10,
  kConfigLife = 11,
  kConfigSpeed = 12,
  kConfigRounds = 13,
  kConfigPlayer0Keys = 14,     // 10 key codes, then 6 pad buttons
  kConfigPlayer1Keys = 30,
};

struct ConfigBlock {
  std::int32_t word[kConfigBlockWords];
};

void SetDefaultConfig(ConfigBlock& block);

// The 212-byte file image of a block.
void BuildConfigImage(const ConfigBlock& block, BYTE (&image)[kConfigFileSize]);

// Fills the block from the image by the read rules, each word replaced by its
// default where it is out of range; the frame rate goes through the hooks'
// store. False (block untouched) for an image shorter than the file or
// without the magic "cfg_" (letter case ignored).
bool ReadConfigImage(const BYTE* data, std::size_t size, ConfigBlock& block, const CodePointHooks* hooks = nullptr);

// The drawing rate the block asks for, 1 to 60: the word may come from the
// network or a controller, and the frame divides by it.
unsigned DrawRateOf(const ConfigBlock& block);

// What loading found.
enum ConfigLoad {
  kConfigLoaded = 0,
  // The file is shorter than the settings: refused with the box, the block
  // holds the defaults and the file is left as it is.
  kConfigShortFile = 1,
};

// Reads "config.dat" into the block, writing a file of defaults first when
// there is none. 0 or 1 (ConfigLoad), or E_FAIL after a shown box (a foreign
// file, a file that cannot be made or opened).
HRESULT LoadConfigFile(ConfigBlock& block, const char* path = kConfigFileName, const CodePointHooks* hooks = nullptr);

// Replaces "config.dat" by the block's image, never leaving a partial file.
// 0, or E_FAIL after a shown box.
HRESULT SaveConfigFile(const ConfigBlock& block, const char* path = kConfigFileName);

}  // namespace vq3
