/*
 * Serialises textures into byte vectors by appending little-endian fields through the byte_io
 * helpers. BuildBmt writes a header, a palette and one index per pixel; BuildBma writes each
 * pixel's colour directly; BuildBmp24 writes a file header, an info header and padded rows. Each
 * call builds a fresh vector and shares no state.
 */
#include "demo/writers/texture_writers.h"

#include "demo/writers/byte_io.h"

namespace writers {
namespace {

// Blue, green, red, alpha: the A8R8G8B8 word in little-endian order.
void PutColour(std::vector<std::uint8_t>& out, std::uint32_t argb) { PutLE(out, argb, 4); }

}  // namespace

std::vector<std::uint8_t> BuildBmt(int width, int height, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint32_t>& indices, int indexBytes,
                                   const char* magic) {
  // An empty palette writes a count field of 0, the same as a one-entry palette.
  std::uint64_t countMinusOne = palette.empty() ? 0 : palette.size() - 1;
  int k = indexBytes;
  // The automatic width grows k while bytes above the first k are still set, and k never exceeds
  // 4. For 300 entries countMinusOne is 299: 299 >> 8 is 1, so k becomes 2, and 299 >> 16 is 0, so
  // it stops there. For 256 entries the value is 255 and k stays 1.
  if (k == 0) {
    k = 1;
    while (k < 4 && (countMinusOne >> (8 * k)) != 0) ++k;
  }
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  PutLE(out, static_cast<std::uint16_t>(width), 2);
  PutLE(out, static_cast<std::uint16_t>(height), 2);
  out.push_back(static_cast<std::uint8_t>(k));
  PutLE(out, countMinusOne, k);
  for (std::uint32_t c : palette) PutColour(out, c);
  for (std::uint32_t i : indices) PutLE(out, i, k);
  return out;
}

std::vector<std::uint8_t> BuildBma(int width, int height, const std::vector<std::uint32_t>& pixels,
                                   const char* magic) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  PutLE(out, static_cast<std::uint16_t>(width), 2);
  PutLE(out, static_cast<std::uint16_t>(height), 2);
  for (std::uint32_t c : pixels) PutColour(out, c);
  return out;
}

std::vector<std::uint8_t> BuildBmp24(int width, int height, const std::vector<std::uint32_t>& pixels,
                                     bool topDown) {
  // Each row is rounded up to a multiple of four bytes: width 5 gives (120 + 31) / 32 = 4 words,
  // which is 16 bytes, of which 15 hold pixels.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * 24 + 31) / 32) * 4;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  const std::uint32_t offBits = 14 + 40;
  std::vector<std::uint8_t> out;
  // File header.
  out.push_back('B');
  out.push_back('M');
  PutLE(out, offBits + imageBytes, 4);
  PutLE(out, 0, 4);
  PutLE(out, offBits, 4);
  // Info header.
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(width), 4);
  PutLE(out, static_cast<std::uint32_t>(topDown ? -height : height), 4);
  PutLE(out, 1, 2);   // planes
  PutLE(out, 24, 2);  // bits per pixel
  PutLE(out, 0, 4);   // uncompressed
  PutLE(out, imageBytes, 4);
  PutLE(out, 2835, 4);  // 72 dpi
  PutLE(out, 2835, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  for (int stored = 0; stored < height; ++stored) {
    int row = topDown ? stored : height - 1 - stored;
    std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      std::size_t i = static_cast<std::size_t>(row) * width + x;
      std::uint32_t c = i < pixels.size() ? pixels[i] : 0;
      PutLE(out, c & 0xFFFFFFu, 3);
    }
    while (out.size() - start < rowBytes) out.push_back(0xCC);  // padding the reader must skip
  }
  return out;
}

}  // namespace writers
