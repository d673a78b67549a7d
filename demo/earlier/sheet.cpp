// Pictures and tones the concerns of this folder draw with.
#include <array>
#include <map>

#include "demo/earlier/earlier_set.h"
#include "demo/writers/sound_writers.h"
#include "demo/writers/texture_writers.h"

namespace demo::earlier {

namespace {

// Rows of three bits, top first.
const std::map<char, std::array<int, 5>>& Font() {
  // Each character is five rows of 3-bit masks, with 4 as the leftmost column. For example, '1' is
  // {2, 6, 2, 2, 7}. The map is built once, on the first call.
  static const std::map<char, std::array<int, 5>> font = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
      {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
      {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
      {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}},
      {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
      {'P', {7, 5, 7, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
      {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
      {'Y', {5, 5, 2, 2, 2}}, {'%', {5, 1, 2, 4, 5}}, {':', {0, 2, 0, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
      {'J', {1, 1, 1, 5, 7}}, {'Q', {7, 5, 5, 7, 3}}, {'Z', {7, 1, 2, 4, 7}}, {'/', {1, 1, 2, 4, 4}},
      {'-', {0, 0, 7, 0, 0}},
  };
  return font;
}

}  // namespace

// Each texel is checked against the sheet, so the parts of a box outside it are dropped. A zero or
// negative w or h draws nothing. Pixels are stored row by row at j * width + i.
void Sheet::Fill(int x, int y, int w, int h, std::uint32_t argb) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < width && j < height) pixels[static_cast<std::size_t>(j) * width + i] = argb;
}

// A character missing from the font draws nothing.
void Sheet::Glyph(int x, int y, char c, int cell, std::uint32_t argb) {
  auto it = Font().find(c);
  if (it == Font().end()) return;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col)
      if (it->second[row] & (4 >> col)) Fill(x + col * cell, y + row * cell, cell, cell, argb);
}

void Sheet::Text(int x, int y, const char* text, int cell, std::uint32_t argb) {
  // Every character advances by 4 cells, so unknown characters such as a space still leave their
  // gap.
  for (; *text; ++text, x += 4 * cell) Glyph(x, y, *text, cell, argb);
}

// The palette lists each distinct ARGB value in the order it first appears, scanning row by row.
// Each pixel then stores its palette index; for example, a sheet whose top-left texel is
// background has the background at index 0.
std::vector<std::uint8_t> Sheet::Bmt() const {
  // Palette of the colours used, in order of first use.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint32_t> indices;
  std::map<std::uint32_t, std::uint32_t> index;
  for (std::uint32_t p : pixels) {
    auto [it, added] = index.emplace(p, static_cast<std::uint32_t>(palette.size()));
    if (added) palette.push_back(p);
    indices.push_back(it->second);
  }
  return writers::BuildBmt(width, height, palette, indices);
}

std::vector<std::uint8_t> ToneWave(double hz, int ms) {
  constexpr int kRate = 22050;
  // Mono, 16-bit, 22050 Hz at amplitude 0.3. The frame count is rate * ms / 1000; for example,
  // 1500 ms gives 33075 frames.
  return writers::BuildWave(1, kRate, 16, writers::PcmBytes(writers::ToneSamples(1, kRate, kRate * ms / 1000, hz, 0.3)));
}

}  // namespace demo::earlier
