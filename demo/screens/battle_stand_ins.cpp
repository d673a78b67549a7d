// Stand-ins for pictures that the battle and its status display own but that
// the screens before a battle already load: the number sheet
// ("obj/tex_sys05.bmt", which the battle end and the record viewer draw with)
// and every picture the battle preparation keeps for the battle. Each is used
// only until the concern that owns it makes its own.
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"

namespace demo {
namespace {

// The number sheet, 512 x 256: large digits 50 x 55 (0 to 4, then 5 to 9),
// three rows of small digits 25 x 29 from row 110 (even, ahead, behind), and
// the word labels at their places.
Bytes NumberSheet(TextPainter& large, TextPainter& small, TextPainter& label) {
  Canvas c(512, 256);
  for (int v = 0; v < 10; ++v) {
    const int x = 50 * (v % 5), y = 55 * (v / 5);
    large.DrawCentred(c, x + 25, y + (55 - large.height()) / 2, std::string(1, char('0' + v)),
                      Argb(255, 255, 240, 180));
  }
  const std::uint32_t styles[3] = {Argb(255, 255, 255, 255), Argb(255, 255, 200, 80), Argb(255, 120, 170, 255)};
  for (int s = 1; s <= 3; ++s)
    for (int v = 0; v < 10; ++v)
      small.DrawCentred(c, 25 * v + 12, 80 + 30 * s + (29 - small.height()) / 2, std::string(1, char('0' + v)),
                        styles[s - 1]);
  struct Label {
    int x, y, width;
    const char* text;
  };
  const Label labels[] = {
      {256, 0, 110, "ROUND"},      {366, 0, 90, "FIGHT"},        {256, 20, 90, "K.O."},
      {256, 40, 90, "TIME"},       {346, 40, 130, "TIME UP"},    {346, 20, 140, "DOUBLE K.O."},
      {256, 60, 120, "COMBO"},     {376, 60, 130, "DAMAGE"},     {256, 80, 74, "LIFE"},
      {476, 40, 20, "%"},          {456, 0, 54, "HITS"},         {486, 20, 10, "'"},
      {496, 20, 14, "\""},         {331, 80, 125, "LAST ROUND"}, {456, 80, 55, "TOTAL"},
      {256, 100, 65, "WIN"},       {496, 40, 16, ":"},           {386, 100, 126, "PERFECT"},
      {316, 120, 196, "CONTINUE"}, {342, 140, 170, "GAME OVER"}, {336, 160, 176, "NEW RECORD"},
      {352, 180, 160, "1P WIN"},   {352, 200, 160, "2P WIN"},    {336, 220, 176, "DRAW GAME"},
      {0, 200, 160, "TRAINING"},
  };
  for (const Label& l : labels)
    label.DrawCentred(c, l.x + l.width / 2, l.y + (19 - label.height()) / 2, l.text, Argb(255, 255, 255, 255));
  return ToBmt(c);
}

// A soft white spot: plain, but an effect drawn with it shows where it is.
Bytes Spot() {
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
      if (d < 1) c.Put(x, y, Argb(static_cast<int>(255 * (1 - d) * (1 - d)), 255, 255, 255));
    }
  return ToBmt(c);
}

void AddBattleStandIns(DemoSet& set) {
  TextPainter large(48), small(24), label(16);
  if (!large.ok() || !small.ok() || !label.ok()) return set.Fail("no font for the number sheet");
  set.AddPlaceholder("vsobj.dat", "obj/tex_sys05.bmt", NumberSheet(large, small, label));

  const int kSystemSheets[] = {6,  13, 22, 23, 53, 54, 56, 59, 60, 62, 63, 64, 65, 66,
                               67, 70, 71, 72, 73, 74, 77, 78, 81, 82, 83, 84, 85, 86};
  char name[64];
  for (int n : kSystemSheets) {
    std::snprintf(name, sizeof name, "obj/tex_sys%02d.bmt", n);
    set.AddPlaceholder("vsobj.dat", name, Spot());
  }
  Canvas spot(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) spot.Put(x, y, Argb(128, 255, 255, 255));
  set.AddPlaceholder("vsobj.dat", "obj/tex_sys87.bma", ToBma(spot));
  const int kEffectSheets[] = {1, 3, 4, 5, 6, 7, 9, 10, 11, 41, 42, 43, 44, 45, 46, 62, 63, 64, 65, 66, 67};
  for (int n : kEffectSheets) {
    std::snprintf(name, sizeof name, "obj/tex_eff%03d.bmt", n);
    set.AddPlaceholder("vsobj.dat", name, Spot());
  }
  for (int n : {0, 1, 5}) {
    std::snprintf(name, sizeof name, "obj/tex_cutin%02d.bmt", n);
    set.AddPlaceholder("vsobj.dat", name, Spot());
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_stand_ins", AddBattleStandIns);

}  // namespace demo
