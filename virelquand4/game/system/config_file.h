#pragma once
// The settings block and its file "config.dat". The application's
// LoadConfig/SaveConfig hand their block to these functions, so the file
// logic works (and is tested) before the window or the application exists.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"

namespace vq4 {

constexpr int kConfigBlockWords = 46;
constexpr int kConfigFileWords = 53;
constexpr std::size_t kConfigFileSize = kConfigFileWords * 4;  // 212 bytes
constexpr const char* kConfigFileName = "config.dat";

// Word numbers of the settings block.
enum ConfigWord {
  kConfigWindowed = 0,
  kConfigWidth = 1,
  kConfigHeight = 2,
  kConfigColourDepth = 3,
  kConfigFrameRate = 4,
  kConfigEffectFlags = 5,
  kConfigTextureSize = 6,
  kConfigReserved = 7,
  kConfigSeVolume = 8,
  kConfigBgmVolume = 9,
  kConfigComputerLevel = 10,
  kConfigGameSpeed = 11,
  kConfigWinsNeeded = 12,
  kConfigRoundTime = 13,
  kConfigPlayer1Keys = 14,     // 10 key codes
  kConfigPlayer1Buttons = 24,  // 6 pad buttons
  kConfigPlayer2Keys = 30,
  kConfigPlayer2Buttons = 40,
};

struct ConfigBlock {
  std::int32_t word[kConfigBlockWords];
};

// What LoadConfig applies to the frame before the window exists.
struct DisplaySettings {
  int width;
  int height;
  UINT drawRate;
  int colourDepth;
  int windowed;
};

void SetDefaultConfig(ConfigBlock& block);

// The 212-byte file image of a block.
void BuildConfigImage(const ConfigBlock& block, BYTE (&image)[kConfigFileSize]);

// Fills the block from a file image by the read rules; false (block untouched)
// when the image is shorter than the file or its magic is not "cfg_".
bool ReadConfigImage(const BYTE* data, std::size_t size, ConfigBlock& block);

// The display settings a block asks for (width 640/800/1024 with its height;
// the frame rate as the block holds it).
DisplaySettings DisplayFromConfig(const ConfigBlock& block);

// Reads "config.dat" into the block and the display settings, writing a file
// with the defaults first when there is none. 0 or E_FAIL. A file that cannot
// be opened or read leaves block and display as they were; when a missing
// file cannot be written, the block already holds the defaults.
HRESULT LoadConfigFile(ConfigBlock& block, DisplaySettings& display, const char* path = kConfigFileName);

// Replaces "config.dat" by the block's image without ever leaving a partial
// file behind. 0 or E_FAIL.
HRESULT SaveConfigFile(const ConfigBlock& block, const char* path = kConfigFileName);

}  // namespace vq4
