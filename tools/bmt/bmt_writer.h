#pragma once
// The bytes of BMT and BMA files made from 32-bit pixels (A8R8G8B8 words,
// rows from the top, `pitch` bytes apart).
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"

namespace bmt {

// The palette of a picture: each colour once, in the order the colours are
// first met scanning row by row from the top left, and every pixel's index.
struct Palette {
  std::vector<DWORD> colours;
  std::vector<DWORD> indices;
};
Palette BuildPalette(const BYTE* pixels, DWORD width, DWORD height, int pitch);

// The index width k that holds the highest index n: 1, 2, 3 or 4 bytes.
int IndexBytes(DWORD highestIndex);

// "BMT_", width, height, k, n (k bytes), the palette, then each pixel's index.
// Both are empty for a side longer than the formats' 16-bit sizes hold.
std::vector<BYTE> BuildBmtFile(const BYTE* pixels, DWORD width, DWORD height, int pitch);
// "BMA_", width, height, then each pixel's blue, green, red and alpha.
std::vector<BYTE> BuildBmaFile(const BYTE* pixels, DWORD width, DWORD height, int pitch);

}  // namespace bmt
