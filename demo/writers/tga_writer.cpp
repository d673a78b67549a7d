/*
 * Encodes A8R8G8B8 pixels as TGA bytes and decodes the plain uncompressed kind back. BuildTga
 * first collects a palette when colour mapping is asked for. It then writes the 18-byte header,
 * the colour map and the rows, and each pixel goes through the put lambda, which emits either a
 * palette index or a colour packed by PutPixel. ReadPlainTga accepts only image type 2 without a
 * colour map, so it reads back BuildTga's non-run-length true-colour output at 24 or 32 bits.
 */
#include "demo/writers/tga_writer.h"

#include <algorithm>
#include <map>

#include "demo/writers/byte_io.h"

namespace writers {
namespace {

void PutPixel(ByteVector& out, std::uint32_t argb, int bits) {
  if (bits == 16) {  // A1R5G5B5: the alpha bit set from alpha 128 up
    // Each channel keeps its top five bits, so 0xFFFF0000 packs to 0x8000 | 0x1F << 10 = 0xFC00.
    const std::uint32_t v = ((argb >> 24) >= 0x80 ? 0x8000u : 0u) | ((argb >> 19) & 0x1Fu) << 10 |
                            ((argb >> 11) & 0x1Fu) << 5 | ((argb >> 3) & 0x1Fu);
    PutU16(out, v);
    return;
  }
  out.push_back(static_cast<std::uint8_t>(argb));
  out.push_back(static_cast<std::uint8_t>(argb >> 8));
  out.push_back(static_cast<std::uint8_t>(argb >> 16));
  if (bits == 32) out.push_back(static_cast<std::uint8_t>(argb >> 24));
}

}  // namespace

std::vector<std::uint8_t> BuildTga(int width, int height, const std::vector<std::uint32_t>& pixels,
                                   const TgaOptions& options) {
  std::vector<std::uint32_t> palette;
  std::map<std::uint32_t, std::uint8_t> indexOf;
  if (options.colourMapped) {
    // Indices are given in order of first appearance. Colours past the 256th distinct one get no
    // entry, and put writes them as index 0.
    for (std::uint32_t c : pixels)
      if (!indexOf.count(c) && palette.size() < 256) {
        indexOf[c] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(c);
      }
  }
  const int entryBits = options.bits == 24 ? 24 : 32;
  const int pixelBits = options.colourMapped ? 8 : options.bits;
  int type = options.colourMapped ? 1 : 2;
  if (options.runLength) type += 8;
  if (options.imageType) type = options.imageType;

  ByteVector out;
  out.push_back(0);                                         // no image id
  out.push_back(options.colourMapped ? 1 : 0);              // colour map type
  out.push_back(static_cast<std::uint8_t>(type));
  PutU16(out, 0);                                           // first map entry
  PutU16(out, static_cast<std::uint32_t>(palette.size()));  // map length
  out.push_back(static_cast<std::uint8_t>(options.colourMapped ? entryBits : 0));
  PutU16(out, 0);  // x origin
  PutU16(out, 0);  // y origin
  PutU16(out, static_cast<std::uint32_t>(width));
  PutU16(out, static_cast<std::uint32_t>(height));
  out.push_back(static_cast<std::uint8_t>(pixelBits));
  // The descriptor's low bits hold the alpha depth: 1 for 16-bit pixels, 8 when the pixel or
  // palette entry is 32-bit, and 0 otherwise.
  const int alphaBits = pixelBits == 16 ? 1 : (options.colourMapped ? entryBits : pixelBits) == 32 ? 8 : 0;
  out.push_back(static_cast<std::uint8_t>(alphaBits | (options.topDown ? 0x20 : 0)));
  for (std::uint32_t c : palette) PutPixel(out, c, entryBits);

  auto put = [&](std::uint32_t argb) {
    if (options.colourMapped)
      out.push_back(indexOf.count(argb) ? indexOf[argb] : 0);
    else
      PutPixel(out, argb, pixelBits);
  };
  for (int row = 0; row < height; ++row) {
    const int y = options.topDown ? row : height - 1 - row;
    // Rows are emitted bottom-up unless topDown is set, while the input is always indexed top row
    // first, so y picks the source row.
    const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * width;
    if (!options.runLength) {
      for (int x = 0; x < width; ++x) put(line[x]);
      continue;
    }
    // Runs of one colour as repeat packets, everything else as raw packets of one pixel.
    for (int x = 0; x < width;) {
      int run = 1;
      while (x + run < width && run < 128 && line[x + run] == line[x]) ++run;
      // A header of 0x80 | (run - 1) repeats the next pixel run times, up to 128; a header of 0 is
      // a raw packet of one pixel.
      out.push_back(static_cast<std::uint8_t>(run > 1 ? 0x80 | (run - 1) : 0));
      put(line[x]);
      x += run;
    }
  }
  return out;
}

std::vector<std::uint32_t> ReadPlainTga(const std::vector<std::uint8_t>& b, int* width, int* height) {
  if (b.size() < 18 || b[1] != 0 || b[2] != 2 || (b[16] != 24 && b[16] != 32)) return {};
  const int w = ReadU16(b, 12), h = ReadU16(b, 14), bytes = b[16] / 8;
  const bool topDown = (b[17] & 0x20) != 0;
  // Pixel data starts after the 18-byte header and the image id, whose length is byte 0.
  const std::size_t start = 18 + b[0];
  if (b.size() < start + static_cast<std::size_t>(w) * h * bytes) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    for (int x = 0; x < w; ++x) {
      // The source offset follows the stored order given by row, while y places the pixel top row
      // first in the output.
      const std::uint8_t* p = b.data() + start + (static_cast<std::size_t>(row) * w + x) * bytes;
      std::uint32_t alpha = bytes == 4 ? p[3] : 0xFF;
      out[static_cast<std::size_t>(y) * w + x] = alpha << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return out;
}

}  // namespace writers
