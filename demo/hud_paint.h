#pragma once
// Painting helpers of the battle's screen pictures (status display, icons,
// numbers, pause menu): shaded bars, frames, text fitted into a box, and a
// stretched copy for pictures that the game draws squeezed.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "demo/canvas.h"

namespace demo::hud {

inline std::uint32_t Scale(std::uint32_t c, double f) {
  auto ch = [&](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
  return Argb(A(c), ch(R(c)), ch(G(c)), ch(B(c)));
}

inline std::uint32_t WithAlpha(std::uint32_t c, int alpha) { return (c & 0xFFFFFFu) | static_cast<std::uint32_t>(alpha) << 24; }

// A rectangle outline `thickness` pixels wide, inside [x0, x1) x [y0, y1).
inline void StrokeRect(Canvas& c, int x0, int y0, int x1, int y1, int thickness, std::uint32_t colour) {
  c.FillRect(x0, y0, x1, y0 + thickness, colour);
  c.FillRect(x0, y1 - thickness, x1, y1, colour);
  c.FillRect(x0, y0, x0 + thickness, y1, colour);
  c.FillRect(x1 - thickness, y0, x1, y1, colour);
}

// A gauge frame: a dark outer line and a light inner line around the box.
inline void GaugeFrame(Canvas& c, int x0, int y0, int x1, int y1) {
  StrokeRect(c, x0 - 3, y0 - 3, x1 + 3, y1 + 3, 1, Argb(220, 10, 10, 20));
  StrokeRect(c, x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2, Argb(255, 230, 230, 240));
}

// A filled disc (anti-aliased edge) centred at (cx, cy).
inline void Disc(Canvas& c, double cx, double cy, double r, std::uint32_t colour) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      c.Blend(x, y, colour, std::clamp(r - d + 0.5, 0.0, 1.0));
    }
}

// A ring of width w.
inline void Ring(Canvas& c, double cx, double cy, double r, double w, std::uint32_t colour) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (r - w / 2));
      c.Blend(x, y, colour, std::clamp(w / 2 - d + 0.5, 0.0, 1.0));
    }
}

// Fonts by pixel size, made once each.
class Fonts {
 public:
  TextPainter& Get(int size) {
    auto& font = fonts_[size];
    if (!font) font = std::make_unique<TextPainter>(size);
    return *font;
  }
  bool ok() { return Get(16).ok(); }

 private:
  std::map<int, std::unique_ptr<TextPainter>> fonts_;
};

enum class Align { kLeft, kCentre, kRight };

// Writes text into the box [x0, x0 + w) x [y0, y0 + h) with the largest size
// from `size` down that fits, a black shadow one pixel down and right.
// Returns the size used (0 when none fits).
inline int FitText(Canvas& c, Fonts& fonts, int x0, int y0, int w, int h, const std::string& text,
                   std::uint32_t colour, int size, Align align = Align::kCentre, bool shadow = true) {
  for (; size >= 8; --size) {
    TextPainter& font = fonts.Get(size);
    const int width = font.Measure(text);
    if (width + (shadow ? 1 : 0) > w || font.height() > h + 4) continue;
    const int left = align == Align::kLeft ? x0 : align == Align::kRight ? x0 + w - width - 1 : x0 + (w - width) / 2;
    const int top = y0 + (h - font.height()) / 2;
    if (shadow) font.Draw(c, left + 1, top + 1, text, Argb(A(colour), 0, 0, 0));
    font.Draw(c, left, top, text, colour);
    return size;
  }
  return 0;
}

// Copies src stretched onto [x0, x0 + w) x [y0, y0 + h) of dst (bilinear, straight alpha).
inline void StretchOnto(Canvas& dst, const Canvas& src, int x0, int y0, int w, int h) {
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, src.width() - 1);
    y = std::clamp(y, 0, src.height() - 1);
    return src.pixels()[static_cast<std::size_t>(y) * src.width() + x];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double sx = (x + 0.5) * src.width() / w - 0.5, sy = (y + 0.5) * src.height() / h - 0.5;
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      const double fx = sx - ix, fy = sy - iy;
      double acc[4] = {0, 0, 0, 0};
      const std::uint32_t p[4] = {at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1)};
      const double wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      for (int k = 0; k < 4; ++k) {
        const double a = A(p[k]) / 255.0 * wt[k];
        acc[0] += a;
        acc[1] += R(p[k]) * a;
        acc[2] += G(p[k]) * a;
        acc[3] += B(p[k]) * a;
      }
      if (acc[0] <= 0) continue;
      dst.Blend(x0 + x, y0 + y,
                Argb(255, static_cast<int>(std::lround(acc[1] / acc[0])), static_cast<int>(std::lround(acc[2] / acc[0])),
                     static_cast<int>(std::lround(acc[3] / acc[0]))),
                acc[0]);
    }
}

// The battle's no-time-limit mark in (720, 240, 80, 60) of the 1024 x 1024
// sheet "obj/tex_sys69.bmt", which the options screen's rows share.
inline void PaintNoTimeLimit(Canvas& c) {
  const std::uint32_t gold = Argb(255, 255, 220, 120);
  for (int pass = 0; pass < 2; ++pass) {
    const double shadow = pass == 0 ? 1.5 : 0.0;
    for (int i = 0; i < 720; ++i) {
      const double t = i * 2 * 3.14159265358979 / 720;
      const double d = 1 + std::sin(t) * std::sin(t);
      Disc(c, 760 + 30 * std::cos(t) / d + shadow, 270 + 30 * std::sin(t) * std::cos(t) / d + shadow, 4.0,
           pass == 0 ? Argb(255, 0, 0, 0) : gold);
    }
  }
}

}  // namespace demo::hud
