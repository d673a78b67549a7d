// Textures: BMT and BMA files (told apart by their magic) read, checked as
// the texture tools check them, and converted at both colour depths, in full
// and half size, and anything else read as a bitmap file, as the texture
// manager does with each.
#include <strings.h>

#include <vector>

#include "common/image/texture_pixels.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr DWORD kTransparent = 0;
constexpr DWORD kColourKey = 0xFF00FF;

// A locked texture: `width` pixels of 4 bytes a row, whatever the depth.
std::vector<BYTE> Texture(DWORD width, DWORD height) {
  return std::vector<BYTE>(static_cast<std::size_t>(width) * height * 4 + 1);
}

void Bmt(const std::uint8_t* data, std::size_t size) {
  vq::BmtHeader header;
  if (!vq::ReadBmtHeader(data, size, header)) return;
  const std::vector<DWORD> palette = vq::ReadBmtPalette(data, header);
  // The texture tools refuse a file with an index past its palette.
  const bool inPalette = vq::BmtIndicesInPalette(data, header);
  if (header.width > 0 && header.height > 0 && header.paletteCount == 0)
    fuzz::Expect(!inPalette, "no index lies in an empty palette");
  for (int depth : {16, 32}) {
    for (bool half : {false, true}) {
      const DWORD width = half ? header.width / 2 : header.width;
      const DWORD height = half ? header.height / 2 : header.height;
      std::vector<BYTE> texture = Texture(width, height);
      vq::ConvertBmt(data, header, palette, depth, kTransparent, half, texture.data(), static_cast<int>(width * 4));
    }
  }
}

void Bma(const std::uint8_t* data, std::size_t size) {
  DWORD width = 0, height = 0;
  if (!vq::ReadBmaHeader(data, size, width, height)) return;
  for (int depth : {16, 32}) {
    std::vector<BYTE> texture = Texture(width, height);
    vq::ConvertBma(data, width, height, depth, kTransparent, texture.data(), static_cast<int>(width * 4));
  }
}

void Bitmap(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("picture.bmp", data, size);
  HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
  if (!bitmap) return;
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  if (bm.bmBitsPixel == 24 && bm.bmBits) {
    fuzz::Expect(bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidthBytes >= bm.bmWidth * 3, "a bitmap holds its rows");
    for (int depth : {16, 32}) {
      std::vector<BYTE> texture = Texture(static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight));
      vq::ConvertBmp(static_cast<const BYTE*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, depth,
                     kColourKey, kTransparent, texture.data(), bm.bmWidth * 4);
    }
  }
  DeleteObject(static_cast<HGDIOBJ>(bitmap));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A texture is as large as its pixels, at most four bytes each.
  fuzz::Run run(size, 16, 64 << 10);
  const char* magic = reinterpret_cast<const char*>(data);
  if (size >= 4 && strncasecmp(magic, "BMT_", 4) == 0) {
    Bmt(data, size);
  } else if (size >= 4 && strncasecmp(magic, "BMA_", 4) == 0) {
    Bma(data, size);
  } else {
    Bitmap(data, size);
  }
  return 0;
}
