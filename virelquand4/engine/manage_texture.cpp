/*
 * Keeps a fixed table of texture slots, each holding a file name, a reference count and a byte
 * size. GetTexture hands back the slot of an already loaded name, adding a reference, or loads the
 * file into a free slot using the loader chosen by its last three characters. Each loader creates
 * a managed texture, locks it, converts pixels with vq helpers, and FillSlot unlocks it.
 * ReleaseTexture frees a slot when its count reaches zero. SetTexture records the number bound on
 * stage 0 or 1 so that ReSet can bind it again after a device reset. Slot 0 never receives a
 * loaded texture.
 */
#include "virelquand4/engine/manage_texture.h"

#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "virelquand4/engine/ext_file.h"
#include "virelquand4/engine/log.h"
#include "virelquand4/engine/texture_pixels.h"

namespace {

constexpr std::size_t kNameField = sizeof(TextureSlot::fileName);

// What the two RGBA loaders report.
const char kRgbaOpenFailed[] = "テクスチャ管理クラス：RGBA画像読み込み：ファイルのオープンに失敗しました。\n";
const char kNotRgba[] = "テクスチャ管理クラス：RGBA画像読み込み：RGBA画像ファイルではありません。\n";
const char kRgbaCreateFailed[] = "テクスチャ管理クラス：RGBA画像読み込み：デバイスからのテクスチャ生成に失敗しました。\n";

// A loaded bitmap, deleted on every path.
class BitmapHandle {
 public:
  explicit BitmapHandle(HBITMAP h) : handle(h) {}
  ~BitmapHandle() {
    if (handle) DeleteObject(handle);
  }
  HBITMAP handle;
};

}  // namespace

CManageTexture::CManageTexture()
    : device(nullptr),
      highestSlot(0),
      currentTexture0(0),
      currentTexture1(0),
      colourDepth(0),
      colourKey(0),
      transparentValue(0),
      totalBytes(0),
      largestTotal(0),
      halfSizeSetting(0),
      halfSizeFlag(0) {
  std::memset(slots, 0, sizeof slots);
}

// The peak adds two 640 x 480 buffers; at 16 bits that is 2 x 614400 = 1228800 bytes.
CManageTexture::~CManageTexture() {
  for (DWORD i = 1; i <= highestSlot; ++i) {
    if (slots[i].texture) FreeSlot(i);
  }
  // Two 640 x 480 screen buffers stand beside the textures.
  char text[128];
  std::snprintf(text, sizeof text, "合計テクスチャサイズの最大値：%d[byte]\n",
                largestTotal + 2 * (640 * 480 * colourDepth / 8));
  WriteLog(0, 0, text);
}

HRESULT CManageTexture::Create(IDirect3DDevice9* dev, int depth, DWORD key, DWORD transparent) {
  device = dev;
  highestSlot = 0;
  currentTexture0 = 0;
  currentTexture1 = 0;
  // Any depth other than 16 is treated as 32, and the transparent value is converted to A1R5G5B5
  // for 16-bit textures.
  colourDepth = depth == 16 ? 16 : 32;
  colourKey = key;
  transparentValue = colourDepth == 16 ? vq::ToA1R5G5B5(transparent) : transparent;
  // Slot 0 reports a 32 x 32 size although it holds no texture.
  slots[0].width = 32.0f;
  slots[0].height = 32.0f;
  return S_OK;
}

HRESULT CManageTexture::GetTexture(int* number, const char* fileName) {
  if (!number) return E_POINTER;
  *number = 0;
  if (highestSlot == kHighestSlot) {
    WriteLog(1, 1, "テクスチャ管理クラス：テクスチャ生成：管理できるテクスチャ数を超えました。\n");
    return E_FAIL;
  }
  if (!fileName) return E_POINTER;
  for (DWORD i = 1; i <= highestSlot; ++i) {
    // A match needs a live texture, so a freed slot is never handed back.
    if (std::strcmp(slots[i].fileName, fileName) == 0 && slots[i].texture) {
      ++slots[i].referenceCount;
      *number = static_cast<int>(i);
      return S_OK;
    }
  }

  // The lowest freed slot is reused first. For example, with slots 1 to 3 loaded and 2 freed, the
  // next load goes to 2 and highestSlot stays 3.
  DWORD slot = highestSlot + 1;
  for (DWORD i = 1; i <= highestSlot; ++i) {
    if (!slots[i].texture) {
      slot = i;
      break;
    }
  }

  std::size_t length = std::strlen(fileName);
  // The comparison is case-sensitive on the last three characters. "a.BMP" is refused, and a name
  // under three characters is compared as empty and refused.
  const char* ending = length >= 3 ? fileName + length - 3 : "";
  HRESULT (CManageTexture::*loader)(DWORD, const char*);
  const char* failure;
  if (std::strcmp(ending, "bmt") == 0) {
    loader = &CManageTexture::LoadBMT;
    failure = "テクスチャ管理クラス：画像ファイル(BMT)の読み込みに失敗しました。\n";
  } else if (std::strcmp(ending, "bma") == 0) {
    loader = &CManageTexture::LoadBMA;
    failure = "テクスチャ管理クラス：画像ファイル(BMA)の読み込みに失敗しました。\n";
  } else if (std::strcmp(ending, "bmp") == 0) {
    loader = &CManageTexture::LoadBMP;
    failure = "テクスチャ管理クラス：画像ファイル(RGB)の読み込みに失敗しました。\n";
  } else {
    WriteLog(1, 1, "テクスチャ管理クラス：画像ファイル名の拡張子が不正です。\n");
    return E_FAIL;
  }
  // A name that does not fit the slot's field could never be found again.
  if (length >= kNameField || FAILED((this->*loader)(slot, fileName))) {
    WriteLog(0, 1, failure);
    return E_FAIL;
  }

  // The copy includes the terminator, and length + 1 fits because length < kNameField.
  std::memcpy(slots[slot].fileName, fileName, length + 1);
  slots[slot].referenceCount = 1;
  // largestTotal keeps the peak of totalBytes for the destructor's log line.
  totalBytes += static_cast<int>(slots[slot].size);
  if (totalBytes > largestTotal) largestTotal = totalBytes;
  if (slot > highestSlot) highestSlot = slot;
  *number = static_cast<int>(slot);
  return S_OK;
}

// The texture has one level in the managed pool, so it survives a device reset and ReSet only
// binds it again. On success it is left locked for the caller to fill; FillSlot unlocks it.
HRESULT CManageTexture::CreateLocked(DWORD width, DWORD height, IDirect3DTexture9** texture,
                                     D3DLOCKED_RECT* locked) {
  *texture = nullptr;
  D3DFORMAT format = colourDepth == 16 ? D3DFMT_A1R5G5B5 : D3DFMT_A8R8G8B8;
  if (!device || FAILED(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture, nullptr)) ||
      !*texture)
    return E_FAIL;
  if (FAILED((*texture)->LockRect(0, locked, nullptr, 0))) {
    (*texture)->Release();
    *texture = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

void CManageTexture::FillSlot(DWORD slot, IDirect3DTexture9* texture, DWORD width, DWORD height) {
  texture->UnlockRect(0);
  slots[slot].texture = texture;
  // For example, 256 x 256 at 16 bits gives 131072 bytes.
  slots[slot].size = static_cast<DWORD>(colourDepth) * width * height / 8;
  slots[slot].width = static_cast<float>(width);
  slots[slot].height = static_cast<float>(height);
}

HRESULT CManageTexture::LoadBMT(DWORD slot, const char* fileName) {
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
  bool half = halfSizeFlag != 0;
  // With halfSizeFlag set, integer division halves each side, so 255 becomes 127.
  DWORD width = half ? header.width / 2 : header.width;
  DWORD height = half ? header.height / 2 : header.height;

  IDirect3DTexture9* texture;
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

HRESULT CManageTexture::LoadBMA(DWORD slot, const char* fileName) {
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
  IDirect3DTexture9* texture;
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

HRESULT CManageTexture::LoadBMP(DWORD slot, const char* fileName) {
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
  IDirect3DTexture9* texture;
  D3DLOCKED_RECT locked;
  // Only 24-bit bitmaps whose bits are reachable, as a DIB section gives them, are converted.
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

void CManageTexture::FreeSlot(DWORD slot) {
  TextureSlot& s = slots[slot];
  if (s.texture) s.texture->Release();
  s.texture = nullptr;
  // The name is cleared so lookups skip the slot. A stage bound to this slot is marked -1, which
  // ReSet skips.
  s.fileName[0] = '\0';
  totalBytes -= static_cast<int>(s.size);
  s.size = 0;
  if (currentTexture0 == static_cast<int>(slot)) currentTexture0 = -1;
  if (currentTexture1 == static_cast<int>(slot)) currentTexture1 = -1;
}

HRESULT CManageTexture::ReleaseTexture(int number) {
  // Numbers outside the slots (a caller's -2, say) hold nothing to give back.
  if (number < 0 || number >= kSlotCount || !slots[number].texture) return S_OK;
  // The count reaches zero only on the last release; slot 0 has no texture, so releasing 0 does
  // nothing.
  if (--slots[number].referenceCount > 0) return S_OK;
  FreeSlot(static_cast<DWORD>(number));
  return S_OK;
}

HRESULT CManageTexture::SetTexture(int number, DWORD stage) {
  if (stage > 1) return E_FAIL;
  int& current = stage == 0 ? currentTexture0 : currentTexture1;
  // -1 only records that nothing is bound; the device is not called.
  if (number == -1) {
    current = -1;
    return S_OK;
  }
  // Negative numbers other than -1 become huge here and are refused; -2, for example, becomes
  // 0xFFFFFFFE. Number 0 passes the checks below and binds no texture.
  if (static_cast<DWORD>(number) > highestSlot) {
    WriteLog(1, 1, "テクスチャ管理クラス：レンダリングテクスチャ設定：管理領域外のインデックスを指定しました。\n");
    return E_INVALIDARG;
  }
  if (number != 0 && !slots[number].texture) {
    WriteLog(1, 1, "テクスチャ管理クラス：レンダリングテクスチャ設定：テクスチャがありません。\n");
    return E_FAIL;
  }
  // The number is recorded before the device call, so ReSet retries it even after a failed bind.
  current = number;
  if (!device || FAILED(device->SetTexture(stage, slots[number].texture))) {
    WriteLog(1, 1, "テクスチャ管理クラス：レンダリングテクスチャ設定：デバイスへのテクスチャのセットに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageTexture::ReSet() {
  const int current[2] = {currentTexture0, currentTexture1};
  for (DWORD stage = 0; stage < 2; ++stage) {
    if (current[stage] == -1) continue;
    // A recorded number above highestSlot binds no texture. The loop stops at the first failing
    // stage.
    IDirect3DTexture9* texture = static_cast<DWORD>(current[stage]) <= highestSlot ? slots[current[stage]].texture
                                                                                    : nullptr;
    if (!device || FAILED(device->SetTexture(stage, texture))) {
      WriteLog(1, 1,
               "テクスチャ管理クラス：レンダリングテクスチャ設定：デバイスへのテクスチャの再セットに失敗しました。\n");
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CManageTexture::Find(int* number, const char* fileName) {
  if (!number) return E_POINTER;
  *number = 0;
  // Unlike GetTexture, a null name gives E_FAIL; the reference count is not touched.
  if (!fileName) return E_FAIL;
  for (DWORD i = 1; i <= highestSlot; ++i) {
    if (slots[i].texture && std::strcmp(slots[i].fileName, fileName) == 0) {
      *number = static_cast<int>(i);
      return S_OK;
    }
  }
  return E_FAIL;
}
