#pragma once
// Writers of the texture formats BMT (palette) and BMA (32-bit), and of plain
// 24-bit bitmap files, made from their byte layouts for tests and demo data.
// Colours are A8R8G8B8 words; pixels are given top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// "BMT_" (or the given magic), width and height (16-bit), the index width k,
// k bytes of (palette count - 1), the palette as blue, green, red, alpha, then
// one k-byte little-endian index per pixel. indexBytes 0 takes the smallest
// k that holds the palette count.
std::vector<std::uint8_t> BuildBmt(int width, int height, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint32_t>& indices, int indexBytes = 0,
                                   const char* magic = "BMT_");

// "BMA_" (or the given magic), width and height (16-bit), then blue, green,
// red, alpha per pixel.
std::vector<std::uint8_t> BuildBma(int width, int height, const std::vector<std::uint32_t>& pixels,
                                   const char* magic = "BMA_");

// A 24-bit uncompressed bitmap file: file header, 40-byte info header, rows of
// blue, green, red padded to 4 bytes, stored bottom-up (or top-down with a
// negative height). The alpha byte of each colour is ignored.
std::vector<std::uint8_t> BuildBmp24(int width, int height, const std::vector<std::uint32_t>& pixels,
                                     bool topDown = false);

}  // namespace writers
