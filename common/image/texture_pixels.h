#pragma once
// The pixel work of the texture manager, apart from the device: reading the
// headers of BMT and BMA files, and converting their pixels (and those of a
// 24-bit bitmap) into a locked texture of 16 bits (A1R5G5B5) or 32 bits
// (A8R8G8B8), top row first, `pitch` bytes per row.
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq {

// A1R5G5B5 of an A8R8G8B8 value: alpha bit = bit 31, then the top five bits
// of red, green and blue.
WORD ToA1R5G5B5(DWORD argb);

// The 16-bit pixel of an opaque colour: 0x8000 | r5 << 10 | g5 << 5 | b5.
inline DWORD Opaque16(DWORD red, DWORD green, DWORD blue) {
  return 0x8000u | ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

struct BmtHeader {
  DWORD width = 0;
  DWORD height = 0;
  DWORD indexBytes = 0;   // k, 1 to 4
  ULONGLONG paletteCount = 0;
  std::size_t paletteOffset = 0;
  std::size_t pixelOffset = 0;
};

// Reads the header after the magic; false when the index width is not 1 to 4
// or the file is shorter than its palette and pixels need.
bool ReadBmtHeader(const BYTE* file, std::size_t size, BmtHeader& out);

// Width and height of a BMA file; false when it is shorter than its pixels need.
bool ReadBmaHeader(const BYTE* file, std::size_t size, DWORD& width, DWORD& height);

// The palette as A8R8G8B8 values.
std::vector<DWORD> ReadBmtPalette(const BYTE* file, const BmtHeader& header);

// True when every pixel's index of a BMT whose header was read lies in its palette.
bool BmtIndicesInPalette(const BYTE* file, const BmtHeader& header);

// Writes a BMT's pixels. `half`: the texture is width / 2 by height / 2 and
// each pixel is the mean of a 2 x 2 block (a last odd row or column is
// ignored). An index beyond the palette gives the transparent value.
void ConvertBmt(const BYTE* file, const BmtHeader& header, const std::vector<DWORD>& palette, int depth,
                DWORD transparent, bool half, BYTE* dst, int pitch);

// Writes a BMA's pixels (32 bits unchanged; 16 bits: alpha below 128 becomes
// the transparent value).
void ConvertBma(const BYTE* file, DWORD width, DWORD height, int depth, DWORD transparent, BYTE* dst,
                int pitch);

// Writes a 24-bit bitmap stored bottom-up with `rowBytes` per row; pixels of
// the colour key (low 24 bits) become the transparent value, others opaque.
void ConvertBmp(const BYTE* bits, LONG width, LONG height, LONG rowBytes, int depth, DWORD colourKey,
                DWORD transparent, BYTE* dst, int pitch);

}  // namespace vq
