// Stand-ins for the sheets the battle loads at its start, so that a battle
// runs on the demo data before the status display paints its own: the gauge
// frame atlas "obj/tex_sys45.bmt", the gauge atlas "obj/tex_sys46.bmt" and the
// character icons "obj/tex_ic%02d.bmt" (the icon in the upper half, the two
// name strips below). Each is used only when no contributor makes the name.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"

namespace demo::earlier {

namespace {

// The gauge atlas (512 x 512 in the game's texel units): bands of the bars
// at the rows the status display cuts them from.
Sheet GaugeAtlas() {
  Sheet s(256, 256, 0x00000000u);
  struct Band {
    int top, bottom;  // in the 512-row units
    std::uint32_t argb;
  };
  const Band bands[] = {
      {1, 41, 0xFFF0D030u},    {41, 81, 0xFF40C0F0u},   {81, 121, 0xFF40F080u},  {121, 161, 0xFFF0F040u},
      {161, 201, 0xFFF08040u}, {201, 241, 0xFF60A0F0u}, {241, 281, 0xFF80E060u}, {281, 321, 0xFFFFFFFFu},
      {321, 361, 0xFFA0A0A0u}, {361, 401, 0xFFE03030u}, {441, 481, 0xFF202020u},
  };
  for (const Band& b : bands) s.Fill(0, b.top / 2, 256, (b.bottom - b.top) / 2, b.argb);
  return s;
}

// The frame atlas (2048 x 512 units): the top and bottom frames, round
// slots and marks, variant labels and the power-up timer.
Sheet FrameAtlas() {
  Sheet s(512, 128, 0x00000000u);
  s.Fill(0, 0, 400, 4, 0xFFC0C0C0u);     // top frame's rule
  s.Fill(0, 56, 400, 4, 0xFFC0C0C0u);
  s.Fill(0, 60, 400, 2, 0xFFC0C0C0u);    // bottom frame's rule
  s.Fill(0, 98, 400, 2, 0xFFC0C0C0u);
  s.Fill(150, 100, 10, 15, 0xFF404040u);  // round slots
  s.Fill(160, 100, 10, 15, 0xFF404040u);
  s.Fill(170, 100, 10, 15, 0xFFF0D030u);  // round marks
  s.Fill(180, 100, 10, 15, 0xFFF0D030u);
  s.Text(2, 116, "AB", 2, 0xFFFFFFFFu);   // variant labels
  s.Fill(400, 0, 96, 20, 0xFFFFFFFFu);    // power-up timer
  return s;
}

Sheet Icon(int c) {
  const ScreenFighter& f = ScreenFighterOf(c);
  Sheet s(256, 128, 0x00000000u);
  Gradient(s, 0, 0, 256, 64, Shade(f.colour, 0.9), Shade(f.colour, 0.4), 8);
  PaintFigure(s, c, 128, 62, 56);
  for (int strip = 0; strip < 2; ++strip) {
    const int y = 64 + 32 * strip;
    s.Fill(0, y, 256, 30, 0xC0000000u);
    CentredText(s, 0, y, 256, 30, f.name, 3, strip == 0 ? f.colour : f.accent);
  }
  return s;
}

void AddBattleStatusSheets(DemoSet& set) {
  set.AddPlaceholder(kObj, "obj/tex_sys46.bmt", GaugeAtlas().Bmt());
  set.AddPlaceholder(kObj, "obj/tex_sys45.bmt", FrameAtlas().Bmt());
  for (int c = 0; c < kScreenFighters; ++c) set.AddPlaceholder(kObj, NumberedName("obj/tex_ic%02d.bmt", c), Icon(c).Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_status_sheets", AddBattleStatusSheets);

}  // namespace demo::earlier
