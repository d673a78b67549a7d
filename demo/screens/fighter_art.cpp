/*
 * Each of ten fighter numbers maps to a fixed look: its name, kana, two colours, a hair style and
 * a build. Look wraps any fighter number into that table. PaintFigure measures, for each pixel in
 * a box around the figure, the signed distance to a few capsule shapes given in figure units. It
 * turns that distance into a coverage with a one-pixel soft edge and blends the hair first, then
 * the body parts in array order, then a face dot. PaintGlow blends a radial fade of the fighter's
 * colour. Both clip their boxes to the canvas and draw only through Canvas::Blend.
 */
#include "demo/screens/fighter_art.h"

#include <algorithm>
#include <cmath>

namespace demo {
namespace {

// Indexed by fighter number; hair selects a case in PaintFigure's switch, and build scales the
// figure's widths.
const FighterLook kLooks[kFighterCount] = {
    {"AOI", "アオイ", Argb(255, 70, 130, 230), Argb(255, 240, 240, 255), 1, 1.0},
    {"GARAN", "ガラン", Argb(255, 200, 70, 50), Argb(255, 250, 210, 90), 0, 1.3},
    {"SHIZUKU", "シズク", Argb(255, 90, 200, 210), Argb(255, 255, 255, 255), 2, 0.85},
    {"TETSU", "テツ", Argb(255, 120, 120, 130), Argb(255, 230, 180, 60), 0, 1.4},
    {"MIKAGE", "ミカゲ", Argb(255, 150, 80, 200), Argb(255, 250, 200, 240), 2, 0.9},
    {"RAIHA", "ライハ", Argb(255, 230, 190, 40), Argb(255, 60, 60, 80), 3, 1.05},
    {"KOHAKU", "コハク", Argb(255, 210, 140, 60), Argb(255, 120, 60, 30), 3, 0.95},
    {"SEIRA", "セイラ", Argb(255, 230, 120, 170), Argb(255, 255, 240, 250), 2, 0.85},
    {"HOMURA", "ホムラ", Argb(255, 240, 90, 30), Argb(255, 255, 230, 120), 1, 1.15},
    {"YUGIRI", "ユウギリ", Argb(255, 100, 160, 110), Argb(255, 220, 240, 220), 0, 1.0},
};

// Signed distance from p to the segment a-b, minus the radius.
double Capsule(double px, double py, double ax, double ay, double bx, double by, double r) {
  // t projects p onto the line through a and b, then is clamped to the segment; for a zero-length
  // segment, a is used to avoid dividing by zero. Example: a=(0,0), b=(2,0), p=(3,1) gives t=1.5,
  // clamped to 1, so the nearest point is (2,0) at distance √2, minus r.
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - r;
}

// Scales every colour channel by k and clamps it to 0..255, keeping alpha; for example 200 at
// k=0.55 becomes 110, while k above 1 brightens until it saturates.
std::uint32_t Shade(std::uint32_t c, double k) {
  auto ch = [k](int v) { return std::clamp(static_cast<int>(v * k), 0, 255); };
  return Argb(A(c), ch(R(c)), ch(G(c)), ch(B(c)));
}

}  // namespace

// Taking the modulo twice wraps negative numbers too: -1 gives ((-1 % 10) + 10) % 10 = 9, and 12
// gives 2.
const FighterLook& Look(int fighter) { return kLooks[((fighter % kFighterCount) + kFighterCount) % kFighterCount]; }

void PaintGlow(Canvas& canvas, int fighter, double cx, double cy, double radius, double strength) {
  const std::uint32_t colour = Look(fighter).colour;
  const int x0 = std::max(0, static_cast<int>(cx - radius)),
            x1 = std::min(canvas.width(), static_cast<int>(cx + radius));
  const int y0 = std::max(0, static_cast<int>(cy - radius)),
            y1 = std::min(canvas.height(), static_cast<int>(cy + radius));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // d is the distance as a share of the radius, so only pixels inside the circle blend.
      const double d = std::hypot(x - cx, y - cy) / radius;
      // The fade is quadratic: at d=0.5 with strength 0.55, the weight is 0.55 × 0.25 ≈ 0.14.
      if (d < 1.0) canvas.Blend(x, y, colour, strength * (1.0 - d) * (1.0 - d));
    }
}

void PaintFigure(Canvas& canvas, int fighter, double cx, double feetY, double height) {
  const FighterLook& look = Look(fighter);
  const double h = height;
  // Build widens only the x offsets of the limbs and the body's radius; heights stay the same.
  const double w = look.build;
  // Shapes in figure units (height 1, x to the right, y up from the feet).
  struct Part {
    double ax, ay, bx, by, r;
    std::uint32_t colour;
  };
  const std::uint32_t skin = Argb(255, 240, 200, 170);
  const std::uint32_t dark = Shade(look.colour, 0.55);
  const std::uint32_t hairColour = Shade(look.accent, 0.6);
  const Part parts[] = {
      {-0.05 * w, 0.45, -0.07 * w, 0.03, 0.035, dark},  // legs
      {0.05 * w, 0.45, 0.08 * w, 0.03, 0.035, dark},
      {-0.11 * w, 0.74, -0.20 * w, 0.52, 0.03, look.colour},  // arms
      {0.11 * w, 0.74, 0.17 * w, 0.60, 0.03, look.colour},
      {0.17 * w, 0.60, 0.10 * w, 0.66, 0.032, skin},  // fist raised in guard
      {-0.20 * w, 0.52, -0.21 * w, 0.49, 0.03, skin},
      {0.0, 0.50, 0.0, 0.72, 0.10 * w, look.colour},          // body
      {-0.09 * w, 0.49, 0.09 * w, 0.49, 0.025, look.accent},  // sash
      {0.0, 0.78, 0.0, 0.80, 0.03, skin},                     // neck
      {0.0, 0.86, 0.0, 0.88, 0.065, skin},                    // head
  };
  // The box reaches 0.4 heights on either side and from 1.05 heights above the feet to 2 pixels
  // below them, so any shape outside it is cut off.
  const int x0 = std::max(0, static_cast<int>(cx - 0.4 * h)),
            x1 = std::min(canvas.width(), static_cast<int>(cx + 0.4 * h));
  const int y0 = std::max(0, static_cast<int>(feetY - 1.05 * h)),
            y1 = std::min(canvas.height(), static_cast<int>(feetY + 2));
  // The size of one pixel in figure units, for example 1/460 ≈ 0.0022 for the portrait; it makes
  // edge softness independent of the figure's size.
  const double pixel = 1.0 / h;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Samples pixel centres; y is flipped so figure y grows upward from the feet.
      const double px = (x + 0.5 - cx) / h;
      const double py = (feetY - (y + 0.5)) / h;
      // Hair behind the head.
      double hair = 1e9;
      // Any hair value other than 1, 2 or 3 falls to the default short cap.
      switch (look.hair) {
        case 1:  // spiky: three points above the head
          for (int k = -1; k <= 1; ++k) hair = std::min(hair, Capsule(px, py, 0.03 * k, 0.90, 0.06 * k, 1.0, 0.018));
          hair = std::min(hair, Capsule(px, py, -0.03, 0.91, 0.03, 0.91, 0.05));
          break;
        case 2:  // long, down the back
          hair = Capsule(px, py, 0.0, 0.90, 0.0, 0.70, 0.075);
          break;
        case 3:  // tied up
          hair = std::min(Capsule(px, py, -0.02, 0.92, 0.02, 0.92, 0.06), Capsule(px, py, 0.0, 0.98, 0.0, 1.0, 0.03));
          break;
        default:
          hair = Capsule(px, py, -0.02, 0.905, 0.02, 0.905, 0.06);
          break;
      }
      // With coverage 0.5 − d/pixel, a pixel whose centre lies on the edge gets 0.5, half a pixel
      // inside gets 1, and half a pixel outside gets 0: a one-pixel anti-aliased edge.
      const double hairCover = std::clamp(0.5 - hair / pixel, 0.0, 1.0);
      if (hairCover > 0) canvas.Blend(x, y, hairColour, hairCover);
      // Later parts blend over earlier ones, so the body covers the tops of the legs and arms, and
      // the head covers the neck and the hair.
      for (const Part& part : parts) {
        const double d = Capsule(px, py, part.ax, part.ay, part.bx, part.by, part.r);
        const double cover = std::clamp(0.5 - d / pixel, 0.0, 1.0);
        if (cover <= 0) continue;
        // Lit from the upper left; a dark rim at the edge.
        const double light = 0.75 + 0.35 * std::clamp(-(px - (part.ax + part.bx) / 2) / (part.r + 0.05), -1.0, 1.0);
        // Rim is 0 at the edge and 1 at 2.5 pixels inside, so the brightness multiplier runs from
        // 0.45 at the outline up to the full lit shade.
        const double rim = std::clamp(-d / (2.5 * pixel), 0.0, 1.0);
        canvas.Blend(x, y, Shade(part.colour, light * (0.45 + 0.55 * rim)), cover);
      }
      // The face on the head, so the figure looks one way.
      if (std::hypot(px - 0.03, py - 0.875) < 0.012) canvas.Blend(x, y, Argb(255, 40, 30, 30), 1.0);
    }
}

}  // namespace demo
