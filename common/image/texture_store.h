#pragma once
// The texture store both editions' texture managers are made of: up to 999
// reference-counted slots, each a texture loaded once by file name and converted
// to the device's colour depth (BMT and BMA through the archive reader, 24-bit
// bitmaps from disk), bound to texture stage 0 or 1 and bound again after a
// device reset. Device and Texture are the Direct3D version's interfaces; the
// rules say how the two editions differ in matching names and choosing readers.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "common/image/texture_pixels.h"
#include "platform/d3d/d3d_types.h"
#include "platform/gdi/gdi.h"

namespace vq {

template <class Texture>
struct TextureSlotOf {
  Texture* texture;
  char fileName[100];
  int referenceCount;
  DWORD size;  // bytes: depth x width x height / 8
  float width;
  float height;
};

struct TextureNameRules {
  bool caseBlind;        // two names that differ in letter case name one texture
  bool bitmapByDefault;  // a name ending neither in "bmt" nor "bma" is a bitmap (else only "bmp")
};

template <class Device, class Texture, TextureNameRules kRules>
class TextureStore {
 public:
  static constexpr int kSlotCount = 1000;
  static constexpr DWORD kHighestSlot = 999;
  static constexpr int kNameLength = sizeof(TextureSlotOf<Texture>::fileName);

  TextureStore() { std::memset(slots, 0, sizeof slots); }
  ~TextureStore() {
    for (DWORD i = 1; i <= highestSlot; ++i) FreeSlot(i);
    // Two 640 x 480 screen buffers stand beside the textures.
    char text[128];
    std::snprintf(text, sizeof text, "合計テクスチャサイズの最大値：%d[byte]\n",
                  largestTotal + 2 * (640 * 480 * colourDepth / 8));
    WriteLog(0, 0, text);
  }
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  HRESULT Create(Device* dev, int depth, DWORD key, DWORD transparent) {
    device = dev;
    highestSlot = 0;
    currentTexture0 = 0;
    currentTexture1 = 0;
    colourDepth = depth == 16 ? 16 : 32;
    colourKey = key;
    transparentValue = colourDepth == 16 ? vq::ToA1R5G5B5(transparent) : transparent;
    slots[0].width = 32.0f;
    slots[0].height = 32.0f;
    return S_OK;
  }

  // The number of the texture of that name, loaded when needed; *number is 0
  // on failure.
  HRESULT GetTexture(int* number, const char* fileName) {
    if (!number) return E_POINTER;
    *number = 0;
    if (highestSlot == kHighestSlot) {
      WriteLog(1, 1, "テクスチャ管理クラス：テクスチャ生成：管理できるテクスチャ数を超えました。\n");
      return E_FAIL;
    }
    if (!fileName) return E_POINTER;
    for (DWORD i = 1; i <= highestSlot; ++i) {
      if (slots[i].texture && SameName(slots[i].fileName, fileName)) {
        ++slots[i].referenceCount;
        *number = static_cast<int>(i);
        return S_OK;
      }
    }

    DWORD slot = highestSlot + 1;
    for (DWORD i = 1; i <= highestSlot; ++i) {
      if (!slots[i].texture) {
        slot = i;
        break;
      }
    }

    // The reader by the last three letters, compared exactly.
    const std::size_t length = std::strlen(fileName);
    const char* ending = length >= 3 ? fileName + length - 3 : "";
    HRESULT (TextureStore::*loader)(DWORD, const char*) = &TextureStore::LoadBMP;
    const char* failure = "テクスチャ管理クラス：画像ファイル(RGB)の読み込みに失敗しました。\n";
    if (std::strcmp(ending, "bmt") == 0) {
      loader = &TextureStore::LoadBMT;
      failure = "テクスチャ管理クラス：画像ファイル(BMT)の読み込みに失敗しました。\n";
    } else if (std::strcmp(ending, "bma") == 0) {
      loader = &TextureStore::LoadBMA;
      failure = "テクスチャ管理クラス：画像ファイル(BMA)の読み込みに失敗しました。\n";
    } else if (!kRules.bitmapByDefault && std::strcmp(ending, "bmp") != 0) {
      WriteLog(1, 1, "テクスチャ管理クラス：画像ファイル名の拡張子が不正です。\n");
      return E_FAIL;
    }
    // A name that does not fit the slot's field could never be found again.
    if (length >= static_cast<std::size_t>(kNameLength) || FAILED((this->*loader)(slot, fileName))) {
      WriteLog(0, 1, failure);
      return E_FAIL;
    }

    std::memcpy(slots[slot].fileName, fileName, length + 1);
    slots[slot].referenceCount = 1;
    totalBytes += static_cast<int>(slots[slot].size);
    if (totalBytes > largestTotal) largestTotal = totalBytes;
    if (slot > highestSlot) highestSlot = slot;
    *number = static_cast<int>(slot);
    return S_OK;
  }

  // Gives one reference back; the last frees the texture.
  HRESULT ReleaseTexture(int number) {
    // Numbers outside the slots (a caller's -2, say) hold nothing to give back.
    if (number < 0 || number >= kSlotCount || !slots[number].texture) return S_OK;
    if (--slots[number].referenceCount > 0) return S_OK;
    FreeSlot(static_cast<DWORD>(number));
    return S_OK;
  }

  // Binds a texture (0: none; -1: leave the stage alone on ReSet) to stage 0 or 1.
  HRESULT SetTexture(int number, DWORD stage) {
    if (stage > 1) return E_FAIL;
    int& current = stage == 0 ? currentTexture0 : currentTexture1;
    if (number == -1) {
      current = -1;
      return S_OK;
    }
    if (static_cast<DWORD>(number) > highestSlot) {
      WriteLog(1, 1, "テクスチャ管理クラス：レンダリングテクスチャ設定：管理領域外のインデックスを指定しました。\n");
      return E_INVALIDARG;
    }
    if (number != 0 && !slots[number].texture) {
      WriteLog(1, 1, "テクスチャ管理クラス：レンダリングテクスチャ設定：テクスチャがありません。\n");
      return E_FAIL;
    }
    current = number;
    if (!device || FAILED(device->SetTexture(stage, slots[number].texture))) {
      WriteLog(1, 1,
               "テクスチャ管理クラス：レンダリングテクスチャ設定：デバイスへのテクスチャのセットに失敗しました。\n");
      return E_FAIL;
    }
    return S_OK;
  }

  // Binds the recorded textures of both stages again after a device reset.
  HRESULT ReSet() {
    const int current[2] = {currentTexture0, currentTexture1};
    for (DWORD stage = 0; stage < 2; ++stage) {
      if (current[stage] == -1) continue;
      Texture* texture =
          static_cast<DWORD>(current[stage]) <= highestSlot ? slots[current[stage]].texture : nullptr;
      if (!device || FAILED(device->SetTexture(stage, texture))) {
        WriteLog(1, 1,
                 "テクスチャ管理クラス：レンダリングテクスチャ設定：デバイスへのテクスチャの再セットに失敗しました。"
                 "\n");
        return E_FAIL;
      }
    }
    return S_OK;
  }

  // Empties a slot whatever its count and takes its size off the total.
  void FreeSlot(DWORD slot) {
    if (slot == 0 || slot >= static_cast<DWORD>(kSlotCount) || !slots[slot].texture) return;
    TextureSlotOf<Texture>& s = slots[slot];
    s.texture->Release();
    s.texture = nullptr;
    s.fileName[0] = '\0';
    totalBytes -= static_cast<int>(s.size);
    s.size = 0;
    if (currentTexture0 == static_cast<int>(slot)) currentTexture0 = -1;
    if (currentTexture1 == static_cast<int>(slot)) currentTexture1 = -1;
  }

  // The half-size switch: BMT textures loaded afterwards are halved.
  void SetHalfSize(int on) {
    halfSizeSetting = on ? 1 : 0;
    halfSizeFlag = halfSizeSetting;
  }
  DWORD HalfSize() const { return halfSizeFlag; }

  const TextureSlotOf<Texture>& Slot(int number) const { return slots[number]; }
  DWORD HighestSlot() const { return highestSlot; }
  int CurrentTexture(DWORD stage) const { return stage == 0 ? currentTexture0 : currentTexture1; }
  int ColourDepth() const { return colourDepth; }
  DWORD TransparentValue() const { return transparentValue; }
  int TotalBytes() const { return totalBytes; }
  int LargestTotal() const { return largestTotal; }

 protected:
  static bool SameName(const char* a, const char* b) {
    return kRules.caseBlind ? ::strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
  }

  Device* device = nullptr;
  DWORD highestSlot = 0;
  int currentTexture0 = 0;
  int currentTexture1 = 0;
  int colourDepth = 0;
  DWORD colourKey = 0;
  DWORD transparentValue = 0;
  TextureSlotOf<Texture> slots[kSlotCount];
  int totalBytes = 0;
  int largestTotal = 0;
  DWORD halfSizeSetting = 0;
  DWORD halfSizeFlag = 0;

 private:
  // What the two RGBA readers report.
  static constexpr const char* kRgbaOpenFailed =
      "テクスチャ管理クラス：RGBA画像読み込み：ファイルのオープンに失敗しました。\n";
  static constexpr const char* kNotRgba = "テクスチャ管理クラス：RGBA画像読み込み：RGBA画像ファイルではありません。\n";
  static constexpr const char* kRgbaCreateFailed =
      "テクスチャ管理クラス：RGBA画像読み込み：デバイスからのテクスチャ生成に失敗しました。\n";

  // A loaded bitmap, deleted on every path.
  struct BitmapHandle {
    explicit BitmapHandle(HBITMAP h) : handle(h) {}
    ~BitmapHandle() {
      if (handle) DeleteObject(handle);
    }
    HBITMAP handle;
  };

  // Creates a one-level managed texture of the colour depth and locks level 0.
  HRESULT CreateLocked(DWORD width, DWORD height, Texture** texture, D3DLOCKED_RECT* locked) {
    *texture = nullptr;
    const D3DFORMAT format = colourDepth == 16 ? D3DFMT_A1R5G5B5 : D3DFMT_A8R8G8B8;
    HRESULT created = E_FAIL;
    if (device) {
      // Version 9 takes a shared-resource handle after the texture; version 8 does not.
      if constexpr (requires { device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture, nullptr); })
        created = device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture, nullptr);
      else
        created = device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture);
    }
    if (FAILED(created) || !*texture) return E_FAIL;
    if (FAILED((*texture)->LockRect(0, locked, nullptr, 0))) {
      (*texture)->Release();
      *texture = nullptr;
      return E_FAIL;
    }
    return S_OK;
  }

  // Unlocks a filled texture and keeps it in the slot with its size.
  void FillSlot(DWORD slot, Texture* texture, DWORD width, DWORD height) {
    texture->UnlockRect(0);
    slots[slot].texture = texture;
    slots[slot].size = static_cast<DWORD>(colourDepth) * width * height / 8;
    slots[slot].width = static_cast<float>(width);
    slots[slot].height = static_cast<float>(height);
  }

  HRESULT LoadBMT(DWORD slot, const char* fileName) {
    ExtFileData file;
    if (!file.Load(fileName)) {
      WriteLog(1, 1, kRgbaOpenFailed);
      return E_FAIL;
    }
    vq::BmtHeader header;
    if (!file.HasMagic("BMT_") || !vq::ReadBmtHeader(file.data, file.size, header)) {
      WriteLog(1, 1, kNotRgba);
      return E_FAIL;
    }
    std::vector<DWORD> palette = vq::ReadBmtPalette(file.data, header);
    const bool half = halfSizeFlag != 0;
    const DWORD width = half ? header.width / 2 : header.width;
    const DWORD height = half ? header.height / 2 : header.height;
    Texture* texture;
    D3DLOCKED_RECT locked;
    if (FAILED(CreateLocked(width, height, &texture, &locked))) {
      WriteLog(1, 1, kRgbaCreateFailed);
      return E_FAIL;
    }
    vq::ConvertBmt(file.data, header, palette, colourDepth, transparentValue, half, static_cast<BYTE*>(locked.pBits),
                   locked.Pitch);
    FillSlot(slot, texture, width, height);
    return S_OK;
  }

  HRESULT LoadBMA(DWORD slot, const char* fileName) {
    ExtFileData file;
    if (!file.Load(fileName)) {
      WriteLog(1, 1, kRgbaOpenFailed);
      return E_FAIL;
    }
    DWORD width = 0, height = 0;
    if (!file.HasMagic("BMA_") || !vq::ReadBmaHeader(file.data, file.size, width, height)) {
      WriteLog(1, 1, kNotRgba);
      return E_FAIL;
    }
    Texture* texture;
    D3DLOCKED_RECT locked;
    if (FAILED(CreateLocked(width, height, &texture, &locked))) {
      WriteLog(1, 1, kRgbaCreateFailed);
      return E_FAIL;
    }
    vq::ConvertBma(file.data, width, height, colourDepth, transparentValue, static_cast<BYTE*>(locked.pBits),
                   locked.Pitch);
    FillSlot(slot, texture, width, height);
    return S_OK;
  }

  HRESULT LoadBMP(DWORD slot, const char* fileName) {
    BitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageA(nullptr, fileName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
    if (!bitmap.handle) {
      char text[256];
      std::snprintf(text, sizeof text, "テクスチャ管理クラス：画像読み込み：画像ファイル「%s」が見つかりません。\n",
                    fileName);
      WriteLog(1, 1, text);
      return E_FAIL;
    }
    BITMAP bm{};
    GetObjectA(bitmap.handle, sizeof bm, &bm);
    Texture* texture;
    D3DLOCKED_RECT locked;
    if (bm.bmBitsPixel != 24 || !bm.bmBits ||
        FAILED(CreateLocked(static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight), &texture, &locked))) {
      WriteLog(1, 1, "テクスチャ管理クラス：画像読み込み：デバイスからのテクスチャ生成に失敗しました。\n");
      return E_FAIL;
    }
    vq::ConvertBmp(static_cast<const BYTE*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, colourDepth,
                   colourKey, transparentValue, static_cast<BYTE*>(locked.pBits), locked.Pitch);
    FillSlot(slot, texture, static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight));
    return S_OK;
  }
};

}  // namespace vq
