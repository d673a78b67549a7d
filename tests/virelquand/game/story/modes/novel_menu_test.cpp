// The story menu driven by key and mouse inputs: opening and closing fades,
// the main page's items, the settings with their limits and volume levels,
// the slot pages with their page wrap, saving to slot 37 and loading it back,
// damaged and failed slot files, and the pictures the pages draw (the main,
// settings and slot pages).
#include "virelquand/game/story/modes/novel_menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/font/d3d_text_font.h"
#include "platform/core/files.h"
#include "tests/virelquand/game/story/modes/story_fixture.h"

using namespace vq3;
using story_test::Pressed;

namespace {

// Each test starts with a menu opened over a fixed current record (kind 2, scenario 1, label 1,
// position 17) and with auto mode and the hidden window set, so the opening can be seen to clear
// them.
class NovelMenuTest : public story_test::StoryModeTest {
 protected:
  void SetUp() override {
    StoryModeTest::SetUp();
    ASSERT_EQ(font_.Create(28), S_OK);
    current_.kind = 2;
    current_.scenario = 1;
    current_.label = 1;
    current_.position = 17;
    std::strcpy(current_.title, "title");
    std::strcpy(current_.labelText, "label");
    vars_.autoMode = 1;
    vars_.windowHidden = 1;
    ASSERT_EQ(Open(), S_OK);
  }
  // File faults are cleared so that one set by a test does not reach the next.
  void TearDown() override {
    platform::ClearFileFaults();
    StoryModeTest::TearDown();
  }
  // Builds a new menu on each call; cursor_ itself is passed, so MoveTo changes what the next Step
  // reads, and each effect and music level pair the menu applies is recorded in levels_.
  HRESULT Open() {
    menu_ = std::make_unique<CNovelMenu>();
    return menu_->Init(&env_, &sounds_, &font_, &vars_, &current_, cursor_, [this](int se, int music) {
      levels_.push_back({se, music});
    });
  }
  HRESULT Step(NovelInputs in = Pressed({})) { return menu_->FrameShift(in); }
  HRESULT Key(int input) { return Step(Pressed({input})); }
  // The cursor move and the press happen in the same step.
  HRESULT Click(int x, int y, bool right = false) {
    MoveTo(x, y);
    NovelInputs in = Pressed({});
    (right ? in.rightPress : in.leftPress) = true;
    return Step(in);
  }
  void MoveTo(int x, int y) {
    cursor_[0] = x;
    cursor_[1] = y;
  }
  // Steps without input until the menu reaches the state.
  void Reach(int state) {
    // At most 40 idle steps, after which the state must have been reached.
    for (int i = 0; i < 40 && menu_->GetState() != state; ++i) ASSERT_EQ(Step(), S_OK);
    ASSERT_EQ(menu_->GetState(), state);
  }
  void ToMainPage() { Reach(CNovelMenu::kMain); }
  // From the main page to the save (4) or load (5) page.
  void ToSlotPage(int item) {
    ToMainPage();
    while (menu_->GetMainItem() != item) ASSERT_EQ(Key(kNovelDown), S_OK);
    ASSERT_EQ(Key(kNovelButton1), S_OK);
    Reach(item == CNovelMenu::kSaveItem ? CNovelMenu::kSave : CNovelMenu::kLoad);
  }

  CD3DTextFont font_;
  NovelMenuVariables vars_;
  NovelSaveRecord current_;
  int cursor_[2] = {400, 300};
  std::vector<std::pair<int, int>> levels_;
  std::unique_ptr<CNovelMenu> menu_;
};

// While the page opens, button 1 is ignored for fourteen steps as the open fraction climbs by
// fifteenths; the fifteenth step reaches the main page at 1 with no sound played.
TEST_F(NovelMenuTest, OpeningStartsOnCloseWithAutoAndTheHiddenWindowOff) {
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kOpening);
  EXPECT_EQ(menu_->GetMainItem(), CNovelMenu::kClose);
  EXPECT_EQ(menu_->Variables().autoMode, 0);
  EXPECT_EQ(menu_->Variables().windowHidden, 0);
  EXPECT_EQ(menu_->Variables().slotToLoad, -1);
  for (int i = 1; i < 15; ++i) {
    ASSERT_EQ(Key(kNovelButton1), S_OK) << "inputs wait for the page";
    EXPECT_FLOAT_EQ(menu_->OpenFraction(), i / 15.0f);
  }
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kMain);
  EXPECT_EQ(menu_->OpenFraction(), 1.0f);
  EXPECT_TRUE(sounds_.calls.empty());
}

// Down from the close item wraps to 0 and up wraps back to 7, each with sound 2; rows are 35
// pixels tall from y 310, so y 425 is item 3, and y 590, which would be row 8, is taken as the
// last.
TEST_F(NovelMenuTest, TheMainPageWrapsAndTheMouseChoosesByRow) {
  ToMainPage();
  ASSERT_EQ(Key(kNovelDown), S_OK);
  EXPECT_EQ(menu_->GetMainItem(), 0);
  ASSERT_EQ(Key(kNovelUp), S_OK);
  EXPECT_EQ(menu_->GetMainItem(), 7);
  EXPECT_EQ(sounds_.calls, (std::vector<std::string>{"PlaySe(2)", "PlaySe(2)"}));
  MoveTo(100, 310 + 35 * 3 + 10);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_TRUE(menu_->MouseMoved());
  EXPECT_EQ(menu_->GetMainItem(), 3);
  MoveTo(100, 590);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(menu_->GetMainItem(), 7) << "the bottom edge is the last item";
  MoveTo(10, 400);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(menu_->GetMainItem(), 7) << "outside the items";
  // A key after a mouse move clears the moved flag.
  ASSERT_EQ(Key(kNovelUp), S_OK);
  EXPECT_FALSE(menu_->MouseMoved()) << "keys clear the mouse";
}

// Button 2 starts closing with sound 3; fifteen steps bring the fraction to 0, and the sixteenth
// returns 1 with the selection back on close.
TEST_F(NovelMenuTest, ClosingFadesOutOverSixteenSteps) {
  ToMainPage();
  ASSERT_EQ(Key(kNovelButton2), S_OK);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kClosing);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(3)");
  for (int i = 1; i <= 15; ++i) ASSERT_EQ(Step(), S_OK) << i;
  EXPECT_EQ(menu_->OpenFraction(), 0.0f);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(menu_->GetMainItem(), CNovelMenu::kClose);
}

// Hide, backlog and title return 1 at once, title staying on the main page; auto, settings and
// close return S_OK and go on to their fade.
TEST_F(NovelMenuTest, ItemsThatFinishAtOnceAndThoseThatFadeOut) {
  struct Case {
    int item;
    HRESULT result;
    int state;
  };
  const Case cases[] = {
      {CNovelMenu::kHide, 1, CNovelMenu::kClosing},    {CNovelMenu::kAuto, S_OK, CNovelMenu::kClosing},
      {CNovelMenu::kBacklog, 1, CNovelMenu::kClosing}, {CNovelMenu::kSettingsItem, S_OK, CNovelMenu::kSettingsOpening},
      {CNovelMenu::kTitle, 1, CNovelMenu::kMain},      {CNovelMenu::kClose, S_OK, CNovelMenu::kClosing}};
  for (const Case& c : cases) {
    ASSERT_EQ(Open(), S_OK);
    ToMainPage();
    while (menu_->GetMainItem() != c.item) ASSERT_EQ(Key(kNovelDown), S_OK);
    EXPECT_EQ(Key(kNovelButton1), c.result) << c.item;
    EXPECT_EQ(menu_->GetState(), c.state) << c.item;
  }
  ASSERT_EQ(Open(), S_OK);
  ToMainPage();
  // y 385 is row 2, the backlog item; the mouse moves one step before the click so the item is
  // already selected when the click comes.
  MoveTo(100, 310 + 35 * 2 + 5);
  ASSERT_EQ(Step(), S_OK);
  NovelInputs click = Pressed({});
  click.leftPress = true;
  EXPECT_EQ(Step(click), 1) << "a click on the backlog item";
  EXPECT_EQ(menu_->Variables().backlogPage, 1);
}

// Starts at text speed 10, effects 10 and music 0 to test each limit; the settings rows start on
// 5, so the first down wraps to row 0.
TEST_F(NovelMenuTest, SettingsKeepTheirRangesAndApplyTheVolumesAtOnce) {
  vars_.textSpeed = 10.0f;
  vars_.seVolume = 10;
  vars_.musicVolume = 0;
  ASSERT_EQ(Open(), S_OK);
  ToMainPage();
  while (menu_->GetMainItem() != CNovelMenu::kSettingsItem) ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelButton1), S_OK);
  Reach(CNovelMenu::kSettings);
  EXPECT_EQ(menu_->SettingsFraction(), 1.0f);
  sounds_.calls.clear();
  ASSERT_EQ(Key(kNovelDown), S_OK);  // 5 -> 0
  // Down plays sound 2 and the first left turns skip-read on with sound 1; the second left changes
  // nothing and is silent.
  ASSERT_EQ(Key(kNovelLeft), S_OK);
  EXPECT_EQ(menu_->Variables().skipRead, 1);
  ASSERT_EQ(Key(kNovelLeft), S_OK);
  EXPECT_EQ(sounds_.calls, (std::vector<std::string>{"PlaySe(2)", "PlaySe(1)"})) << "no sound without a change";
  ASSERT_EQ(Key(kNovelDown), S_OK);
  // At speed 10 right leaves it there; effects then go from 10 to 0 and music from 0 to 10, and
  // only these two volume changes reach the level callback.
  ASSERT_EQ(Key(kNovelRight), S_OK);
  EXPECT_EQ(menu_->Variables().textSpeed, 10.0f) << "10 at most";
  ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelLeft), S_OK);
  EXPECT_EQ(menu_->Variables().seVolume, 0);
  ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelRight), S_OK);
  EXPECT_EQ(menu_->Variables().musicVolume, 10);
  // 10 -> 0 silences the sound effects; 0 -> 10 gives the music -4512.
  EXPECT_EQ(levels_, (std::vector<std::pair<int, int>>{{-10000, -10000}, {-10000, -4512}}));
  // The mouse on the bars: the speed bar's right end is 10, not 11.
  ASSERT_EQ(Key(kNovelUp), S_OK);
  ASSERT_EQ(Key(kNovelUp), S_OK);  // row 1
  // Counting speed in 10-pixel steps from x 360 (the bar is 70 wide at speed 7 on the settings
  // page), 415 gives 6, 360 gives the least, 1, and 460 gives 10.
  ASSERT_EQ(Click(460, 430), S_OK);
  EXPECT_EQ(menu_->Variables().textSpeed, 10.0f);
  ASSERT_EQ(Click(360, 430), S_OK);
  EXPECT_EQ(menu_->Variables().textSpeed, 1.0f);
  ASSERT_EQ(Click(415, 425), S_OK);
  EXPECT_EQ(menu_->Variables().textSpeed, 6.0f);
  ASSERT_EQ(Key(kNovelDown), S_OK);  // row 2
  // The effect bar counts one point per pixel from 360, so 380 gives 20 and 465 is held at 100; 20
  // gives -(85² / 2) = -3612.
  ASSERT_EQ(Click(465, 465), S_OK);
  EXPECT_EQ(menu_->Variables().seVolume, 100);
  ASSERT_EQ(Click(380, 465), S_OK);
  EXPECT_EQ(menu_->Variables().seVolume, 20);
  EXPECT_EQ(levels_.back().first, -((105 - 20) * (105 - 20) / 2));
  // Back with a click on the back item once the mouse has moved there.
  MoveTo(200, 570);
  ASSERT_EQ(Step(), S_OK);
  ASSERT_EQ(Click(200, 570), S_OK);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kSettingsClosing);
  Reach(CNovelMenu::kMain);
  EXPECT_EQ(menu_->SettingsFraction(), 0.0f);
}

TEST_F(NovelMenuTest, SavingInSlotSevenOfPageThreeWritesItsFileAndLoadingTakesItBack) {
  ToSlotPage(CNovelMenu::kSaveItem);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Key(kNovelRight), S_OK);
  EXPECT_EQ(menu_->GetSlotPage(), 3);
  while (menu_->GetSlotRow() != 7) ASSERT_EQ(Key(kNovelDown), S_OK);
  // Saving needs no savedata directory beforehand; the slot file is written under it, and the
  // stored record copies the current one with stamp holding the year less 2000 and the month.
  ASSERT_FALSE(platform::DirectoryExists("savedata"));
  ASSERT_EQ(Key(kNovelButton1), S_OK);
  ASSERT_TRUE(platform::FileExists("savedata/nvsave37.dat"));
  const NovelSaveRecord& saved = menu_->Slot(37);
  EXPECT_EQ(saved.kind, 2);
  EXPECT_EQ(saved.position, 17);
  EXPECT_STREQ(saved.title, "title");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(saved.stamp[0], local.tm_year + 1900 - 2000);
  EXPECT_EQ(saved.stamp[1], local.tm_mon + 1);
  // The page wraps both ways.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Key(kNovelLeft), S_OK);
  // Four lefts from page 3 pass through 0 to 9, so pages run 0 to 9, and right from 9 wraps to 0.
  EXPECT_EQ(menu_->GetSlotPage(), 9);
  ASSERT_EQ(Key(kNovelRight), S_OK);
  EXPECT_EQ(menu_->GetSlotPage(), 0);

  // A new menu finds the file and loads it.
  ASSERT_EQ(Open(), S_OK);
  ToSlotPage(CNovelMenu::kLoadItem);
  while (menu_->GetSlotRow() != 7) ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelButton1), S_OK);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kLoad) << "slot 7 of page 0 is empty";
  // The next page by its arrow, once the mouse has moved there.
  MoveTo(740, 570);
  ASSERT_EQ(Step(), S_OK);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Click(740, 570), S_OK);
  EXPECT_EQ(menu_->GetSlotPage(), 3);
  EXPECT_EQ(menu_->Slot(37).position, 17);
  // Rows are 52 pixels apart from y 35, so y 409 is row 7; clicking that filled slot sets
  // slotToLoad to 37 and closes the menu.
  ASSERT_EQ(Click(300, 35 + 52 * 7 + 10), S_OK);
  EXPECT_EQ(menu_->GetSlotRow(), 7);
  EXPECT_EQ(menu_->Variables().slotToLoad, 37);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kClosing);
}

// A six-byte slot file for slot 2 reads as kind 0, empty, with one message shown for as long as
// the menu is open; button 1 on it stays on the load page.
TEST_F(NovelMenuTest, ADamagedSlotShowsEmptyAndAFailedSaveKeepsTheMenuGoing) {
  ASSERT_TRUE(writers::WriteBytes("savedata/nvsave02.dat", {'n', 'v', 'd', '_', 2, 0}));
  ToSlotPage(CNovelMenu::kLoadItem);
  EXPECT_EQ(menu_->Slot(2).kind, 0);
  EXPECT_EQ(log_.Shown().size(), 1u);
  ASSERT_EQ(Key(kNovelRight), S_OK);
  ASSERT_EQ(Key(kNovelLeft), S_OK);
  EXPECT_EQ(log_.Shown().size(), 1u) << "said once while the menu is open";
  while (menu_->GetSlotRow() != 2) ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelButton1), S_OK);
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kLoad) << "an empty slot cannot be loaded";

  ASSERT_EQ(Open(), S_OK);
  ToSlotPage(CNovelMenu::kSaveItem);
  while (menu_->GetSlotRow() != 4) ASSERT_EQ(Key(kNovelDown), S_OK);
  // A fault on nvsave04 makes the save's file open fail: the key still returns S_OK, the failure
  // is logged and the save page stays.
  platform::SetFileFault({"nvsave04", true, -1});
  EXPECT_EQ(Key(kNovelButton1), S_OK);
  EXPECT_TRUE(log_.Has("ノベルデータの保存：ファイルのオープンに失敗しました。\n", 1));
  EXPECT_EQ(menu_->GetState(), CNovelMenu::kSave);
}

// Each main item is drawn at x 100, 35 pixels apart from y 325, from sheet rows 30 texels tall;
// the selected item is at full colour, the others at half with alpha 0.75.
TEST_F(NovelMenuTest, ThePagesDrawTheirPicturesWhereTheTableSays) {
  ToMainPage();
  ASSERT_EQ(Key(kNovelDown), S_OK);  // item 0
  ASSERT_EQ(menu_->Draw(), S_OK);
  const auto& d = menu_->LastDrawn();
  ASSERT_EQ(d.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(d[k].cy, 325.0f + 35.0f * k) << k;
    EXPECT_EQ(d[k].cx, 100.0f);
    EXPECT_EQ(d[k].y0, 30.0f * k);
    EXPECT_EQ(d[k].colour[0], k == 0 ? 1.0f : 0.5f) << k;
    EXPECT_EQ(d[k].colour[3], k == 0 ? 1.0f : 0.75f) << k;
  }
  // A filled slot on the page: its frame, number, date strip, box, stamp digits and texts.
  NovelSaveRecord filled = current_;
  filled.stamp[0] = 24;
  filled.stamp[1] = 12;
  ASSERT_EQ(SaveNovelSlotFile(11, filled), S_OK);
  ASSERT_EQ(Open(), S_OK);
  ToSlotPage(CNovelMenu::kLoadItem);
  ASSERT_EQ(Key(kNovelRight), S_OK);
  ASSERT_EQ(menu_->Draw(), S_OK);
  const auto& s = menu_->LastDrawn();
  auto find = [&](float cx, float cy) {
    for (const auto& p : s)
      if (p.cx == cx && p.cy == cy) return &p;
    return static_cast<const CNovelMenu::DrawnPicture*>(nullptr);
  };
  // Slot rows stand 52 apart from y 50 (570 - 520), so row 1 is at y 102.
  const float y1 = 570.0f - (520.0f - 52.0f) * 1.0f;  // row 1
  ASSERT_NE(find(310, y1), nullptr);
  // Digits are 15 texels wide on the sheet, digit d starting at 15d, so x0 15 is a 1 and 30 a 2.
  const auto* tens = find(205.5f, y1);
  ASSERT_NE(tens, nullptr) << "slot 12 has a tens digit";
  EXPECT_EQ(tens->x0, 15.0f);
  EXPECT_EQ(find(219.5f, y1)->x0, 30.0f);
  EXPECT_NE(find(505, y1 + 23.5f), nullptr);
  // The stamp's year 24 and month 12 each show a 2 in the place checked.
  EXPECT_EQ(find(605.5f, y1 + 24)->x0, 30.0f) << "year 24: tens 2";
  EXPECT_EQ(find(643.5f, y1 + 24)->x0, 30.0f) << "month 12: units 2";
  const auto* title = find(486, y1);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->y0, 60.0f) << "text texture rows of row 1";
  EXPECT_EQ(find(691, y1)->y0, 90.0f);
  EXPECT_EQ(find(219.5f, 570.0f - 520.0f)->x0, 15.0f) << "slot 11's units digit";
}

// With speed 7, effects 70, music 100, skip-read on and variant 0, each expected picture is
// matched by its sheet rectangle and screen centre, and a lit picture is drawn at full colour.
TEST_F(NovelMenuTest, TheSettingsPageDrawsItsPicturesWhereTheTableSays) {
  vars_.textSpeed = 7.0f;
  vars_.seVolume = 70;
  vars_.musicVolume = 100;
  vars_.skipRead = 1;
  vars_.battleVariant = 0;
  ASSERT_EQ(Open(), S_OK);
  ToMainPage();
  while (menu_->GetMainItem() != CNovelMenu::kSettingsItem) ASSERT_EQ(Key(kNovelDown), S_OK);
  ASSERT_EQ(Key(kNovelButton1), S_OK);
  Reach(CNovelMenu::kSettings);
  ASSERT_EQ(Key(kNovelDown), S_OK);  // row 0
  ASSERT_EQ(menu_->Draw(), S_OK);
  struct Row {
    const char* name;
    float x0, x1, y0, y1;  // sheet texels
    float w, h, cx, cy;
    bool lit;
  };
  // The page fully open: rows at y 395 + 35k.
  const Row rows[] = {
      {"skip-read row", 0, 160, 240, 270, 160, 30, 270, 395, true},
      {"speed row", 0, 160, 270, 300, 160, 30, 270, 430, false},
      {"variant row", 0, 160, 360, 390, 160, 30, 270, 535, false},
      {"speed bar frame", 0, 160, 450, 480, 160, 30, 430, 430, true},
      {"music bar frame", 0, 160, 450, 480, 160, 30, 430, 500, true},
      {"back", 0, 160, 210, 240, 160, 30, 270, 570, false},
      {"skip-read on", 160, 240, 0, 30, 80, 30, 390, 395, true},
      {"skip-read off", 160, 240, 30, 60, 80, 30, 470, 395, false},
      {"variant 0", 160, 240, 120, 150, 80, 30, 390, 535, true},
      {"variant 1", 160, 240, 150, 180, 80, 30, 470, 535, false},
      {"speed bar", 1, 2, 10, 20, 70, 5, 395, 430, true},
      {"speed units 7", 105, 120, 480, 500, 15, 20, 496, 430, true},
      {"sound-effect bar", 1, 2, 10, 20, 70, 5, 395, 465, true},
      {"sound-effect units 0", 0, 15, 480, 500, 15, 20, 496, 465, true},
      {"sound-effect tens 7", 105, 120, 480, 500, 15, 20, 483, 465, true},
      {"music bar", 1, 2, 10, 20, 100, 5, 410, 500, true},
      {"music tens 0", 0, 15, 480, 500, 15, 20, 483, 500, true},
      {"music hundreds 1", 15, 30, 480, 500, 15, 20, 470, 500, true},
  };
  // Rows stand at y 395 + 35k, so row 4, the variant row, is at 535; bars are 10 pixels per speed
  // step and one per volume point, centred at 360 plus half their width (70 gives 395, 100 gives
  // 410), and digits go units at 496, tens at 483 and hundreds at 470.
  const auto& drawn = menu_->LastDrawn();
  for (const Row& r : rows) {
    const CNovelMenu::DrawnPicture* found = nullptr;
    for (const auto& d : drawn)
      if (d.x0 == r.x0 && d.x1 == r.x1 && d.y0 == r.y0 && d.y1 == r.y1 && d.cx == r.cx && d.cy == r.cy) found = &d;
    ASSERT_NE(found, nullptr) << r.name << " not drawn at (" << r.cx << ", " << r.cy << ")";
    EXPECT_EQ(found->w, r.w) << r.name;
    EXPECT_EQ(found->h, r.h) << r.name;
    EXPECT_EQ(found->colour[0], r.lit ? 1.0f : 0.5f) << r.name;
  }
  // Every bar starts at x 360, within its frame (x 350 to 510).
  int bars = 0;
  for (const auto& d : drawn) {
    // A bar is any picture taken from sheet texel x 1, y 10.
    if (d.x0 != 1 || d.y0 != 10) continue;
    ++bars;
    EXPECT_EQ(d.cx - d.w / 2, 360.0f) << "the bar at y " << d.cy;
    EXPECT_LE(d.cx + d.w / 2, 510.0f) << "the bar at y " << d.cy;
  }
  EXPECT_EQ(bars, 3);
  // The main page's eight, then rows, frames, back, switches, the speed's bar
  // and units (no tens below 10), the sound effects' bar and two digits, the
  // music's bar and three.
  EXPECT_EQ(drawn.size(), 8u + 5u + 3u + 1u + 4u + 2u + 3u + 4u);
}

}  // namespace
