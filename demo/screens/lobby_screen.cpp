// The network lobby's sheet ("obj/tex_sys79.bmt", 256 x 256): the title, the
// page label, the lobby indicator closed and open, the key guide, the cursor
// bar, the port and delay boxes and an icon for each peer state. The lobby's
// background is the battle end's ("obj/tex_sys19.bmt").
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "virelquand4/game/modes/mode_sheets.h"

using namespace vq4;

namespace demo {
namespace {

using sheets::Rect;

int I(float v) { return static_cast<int>(v); }

// A dark panel with a light edge over the region.
void Panel(Canvas& c, const Rect& r, std::uint32_t fill, std::uint32_t edge) {
  for (int y = I(r.y0); y < I(r.y1); ++y)
    for (int x = I(r.x0); x < I(r.x1); ++x) {
      const bool border = y == I(r.y0) || y == I(r.y1) - 1 || x == I(r.x0) || x == I(r.x1) - 1;
      c.Put(x, y, border ? edge : fill);
    }
}

// Text with its top-left at (x, y) and a one-pixel shadow.
void Label(Canvas& c, TextPainter& font, int x, int y, const std::string& text, std::uint32_t colour) {
  font.Draw(c, x + 1, y + 1, text, Argb(255, 0, 0, 0));
  font.Draw(c, x, y, text, colour);
}

// Text centred vertically in the region, from its left edge plus `inset`.
void RowLabel(Canvas& c, TextPainter& font, const Rect& r, int inset, const std::string& text,
              std::uint32_t colour) {
  Label(c, font, I(r.x0) + inset, I(r.y0) + (I(r.y1 - r.y0) - font.height()) / 2, text, colour);
}

Bytes Sheet(TextPainter& big, TextPainter& small) {
  Canvas c(I(sheets::kLobbySheet), I(sheets::kLobbySheet));
  const std::uint32_t white = Argb(255, 255, 255, 255);
  const std::uint32_t gold = Argb(255, 255, 215, 120);

  // Title: a gold band fading to the right.
  const Rect& title = sheets::kLobbyTitle;
  for (int y = I(title.y0) + 4; y < I(title.y1) - 4; ++y)
    for (int x = I(title.x0); x < I(title.x1); ++x)
      c.Put(x, y, Argb(static_cast<int>(200 - 180.0 * x / title.x1), 120, 80, 20));
  RowLabel(c, big, title, 8, "NETWORK LOBBY", gold);

  // Page label: the word on the left, the slash where the two numbers meet.
  RowLabel(c, small, sheets::kLobbyPageLabel, 2, "PAGE", white);
  RowLabel(c, small, sheets::kLobbyPageLabel, 102, "/", white);

  // The lobby indicator, closed (grey) and open (green).
  Panel(c, sheets::LobbyIndicator(0), Argb(200, 50, 50, 60), Argb(255, 130, 130, 140));
  RowLabel(c, small, sheets::LobbyIndicator(0), 8, "LOBBY CLOSED", Argb(255, 170, 170, 180));
  Panel(c, sheets::LobbyIndicator(1), Argb(200, 20, 90, 40), Argb(255, 110, 230, 140));
  RowLabel(c, small, sheets::LobbyIndicator(1), 8, "LOBBY OPEN", Argb(255, 170, 255, 190));

  // The key guide in two rows.
  const Rect& guide = sheets::kLobbyGuide;
  Panel(c, guide, Argb(160, 10, 20, 40), Argb(255, 90, 110, 160));
  Label(c, small, I(guide.x0) + 6, I(guide.y0) + 4, "B1 CHALLENGE/ACCEPT  B2 BACK", white);
  Label(c, small, I(guide.x0) + 6, I(guide.y0) + 22, "B3 LOBBY  B4 DELAY  <> PAGE", white);

  // The cursor bar: bright in the middle, fading up and down.
  const Rect& bar = sheets::kLobbyCursorBar;
  for (int y = I(bar.y0); y < I(bar.y1); ++y) {
    const double t = (y - bar.y0) / (bar.y1 - bar.y0 - 1);
    const int a = static_cast<int>(255 * (1.0 - 2.0 * (t > 0.5 ? t - 0.5 : 0.5 - t)));
    for (int x = I(bar.x0); x < I(bar.x1); ++x) c.Put(x, y, Argb(a, 255, 255, 255));
  }

  // The port and delay boxes: a label on the left, room for the number.
  Panel(c, sheets::kLobbyPortBox, Argb(160, 0, 0, 0), Argb(255, 120, 140, 200));
  RowLabel(c, small, sheets::kLobbyPortBox, 4, "PORT", gold);
  Panel(c, sheets::kLobbyDelayBox, Argb(160, 0, 0, 0), Argb(255, 120, 140, 200));
  RowLabel(c, small, sheets::kLobbyDelayBox, 4, "DELAY", gold);

  // A peer's state: offline, waiting, busy; the word on the left.
  const char* const kStates[sheets::kLobbyPeerStates] = {"OFFLINE", "WAITING", "BUSY"};
  const std::uint32_t kFills[sheets::kLobbyPeerStates] = {Argb(200, 60, 60, 60), Argb(220, 30, 140, 60),
                                                         Argb(220, 170, 50, 40)};
  for (int s = 0; s < sheets::kLobbyPeerStates; ++s) {
    const Rect r = sheets::LobbyStateIcon(s);
    Panel(c, {r.x0 + 2, r.y0 + 3, r.x0 + 72, r.y1 - 3}, kFills[s], Argb(255, 230, 230, 230));
    RowLabel(c, small, r, 8, kStates[s], white);
  }
  return ToBmt(c);
}

void AddLobbyScreen(DemoSet& set) {
  TextPainter big(26), small(14);
  if (!big.ok() || !small.ok()) return set.Fail("no font for the network lobby");
  set.AddObj("obj/tex_sys79.bmt", Sheet(big, small));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("lobby", AddLobbyScreen);

}  // namespace demo
