/*
 * Turns the bytes of BMT (palette-indexed), BMA (four bytes per pixel) and 24-bit bitmap images
 * into the rows of a locked texture at 16 or 32 bits per pixel. The header readers check that the
 * file is long enough for everything the converters and the palette reader will read. The
 * converters do no bounds checks of their own, so each one needs a header that was read
 * successfully. Every converter writes through Put, which picks a 2- or 4-byte pixel by depth, and
 * steps rows by the caller's pitch.
 */
#include "common/image/texture_pixels.h"

#include <cstring>

namespace vq {
namespace {

// Builds a little-endian value from `bytes` bytes (1 to 4, the width of a DWORD): the bytes 0x34
// 0x12 with bytes = 2 give 0x1234.
DWORD ReadLe(const BYTE* p, DWORD bytes) {
  DWORD v = 0;
  for (DWORD i = 0; i < bytes; ++i) v |= static_cast<DWORD>(p[i]) << (8 * i);
  return v;
}

// Depth 16 stores the low 16 bits at x * 2; any other depth stores all 32 bits at x * 4. memcpy
// writes the bytes whatever the row's alignment.
void Put(BYTE* row, DWORD x, int depth, DWORD value) {
  if (depth == 16) {
    WORD w = static_cast<WORD>(value);
    std::memcpy(row + x * 2, &w, 2);
  } else {
    std::memcpy(row + x * 4, &value, 4);
  }
}

}  // namespace

WORD ToA1R5G5B5(DWORD argb) {
  // Only the top alpha bit survives, so an alpha of 0x80 or more gives 1. Example: 0x80FF8040
  // gives 0x8000 | 31 << 10 | 16 << 5 | 8 = 0xFE08.
  DWORD alpha = (argb >> 31) << 15;
  DWORD red = (argb >> 16) & 0xFF;
  DWORD green = (argb >> 8) & 0xFF;
  DWORD blue = argb & 0xFF;
  return static_cast<WORD>(alpha | ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

bool ReadBmtHeader(const BYTE* file, std::size_t size, BmtHeader& out) {
  // After the four magic bytes come the width at 4 and the height at 6 (two bytes each), the index
  // width k at 8, then k bytes holding the palette count minus one, 4-byte palette entries, and k
  // bytes per pixel.
  if (size < 9) return false;
  out.width = ReadLe(file + 4, 2);
  out.height = ReadLe(file + 6, 2);
  out.indexBytes = file[8];
  if (out.indexBytes < 1 || out.indexBytes > 4 || size < 9 + out.indexBytes) return false;
  // Example: k = 1 with a count byte of 0xFF gives 256 entries at offset 10, pixels at 10 + 1024 =
  // 1034, and an end of 1034 + width x height. The 64-bit arithmetic cannot wrap, even with 2^32
  // entries and a 65535 x 65535 image.
  out.paletteCount = static_cast<ULONGLONG>(ReadLe(file + 9, out.indexBytes)) + 1;
  out.paletteOffset = 9 + out.indexBytes;
  ULONGLONG pixelOffset = out.paletteOffset + out.paletteCount * 4;
  ULONGLONG end = pixelOffset + static_cast<ULONGLONG>(out.width) * out.height * out.indexBytes;
  if (end > size) return false;
  out.pixelOffset = static_cast<std::size_t>(pixelOffset);
  return true;
}

bool ReadBmaHeader(const BYTE* file, std::size_t size, DWORD& width, DWORD& height) {
  if (size < 8) return false;
  width = ReadLe(file + 4, 2);
  height = ReadLe(file + 6, 2);
  // Eight header bytes, then four bytes per pixel; the product is 64-bit so the size test cannot
  // wrap.
  return 8 + static_cast<ULONGLONG>(width) * height * 4 <= size;
}

std::vector<DWORD> ReadBmtPalette(const BYTE* file, const BmtHeader& header) {
  std::vector<DWORD> palette(static_cast<std::size_t>(header.paletteCount));
  // Reads entries only from the span that ReadBmtHeader has already checked lies within the file.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = ReadLe(file + header.paletteOffset + i * 4, 4);
  return palette;
}

bool BmtIndicesInPalette(const BYTE* file, const BmtHeader& header) {
  const DWORD k = header.indexBytes;
  const BYTE* p = file + header.pixelOffset;
  // The first index at or past paletteCount gives false. ConvertBmt does not depend on this check,
  // because it maps such indices to the transparent value itself.
  const std::size_t count = static_cast<std::size_t>(header.width) * header.height;
  for (std::size_t i = 0; i < count; ++i, p += k)
    if (ReadLe(p, k) >= header.paletteCount) return false;
  return true;
}

void ConvertBmt(const BYTE* file, const BmtHeader& header, const std::vector<DWORD>& palette, int depth,
                DWORD transparent, bool half, BYTE* dst, int pitch) {
  const DWORD k = header.indexBytes;
  const BYTE* pixels = file + header.pixelOffset;
  // Each pixel's colour before conversion; an index past the palette has none.
  auto entry = [&](DWORD x, DWORD y, bool& valid) -> DWORD {
    DWORD index = ReadLe(pixels + (static_cast<std::size_t>(y) * header.width + x) * k, k);
    valid = index < palette.size();
    return valid ? palette[index] : 0;
  };

  if (!half) {
    // 16-bit: the palette is converted once, entry by entry.
    std::vector<DWORD> converted;
    if (depth == 16) {
      converted.resize(palette.size());
      for (std::size_t i = 0; i < palette.size(); ++i) {
        DWORD c = palette[i];
        // An alpha of 128 or more makes an opaque 16-bit colour and anything lower becomes the
        // transparent value, so a 16-bit texture keeps no partial alpha.
        converted[i] = (c >> 24) >= 128 ? Opaque16((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF) : transparent;
      }
    }
    for (DWORD y = 0; y < header.height; ++y) {
      BYTE* row = dst + static_cast<std::ptrdiff_t>(y) * pitch;
      for (DWORD x = 0; x < header.width; ++x) {
        DWORD index = ReadLe(pixels + (static_cast<std::size_t>(y) * header.width + x) * k, k);
        DWORD value = transparent;
        // An index past the palette writes the transparent value. A 32-bit pixel otherwise takes
        // its palette entry unchanged, alpha included.
        if (index < palette.size()) value = depth == 16 ? converted[index] : palette[index];
        Put(row, x, depth, value);
      }
    }
    return;
  }

  // Integer halving drops an odd last row or column: a 5 x 3 image gives 2 x 1, read from source
  // columns 0 to 3 and rows 0 to 1.
  const DWORD width = header.width / 2;
  const DWORD height = header.height / 2;
  for (DWORD y = 0; y < height; ++y) {
    BYTE* row = dst + static_cast<std::ptrdiff_t>(y) * pitch;
    for (DWORD x = 0; x < width; ++x) {
      DWORD sum[4] = {0, 0, 0, 0};  // alpha, red, green, blue
      bool allValid = true;
      for (DWORD dy = 0; dy < 2; ++dy) {
        for (DWORD dx = 0; dx < 2; ++dx) {
          bool valid = true;
          DWORD c = entry(2 * x + dx, 2 * y + dy, valid);
          // One index past the palette makes the whole block transparent, though the block's sums
          // are still taken.
          allValid = allValid && valid;
          sum[0] += c >> 24;
          sum[1] += (c >> 16) & 0xFF;
          sum[2] += (c >> 8) & 0xFF;
          sum[3] += c & 0xFF;
        }
      }
      // sum >> 5 is the top five bits of the mean (sum / 4 >> 3): four reds of 255 sum to 1020 and
      // give 31. An alpha sum of 512 is a mean alpha of 128.
      DWORD value;
      if (!allValid) {
        value = transparent;
      } else if (depth == 16) {
        // The block is opaque by the sum of its alphas, not pixel by pixel.
        value = sum[0] >= 512
                    ? 0x8000u | (((sum[1] >> 5) & 0x1F) << 10) | (((sum[2] >> 5) & 0x1F) << 5) | ((sum[3] >> 5) & 0x1F)
                    : transparent;
      } else {
        // 32 bits keep the truncated mean of each channel, alpha included: alphas of 255, 255, 0
        // and 0 give 127.
        value = (sum[0] / 4) << 24 | (sum[1] / 4) << 16 | (sum[2] / 4) << 8 | (sum[3] / 4);
      }
      Put(row, x, depth, value);
    }
  }
}

void ConvertBma(const BYTE* file, DWORD width, DWORD height, int depth, DWORD transparent, BYTE* dst,
                int pitch) {
  const BYTE* pixels = file + 8;
  for (DWORD y = 0; y < height; ++y) {
    BYTE* row = dst + static_cast<std::ptrdiff_t>(y) * pitch;
    // Source rows are packed at width x 4 bytes, while destination rows step by pitch.
    const BYTE* src = pixels + static_cast<std::size_t>(y) * width * 4;
    if (depth != 16) {
      // At 32 bits the row's bytes are copied unchanged.
      std::memcpy(row, src, static_cast<std::size_t>(width) * 4);
      continue;
    }
    for (DWORD x = 0; x < width; ++x) {
      const BYTE* p = src + x * 4;  // blue, green, red, alpha
      Put(row, x, 16, p[3] >= 128 ? Opaque16(p[2], p[1], p[0]) : transparent);
    }
  }
}

void ConvertBmp(const BYTE* bits, LONG width, LONG height, LONG rowBytes, int depth, DWORD colourKey,
                DWORD transparent, BYTE* dst, int pitch) {
  for (LONG y = 0; y < height; ++y) {
    // The bitmap keeps its rows bottom-up: the texture's top row is stored last.
    const BYTE* src = bits + static_cast<std::ptrdiff_t>(height - 1 - y) * rowBytes;
    BYTE* row = dst + static_cast<std::ptrdiff_t>(y) * pitch;
    for (LONG x = 0; x < width; ++x) {
      // Three bytes per pixel, blue first. Rows step by rowBytes rather than width x 3, because
      // bitmap rows may be padded.
      DWORD blue = src[x * 3], green = src[x * 3 + 1], red = src[x * 3 + 2];
      DWORD rgb = red << 16 | green << 8 | blue;
      DWORD value;
      // Only the colour key's low 24 bits are compared, so its top byte is ignored. An opaque
      // 32-bit pixel gets an alpha of 0xFF.
      if (rgb == (colourKey & 0xFFFFFFu))
        value = transparent;
      else
        value = depth == 16 ? Opaque16(red, green, blue) : 0xFF000000u | rgb;
      Put(row, static_cast<DWORD>(x), depth, value);
    }
  }
}

}  // namespace vq
