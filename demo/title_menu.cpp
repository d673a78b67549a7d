// The title menu's one texture sheet, "obj/tex_sys44.bmt": the background
// picture, the wheel's rows, the label rows and the highlight band.
#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"

namespace demo {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kItemCount = 10;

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

void AddTitleMenu(DemoSet& set) {
  TextPainter titleFont(64), small(20), rows(22), labels(22);
  if (!titleFont.ok() || !small.ok() || !rows.ok() || !labels.ok()) return set.Fail("no font for the menu text");
  Canvas atlas(kAtlasSize, kAtlasSize);
  PaintBackground(atlas, titleFont, small);
  PaintMenuRows(atlas, rows);
  PaintLabelRows(atlas, labels);
  PaintHighlight(atlas);
  set.AddObj("obj/tex_sys44.bmt", ToBmt(atlas));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("title_menu", AddTitleMenu);

}  // namespace demo
