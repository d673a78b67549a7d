#pragma once
// Where the story puts a glyph: the nesting of bracketed speech, the line
// break that keeps closing marks and punctuation off a line's start and
// opening marks off its end, and the fixed advance. Shared by the text on the
// screen (reading ahead in the script) and the backlog (reading ahead in the
// history). No drawing here.
#include <cstdint>
#include <functional>

#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"

namespace vq3 {

constexpr float kGlyphAdvance = 28.0f;  // pixels per glyph at every scale
constexpr float kGlyphStep = 28.0f;     // the width a glyph takes from the room left, times the scale
constexpr float kLineStep = 42.0f;      // pixels per line, times the scale

// A text box with its pen.
struct NovelPen {
  float left = 60.0f, top = 80.0f, right = 740.0f, bottom = 520.0f;
  float x = 60.0f, y = 80.0f;
  std::int16_t nesting = 0;
  float scale = 1.0f;

  void ToTopLeft() {
    x = left;
    y = top;
  }
  // A new line: back to the left edge, `lines` lines down (nesting ends).
  void NewLines(int lines) {
    x = left;
    nesting = 0;
    y += scale * kLineStep * static_cast<float>(lines);
  }
};

// The word k places after the glyph being placed (k = 1 is the next one).
using NovelPeek = std::function<WORD(int k)>;

// How many further glyphs fit before the right edge: the room divided by the
// scaled step, truncated, as an unsigned number (a pen a whole step or more
// past the edge, or a room that is no number, counts as a very large count).
std::uint32_t GlyphsThatFit(const NovelPen& pen);

// Places one glyph (nesting, line break) and returns through x, y where it
// is drawn; the pen then stands one advance further. True when the glyph
// broke the line.
bool PlaceGlyph(NovelPen& pen, WORD glyph, const NovelDefinitions& marks, const NovelPeek& peek, float& x, float& y);

}  // namespace vq3
