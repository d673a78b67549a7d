/*
 * Lays out a number's digits as glyphs on a 512 by 256 digit sheet, giving each glyph its texture
 * rectangle and screen position.
 */
#include "common/core/number_layout.h"

namespace vq {

namespace {

constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 256.0f;

}  // namespace

NumberLayout LayOutNumber(int value, int digitCount, int style, float x, float y, float scale, int centred) {
  NumberLayout layout{};
  const bool large = style <= 0;
  layout.cellWidth = large ? 50.0f : 25.0f;
  layout.cellHeight = large ? 55.0f : 29.0f;

  // The sign is dropped (taken in unsigned arithmetic, so the lowest int too).
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (digitCount <= 0) {
    digitCount = 1;
    // With no count given, the digits are counted: 305 gives 3.
    for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++digitCount;
  }
  int digits[10];
  int taken = 0;
  // Digits are taken lowest first and stop when the value runs out, so no leading zeros are made
  // even when digitCount is larger; 0 still yields one glyph.
  for (unsigned rest = magnitude; taken < digitCount && taken < 10 && rest != 0; rest /= 10) digits[taken++] = rest % 10;
  if (taken == 0) digits[taken++] = 0;

  const float w = layout.cellWidth;
  for (int i = 0; i < taken; ++i) {
    NumberGlyph& g = layout.glyphs[i];
    const int d = digits[i];
    g.digit = d;
    if (large) {
      // Large digits sit five to a row: for 7, u starts at (100 + 0.5) / 512 and v at 55 / 256.
      g.uv[0] = (50.0f * static_cast<float>(d % 5) + 0.5f) / kSheetWidth;
      g.uv[1] = 55.0f * static_cast<float>(d / 5) / kSheetHeight;
    } else {
      g.uv[0] = 25.0f * static_cast<float>(d) / kSheetWidth;
      // Small digits sit in one row per style, with style 1 starting at v = 110 / 256.
      g.uv[1] = (80.0f + 30.0f * static_cast<float>(style)) / kSheetHeight;
    }
    g.uv[2] = g.uv[0] + w / kSheetWidth;
    g.uv[3] = g.uv[1] + layout.cellHeight / kSheetHeight;
    if (centred) {
      // The lowest digit is rightmost, and cells are spaced 0.8 * scale of a width apart. Centred
      // places the middle at x; otherwise the row lies right of x and drops by 10 * scale.
      g.x = x + scale * 0.8f * (w * static_cast<float>(digitCount - 1) / 2.0f - w * static_cast<float>(i));
      g.y = y;
    } else {
      g.x = x + scale * 0.8f * (w * static_cast<float>(digitCount - i) - w / 2.0f);
      g.y = y + scale * 10.0f;
    }
  }
  layout.count = taken;
  return layout;
}

}  // namespace vq
