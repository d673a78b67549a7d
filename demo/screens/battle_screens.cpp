// The screens around a battle. Battle preparation: the title sheet
// ("obj/tex_sys12.bmt": the letters, then the band behind them) and the light
// streak ("obj/tex_sys68.bmt"). Battle end: the background
// ("obj/tex_sys19.bmt", also the record viewer's), the continue and replay
// prompts ("obj/tex_sys27.bmt") and the message window ("obj/tex_sys50.bmt").
// The circle ("obj/tex_sys61.bmt") is shared with the battle's effects.
#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/demo_set.h"

namespace demo {
namespace {

Bytes TitleSheet(TextPainter& font) {
  Canvas c(256, 256);
  // The letters in rows 16 to 64.
  const int top = 16 + (48 - font.height()) / 2;
  font.DrawCentred(c, 128, top, "VERSUS", Argb(255, 255, 255, 255));
  // The band in rows 64 to 128: a faint glow brightest in its middle row, so
  // the letters added over it still stand out.
  for (int y = 64; y < 128; ++y) {
    const double v = std::exp(-std::pow((y - 96.0) / 14.0, 2));
    for (int x = 0; x < 256; ++x) c.Put(x, y, Argb(static_cast<int>(100 * v), 255, 230, 200));
  }
  return ToBmt(c);
}

// A beam along the width with a bright head at the right end.
Bytes Streak() {
  Canvas c(512, 64);
  for (int y = 0; y < 64; ++y) {
    const double across = std::exp(-std::pow((y - 31.5) / 6.0, 2));
    for (int x = 0; x < 512; ++x) {
      const double along = std::pow(x / 511.0, 3);
      c.Put(x, y, Argb(static_cast<int>(255 * across * along), 255, 240, 200));
    }
  }
  return ToBmt(c);
}

Bytes Circle() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const double d = std::hypot(x - 127.5, y - 127.5);
      const double ring = std::exp(-std::pow((d - 110.0) / 8.0, 2));
      c.Put(x, y, Argb(static_cast<int>(255 * ring), 255, 255, 255));
    }
  return ToBmt(c);
}

Bytes EndBackground() {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double t = y / 599.0;
      const double ray = std::pow(0.5 + 0.5 * std::cos(std::atan2(y - 700.0, x - 400.0) * 24), 6);
      c.Put(x, y,
            Argb(255, static_cast<int>(30 + 40 * t + 30 * ray), static_cast<int>(20 + 20 * t + 20 * ray),
                 static_cast<int>(40 + 30 * t)));
    }
  return ToBmt(c);
}

// 256 x 256: the question (0..180 x 0..40), "continue" (0..50 x 40..72), the
// separator (50..70), "stop" (70..120), and the replay prompt before
// (rows 72..104) and after saving (rows 104..136).
Bytes Prompts(TextPainter& big, TextPainter& small) {
  Canvas c(256, 256);
  big.DrawCentred(c, 90, (40 - big.height()) / 2, "CONTINUE?", Argb(255, 255, 230, 120));
  small.DrawCentred(c, 25, 40 + (32 - small.height()) / 2, "YES", Argb(255, 255, 255, 255));
  small.DrawCentred(c, 60, 40 + (32 - small.height()) / 2, "/", Argb(255, 255, 255, 255));
  small.DrawCentred(c, 95, 40 + (32 - small.height()) / 2, "NO", Argb(255, 255, 255, 255));
  small.DrawCentred(c, 128, 72 + (32 - small.height()) / 2, "BUTTON 4: SAVE REPLAY", Argb(255, 200, 230, 255));
  small.DrawCentred(c, 128, 104 + (32 - small.height()) / 2, "REPLAY SAVED", Argb(255, 160, 255, 160));
  return ToBmt(c);
}

// 1024 x 256, repeating across its width (the window is cut at two offsets
// and runs past the right edge): a dark glass with bright borders.
Bytes Window() {
  Canvas c(1024, 256);
  for (int y = 0; y < 181; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool border = y < 3 || y > 177;
      const double shine = 0.5 + 0.5 * std::cos(x * 2 * 3.14159265 / 1024.0 * 4);
      c.Put(x, y,
            border ? Argb(255, 255, 210, 140)
                   : Argb(200, static_cast<int>(10 + 10 * shine), static_cast<int>(15 + 10 * shine), 50));
    }
  return ToBmt(c);
}

void AddBattleScreens(DemoSet& set) {
  TextPainter title(40), prompt(30), small(16);
  if (!title.ok() || !prompt.ok() || !small.ok()) return set.Fail("no font for the battle screens");
  set.AddObj("obj/tex_sys12.bmt", TitleSheet(title));
  set.AddObj("obj/tex_sys68.bmt", Streak());
  set.AddPlaceholder("vsobj.dat", "obj/tex_sys61.bmt", Circle());
  set.AddObj("obj/tex_sys19.bmt", EndBackground());
  set.AddObj("obj/tex_sys27.bmt", Prompts(prompt, small));
  set.AddObj("obj/tex_sys50.bmt", Window());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_screens", AddBattleScreens);

}  // namespace demo
