/*
 * Turns a canvas into texture bytes. ToBmt builds a palette with two-byte indices, coarsening
 * colours step by step until at most 65536 remain. ToBma hands the 32-bit pixels to the BMA
 * writer.
 */
#include "demo/canvas.h"

#include <unordered_map>

#include "demo/writers/texture_writers.h"

namespace demo {

std::vector<std::uint8_t> ToBmt(const Canvas& c) {
  for (int drop = 0; drop < 8; ++drop) {
    // drop clears that many low bits in each channel; drop 2 gives mask 0xFC and keep 0xFCFCFCFC.
    const std::uint32_t mask = 0xFFu & ~((1u << drop) - 1);
    const std::uint32_t keep = mask << 24 | mask << 16 | mask << 8 | mask;
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> indices;
    indices.reserve(c.pixels().size());
    bool fits = true;
    for (std::uint32_t p : c.pixels()) {
      // Every fully transparent pixel becomes 0 whatever its colour bits, so all of them share one
      // palette entry.
      const std::uint32_t q = A(p) == 0 ? 0 : (p & keep);
      auto [it, added] = index.emplace(q, static_cast<std::uint32_t>(palette.size()));
      if (added) {
        if (palette.size() == 65536) {
          fits = false;
          break;
        }
        palette.push_back(q);
      }
      indices.push_back(it->second);
    }
    if (fits) return writers::BuildBmt(c.width(), c.height(), palette, indices, 2);
  }
  return {};
}


std::vector<std::uint8_t> ToBma(const Canvas& c) { return writers::BuildBma(c.width(), c.height(), c.pixels()); }

}  // namespace demo
