#pragma once
// Writer of TGA pictures, made from the format's byte layout: an 18-byte
// header, the pixels as blue, green, red (and alpha), rows bottom-up unless the
// descriptor says top-down; optionally run-length coded or colour-mapped.
// Colours are A8R8G8B8 words; pixels are given top row first.
#include <cstdint>
#include <vector>

namespace writers {

struct TgaOptions {
  int bits = 32;          // 24 or 32: the pixels, or the colour map's entries; 16: A1R5G5B5 pixels
  bool topDown = false;   // rows stored from the top (descriptor bit 5)
  bool runLength = false; // image types 9 and 10 in place of 1 and 2
  bool colourMapped = false;  // a palette of the distinct colours (at most 256), 8-bit indices
  int imageType = 0;      // nonzero: written as the image type byte whatever the pixels are
};

std::vector<std::uint8_t> BuildTga(int width, int height, const std::vector<std::uint32_t>& pixels,
                                   const TgaOptions& options = {});

// The pixels of an uncompressed 24- or 32-bit TGA as A8R8G8B8 words, top row
// first (24-bit pixels are opaque); empty when the bytes are not such a file.
std::vector<std::uint32_t> ReadPlainTga(const std::vector<std::uint8_t>& bytes, int* width, int* height);

}  // namespace writers
