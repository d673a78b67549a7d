#pragma once
// How the demo fighters look on the mode screens: a name, a colour, and a
// figure painted from a few shapes, so each portrait, icon and band of a
// character shows the same fighter.
#include <cstdint>
#include <string>

#include "demo/canvas.h"

namespace demo {

// Every character number the game's tables can name.
constexpr int kFighterCount = 10;

struct FighterLook {
  const char* name;  // Latin letters, for the pictures
  const char* kana;  // full-width, for the win messages
  std::uint32_t colour;
  std::uint32_t accent;
  int hair;      // 0 short, 1 spiky, 2 long, 3 tied up
  double build;  // shoulder width, 1 ordinary
};

const FighterLook& Look(int fighter);

// Paints the fighter standing with its feet at (cx, feetY), `height` pixels tall.
void PaintFigure(Canvas& canvas, int fighter, double cx, double feetY, double height);

// A soft glow of the fighter's colour around (cx, cy).
void PaintGlow(Canvas& canvas, int fighter, double cx, double cy, double radius, double strength);

}  // namespace demo
