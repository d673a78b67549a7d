/*
 * Builds the bytes of BMT and BMA files from 32-bit pixels. BuildPalette scans row by row and asks
 * ColourIndex only when a pixel's colour differs from the one before, so indices follow the order
 * in which colours are first met. BuildBmtFile sizes each stored index by the highest index
 * through IndexBytes, then writes the header, the palette and the indices; BuildBmaFile copies the
 * rows. Both start with PutHeader on an empty vector.
 */
#include "tools/bmt/bmt_writer.h"

#include <cstdint>
#include <cstring>

#include "platform/core/le_bytes.h"

namespace bmt {
namespace {

// Colour to palette index: open addressing with linear probing, at most half
// full, so a lookup costs about one probe whatever the palette's size.
class ColourIndex {
 public:
  ColourIndex() : slots_(1024) {}

  // The colour's index; a colour not yet listed gets `next`, which the caller
  // then appends to the palette. `added` tells which happened.
  DWORD Find(DWORD colour, DWORD next, bool* added) {
    // Grows before probing, so the table is never more than half full; this also guarantees that
    // Slot's probe meets a free slot and ends.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    std::size_t at = Slot(colour);
    *added = !slots_[at].used;
    if (*added) {
      slots_[at] = Entry{colour, next, true};
      ++count_;
    }
    return slots_[at].index;
  }

 private:
  struct Entry {
    DWORD colour = 0;
    DWORD index = 0;
    bool used = false;
  };

  std::size_t Slot(DWORD colour) const {
    const std::size_t mask = slots_.size() - 1;
    // The upper half of the 64-bit product, masked to the power-of-two table size, is the first
    // slot tried; probing then steps one slot at a time until it meets the colour or a free slot.
    std::size_t at = static_cast<std::size_t>((colour * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[at].used && slots_[at].colour != colour) at = (at + 1) & mask;
    return at;
  }

  void Grow() {
    std::vector<Entry> old(slots_.size() * 2);
    // After the swap slots_ is the empty doubled table and old holds the entries, which must be
    // placed again because their slots depend on the mask.
    old.swap(slots_);
    for (const Entry& e : old)
      if (e.used) slots_[Slot(e.colour)] = e;
  }

  std::vector<Entry> slots_;
  std::size_t count_ = 0;
};

DWORD PixelAt(const BYTE* pixels, int pitch, DWORD x, DWORD y) {
  DWORD c;
  // memcpy reads the word at any alignment, and the offset is computed in pointer width rather
  // than in int.
  std::memcpy(&c, pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::size_t>(x) * 4, 4);
  return c;
}

void PutHeader(std::vector<BYTE>& out, const char* magic, DWORD width, DWORD height) {
  out.insert(out.end(), magic, magic + 4);
  // Offsets 4 and 6 assume out was empty on entry, as it is in both builders, whose size checks
  // keep width and height within the 16 bits written.
  out.resize(out.size() + 4);
  platform::WriteLe16(out.data() + 4, width);
  platform::WriteLe16(out.data() + 6, height);
}

}  // namespace

Palette BuildPalette(const BYTE* pixels, DWORD width, DWORD height, int pitch) {
  Palette p;
  p.indices.resize(static_cast<std::size_t>(width) * height);
  if (p.indices.empty()) return p;
  ColourIndex lookup;
  // The previous pixel's colour and index: runs of one colour need no lookup.
  DWORD cachedColour = PixelAt(pixels, pitch, 0, 0), cachedIndex = 0;
  bool added = false;
  // Pixel (0, 0) gets index 0 here, so the loop can start with its colour cached and never looks
  // it up again.
  lookup.Find(cachedColour, 0, &added);
  p.colours.push_back(cachedColour);
  std::size_t i = 0;
  for (DWORD y = 0; y < height; ++y) {
    for (DWORD x = 0; x < width; ++x, ++i) {
      DWORD c = PixelAt(pixels, pitch, x, y);
      if (c != cachedColour) {
        cachedIndex = lookup.Find(c, static_cast<DWORD>(p.colours.size()), &added);
        if (added) p.colours.push_back(c);
        cachedColour = c;
      }
      p.indices[i] = cachedIndex;
    }
  }
  return p;
}

int IndexBytes(DWORD n) {
  if (n < 0x100u) return 1;
  if (n < 0x10000u) return 2;
  if (n < 0x1000000u) return 3;
  return 4;
}

std::vector<BYTE> BuildBmtFile(const BYTE* pixels, DWORD width, DWORD height, int pitch) {
  if (width > 0xFFFFu || height > 0xFFFFu) return {};
  Palette palette = BuildPalette(pixels, width, height, pitch);
  // Example: 300 colours give n = 299 and k = 2; an empty picture gives n = 0 and k = 1.
  const DWORD n = palette.colours.empty() ? 0 : static_cast<DWORD>(palette.colours.size() - 1);
  const int k = IndexBytes(n);
  std::vector<BYTE> out;
  out.reserve(9 + k + 4 * palette.colours.size() + static_cast<std::size_t>(k) * palette.indices.size());
  PutHeader(out, "BMT_", width, height);
  out.push_back(static_cast<BYTE>(k));
  for (int b = 0; b < k; ++b) out.push_back(static_cast<BYTE>(n >> (8 * b)));
  std::size_t at = out.size();
  out.resize(at + 4 * palette.colours.size() + static_cast<std::size_t>(k) * palette.indices.size());
  for (DWORD c : palette.colours) {
    platform::WriteLe32(out.data() + at, c);
    at += 4;
  }
  // The low k bytes of each index, lowest first.
  for (DWORD index : palette.indices)
    for (int b = 0; b < k; ++b) out[at++] = static_cast<BYTE>(index >> (8 * b));
  return out;
}

std::vector<BYTE> BuildBmaFile(const BYTE* pixels, DWORD width, DWORD height, int pitch) {
  if (width > 0xFFFFu || height > 0xFFFFu) return {};
  std::vector<BYTE> out;
  out.reserve(8 + static_cast<std::size_t>(width) * height * 4);
  PutHeader(out, "BMA_", width, height);
  for (DWORD y = 0; y < height; ++y) {
    const BYTE* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    out.insert(out.end(), row, row + static_cast<std::size_t>(width) * 4);  // blue, green, red, alpha
  }
  return out;
}

}  // namespace bmt
