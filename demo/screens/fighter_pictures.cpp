// Each fighter's pictures for the mode screens, for every character number
// the tables can name (the icons, which the battle shares, are made beside
// the status display's pictures): the portrait with its name plate ("obj/tex_sell%02d.bmt"), the band of the
// battle preparation ("obj/tex_rdy%02d.bmt"), and the win messages
// ("dat/msg_chr%02d.dat").
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/screens/fighter_art.h"
#include "demo/writers/message_writer.h"
#include "platform/gdi/mbstring.h"

namespace demo {
namespace {

std::string Numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// 512 x 512: the fighter on a transparent ground with a glow behind it, in
// rows 0 to 480; the name plate in rows 480 to 512.
Bytes Portrait(int fighter, TextPainter& plate) {
  const FighterLook& look = Look(fighter);
  Canvas c(512, 512);
  PaintGlow(c, fighter, 256, 200, 190, 0.55);
  PaintFigure(c, fighter, 256, 478, 460);
  for (int y = 480; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const double edge = 1.0 - std::fabs(x - 255.5) / 256.0;
      c.Put(x, y,
            Argb(static_cast<int>(230 * std::min(1.0, edge * 3)), R(look.colour) / 3, G(look.colour) / 3,
                 B(look.colour) / 3));
    }
  plate.DrawCentred(c, 258, 482 + (30 - plate.height()) / 2, look.name, Argb(255, 0, 0, 0));
  plate.DrawCentred(c, 256, 480 + (30 - plate.height()) / 2, look.name, Argb(255, 255, 255, 255));
  return ToBmt(c);
}

// 512 x 512: a banner of speed lines and the name, brightest in the middle
// rows the preparation narrows in on, and the name strip in the bottom rows.
Bytes Band(int fighter, TextPainter& huge, TextPainter& strip) {
  const FighterLook& look = Look(fighter);
  Canvas c(512, 512);
  for (int y = 0; y < 480; ++y) {
    const double middle = std::exp(-std::pow((y - 224.0) / 70.0, 2));
    for (int x = 0; x < 512; ++x) {
      const double lines = 0.5 + 0.5 * std::sin(x * 0.09 + y * 0.02 + 3.0 * std::sin(y * 0.05));
      const int v = static_cast<int>(120 + 135 * middle * (0.6 + 0.4 * lines));
      c.Put(x, y,
            Argb(static_cast<int>(255 * (0.3 + 0.7 * middle)), std::min(255, v + R(look.colour) / 4),
                 std::min(255, v + G(look.colour) / 4), std::min(255, v + B(look.colour) / 4)));
    }
  }
  const int top = 224 - huge.height() / 2;
  huge.DrawCentred(c, 260, top + 4, look.name, Argb(255, 40, 40, 40));
  huge.DrawCentred(c, 256, top, look.name, Argb(255, 255, 255, 255));
  strip.DrawCentred(c, 258, 482 + (30 - strip.height()) / 2, look.name, Argb(255, 0, 0, 0));
  strip.DrawCentred(c, 256, 480 + (30 - strip.height()) / 2, look.name, Argb(255, 255, 255, 255));
  return ToBmt(c);
}

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

// A few lines per grade for any opponent, and one entry for a rival.
Bytes Messages(int fighter) {
  const std::string me = Look(fighter).kana;
  const int rival = (fighter + 1) % kFighterCount;
  const std::string rivalName = Look(rival).kana;
  using writers::MessageEntry;
  using writers::MessagePair;
  std::vector<MessageEntry> entries;
  entries.push_back({rival, 0, {{Sjis(rivalName + "、まだまだだな。"), Sjis("出直してこい！")}}, std::nullopt});
  entries.push_back({99,
                     0,
                     {{Sjis("話にならないな。"), Sjis("もっと強い相手はいないのか？")},
                      {Sjis("一撃も受けずに勝つ。"), Sjis("それが" + me + "の流儀だ。")},
                      {Sjis("準備運動にもならない。"), Sjis("")}},
                     std::nullopt});
  entries.push_back({99,
                     1,
                     {{Sjis("悪くない動きだった。"), Sjis("だが、勝つのは" + me + "だ。")},
                      {Sjis("少しは楽しめたぞ。"), Sjis("また相手をしてやろう。")}},
                     std::nullopt});
  entries.push_back({99,
                     2,
                     {{Sjis("なかなかやるな……。"), Sjis("今日は運が良かっただけだ。")},
                      {Sjis("いい勝負だった。"), Sjis("次も負けはしない。")}},
                     std::nullopt});
  entries.push_back({99,
                     3,
                     {{Sjis("はぁ……はぁ……。"), Sjis("危ないところだった……。")},
                      {Sjis("紙一重だったな。"), Sjis("もっと鍛えなければ。")},
                      {Sjis("立っているのが精一杯だ。"), Sjis("")}},
                     std::nullopt});
  return writers::BuildMessageFile(entries);
}

void AddFighterPictures(DemoSet& set) {
  TextPainter plate(24), huge(60);
  if (!plate.ok() || !huge.ok()) return set.Fail("no font for the fighters' names");
  for (int f = 0; f < kFighterCount; ++f) {
    set.AddObj(Numbered("obj/tex_sell%02d.bmt", f), Portrait(f, plate));
    set.AddObj(Numbered("obj/tex_rdy%02d.bmt", f), Band(f, huge, plate));
    set.AddDat(Numbered("dat/msg_chr%02d.dat", f), Messages(f));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighter_pictures", AddFighterPictures);

}  // namespace demo
