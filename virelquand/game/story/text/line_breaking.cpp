#include "virelquand/game/story/text/line_breaking.h"

#include <cmath>

namespace vq3 {

namespace {

constexpr std::uint32_t kVeryLarge = 0x80000000u;

// Up to five glyphs of room, all look-ahead marks next, and no opcode after
// them: those marks would start the next line, so the line breaks now.
bool LooksAhead(std::uint32_t count, const NovelDefinitions& marks, const NovelPeek& peek) {
  if (count > 5) return false;
  const int n = static_cast<int>(count);
  for (int k = 1; k <= n; ++k) {
    const WORD w = peek(k);
    if (w == kNovelMarker || !marks.Has(kMarksLookAhead, w)) return false;
  }
  return peek(n + 1) != kNovelMarker;
}

}  // namespace

std::uint32_t GlyphsThatFit(const NovelPen& pen) {
  // In floats, as the box and the pen are.
  const float quotient = (pen.right - pen.x) / (pen.scale * kGlyphStep);
  const double truncated = std::trunc(static_cast<double>(quotient));
  // What does not fit a signed 32-bit number (and what is no number) counts
  // as very large, as the conversion of the quotient gave it.
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return kVeryLarge;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(truncated));
}

bool PlaceGlyph(NovelPen& pen, WORD glyph, const NovelDefinitions& marks, const NovelPeek& peek, float& x, float& y) {
  if (pen.x != pen.left && pen.nesting > 0) {
    if (marks.Has(kMarksOpening, glyph)) pen.nesting = static_cast<std::int16_t>(pen.nesting + 1);
    if (marks.Has(kMarksClosing, glyph)) pen.nesting = static_cast<std::int16_t>(pen.nesting - 1);
  } else if (pen.x == pen.left && marks.Has(kMarksOpening, glyph)) {
    pen.nesting = 1;
  }
  const std::uint32_t count = GlyphsThatFit(pen);
  bool breaks;
  if (count == 0) {
    // A hanging mark right before an opcode may stand past the edge.
    breaks = !(marks.Has(kMarksHanging, glyph) && peek(1) == kNovelMarker);
  } else {
    breaks = (count == 1 && marks.Has(kMarksNoEnd, glyph)) || LooksAhead(count, marks, peek);
  }
  if (breaks) {
    pen.y += pen.scale * kLineStep;
    pen.x = pen.nesting > 0 ? pen.left + pen.scale * kGlyphStep : pen.left;
  }
  x = pen.x;
  y = pen.y;
  pen.x += kGlyphAdvance;
  return breaks;
}

}  // namespace vq3
