#include "virelquand/game/system/config_file.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "virelquand/game/system/code_point_hooks.h"
#include "common/core/log.h"

namespace vq3 {

namespace {

constexpr std::int32_t kDefaultBlock[kConfigBlockWords] = {
    0,    800,  600,  24,   60,   15,   1,    0,    1,    1,    1,    0,    1,    2,  // display, rules
    0x22, 0x24, 0x15, 0x23, 0x2C, 0x2D, 0x2E, 0x2F, 0x3B, 0x3C,                    // player 0: G J Y H Z X C V F1 F2
    0,    1,    2,    3,    4,    5,                                                // player 0 pad buttons
    0xCB, 0xCD, 0xC8, 0xD0, 0x33, 0x34, 0x35, 0x2B, 0x3B, 0x3C,                    // player 1: cursor keys , . / \ F1 F2
    0,    1,    2,    3,    4,    5,                                                // player 1 pad buttons
};

// File words: 1 display, 2 colour depth, 3 frame rate, 4 effect flags,
// 5 filter, 6 sound, 7 music, 8 level, 9 rounds, 10 life, 11 spare, 12 speed,
// 13 width, 14..20 written as 0, 21..52 the two players' assignments.
constexpr int kFileKeys = 21;

void PutWord(BYTE* image, int index, std::int32_t value) { platform::WriteLeI32(image + index * 4, value); }
std::int32_t GetWord(const BYTE* image, int index) { return platform::ReadLeI32(image + index * 4); }

// The word, or `replacement` when it is above `limit` (unsigned, so a
// negative word counts as large).
std::int32_t AtMost(std::int32_t value, std::uint32_t limit, std::int32_t replacement) {
  return static_cast<std::uint32_t>(value) > limit ? replacement : value;
}

}  // namespace

void SetDefaultConfig(ConfigBlock& block) { std::memcpy(block.word, kDefaultBlock, sizeof block.word); }

void BuildConfigImage(const ConfigBlock& block, BYTE (&image)[kConfigFileSize]) {
  std::memset(image, 0, sizeof image);
  std::memcpy(image, "cfg_", 4);
  const std::int32_t* w = block.word;
  const std::int32_t fileWords[] = {w[kConfigWindowed] != 0 ? 1 : 0,
                                    w[kConfigColourDepth],
                                    w[kConfigFrameRate],
                                    w[kConfigEffectFlags],
                                    w[kConfigFilter],
                                    w[kConfigSound],
                                    w[kConfigMusic],
                                    w[kConfigLevel],
                                    w[kConfigRounds],
                                    w[kConfigLife],
                                    w[kConfigSpare],
                                    w[kConfigSpeed],
                                    w[kConfigWidth]};
  for (int i = 0; i < 13; ++i) PutWord(image, 1 + i, fileWords[i]);
  for (int i = 0; i < 32; ++i) PutWord(image, kFileKeys + i, w[kConfigPlayer0Keys + i]);
}

bool ReadConfigImage(const BYTE* data, std::size_t size, ConfigBlock& block, const CodePointHooks* hooks) {
  // A short file is as unusable as a foreign one: nothing past its end is read.
  if (!data || size < kConfigFileSize || strncasecmp(reinterpret_cast<const char*>(data), "cfg_", 4) != 0)
    return false;
  ConfigBlock b = block;
  b.word[kConfigWindowed] = GetWord(data, 1) == 1 ? 1 : 0;
  b.word[kConfigColourDepth] = GetWord(data, 2) == 16 ? 16 : 24;
  // The frame rate is stored once, after the display words and before the
  // rest: the moment a controller may put its own rate in its place.
  const std::int32_t rate = GetWord(data, 3) == 30 ? 30 : 60;
  if (hooks && hooks->storeFrameRate)
    hooks->storeFrameRate(&b.word[kConfigFrameRate], rate);
  else
    b.word[kConfigFrameRate] = rate;
  b.word[kConfigEffectFlags] = GetWord(data, 4);
  b.word[kConfigFilter] = AtMost(GetWord(data, 5), 1, 1);
  b.word[kConfigSound] = AtMost(GetWord(data, 6), 2, 2);
  b.word[kConfigMusic] = AtMost(GetWord(data, 7), 2, 2);
  b.word[kConfigLevel] = AtMost(GetWord(data, 8), 3, 1);
  const std::int32_t rounds = GetWord(data, 9);
  b.word[kConfigRounds] = rounds == 0 ? 2 : AtMost(rounds, 3, 2);
  b.word[kConfigLife] = AtMost(GetWord(data, 10), 2, 0);
  b.word[kConfigSpare] = AtMost(GetWord(data, 11), 1, 0);
  b.word[kConfigSpeed] = AtMost(GetWord(data, 12), 2, 1);
  const std::int32_t width = GetWord(data, 13);
  b.word[kConfigWidth] = width == 800 || width == 1024 ? width : 640;
  b.word[kConfigHeight] = width == 800 ? 600 : width == 1024 ? 768 : 480;
  // Key codes and pad buttons are checked where they index a table (the input manager).
  for (int i = 0; i < 32; ++i) b.word[kConfigPlayer0Keys + i] = GetWord(data, kFileKeys + i);
  block = b;
  return true;
}

unsigned DrawRateOf(const ConfigBlock& block) {
  const std::int32_t rate = block.word[kConfigFrameRate];
  return rate >= 1 && rate <= 60 ? static_cast<unsigned>(rate) : 60u;
}

HRESULT LoadConfigFile(ConfigBlock& block, const char* path, const CodePointHooks* hooks) {
  if (!path) return E_FAIL;
  if (!platform::FileExists(path)) {
    WriteLog(1, 0, "コンフィグファイルを作成します。\n");
    SetDefaultConfig(block);
    if (FAILED(SaveConfigFile(block, path))) return E_FAIL;
  }
  std::vector<BYTE> data;
  if (!platform::ReadWholeFile(path, data)) {
    WriteLog(1, 1, "メイン：コンフィグの読み込み：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  if (hooks && hooks->settingsLoaded) hooks->settingsLoaded(data.data(), data.size());

  if (data.size() < kConfigFileSize) {
    // Not readable as settings: the game runs on the defaults and the file is
    // left for the player to look at.
    WriteLog(1, 1, "メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n");
    SetDefaultConfig(block);
    return kConfigShortFile;
  }
  if (!ReadConfigImage(data.data(), data.size(), block, hooks)) {
    WriteLog(1, 1, "メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n");
    return E_FAIL;
  }
  return kConfigLoaded;
}

HRESULT SaveConfigFile(const ConfigBlock& block, const char* path) {
  if (!path) return E_FAIL;
  BYTE image[kConfigFileSize];
  BuildConfigImage(block, image);
  // Written beside the old file and renamed over it: a failed write never
  // leaves a damaged file.
  if (!platform::WriteFileReplacing(path, image, sizeof image)) {
    WriteLog(1, 1, "メイン：コンフィグの保存：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
