/*
 * Turns a whole BMT or BMA file in memory into the current texture g_pTexture. LoadTextureFile
 * drops any previous texture and picks the reader by magic. Each reader checks the header before
 * MakeTexture creates a managed A8R8G8B8 texture and locks level 0. The pixels are converted
 * straight into the locked rows, which are then unlocked. OutputPath names the converter's output
 * file.
 */
#include "tools/bmt/texture_files.h"

#include <cstring>

#include "common/image/texture_pixels.h"
#include "tools/bmt/tool_shell.h"

namespace bmt {
namespace {

// Reports a failure; the text goes to why only when the caller gave one.
HRESULT Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return E_FAIL;
}

// A new current texture of the given size and levels, level 0 locked.
HRESULT MakeTexture(DWORD width, DWORD height, UINT levels, D3DLOCKED_RECT* locked, std::string* why) {
  // Checked first, so a zero size gets its own text rather than kNoTexture.
  if (width == 0 || height == 0) return Fail(why, kZeroSize);
  if (!g_pd3dDevice ||
      FAILED(g_pd3dDevice->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &g_pTexture,
                                         nullptr)) ||
      FAILED(g_pTexture->LockRect(0, locked, nullptr, 0))) {
    // When only the lock failed, the texture already exists and is released here, so a failure
    // never leaves a current texture.
    if (g_pTexture) g_pTexture->Release();
    g_pTexture = nullptr;
    return Fail(why, kNoTexture);
  }
  return S_OK;
}

HRESULT LoadBma(const std::vector<BYTE>& file, std::string* why) {
  DWORD width = 0, height = 0;
  if (!vq::ReadBmaHeader(file.data(), file.size(), width, height)) return Fail(why, kShortFile);
  D3DLOCKED_RECT locked{};
  // A level count of 0 asks Direct3D for the full mipmap chain; only level 0 is filled.
  HRESULT hr = MakeTexture(width, height, 0, &locked, why);
  if (FAILED(hr)) return hr;
  vq::ConvertBma(file.data(), width, height, 32, 0, static_cast<BYTE*>(locked.pBits), locked.Pitch);
  g_pTexture->UnlockRect(0);
  return S_OK;
}

HRESULT LoadBmt(const std::vector<BYTE>& file, std::string* why) {
  // Nine bytes are needed before byte 8, the index width, can be read; it is checked before the
  // whole header.
  if (file.size() < 9) return Fail(why, kShortFile);
  if (file[8] < 1 || file[8] > 4) return Fail(why, kBadIndexWidth);
  vq::BmtHeader header;
  if (!vq::ReadBmtHeader(file.data(), file.size(), header)) return Fail(why, kShortFile);
  if (header.width == 0 || header.height == 0) return Fail(why, kZeroSize);
  // Every index is checked against the palette before any pixel is converted.
  if (!vq::BmtIndicesInPalette(file.data(), header)) return Fail(why, kIndexBeyondPalette);
  std::vector<DWORD> palette = vq::ReadBmtPalette(file.data(), header);
  D3DLOCKED_RECT locked{};
  HRESULT hr = MakeTexture(header.width, header.height, 1, &locked, why);
  if (FAILED(hr)) return hr;
  vq::ConvertBmt(file.data(), header, palette, 32, 0, false, static_cast<BYTE*>(locked.pBits), locked.Pitch);
  g_pTexture->UnlockRect(0);
  return S_OK;
}

}  // namespace

TextureMagic MagicOf(const std::vector<BYTE>& file) {
  if (file.size() < 4) return TextureMagic::kOther;
  if (std::memcmp(file.data(), "BMT_", 4) == 0) return TextureMagic::kBmt;
  if (std::memcmp(file.data(), "BMA_", 4) == 0) return TextureMagic::kBma;
  return TextureMagic::kOther;
}

HRESULT LoadTextureFile(const std::vector<BYTE>& file, std::string* why) {
  // Released first, so that after any failure there is no current texture.
  if (g_pTexture) g_pTexture->Release();
  g_pTexture = nullptr;
  switch (MagicOf(file)) {
    case TextureMagic::kBmt: return LoadBmt(file, why);
    case TextureMagic::kBma: return LoadBma(file, why);
    default: return Fail(why, kWrongTypeText);
  }
}

std::string OutputPath(const std::string& folder, const std::string& input, const char* extension) {
  std::size_t slash = input.find_last_of('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  // Drops the last three characters and appends the extension: "pic.tga" with "bmt" gives
  // "pic.bmt", and "ab" gives "bmt".
  name = name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) + extension;
  // An empty folder leaves the bare name; a folder ending in '/' gets no second separator.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace bmt
