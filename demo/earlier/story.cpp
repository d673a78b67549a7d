// A short story of our own for the story mode, in its own archives: the
// definitions and scenario 1 in "nvdac.dat", its pictures and the story's
// menu and icon sheets in "nvobj.dat". Three scenes: a meadow with a figure
// and her changing expression (a picture with an overlay), a tremor (a shake,
// a sound and a white flash) and a wipe to the castle at dusk, then a battle
// request whose won branch goes on at label 2 (a lost one leads to the
// defeat screen); music, Japanese text that breaks lines and nests its
// brackets, label texts for the save slots and a jump to a label. Every
// label sets its own scene, so a slot saved in it loads with its pictures.
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/writers/story_writers.h"
#include "platform/gdi/mbstring.h"

namespace demo::earlier {

namespace {

constexpr const char* kStoryData = "nvdac.dat";
constexpr const char* kStoryPictures = "nvobj.dat";

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

// Pictures by number: backgrounds, the figure and her two expressions, the
// wipe's mask and the signpost.
enum Picture {
  kMeadow = 1,
  kCastle = 2,
  kFigure = 10,
  kSmile = 11,
  kSurprise = 12,
  kWipeMask = 20,
  kSignpost = 30,
};

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t, int n) {
  std::uint32_t out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / n) << shift;
  }
  return out;
}

// A sky above the ground, in bands.
Sheet Landscape(std::uint32_t skyTop, std::uint32_t skyLow, std::uint32_t ground, int horizon) {
  Sheet s(256, 256);
  for (int y = 0; y < 256; ++y) s.Fill(0, y, 256, 1, y < horizon ? Mix(skyTop, skyLow, y, horizon) : ground);
  return s;
}

Sheet Meadow() {
  Sheet s = Landscape(0xFF3060C0, 0xFFA0C8F0, 0xFF408030, 110);
  for (int i = 0; i < 12; ++i) s.Fill(10 + 17 * i, 130 + (i * 7) % 20, 6, 6, 0xFFF0E060);  // flowers
  return s;
}

Sheet Castle() {
  Sheet s = Landscape(0xFF301040, 0xFFE08040, 0xFF202830, 120);
  s.Fill(60, 60, 80, 60, 0xFF404050);
  for (int x = 60; x < 140; x += 20) s.Fill(x, 50, 10, 10, 0xFF404050);
  s.Fill(95, 90, 10, 30, 0xFF101010);
  return s;
}

// A standing figure in the lower middle of a 256 x 256 picture, clear around.
Sheet Figure() {
  Sheet s(256, 256, 0x00000000);
  s.Fill(108, 40, 40, 40, 0xFFF0D0B0);   // face
  s.Fill(104, 30, 48, 14, 0xFF402010);   // hair
  s.Fill(96, 80, 64, 120, 0xFF6040A0);   // dress
  s.Fill(110, 200, 12, 56, 0xFF302020);  // legs
  s.Fill(134, 200, 12, 56, 0xFF302020);
  return s;
}

// An expression: eyes and mouth on the face, clear elsewhere (painted over
// the figure where opaque); 512 wide, centred across the figure.
Sheet Expression(bool surprised) {
  Sheet s(512, 256, 0x00000000);
  const int x = 128;  // the figure's texels sit 128 further across
  s.Fill(x + 116, 52, 6, surprised ? 8 : 3, 0xFF000000);
  s.Fill(x + 134, 52, 6, surprised ? 8 : 3, 0xFF000000);
  if (surprised)
    s.Fill(x + 124, 66, 8, 8, 0xFF802020);
  else
    s.Fill(x + 120, 68, 16, 3, 0xFF802020);
  return s;
}

// The wipe's mask: the first quarter across opaque, the second fading out,
// the rest clear; its rectangle moves right by half the texture.
Sheet WipeMask() {
  Sheet s(256, 64, 0x00FFFFFF);
  s.Fill(0, 0, 64, 64, 0xFFFFFFFF);
  for (int x = 64; x < 128; ++x) s.Fill(x, 0, 1, 64, (static_cast<std::uint32_t>(255 - (x - 64) * 4) << 24) | 0xFFFFFF);
  return s;
}

Sheet Signpost() {
  Sheet s(64, 64, 0x00000000);
  s.Fill(28, 20, 8, 44, 0xFF805020);
  s.Fill(4, 8, 56, 18, 0xFFC09050);
  s.Text(8, 11, "NORTH", 2, 0xFF301000);
  return s;
}

// The menu's sheet (256 x 512): items, settings rows, switches, arrows,
// the slot row, the bars and the digits, at the texels the menu reads.
Sheet MenuSheet() {
  Sheet s(256, 512, 0x00000000);
  const std::uint32_t plate = 0xC0203050, ink = 0xFFFFFFFF;
  const char* items[8] = {"HIDE", "AUTO", "BACKLOG", "SETTINGS", "SAVE", "LOAD", "TITLE", "CLOSE"};
  for (int k = 0; k < 8; ++k) {
    s.Fill(0, 30 * k + 1, 160, 28, plate);
    s.Text(8, 30 * k + 8, items[k], 3, ink);
  }
  const char* rows[5] = {"SKIP READ", "SPEED", "SE VOL", "BGM VOL", "VARIANT"};
  for (int i = 0; i < 5; ++i) {
    s.Fill(0, 240 + 30 * i + 1, 160, 28, plate);
    s.Text(8, 240 + 30 * i + 8, rows[i], 3, ink);
  }
  // Item 7 (close) is also the pages' back item.
  const char* halves[6] = {"ON", "OFF", "<", ">", "A", "B"};
  for (int i = 0; i < 6; ++i) {
    s.Fill(160, 30 * i + 1, 80, 28, plate);
    s.Text(172, 30 * i + 8, halves[i], 3, ink);
  }
  s.Fill(0, 420, 240, 30, 0x80304060);  // slot row (its right part is the date strip)
  s.Fill(0, 450, 160, 30, 0x80101010);  // bar frame
  s.Fill(1, 10, 2, 11, 0xFFF0C040);     // bar: the menu samples from texel 1's centre to texel 2's
  for (int d = 0; d < 10; ++d) s.Glyph(15 * d + 3, 482, static_cast<char>('0' + d), 3, ink);
  s.Fill(157, 484, 2, 14, ink);  // date separator
  s.Glyph(168, 482, ':', 3, ink);
  return s;
}

// The icon sheet (256 x 256): eight frames of the line-wait icon across the
// top, the page-wait icon below them, the mouse cursor below that.
Sheet IconSheet() {
  Sheet s(256, 256, 0x00000000);
  for (int k = 0; k < 8; ++k) s.Fill(32 * k + 8, 8 + (k < 4 ? k : 8 - k) * 3, 16, 10, 0xFFFFE080);
  s.Fill(8, 40, 16, 16, 0xFF80E0FF);
  for (int y = 0; y < 20; ++y) s.Fill(2, 66 + y, y / 2 + 2, 1, 0xFFFFFFFF);
  return s;
}

std::vector<std::uint16_t> Marks(const char* utf8) { return writers::GlyphWords(Sjis(utf8)); }

// Scenario 1 and its labels: 0 the start, 1 the eve of the battle, 2 after
// a won battle, 3 the epilogue (reached by a jump).
writers::StoryScenario Scenario() {
  writers::StoryScript s;
  auto say = [&](const char* utf8) { s.Text(Sjis(utf8)); };
  // Scene 1: the meadow.
  s.Op(501, {1, -1});
  s.Op(202, {1, kMeadow, 1});
  s.Op(1, {60});
  s.Op(211, {5, kFigure, 100, 100, 50, 55, 100, kSmile});
  s.Op(101, {8, kSignpost, 64, 64, 680, 380, 0, 2, 100, 100, 100, 100, 30});
  s.Op(17, {1});
  say("春の風が草原を渡っていく。遠くで鳥が鳴き、花の香りがあたり一面に広がっていた。");
  s.Op(2);
  say("「ようこそ、旅の人。『北の城』へ行くのなら、この道をまっすぐ進むといいわ。」");
  s.Op(2);
  say("少女はそう言って、丘の向こうを指さした。");
  s.Op(3);
  // Scene 2: the tremor and the wipe to the castle.
  s.Op(601, {4, 0});
  s.Op(311, {0, 1, 12, 0, 2, 40});
  s.Op(301, {100, 100, 100, 80, 0, 20});
  s.Op(221, {5, kSurprise});
  say("突然、大地が揺れた！");
  s.Op(2);
  say("「……今の、何？　（まさか、城の方から……？）」");
  s.Op(3);
  // The meadow with the girl and the signpost wiped away to the castle.
  s.Op(17, {0});
  s.Op(112, {5, 0, 30}).Op(112, {8, 0, 30});
  s.Op(202, {0, kCastle, 0});
  s.Op(161, {1, kWipeMask, 6, 60});
  s.Op(1, {60});
  s.Op(103, {1}).Op(103, {5}).Op(103, {8});
  // Label 1: the eve. Each label sets its whole scene (music, background,
  // figures, window), so that a slot saved in it loads with it: loading
  // clears every layer and runs the script from the label.
  const std::int32_t eve = s.Here();
  s.Op(996, {1});
  s.Op(501, {1, -1});
  s.Op(202, {0, kCastle, 0});
  s.Op(211, {5, kFigure, 100, 100, 50, 55, 100, kSurprise});
  s.Op(17, {1});
  say("夕暮れの城門の前に、黒い影が立ちはだかっていた。");
  s.Op(2);
  say("『ここを通りたければ、力を示せ。』影の声が低く響いた。");
  s.Op(3);
  s.Op(502, {0});
  s.Op(981, {1, 0, 0, 0, 1, -1, -1, 0, 1, 0, 0, 2});
  // Label 2: after the won battle.
  const std::int32_t won = s.Here();
  s.Op(501, {2, -1});
  s.Op(202, {0, kCastle, 1});
  s.Op(211, {5, kFigure, 100, 100, 40, 55, 100, kSmile});
  s.Op(17, {1});
  say("影は霧のように消え、城門がゆっくりと開いた。");
  s.Op(2);
  s.Op(601, {5, 0});
  say("「やったわね！　さあ、中へ入りましょう。」");
  s.Op(3);
  s.Op(997, {3});
  say("（この文は読まれない）");
  // Label 3: the castle, the girl leaving.
  const std::int32_t epilogue = s.Here();
  s.Op(996, {3});
  s.Op(501, {2, -1});
  s.Op(202, {0, kCastle, 0});
  s.Op(17, {1});
  s.Op(112, {5, 0, 30}).Op(1, {30});
  say("こうして、二人の旅はまだまだ続くのだった。");
  s.Op(3);
  s.Op(15).Op(17, {0});
  s.Op(301, {0, 0, 0, 0, 100, 60}).Op(1, {60});
  s.Op(999);

  writers::StoryScenario scenario;
  scenario.title = Sjis("第一話　北の城へ");
  scenario.labels = {
      {0, "", {}}, {eve, Sjis("決戦前夜"), {}}, {won, Sjis("城門の前で"), {}}, {epilogue, Sjis("旅は続く"), {}}};
  scenario.words = s.words;
  return scenario;
}

void AddStory(DemoSet& set) {
  writers::StoryDefinitions marks;
  marks.lists[0] = Marks("「『（");
  marks.lists[1] = Marks("」』）");
  marks.lists[2] = Marks("、。」』）！？…");
  marks.lists[3] = Marks("「『（");
  marks.lists[4] = Marks("、。");
  set.AddToArchive(kStoryData, "dat/nv_def.dat", writers::StoryDefinitionsBytes(marks));
  set.AddToArchive(kStoryData, "dat/nv_scr001.dat", writers::StoryScenarioBytes(Scenario()));

  set.AddToArchive(kStoryPictures, "obj/tex_nv0001.bmt", Meadow().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0002.bmt", Castle().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0010.bmt", Figure().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0011.bmt", Expression(false).Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0012.bmt", Expression(true).Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0020.bmt", WipeMask().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nv0030.bmt", Signpost().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nsys001.bmt", MenuSheet().Bmt());
  set.AddToArchive(kStoryPictures, "obj/tex_nsys002.bmt", IconSheet().Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("story", AddStory);

}  // namespace demo::earlier
