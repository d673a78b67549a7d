#pragma once
// Pictures for the demo data: a straight-alpha canvas to paint on, text
// through the platform's glyph service, and the palette texture of a canvas.
#include <cstdint>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/mbstring.h"

namespace demo {

using Pixels = std::vector<std::uint32_t>;

inline std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}
inline int A(std::uint32_t c) { return c >> 24 & 0xFF; }
inline int R(std::uint32_t c) { return c >> 16 & 0xFF; }
inline int G(std::uint32_t c) { return c >> 8 & 0xFF; }
inline int B(std::uint32_t c) { return c & 0xFF; }

// A straight-alpha picture with "over" painting.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

  void Put(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  }
  // Paints colour c at coverage `cover` (0..1) over what is there.
  void Blend(int x, int y, std::uint32_t c, double cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || cover <= 0) return;
    std::uint32_t& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    double sa = A(c) / 255.0 * std::min(cover, 1.0);
    double da = A(d) / 255.0;
    double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto mix = [&](int s, int t) { return static_cast<int>(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    d = Argb(static_cast<int>(std::lround(oa * 255)), mix(R(c), R(d)), mix(G(c), G(d)), mix(B(c), B(d)));
  }
  void FillRect(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, c);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const Pixels& pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  Pixels pixels_;
};

// Text through the glyph service: UTF-8 in, code page 932 characters to the
// font, grey-level glyphs painted onto a canvas.
class TextPainter {
 public:
  explicit TextPainter(int size) {
    dc_ = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    lf.lfHeight = size;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "Gothic");
    font_ = dc_ ? CreateFontIndirectA(&lf) : nullptr;
    if (font_) {
      old_ = SelectObject(dc_, font_);
      GetTextMetricsA(dc_, &metrics_);
    }
  }
  ~TextPainter() {
    if (dc_ && old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
    if (dc_) DeleteDC(dc_);
  }
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return font_ != nullptr; }
  int height() const { return metrics_.tmHeight; }

  // The advance of the whole text in pixels.
  int Measure(const std::string& utf8) { return Walk(nullptr, 0, 0, utf8, 0); }

  // Draws with the top of the cell at `top`; returns the advance.
  int Draw(Canvas& canvas, int left, int top, const std::string& utf8, std::uint32_t colour) {
    return Walk(&canvas, left, top, utf8, colour);
  }
  int DrawCentred(Canvas& canvas, int centreX, int top, const std::string& utf8, std::uint32_t colour) {
    return Draw(canvas, centreX - Measure(utf8) / 2, top, utf8, colour);
  }

 private:
  int Walk(Canvas* canvas, int left, int top, const std::string& utf8, std::uint32_t colour) {
    const std::string sjis = platform::Utf8ToCp932(utf8);
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.c_str());
    int pen = left;
    std::vector<BYTE> buffer;
    while (*p) {
      unsigned int code = _mbsnextc(p);
      p = _mbsinc(p);
      GLYPHMETRICS gm{};
      DWORD size = GetGlyphOutlineA(dc_, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, nullptr);
      if (size == GDI_ERROR) continue;
      if (canvas && size > 0) {
        buffer.assign(size, 0);
        if (GetGlyphOutlineA(dc_, code, GGO_GRAY8_BITMAP, &gm, size, buffer.data(), nullptr) != GDI_ERROR) {
          const int pitch = static_cast<int>((gm.gmBlackBoxX + 3) & ~3u);
          const int x0 = pen + gm.gmptGlyphOrigin.x;
          const int y0 = top + metrics_.tmAscent - gm.gmptGlyphOrigin.y;
          for (UINT y = 0; y < gm.gmBlackBoxY; ++y)
            for (UINT x = 0; x < gm.gmBlackBoxX; ++x) {
              const int level = buffer[y * pitch + x];
              if (level) canvas->Blend(x0 + static_cast<int>(x), y0 + static_cast<int>(y), colour, level / 64.0);
            }
        }
      }
      pen += gm.gmCellIncX;
    }
    return pen - left;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
  TEXTMETRICA metrics_{};
};

// A palette texture (BMT) of the canvas. Colours are made coarser only when
// the picture holds more of them than two-byte indices can number.
std::vector<std::uint8_t> ToBmt(const Canvas& c);
// A 32-bit texture (BMA) of the canvas.
std::vector<std::uint8_t> ToBma(const Canvas& c);

}  // namespace demo
