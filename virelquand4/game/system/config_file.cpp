#include "virelquand4/game/system/config_file.h"

#include <strings.h>

#include <cstring>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "common/core/log.h"

namespace vq4 {

namespace {

constexpr std::int32_t kDefaultBlock[kConfigBlockWords] = {
    0,   800, 600, 24,  60,  15,  1,  0,  70, 70, 1, 1, 2, 0,  // display, sound, rules
    34,  36,  21,  35,  44,  45,  46, 47, 59, 60,              // player 1 keys G J Y H Z X C V F1 F2
    0,   1,   2,   3,   4,   5,                                // player 1 pad buttons
    203, 205, 200, 208, 51,  52,  53, 43, 59, 60,              // player 2 cursor keys , . / \ F1 F2
    0,   1,   2,   3,   4,   5,                                // player 2 pad buttons
};

// File word where block words 14..45 start; words 14..19 of the file are filler.
constexpr int kFileKeysStart = 20;
constexpr int kFileFillerStart = 14;

void PutWord(BYTE* image, int index, std::int32_t value) {
  platform::WriteLeI32(image + index * 4, value);
}

std::int32_t GetWord(const BYTE* image, int index) {
  return platform::ReadLeI32(image + index * 4);
}

// Replaces a word above `limit` (compared unsigned, so negatives count as large).
std::int32_t Limit(std::int32_t value, UINT limit, std::int32_t replacement) {
  return static_cast<UINT>(value) > limit ? replacement : value;
}

void ApplyWindowSize(ConfigBlock& block) {
  if (block.word[kConfigWidth] == 800) {
    block.word[kConfigHeight] = 600;
  } else if (block.word[kConfigWidth] == 1024) {
    block.word[kConfigHeight] = 768;
  } else {
    block.word[kConfigWidth] = 640;
    block.word[kConfigHeight] = 480;
  }
}

}  // namespace

void SetDefaultConfig(ConfigBlock& block) { std::memcpy(block.word, kDefaultBlock, sizeof block.word); }

void BuildConfigImage(const ConfigBlock& block, BYTE (&image)[kConfigFileSize]) {
  std::memset(image, 0, sizeof image);
  std::memcpy(image, "cfg_", 4);
  PutWord(image, 1, block.word[kConfigWindowed] != 0 ? 1 : 0);
  PutWord(image, 2, block.word[kConfigWidth]);
  for (int w = kConfigColourDepth; w <= kConfigRoundTime; ++w) PutWord(image, w, block.word[w]);
  for (int i = 0; i < 6; ++i) PutWord(image, kFileFillerStart + i, kFileFillerStart + i);
  for (int w = kConfigPlayer1Keys; w < kConfigBlockWords; ++w)
    PutWord(image, kFileKeysStart + (w - kConfigPlayer1Keys), block.word[w]);
  // File word 52 is reserved and stays 0.
}

bool ReadConfigImage(const BYTE* data, std::size_t size, ConfigBlock& block) {
  // A short file is as unusable as a foreign one: nothing is read past its end.
  if (!data || size < kConfigFileSize || strncasecmp(reinterpret_cast<const char*>(data), "cfg_", 4) != 0)
    return false;

  ConfigBlock b;
  b.word[kConfigWindowed] = GetWord(data, 1) == 1 ? 1 : 0;
  b.word[kConfigWidth] = GetWord(data, 2);
  for (int w = kConfigColourDepth; w <= kConfigRoundTime; ++w) b.word[w] = GetWord(data, w);
  for (int w = kConfigPlayer1Keys; w < kConfigBlockWords; ++w)
    b.word[w] = GetWord(data, kFileKeysStart + (w - kConfigPlayer1Keys));

  b.word[kConfigTextureSize] = Limit(b.word[kConfigTextureSize], 1, 1);
  b.word[kConfigReserved] = Limit(b.word[kConfigReserved], 1, 0);
  b.word[kConfigComputerLevel] = Limit(b.word[kConfigComputerLevel], 3, 1);
  b.word[kConfigGameSpeed] = Limit(b.word[kConfigGameSpeed], 2, 1);
  b.word[kConfigRoundTime] = Limit(b.word[kConfigRoundTime], 3, 0);
  ApplyWindowSize(b);

  block = b;
  return true;
}

DisplaySettings DisplayFromConfig(const ConfigBlock& block) {
  ConfigBlock b = block;
  ApplyWindowSize(b);
  DisplaySettings d;
  d.width = b.word[kConfigWidth];
  d.height = b.word[kConfigHeight];
  // As read: the frame runs a rate it cannot pace at 60 (CD3DAppFrame::SetDrawRate).
  d.drawRate = static_cast<UINT>(b.word[kConfigFrameRate]);
  d.colourDepth = b.word[kConfigColourDepth];
  d.windowed = b.word[kConfigWindowed];
  return d;
}

HRESULT LoadConfigFile(ConfigBlock& block, DisplaySettings& display, const char* path) {
  if (!path) return E_FAIL;
  platform::File file;
  if (!file.Open(path, platform::File::kRead)) {
    if (platform::FileExists(path)) {
      WriteLog(1, 1, "メイン：コンフィグの読み込み：ファイルのオープンに失敗しました。\n");
      return E_FAIL;
    }
    WriteLog(0, 0, "コンフィグファイルを作成します。\n");
    SetDefaultConfig(block);
    if (FAILED(SaveConfigFile(block, path))) return E_FAIL;
    if (!file.Open(path, platform::File::kRead)) {
      WriteLog(1, 1, "メイン：コンフィグの読み込み：ファイルのオープンに失敗しました。\n");
      return E_FAIL;
    }
  }

  // Only the file's 212 bytes matter; a longer file is not read further.
  BYTE image[kConfigFileSize];
  const long long size = file.Size();
  const bool complete = size >= static_cast<long long>(kConfigFileSize) && file.Read(image, sizeof image);
  file.Close();

  ConfigBlock read;
  if (!complete || !ReadConfigImage(image, sizeof image, read)) {
    WriteLog(1, 1, "メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n");
    return E_FAIL;
  }
  block = read;
  display = DisplayFromConfig(block);
  return S_OK;
}

HRESULT SaveConfigFile(const ConfigBlock& block, const char* path) {
  if (!path) return E_FAIL;
  BYTE image[kConfigFileSize];
  BuildConfigImage(block, image);
  if (!platform::WriteFileReplacing(path, image, sizeof image)) {
    WriteLog(1, 1, "メイン：コンフィグの保存：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4
