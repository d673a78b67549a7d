#pragma once
// How the demo fighters look on the earlier edition's mode screens: a name
// and two colours per character number, a standing figure painted from a
// few blocks, and the small painting helpers the screens share.
#include <cstdint>

#include "demo/earlier/earlier_set.h"

namespace demo::earlier {

// Every character number of the cast.
constexpr int kScreenFighters = 13;

struct ScreenFighter {
  const char* name;  // block-font letters
  std::uint32_t colour;
  std::uint32_t accent;
};

const ScreenFighter& ScreenFighterOf(int c);

// The colour's red, green and blue times f (0 to 1), alpha kept.
std::uint32_t Shade(std::uint32_t argb, double f);
// Top to bottom from one colour to the other, in `steps` bands.
void Gradient(Sheet& sheet, int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom, int steps = 16);
// A standing figure of character c, feet at (cx, feetY), `height` tall.
void PaintFigure(Sheet& sheet, int c, int cx, int feetY, int height);
// Text centred in the box (block font of `cell` texels).
void CentredText(Sheet& sheet, int x, int y, int w, int h, const char* text, int cell, std::uint32_t argb);
// The ".bmt" of a number, "obj/tex_sell%02d.bmt" and the like.
std::string NumberedName(const char* format, int n);

}  // namespace demo::earlier
