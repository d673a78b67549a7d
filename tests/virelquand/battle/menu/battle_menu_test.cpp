// The pause menu of the earlier edition: its cursor paths outside training,
// in training and in playback; the settings rows' wrapping, stopping and
// toggling; the TrainingState words a select leaves; the fades; the rows and
// value cells it draws; and on a device, how it dims the picture.
#include "virelquand/battle/menu/battle_menu.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "common/input/manage_input.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;
using namespace vq3::battle_menu;

namespace {

// Exercises the battle pause menu's rules as free functions and then the CBattleMenu class on a
// test device. Mode builds the word array that Step, FirstRow, Fade and Cells all read. Step moves
// a cursor and edits or selects words, Fade turns the opening or closing counter into a factor,
// and Cells lists the rectangles to draw. The device tests call Init with that array, then drive
// Update with input, or with null, for kFadeSteps steps to open or close the menu. They then read
// Draw's pixels over a painted screen, with the menu picture supplied to the archive as
// obj/tex_sys21.bmt.
struct State {
  std::int32_t word[kWords] = {};
};

// Every word but the two mode words stays zero, so each setting row starts at value 0 unless a
// test writes it.
State Mode(int training, int playback) {
  State s;
  s.word[kWordTraining] = training;
  s.word[kWordPlayback] = playback;
  return s;
}

// ---- cursor paths ----

struct PathCase {
  const char* name;
  int training, playback;
  std::vector<int> inputs;   // one input a step, from row 11
  std::vector<int> cursors;  // the cursor after each
};

class CursorPaths : public testing::TestWithParam<PathCase> {};

// The rows shown depend on the mode: versus offers 9 to 11, playback (with or without training)
// offers 10 and 11, and training offers 0 to 11. Down past row 11 wraps to the first row shown,
// and up past the first row wraps to 11; for example, in versus, down from 11 gives 9, not 0.
TEST_P(CursorPaths, WrapAmongTheRowsShown) {
  const PathCase& c = GetParam();
  State s = Mode(c.training, c.playback);
  int cursor = kRowBack;
  ASSERT_EQ(c.inputs.size(), c.cursors.size());
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    // In every path case Step answers with the input it acted on, here the direction pressed.
    EXPECT_EQ(Step(&cursor, s.word, c.inputs[i]), c.inputs[i]) << i;
    EXPECT_EQ(cursor, c.cursors[i]) << "step " << i;
    EXPECT_GE(cursor, FirstRow(s.word)) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CursorPaths,
    testing::Values(
        PathCase{"versus_down", 0, 0, {kDown, kDown, kDown, kDown}, {9, 10, 11, 9}},
        PathCase{"versus_up", 0, 0, {kUp, kUp, kUp, kUp}, {10, 9, 11, 10}},
        PathCase{"playback_down", 0, 1, {kDown, kDown, kDown}, {10, 11, 10}},
        PathCase{"playback_up", 0, 1, {kUp, kUp, kUp}, {10, 11, 10}},
        PathCase{"training_down", 1, 0, {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
        PathCase{"training_up", 1, 0, {kUp, kUp, kUp, kUp, kDown, kDown, kUp}, {10, 9, 8, 7, 8, 9, 8}},
        PathCase{"training_up_from_top", 1, 0, {kDown, kUp}, {0, 11}},
        // A training replay offers only its last two rows too.
        PathCase{"training_playback", 1, 1, {kDown, kDown, kUp, kUp}, {10, 11, 10, 11}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Playback outranks training: with both words set, the first row is 10, as in plain playback.
TEST(MenuRules, FirstRowPerMode) {
  EXPECT_EQ(FirstRow(Mode(0, 0).word), 9);
  EXPECT_EQ(FirstRow(Mode(0, 1).word), 10);
  EXPECT_EQ(FirstRow(Mode(1, 0).word), 0);
  EXPECT_EQ(FirstRow(Mode(1, 1).word), 10);
}

// ---- settings rows ----

struct ValueCase {
  const char* name;
  int row;
  std::int32_t start;
  int input;
  std::int32_t expected;
};

class SettingRows : public testing::TestWithParam<ValueCase> {};

// A row's value lives in word kWordBehaviour + row; the loop below checks that no other word moves
// and that the cursor stays put. Traced from the cases, row 0 wraps over 0..7, rows 1 and 2 wrap
// over 0..3, row 3 stops at 0 and 3, and rows 4 to 7 toggle between 0 and 1.
TEST_P(SettingRows, RightThenLeftChangeTheRowsWord) {
  const ValueCase& c = GetParam();
  State s = Mode(1, 0);
  s.word[kWordBehaviour + c.row] = c.start;
  State before = s;
  int cursor = c.row;
  Step(&cursor, s.word, c.input);
  EXPECT_EQ(cursor, c.row);
  EXPECT_EQ(s.word[kWordBehaviour + c.row], c.expected);
  for (int w = 0; w < kWords; ++w)
    if (w != kWordBehaviour + c.row) {
      EXPECT_EQ(s.word[w], before.word[w]) << w;
    }
}

// With both keys, right then left apply in one step, so 7 wraps to 0 and back to 7, and a toggle
// flips twice. Out of range, behaviour 42 with right lands on 0, juggle INT_MIN with right lands
// on 1, and toggle 9 with right lands on 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingRows,
    testing::Values(ValueCase{"behaviour_up", 0, 3, kRight, 4}, ValueCase{"behaviour_wraps_up", 0, 7, kRight, 0},
                    ValueCase{"behaviour_wraps_down", 0, 0, kLeft, 7}, ValueCase{"guard_wraps", 1, 3, kRight, 0},
                    ValueCase{"guard_down", 1, 2, kLeft, 1}, ValueCase{"auto_wraps_down", 2, 0, kLeft, 3},
                    ValueCase{"juggle_stops_at_3", 3, 3, kRight, 3}, ValueCase{"juggle_stops_at_0", 3, 0, kLeft, 0},
                    ValueCase{"juggle_up", 3, 1, kRight, 2}, ValueCase{"gauge_own_toggles", 4, 0, kLeft, 1},
                    ValueCase{"bonus_own_toggles", 5, 1, kRight, 0}, ValueCase{"gauge_other_toggles", 6, 0, kRight, 1},
                    ValueCase{"bonus_other_toggles", 7, 1, kLeft, 0},
                    // Right then left in one step: a toggle goes and comes back.
                    ValueCase{"toggle_both_keys", 7, 1, kLeft | kRight, 1},
                    ValueCase{"wrap_both_keys", 0, 7, kLeft | kRight, 7},
                    // A word from elsewhere out of its range steps from inside it.
                    ValueCase{"behaviour_out_of_range", 0, 42, kRight, 0},
                    ValueCase{"juggle_below_range", 3, INT_MIN, kRight, 1},
                    ValueCase{"toggle_out_of_range", 4, 9, kRight, 0}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Rows 8 to 11 hold no value: left and right together make Step return 0 and leave the cursor and
// every word unchanged.
TEST(MenuRules, RowsEightAndNineIgnoreLeftAndRight) {
  for (int row : {8, 9, 10, 11}) {
    State s = Mode(1, 0);
    const State before = s;
    int cursor = row;
    EXPECT_EQ(Step(&cursor, s.word, kLeft | kRight), 0) << row;
    EXPECT_EQ(cursor, row);
    for (int w = 0; w < kWords; ++w) EXPECT_EQ(s.word[w], before.word[w]);
  }
}

// ---- select ----

struct SelectCase {
  int training, playback, row;
  int restart, save, leave;
};

// A select moves the cursor to kClosing and rewrites the restart, save and leave words, which are
// preset to 1 here to show that they get cleared. Traced from the table, row 8 asks for a restart,
// row 9 for save and leave, row 10 for leave only, and row 11 and training rows 0 to 7 ask for
// nothing; the training word is left alone.
TEST(MenuRules, SelectLeavesItsWordsAndCloses) {
  const SelectCase cases[] = {
      {1, 0, 0, 0, 0, 0}, {1, 0, 3, 0, 0, 0},  {1, 0, 7, 0, 0, 0},  {1, 0, 8, 1, 0, 0},  {1, 0, 9, 0, 1, 1},
      {1, 0, 10, 0, 0, 1}, {1, 0, 11, 0, 0, 0}, {0, 0, 9, 0, 1, 1},  {0, 0, 10, 0, 0, 1}, {0, 0, 11, 0, 0, 0},
      {0, 1, 10, 0, 0, 1}, {0, 1, 11, 0, 0, 0},
  };
  for (const SelectCase& c : cases) {
    State s = Mode(c.training, c.playback);
    // Words from an earlier menu are overwritten.
    s.word[kWordRestart] = s.word[kWordSave] = s.word[kWordLeave] = 1;
    int cursor = c.row;
    EXPECT_EQ(Step(&cursor, s.word, kSelect), kSelect);
    EXPECT_EQ(cursor, kClosing);
    EXPECT_EQ(s.word[kWordRestart], c.restart) << c.row;
    EXPECT_EQ(s.word[kWordSave], c.save) << c.row;
    EXPECT_EQ(s.word[kWordLeave], c.leave) << c.row;
    EXPECT_EQ(s.word[kWordTraining], c.training);
  }
}

// Opening goes from 0 at counter 0 to 0.5 at 10, while closing goes from 1 at 0 to 0 at 20 and
// stays 0 at 21. A row cursor gives 1 whatever the counter.
TEST(MenuRules, FadeFactor) {
  EXPECT_FLOAT_EQ(Fade(kOpening, 0), 0.0f);
  EXPECT_FLOAT_EQ(Fade(kOpening, 10), 0.5f);
  EXPECT_FLOAT_EQ(Fade(kClosing, 0), 1.0f);
  EXPECT_FLOAT_EQ(Fade(kClosing, 20), 0.0f);
  EXPECT_FLOAT_EQ(Fade(kClosing, 21), 0.0f);
  EXPECT_FLOAT_EQ(Fade(5, 123), 1.0f);
}

// ---- cells ----

TEST(MenuCells, RowsOutsideTraining) {
  const State s = Mode(0, 0);
  // Cells takes the words, the cursor and the fade counter. Outside training, rows 9 to 11 are
  // centred on x 256 at y 135 + 35·r, with texels from the left part of the 1024 by 512 picture at
  // 30 texels a row. Row 10, for example, sits at y 485 with v from 300.5 to 330.5.
  const std::vector<Cell> cells = Cells(s.word, 10, 0);
  ASSERT_EQ(cells.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const int r = 9 + i;
    EXPECT_FLOAT_EQ(cells[i].x, 256.0f);
    EXPECT_FLOAT_EQ(cells[i].y, 135.0f + 35.0f * r);
    EXPECT_FLOAT_EQ(cells[i].uv[0], 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(cells[i].uv[1], (30.0f * r + 0.5f) / 512.0f);
    EXPECT_FLOAT_EQ(cells[i].uv[2], 513.0f / 1024.0f);
    EXPECT_FLOAT_EQ(cells[i].uv[3], (30.0f * r + 30.5f) / 512.0f);
    EXPECT_FLOAT_EQ(cells[i].width, 256.0f);
    // Only the cursor's row is fully opaque; the others are drawn at half alpha.
    EXPECT_FLOAT_EQ(cells[i].alpha, r == 10 ? 1.0f : 0.5f);
  }
  // While closing, everything fades with the factor.
  const std::vector<Cell> closing = Cells(s.word, kClosing, 10);
  EXPECT_FLOAT_EQ(closing[0].alpha, 0.25f);
  EXPECT_EQ(Cells(Mode(1, 1).word, 11, 0).size(), 2u);
}

TEST(MenuCells, TrainingRowsAndValueCells) {
  State s = Mode(1, 0);
  // Words 1 to 8 hold the eight setting rows' values; word 4, set to 2, is row 3's juggle level.
  s.word[1] = 5;
  s.word[2] = 2;
  s.word[3] = 1;
  s.word[4] = 2;
  s.word[5] = 1;
  s.word[6] = 0;
  s.word[7] = 1;
  s.word[8] = 0;
  const std::vector<Cell> cells = Cells(s.word, 3, 0);
  // Twelve rows, eight value cells and the juggle level's digit.
  ASSERT_EQ(cells.size(), 21u);
  // Rows 0 to 7 start from y 120 and rows 8 onward from 135, so row 7 sits at 365 and row 8 at
  // 415, a gap of 50 instead of 35.
  EXPECT_FLOAT_EQ(cells[7].y, 120.0f + 35.0f * 7);
  EXPECT_FLOAT_EQ(cells[8].y, 135.0f + 35.0f * 8);
  // The value cells, then the juggle level's digit (level 2) on row 3.
  struct Value {
    float x, y, width;
    float left, top, right, bottom;  // texels
    float alpha;
  } values[] = {{544, 120, 256, 513, 150.5f, 1025, 180.5f, 0.5f}, {544, 155, 256, 513, 330.5f, 1025, 360.5f, 0.5f},
                {544, 190, 256, 513, 390.5f, 1025, 420.5f, 0.5f}, {544, 260, 256, 513, 420.5f, 1025, 450.5f, 0.5f},
                {544, 295, 256, 513, 390.5f, 1025, 420.5f, 0.5f}, {544, 330, 256, 513, 420.5f, 1025, 450.5f, 0.5f},
                {544, 365, 256, 513, 390.5f, 1025, 420.5f, 0.5f}, {544, 225, 256, 513, 270.5f, 1025, 300.5f, 1.0f},
                {492, 225, 25, 901, 306.5f, 961, 331.5f, 1.0f}};
  // The value cells follow the twelve rows at x 544, one per setting row, with the cursor's row 3
  // last at alpha 1 and its digit after it. Their v follows the value: behaviour 5 gives 30·5 +
  // 0.5 = 150.5, a toggle of 1 gives 390.5 and a toggle of 0 gives 420.5.
  for (int i = 0; i < 9; ++i) {
    const Cell& c = cells[12 + i];
    const Value& v = values[i];
    EXPECT_FLOAT_EQ(c.x, v.x) << i;
    EXPECT_FLOAT_EQ(c.y, v.y) << i;
    EXPECT_FLOAT_EQ(c.width, v.width) << i;
    EXPECT_FLOAT_EQ(c.height, 30.0f) << i;
    EXPECT_FLOAT_EQ(c.uv[0], v.left / 1024.0f) << i;
    EXPECT_FLOAT_EQ(c.uv[1], v.top / 512.0f) << i;
    EXPECT_FLOAT_EQ(c.uv[2], v.right / 1024.0f) << i;
    EXPECT_FLOAT_EQ(c.uv[3], v.bottom / 512.0f) << i;
    EXPECT_FLOAT_EQ(c.alpha, v.alpha) << i;
  }

  // Juggle level 0: "off" and no digit; a value out of range picks a cell of the picture.
  s.word[4] = 0;
  // Behaviour 99 lands at v 210.5, the cell that value 7 takes at 30 texels a step; juggle level 0
  // shows the cell at 240.5 with no digit, leaving 20 cells.
  s.word[1] = 99;
  const std::vector<Cell> off = Cells(s.word, 3, 0);
  ASSERT_EQ(off.size(), 20u);
  EXPECT_FLOAT_EQ(off[19].uv[1], 240.5f / 512.0f);
  EXPECT_FLOAT_EQ(off[12].uv[1], 210.5f / 512.0f);
  // No value cells in a training replay.
  EXPECT_EQ(Cells(Mode(1, 1).word, 11, 0).size(), 2u);
}

// ---- on a device ----

class MenuDevice : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    // Colour and alpha are both texture times diffuse, so each cell's alpha and the dimming colour
    // reach the picture.
    for (auto [type, value] : {std::pair{D3DTSS_COLOROP, DWORD{D3DTOP_MODULATE}}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                               {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, DWORD{D3DTOP_MODULATE}},
                               {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}})
      environment_.SetTextureStageState(0, type, value);
    platform::ClearShownBoxes();
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  // The screen painted `colour`, the menu drawn over it.
  void DrawOver(CBattleMenu& menu, DWORD colour) {
    // Each call clears the target and depth, then draws one scene, so every pixel read shows
    // exactly one frame of the menu over `colour`.
    IDirect3DDevice8* d = device_.device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0), S_OK);
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(menu.Draw(), S_OK);
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }

  vq::test::TestDevice8 device_{800, 600};
  // The menu picture: opaque white rows.
  vq::test::TestArchive archive_{{{"obj/tex_sys21.bmt", writers::BuildBmt(8, 8, {0xFFFFFFFF}, std::vector<std::uint32_t>(64, 0))}}};
  CManageD3D environment_;
  vq::test::LogCapture log_;
};

TEST_F(MenuDevice, InitRefusals) {
  CBattleMenu menu;
  const State s = Mode(0, 0);
  // Init refuses a null environment and a null state, logging a different line for each; Draw
  // after a failed Init answers E_FAIL.
  EXPECT_EQ(menu.Init(nullptr, s.word), E_POINTER);
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(menu.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：バトルメニューのパラメータに NULL を指定しました。\n", 1));
  EXPECT_EQ(menu.Draw(), E_FAIL);

  // With only another picture in this archive, Init fails while loading the menu picture.
  vq::test::TestArchive empty{{{"obj/other.bmt", writers::BuildBmt(1, 1, {0xFFFFFFFF}, {0})}}};
  CBattleMenu missing;
  EXPECT_EQ(missing.Init(&environment_, s.word), E_FAIL);
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：メニュー画像の読み込みに失敗しました。\n", 0));
}

TEST_F(MenuDevice, OpensOnRowElevenAndClosesTwentyOneStepsAfterASelect) {
  State s = Mode(1, 0);
  s.word[3] = 2;
  CBattleMenu menu;
  // Init copies the words, so later changes to `s` do not reach the menu.
  ASSERT_EQ(menu.Init(&environment_, s.word), S_OK);
  EXPECT_EQ(menu.GetCursor(), kOpening);
  // The copy is the menu's own.
  s.word[3] = 0;
  EXPECT_EQ(menu.GetState()[3], 2);
  // While opening, Update returns 0 and needs no input; after kFadeSteps updates the cursor rests
  // on row 11 with the counter back at 0.
  for (int i = 0; i < kFadeSteps; ++i) {
    EXPECT_EQ(menu.GetCursor(), kOpening);
    EXPECT_EQ(menu.Update(nullptr), 0);
  }
  EXPECT_EQ(menu.GetCursor(), kRowBack);
  EXPECT_EQ(menu.GetCounter(), 0);

  // Player 1 presses down: the cursor goes to row 0, and down waits its delay.
  CManageInput input;
  // Word 0x0002 for player 1 moves the cursor down, and in training row 11 wraps to row 0.
  // Afterwards neither player reports button 3 as triggered, and the same held word on the next
  // update leaves the cursor at 0.
  ASSERT_EQ(input.SetInputWord(1, 0x0002), S_OK);
  EXPECT_EQ(menu.Update(&input), 0);
  EXPECT_EQ(menu.GetCursor(), 0);
  EXPECT_EQ(input.IsTriggered(0, 3), 0);
  EXPECT_EQ(input.IsTriggered(1, 3), 0);
  EXPECT_EQ(menu.Update(&input), 0);
  EXPECT_EQ(menu.GetCursor(), 0);

  // Player 0 presses the pause button: it selects (row 0: back, no request).
  CManageInput pause;
  // Player 0's word 0x4000 selects; on row 0 this closes the menu without asking for a restart or
  // leave.
  ASSERT_EQ(pause.SetInputWord(0, 0x4000), S_OK);
  EXPECT_EQ(menu.Update(&pause), 0);
  EXPECT_EQ(menu.GetCursor(), kClosing);
  EXPECT_EQ(pause.IsTriggered(0, 8), 0);
  for (int i = 0; i < kFadeSteps; ++i) EXPECT_EQ(menu.Update(nullptr), 0) << i;
  // Update returns 1 only on the update after the closing fade's kFadeSteps, and word 3 keeps the
  // value given at Init.
  EXPECT_EQ(menu.Update(nullptr), 1);
  EXPECT_EQ(menu.GetState()[kWordRestart], 0);
  EXPECT_EQ(menu.GetState()[kWordLeave], 0);
  EXPECT_EQ(menu.GetState()[3], 2);
}

TEST_F(MenuDevice, DimsThePictureToThirtyPercent) {
  CBattleMenu menu;
  const State s = Mode(0, 0);
  ASSERT_EQ(menu.Init(&environment_, s.word), S_OK);
  // Half way through the opening: 0.35 black over white.
  for (int i = 0; i < 10; ++i) menu.Update(nullptr);
  // Ten updates into the opening, a fade of 0.5 gives 0.35 black, leaving 255 × 0.65 ≈ 166, which
  // is 0xA6.
  DrawOver(menu, 0xFFFFFFFF);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(700, 50), 0xA6A6A6, 3));
  // Open: 0.7 black; the rows (white, half alpha unless chosen) lighter.
  for (int i = 0; i < 10; ++i) menu.Update(nullptr);
  ASSERT_EQ(menu.GetCursor(), kRowBack);
  DrawOver(menu, 0xFFFFFFFF);
  // Fully open, 0.7 black leaves 255 × 0.3 ≈ 77, which is 0x4D, across the whole screen, corners
  // included.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(700, 50), 0x4D4D4D, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(20, 580), 0x4D4D4D, 3));
  // Row 11 (chosen) at (256, 520) fully white; row 9 at (256, 450) half.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(256, 520), 0xFFFFFF, 3));
  // Row 11's cell lies at y 135 + 35·11 = 520. Row 9 at half alpha over the dimmed white gives 0.5
  // × 255 + 0.5 × 77 = 166, which is 0xA6.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(256, 450), 0xA6A6A6, 3));
  // Rows span 128 to 384 across.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(124, 520), 0x4D4D4D, 3));
  // A whole open-and-draw sequence logs nothing.
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
