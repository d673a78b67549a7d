// The pause menu: its cursor rules as tables (ranges per menu mode, wrap and
// clamp, result words), then the menu on a headless device driven by keys:
// fades, the inputs it takes and gives a repeat delay, and what it draws.
#include "virelquand4/battle/status/battle_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/input/manage_input.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/drawn_quads.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using namespace battle_menu;
using Block = std::array<int, kOptionCount>;

Block Mode(int training, int playback) {
  Block b{};
  b[kOptionTraining] = training;
  b[kOptionPlayback] = playback;
  return b;
}

// The cursor after a run of single inputs from a start.
int Walk(Block& block, int cursor, std::initializer_list<int> inputs) {
  for (int input : inputs) Step(&cursor, block.data(), input);
  return cursor;
}

TEST(BattleMenuRules, CursorRangesPerMode) {
  struct Case {
    const char* what;
    int training, playback;
    int first;           // what the menu lists from and up wraps at
    int belowLast;       // where down from 11 goes
    std::vector<int> downFrom11;  // the items visited going down from 11, once round
  };
  const Case cases[] = {
      {"battle", 0, 0, 9, 9, {9, 10, 11}},
      {"training", 1, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"playback", 0, 1, 10, 10, {10, 11}},
      // A training replay: up runs down to 0 before it wraps, down wraps to 10.
      {"training playback", 1, 1, 0, 10, {10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block b = Mode(c.training, c.playback);
    EXPECT_EQ(FirstItem(b.data()), c.first);
    EXPECT_EQ(WrapDownItem(b.data()), c.belowLast);
    int cursor = kItemReturn;
    for (int expected : c.downFrom11) {
      cursor = Walk(b, cursor, {kDown});
      EXPECT_EQ(cursor, expected);
    }
    // Up from the first item wraps to the last; up from the last steps back.
    EXPECT_EQ(Walk(b, c.first, {kUp}), kItemReturn);
    EXPECT_EQ(Walk(b, kItemReturn, {kUp}), 10);
  }
  // Up from 11 in a training replay reaches every item down to 0.
  Block b = Mode(1, 1);
  EXPECT_EQ(Walk(b, kItemReturn, {kUp, kUp, kUp, kUp}), 7);
  // The modes' values are untouched by moving.
  EXPECT_EQ(b, Mode(1, 1));
}

TEST(BattleMenuRules, TrainingValuesWrapClampAndToggle) {
  struct Case {
    int item;
    int from;
    int input;
    int to;
  };
  const Case cases[] = {
      {0, 7, kRight, 0},  {0, 0, kLeft, 7},  {0, 3, kRight, 4}, {1, 3, kRight, 0}, {1, 0, kLeft, 3},
      {2, 3, kRight, 0},  {2, 2, kLeft, 1},  {3, 3, kRight, 3}, {3, 0, kLeft, 0},  {3, 1, kRight, 2},
      {4, 0, kRight, 1},  {5, 1, kLeft, 0},  {6, 1, kRight, 0}, {7, 0, kLeft, 1},
      // Values out of range (a damaged block) come back into range first.
      {0, 12, kRight, 0}, {0, 12, kLeft, 6}, {1, -3, kLeft, 3}, {3, 9, kLeft, 2}, {4, 5, kRight, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " from " << c.from);
    Block b = Mode(1, 0);
    b[kOptionDummy + c.item] = c.from;
    int cursor = c.item;
    EXPECT_EQ(Step(&cursor, b.data(), c.input), c.input);
    EXPECT_EQ(cursor, c.item);
    EXPECT_EQ(b[kOptionDummy + c.item], c.to);
    for (int other = 0; other < 8; ++other) {
      if (other != c.item) {
        EXPECT_EQ(b[kOptionDummy + other], 0) << other;
      }
    }
  }
  // Right and left in one step: raised, then lowered.
  Block b = Mode(1, 0);
  int cursor = 0;
  Step(&cursor, b.data(), kRight | kLeft);
  EXPECT_EQ(b[kOptionDummy], 0);
  // What is shown is always a value of the item's range.
  b[kOptionDummy] = 40;
  b[kOptionCounter] = -2;
  b[kOptionFlagE] = 7;
  EXPECT_EQ(ItemValue(b.data(), 0), 7);
  EXPECT_EQ(ItemValue(b.data(), 3), 0);
  EXPECT_EQ(ItemValue(b.data(), 4), 1);
}

TEST(BattleMenuRules, SidewaysInputsOnlyBelowItem10) {
  struct Case {
    int cursor;
    int used;
  };
  const Case cases[] = {{8, kLeft | kRight}, {9, kLeft | kRight}, {10, 0}, {11, 0}};
  for (const Case& c : cases) {
    Block b = Mode(1, 0);
    const Block before = b;
    int cursor = c.cursor;
    EXPECT_EQ(Step(&cursor, b.data(), kLeft | kRight), c.used) << c.cursor;
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(b, before) << "items 8 to 11 have no value";
  }
}

TEST(BattleMenuRules, ConfirmSetsTheResultWordsAndStartsTheFadeOut) {
  struct Case {
    int cursor;
    int fightAgain, saveReplay, endBattle;
  };
  const Case cases[] = {{8, 1, 0, 0}, {9, 0, 1, 1}, {10, 0, 0, 1}, {11, 0, 0, 0}, {2, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    Block b = Mode(1, 0);
    b[kOptionFightAgain] = b[kOptionSaveReplay] = b[kOptionEndBattle] = 1;  // left from before
    int cursor = c.cursor;
    EXPECT_EQ(Step(&cursor, b.data(), kConfirm), kConfirm);
    EXPECT_EQ(cursor, kFadingOut);
    EXPECT_EQ(b[kOptionFightAgain], c.fightAgain);
    EXPECT_EQ(b[kOptionSaveReplay], c.saveReplay);
    EXPECT_EQ(b[kOptionEndBattle], c.endBattle);
  }
  // A move and a confirm in one step confirm the item moved to.
  Block b = Mode(0, 0);
  int cursor = kItemReturn;
  Step(&cursor, b.data(), kDown | kConfirm);
  EXPECT_EQ(b[kOptionSaveReplay], 1);
}

// ---- the menu on a device ----

const HWND kWindow = reinterpret_cast<HWND>(0x7171);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);
// Player 0's default keys, and player 1's confirm; F1 is the menu key of both.
constexpr int kLeft0 = DIK_G, kRight0 = DIK_J, kUp0 = DIK_Y, kDown0 = DIK_H, kButton0 = DIK_Z;
constexpr int kButton1 = DIK_COMMA, kMenuKey = DIK_F1;

std::vector<std::uint8_t> MenuSheet() {
  return writers::BuildBmt(512, 512, {0xFFFFFFFFu}, std::vector<std::uint32_t>(512 * 512, 0));
}

class BattleMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&keys_);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    environment_.SetScreenSize(800.0f, 600.0f);
    ASSERT_EQ(input_.Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(input_.Update(0), S_OK);
  }
  void TearDown() override {
    platform::d3d9::ResetTestSurface();
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
  }

  void Open(const Block& block) { ASSERT_EQ(menu_.Init(&environment_, block.data(), &input_), S_OK); }
  // One logic step with these keys held: the input read, then the menu.
  HRESULT Step(std::initializer_list<int> held = {}) {
    keys_.ReleaseAll();
    for (int key : held) keys_.SetKey(key, true);
    if (FAILED(input_.Update(16))) return E_FAIL;
    return menu_.Update();
  }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), 0);
  }
  void PastFadeIn() {
    Idle(kFadeSteps);
    ASSERT_EQ(menu_.GetCursor(), kItemReturn);
  }

  vq::test::LogCapture log_;
  vq::test::TestDevice device_;
  vq::test::TestArchive archive_{{{"obj/tex_sys21.bmt", MenuSheet()}}};
  CManageD3D environment_;
  platform::ScriptedInput keys_;
  CManageInput input_;
  CBattleMenu menu_;
};

TEST_F(BattleMenuTest, InitRefusesNullsAndAMissingPicture) {
  CBattleMenu menu;
  const Block block = Mode(0, 0);
  EXPECT_EQ(menu.Init(nullptr, block.data(), &input_), E_POINTER);
  EXPECT_EQ(menu.Init(&environment_, nullptr, &input_), E_POINTER);
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：バトルメニューのパラメータに NULL を指定しました。\n", 1));

  vq::test::TestArchive empty{{{"obj/other.bmt", MenuSheet()}}};
  CManageD3D fresh;  // a texture manager that has not loaded the picture
  ASSERT_EQ(fresh.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  CBattleMenu missing;
  EXPECT_EQ(missing.Init(&fresh, block.data(), &input_), E_FAIL);
  EXPECT_TRUE(log_.Has("バトルメニューの初期化：メニュー画像の読み込みに失敗しました。\n", 0));
}

TEST_F(BattleMenuTest, OpensBehindAFadeAndClosesThroughOne) {
  Block block = Mode(0, 0);
  block[kOptionDummy] = 5;
  Open(block);
  EXPECT_EQ(menu_.GetCursor(), kFadingIn);
  EXPECT_EQ(menu_.GetCounter(), 0);
  EXPECT_EQ(menu_.GetParams()[kOptionDummy], 5) << "the block is copied";
  EXPECT_EQ(menu_.GetFadeAlpha(), 0.0f);

  // Fading in: half black after 20 steps, then the cursor on "back to the battle".
  Idle(10);
  EXPECT_FLOAT_EQ(menu_.GetFadeAlpha(), 0.25f);
  EXPECT_EQ(menu_.GetCursor(), kFadingIn);
  Idle(9);
  EXPECT_EQ(menu_.GetCursor(), kFadingIn);
  Idle(1);
  EXPECT_EQ(menu_.GetCursor(), kItemReturn);
  EXPECT_FLOAT_EQ(menu_.GetFadeAlpha(), 0.5f);

  // Confirming item 11 at once: 21 steps of fade-out, the last one reports
  // the menu closed; no result is set.
  ASSERT_EQ(Step({kButton0}), 0);
  EXPECT_EQ(menu_.GetCursor(), kFadingOut);
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(Step(), 0) << i;
  EXPECT_FLOAT_EQ(menu_.GetFadeAlpha(), 0.0f);
  EXPECT_EQ(Step(), 1);
  for (int word : {kOptionFightAgain, kOptionSaveReplay, kOptionEndBattle}) EXPECT_EQ(menu_.GetParams()[word], 0);
}

TEST_F(BattleMenuTest, EitherPlayerMovesAndConfirmsAndTheInputsWait) {
  Open(Mode(0, 0));
  PastFadeIn();
  ASSERT_EQ(Step({kDown0}), 0);
  EXPECT_EQ(menu_.GetCursor(), 9);
  // The direction waits out its repeat delay (120 ms) before it moves again.
  ASSERT_EQ(Step({kDown0}), 0);
  EXPECT_EQ(menu_.GetCursor(), 9);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Step({kDown0}), 0);
  EXPECT_EQ(menu_.GetCursor(), 10);
  Idle(10);
  ASSERT_EQ(Step({kUp0}), 0);
  EXPECT_EQ(menu_.GetCursor(), 9);
  Idle(10);
  ASSERT_EQ(Step({kButton1}), 0);  // player 1 confirms: save the replay and end
  EXPECT_EQ(menu_.GetCursor(), kFadingOut);
  EXPECT_EQ(menu_.GetParams()[kOptionSaveReplay], 1);
  EXPECT_EQ(menu_.GetParams()[kOptionEndBattle], 1);
  // The confirm's delay was set: it no longer counts as triggered.
  EXPECT_EQ(input_.IsTriggered(1, 4), 0);
}

TEST_F(BattleMenuTest, TheMenuKeyConfirmsAndSidewaysChangesTrainingValues) {
  Open(Mode(1, 0));
  PastFadeIn();
  ASSERT_EQ(Step({kDown0}), 0);  // wraps to item 0
  EXPECT_EQ(menu_.GetCursor(), 0);
  Idle(10);
  ASSERT_EQ(Step({kLeft0}), 0);
  EXPECT_EQ(menu_.GetParams()[kOptionDummy], 7);
  Idle(10);
  ASSERT_EQ(Step({kRight0}), 0);
  EXPECT_EQ(menu_.GetParams()[kOptionDummy], 0);
  Idle(10);
  ASSERT_EQ(Step({kMenuKey}), 0);
  EXPECT_EQ(menu_.GetCursor(), kFadingOut);
  for (int word : {kOptionFightAgain, kOptionSaveReplay, kOptionEndBattle}) EXPECT_EQ(menu_.GetParams()[word], 0);
}

// What Draw puts on the screen: the fade, one row per listed item, and in
// training the values (with the counter level's digit when it is on).
TEST_F(BattleMenuTest, DrawsTheFadeAndTheRowsOfItsMode) {
  struct Case {
    const char* what;
    int training, playback, counter;
    int draws;
  };
  const Case cases[] = {
      {"battle", 0, 0, 0, 1 + 3},
      {"playback", 0, 1, 0, 1 + 2},
      {"training", 1, 0, 0, 1 + 12 + 8},
      {"training, counter level 2", 1, 0, 2, 1 + 12 + 8 + 1},
      {"training playback lists every item, no values", 1, 1, 2, 1 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block block = Mode(c.training, c.playback);
    block[kOptionCounter] = c.counter;
    CBattleMenu menu;
    ASSERT_EQ(menu.Init(&environment_, block.data(), &input_), S_OK);
    platform::d3d9::StartRecording();
    platform::d3d9::ClearRecordedCalls();
    ASSERT_EQ(menu.Draw(), S_OK);
    EXPECT_EQ(vq::test::RecordedCallsOf(platform::d3d9::Call::DrawPrimitive).size(), static_cast<size_t>(c.draws));
    platform::d3d9::StopRecording();
  }
}

// In training each value is drawn at x 544 on its item's line, from its row
// of the picture: the dummy's, guard's and recovery's rows by value, the
// counter's on/off row, and set or clear rows for the four flags.
TEST_F(BattleMenuTest, TrainingValuesStandOnTheirItemsLines) {
  Block block = Mode(1, 0);
  block[kOptionDummy] = 3;
  block[kOptionGuard] = 2;
  block[kOptionRecovery] = 1;
  block[kOptionCounter] = 2;
  block[kOptionFlagE] = 1;      // item 4 set
  block[kOptionFlagE + 2] = 1;  // item 6 set
  CBattleMenu menu;
  ASSERT_EQ(menu.Init(&environment_, block.data(), &input_), S_OK);
  const auto drawn = vq::test::DrawnBy([&] { ASSERT_EQ(menu.Draw(), S_OK); });
  struct Row {
    const char* what;
    float y, v;
    bool rightHalf;
  };
  const Row rows[] = {
      {"dummy 3", 120, 30 * 3 + 0.5f, true},      {"guard 2", 155, 30 * 2 + 270.5f, true},
      {"recovery 1", 190, 30 * 1 + 360.5f, false}, {"counter on", 225, 240.5f, true},
      {"flag E set", 260, 390.5f, true},           {"flag F clear", 295, 420.5f, true},
      {"flag G set", 330, 390.5f, true},           {"flag H clear", 365, 420.5f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int found = 0;
    for (const auto& d : drawn) {
      if (d.vertices.size() != 4 || std::abs(d.ScreenX() - 544.0f) > 0.01f || std::abs(d.ScreenY() - r.y) > 0.01f)
        continue;
      ++found;
      EXPECT_NEAR(d.At(0, 4) * 512.0f, r.v, 1e-3f);
      EXPECT_NEAR(d.At(2, 4) * 512.0f, r.v + 30.0f, 1e-3f);
      EXPECT_NEAR(d.At(0, 3), r.rightHalf ? 0.50098f : 1.0f / 1024, 1e-5f);
    }
    EXPECT_EQ(found, 1);
  }
}

// The last row drawn is item 11 in the last 30-texel row of the label half,
// at (256, 520); in training with the counter on, the level's digit ends.
TEST_F(BattleMenuTest, RowsComeFromThePicturesHalves) {
  Open(Mode(0, 0));
  PastFadeIn();
  ASSERT_EQ(menu_.Draw(), S_OK);
  const CD3DSquare& plane = *menu_.GetMenuPlane();
  EXPECT_NEAR(plane.Corner(0).u, 1.0f / 1024, 1e-6f);
  EXPECT_NEAR(plane.Corner(1).u, 0.50098f, 1e-6f);
  EXPECT_NEAR(plane.Corner(0).v * 512, 330.5f, 1e-3f);
  EXPECT_NEAR(plane.Corner(2).v * 512, 360.5f, 1e-3f);
  EXPECT_NEAR((plane.Corner(0).x + plane.Corner(1).x) / 2 * 400 + 400, 256.0f, 1e-3f);
  EXPECT_NEAR(300 - (plane.Corner(0).y + plane.Corner(3).y) / 2 * 300, 35 * 11 + 135.0f, 1e-3f);
  EXPECT_FLOAT_EQ(plane.GetDiffuse()[3], 1.0f) << "the cursor's item at full alpha";

  Block block = Mode(1, 0);
  block[kOptionCounter] = 3;
  CBattleMenu training;
  ASSERT_EQ(training.Init(&environment_, block.data(), &input_), S_OK);
  ASSERT_EQ(training.Draw(), S_OK);
  const CD3DSquare& digit = *training.GetMenuPlane();
  EXPECT_NEAR(digit.Corner(0).u * 512, 75.0f + 256.5f, 1e-3f);
  EXPECT_NEAR(digit.Corner(1).u * 512, 100.0f + 256.5f, 1e-3f);
  EXPECT_NEAR(digit.Corner(0).v, 0.87988f, 1e-6f);
  EXPECT_NEAR((digit.Corner(1).x - digit.Corner(0).x) * 400, 25.0f, 1e-3f);
  EXPECT_FLOAT_EQ(digit.GetDiffuse()[3], 0.0f) << "still fading in";
}

}  // namespace
