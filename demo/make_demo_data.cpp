// Writes the demo data set into a folder: the three archives the game opens
// at start ("vsobj.dat" textures, "vsdat.dat" data tables, "vswav.dat" sound
// effects) and the plain "net.txt" and "config.dat" beside them. Every file is made with the
// fixture writers; pictures and labels are painted here, text with FreeType.
//
// usage: make_demo_data <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/mbstring.h"
#include "tests/fixtures/config_writer.h"
#include "tests/fixtures/dat1_writer.h"
#include "tests/fixtures/sound_writers.h"
#include "tests/fixtures/texture_writers.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

constexpr int kAtlasSize = 1024;
constexpr int kItemCount = 10;

std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}
int A(std::uint32_t c) { return c >> 24 & 0xFF; }
int R(std::uint32_t c) { return c >> 16 & 0xFF; }
int G(std::uint32_t c) { return c >> 8 & 0xFF; }
int B(std::uint32_t c) { return c & 0xFF; }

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

// Menu rows (what the wheel shows) and label rows (the line under it).
const char* const kItemNames[kItemCount] = {"ARCADE",   "VS COM",   "VS PLAYER", "NETWORK", "TRAINING",
                                            "WATCH",    "OPTIONS",  "RECORDS",   "STORY",   "EXIT"};
// Label rows start right of the wheel: the label plane's left part lies under it.
const char* const kItemLabels[kItemCount] = {
    "コンピュータと順に戦います",   "好きな相手と一戦します",     "二人で対戦します",
    "ロビーで対戦相手を探します",   "技の練習をします",           "コンピュータ同士の対戦を観ます",
    "画面・音・操作を設定します",   "戦績とリプレイを見ます",     "この版にはありません",
    "ゲームを終了します",
};
constexpr int kLabelTextLeft = 150;

// The title picture: a night-blue to violet sky, a ring, the title and a floor line.
void PaintBackground(Canvas& c, TextPainter& title, TextPainter& small) {
  for (int y = 0; y < 600; ++y) {
    const double t = y / 599.0;
    const int r = static_cast<int>(20 + 70 * t);
    const int g = static_cast<int>(30 + 10 * t);
    const int b = static_cast<int>(90 + 60 * t);
    for (int x = 0; x < 800; ++x) {
      const double glow = std::exp(-((x - 400.0) * (x - 400.0) + (y - 230.0) * (y - 230.0)) / (2 * 160.0 * 160.0));
      c.Put(x, y, Argb(255, std::min(255, r + static_cast<int>(60 * glow)), std::min(255, g + static_cast<int>(40 * glow)),
                       std::min(255, b + static_cast<int>(50 * glow))));
    }
  }
  // A thin ring behind the title.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double d = std::hypot(x - 400.0, y - 230.0);
      const double edge = 1.0 - std::min(1.0, std::fabs(d - 150.0) / 3.0);
      if (edge > 0) c.Blend(x, y, Argb(255, 255, 210, 140), edge * 0.8);
    }
  // Floor line under the menu area.
  for (int x = 0; x < 800; ++x) {
    const double fade = 1.0 - std::fabs(x - 400.0) / 400.0;
    c.Blend(x, 520, Argb(255, 255, 230, 180), fade * 0.6);
    c.Blend(x, 521, Argb(255, 255, 230, 180), fade * 0.3);
  }
  title.DrawCentred(c, 404, 184, "VIRELQUAND 4", Argb(255, 0, 0, 0));
  title.DrawCentred(c, 400, 180, "VIRELQUAND 4", Argb(255, 255, 224, 150));
  small.DrawCentred(c, 400, 270, "demo data", Argb(255, 220, 220, 255));
}

void PaintMenuRows(Canvas& c, TextPainter& font) {
  for (int n = 0; n < kItemCount; ++n) {
    const int top = 30 * n;
    const std::uint32_t colour = n == 8 ? Argb(255, 128, 128, 128) : Argb(255, 255, 255, 255);
    font.DrawCentred(c, 902, top + (30 - font.height()) / 2 + 2, kItemNames[n], Argb(255, 0, 0, 0));
    font.DrawCentred(c, 900, top + (30 - font.height()) / 2, kItemNames[n], colour);
  }
}

void PaintLabelRows(Canvas& c, TextPainter& font) {
  for (int n = 0; n < kItemCount; ++n) {
    const int top = 600 + 30 * n;
    font.Draw(c, kLabelTextLeft, top + (30 - font.height()) / 2, kItemLabels[n], Argb(255, 255, 255, 255));
  }
}

// The highlight: a soft horizontal band, brightest in its middle row.
void PaintHighlight(Canvas& c) {
  for (int y = 536; y < 600; ++y) {
    const double v = std::exp(-std::pow((y - 568.0) / 14.0, 2));
    for (int x = 810; x < 910; ++x) c.Put(x, y, Argb(static_cast<int>(255 * v), 255, 200, 120));
  }
}

// A palette texture of the canvas. Colours are made coarser only when the
// picture holds more of them than two-byte indices can number.
std::vector<std::uint8_t> ToBmt(const Canvas& c) {
  for (int drop = 0; drop < 8; ++drop) {
    const std::uint32_t mask = 0xFFu & ~((1u << drop) - 1);
    const std::uint32_t keep = mask << 24 | mask << 16 | mask << 8 | mask;
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> indices;
    indices.reserve(c.pixels().size());
    bool fits = true;
    for (std::uint32_t p : c.pixels()) {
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
    if (fits) return fixtures::BuildBmt(c.width(), c.height(), palette, indices, 2);
  }
  return {};
}

// A short tone with a soft start and a falling end.
std::vector<std::uint8_t> Chime(const std::vector<double>& notes, int msPerNote) {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> all;
  for (double hz : notes) {
    const int frames = kRate * msPerNote / 1000;
    std::vector<std::int16_t> tone = fixtures::ToneSamples(1, kRate, frames, hz, 0.4);
    for (int i = 0; i < frames; ++i) {
      const double attack = std::min(1.0, i / (0.005 * kRate));
      const double decay = 1.0 - static_cast<double>(i) / frames;
      tone[i] = static_cast<std::int16_t>(tone[i] * attack * decay);
    }
    all.insert(all.end(), tone.begin(), tone.end());
  }
  return fixtures::BuildWave(1, kRate, 16, fixtures::PcmBytes(all));
}

// A fixed table: the same values on every machine, from a 32-bit LCG.
std::vector<std::uint16_t> RandomTable() {
  std::vector<std::uint16_t> values(10000);
  std::uint32_t s = 20040401u;
  for (auto& v : values) {
    s = s * 1103515245u + 12345u;
    v = static_cast<std::uint16_t>(s >> 16);
  }
  return values;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || !fixtures::WriteBytes(path, bytes)) {
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_data <folder>\n");
    return 2;
  }
  const std::string out = std::string(argv[1]) + "/";

  TextPainter title(64), small(20), rows(22), labels(22);
  if (!title.ok() || !small.ok() || !rows.ok() || !labels.ok()) {
    std::fprintf(stderr, "make_demo_data: no font for the menu text\n");
    return 1;
  }
  Canvas atlas(kAtlasSize, kAtlasSize);
  PaintBackground(atlas, title, small);
  PaintMenuRows(atlas, rows);
  PaintLabelRows(atlas, labels);
  PaintHighlight(atlas);

  bool ok = Write(out + "vsobj.dat", fixtures::BuildDat1({{"obj/tex_sys44.bmt", ToBmt(atlas)}}));
  ok = ok && Write(out + "vsdat.dat", fixtures::BuildDat1({
                                          {"dat/random.dat", fixtures::BuildRandomDat(RandomTable())},
                                          {"dat/system.dat", fixtures::BuildSystemDat({})},
                                      }));
  // Menu sounds: 1 confirm, 2 cursor, 3 cancel.
  ok = ok && Write(out + "vswav.dat", fixtures::BuildDat1({
                                          {"wav/se_001.wav", Chime({880.0, 1320.0}, 70)},
                                          {"wav/se_002.wav", Chime({990.0}, 50)},
                                          {"wav/se_003.wav", Chime({660.0, 440.0}, 70)},
                                      }));
  const std::string net = "NAME=demo\nPORT=9999\nCOMMENT=Virelquand demo\nBOOST=0\n";
  ok = ok && Write(out + "net.txt", std::vector<std::uint8_t>(net.begin(), net.end()));
  // The default settings, but in a window: the demo starts on a desktop.
  fixtures::ConfigFileWords config = fixtures::DefaultConfigFileWords();
  config[1] = 1;
  ok = ok && Write(out + "config.dat", fixtures::ConfigFileBytes(config));
  return ok ? 0 : 1;
}
