/*
 * Drives CManageInput against scripted DirectInput devices. ScriptedInput supplies keys, pad axes
 * and buttons, window focus is set per test, chosen DirectInput calls are made to fail, and
 * LogCapture collects what the manager logs. Every test runs through the fixture, which makes a
 * fresh manager; Start then calls Create and a first Update that reads nothing, and each Step is a
 * 16 ms Update whose results are read through GetInputWord, IsHeld and IsTriggered. The tables
 * cover creation failures, the bits of each player's word, the pad threshold, repeat timings,
 * assignment codes, focus loss and failed mouse reads.
 */
#include "common/input/manage_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messagebox.h"
#include "platform/dinput/dinput_faults.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "tests/support/log_capture.h"

namespace {

using platform::DiCall;
using platform::DiDevice;

// Made-up handle values that need only be non-null, since Create refuses null for either one.
const HWND kWindow = reinterpret_cast<HWND>(0x5150);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// Indices for IsHeld, IsTriggered and SetRepeatDelay. Their order differs from the word's bits:
// kLeft is 0x0004, kRight 0x0001, kUp 0x0008, kDown 0x0002, the four buttons 0x0010 to 0x0080, and
// kInput8 and kInput9 are 0x4000 and 0x8000.
enum Input { kLeft, kRight, kUp, kDown, kButton1, kButton2, kButton3, kButton4, kInput8, kInput9 };

class ManageInputTest : public testing::Test {
 protected:
  // Message boxes are turned off; the log still records whether each line asked for one (show).
  // The window has focus before the manager exists.
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&input);
    platform::SetWindowFocus(kWindow, true);
    manager = std::make_unique<CManageInput>();
  }
  // The manager is destroyed first, while the scripted source and any injected failures are still
  // in place. Only then are failures, focus and the source reset for the next test.
  void TearDown() override {
    manager.reset();
    platform::ClearDirectInputFailures();
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
  }

  // Creates the manager with the game's arguments and runs the first update,
  // as the game system manager does.
  void Start(int pads = 0) {
    // Pads are counted before Create, so the pad steps of creation see them.
    input.SetPadCount(pads);
    ASSERT_EQ(manager->Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(manager->Update(0), S_OK);
  }
  // One 16 ms frame; the repeat timings below are counted in these steps.
  void Step() { ASSERT_EQ(manager->Update(16), S_OK); }

  platform::ScriptedInput input;
  vq::test::LogCapture log;
  std::unique_ptr<CManageInput> manager;
};

// ---- creation ----

TEST_F(ManageInputTest, CreateRefusesNullHandles) {
  // Each null handle fails with E_POINTER and logs one error line shown in a box. The second call
  // shows that the instance is checked even when the window is valid.
  EXPECT_EQ(manager->Create(nullptr, kInstance, 0, 1), E_POINTER);
  EXPECT_EQ(manager->Create(kWindow, nullptr, 0, 1), E_POINTER);
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "入力管理クラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n");
  EXPECT_EQ(log.Lines()[1].text, "入力管理クラス：クラス生成：インスタンスのハンドルに NULL を指定しました。\n");
  for (const vq::test::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.show, 1);
    EXPECT_EQ(line.isError, 1);
  }
}

// One creation step: the DirectInput call and device made to fail, and the only line Create must
// then log.
struct CreateFailure {
  const char* name;
  DiCall call;
  DiDevice device;
  const char* text;
};

const CreateFailure kCreateFailures[] = {
    {"DirectInput", DiCall::kCreate, DiDevice::kAny,
     "入力管理クラス：クラス生成：DirectInputオブジェクトの生成に失敗しました。\n"},
    {"KeyboardDevice", DiCall::kCreateDevice, DiDevice::kKeyboard,
     "入力管理クラス：クラス生成：キーボードデバイスの生成に失敗しました。\n"},
    {"KeyboardFormat", DiCall::kSetDataFormat, DiDevice::kKeyboard,
     "入力管理クラス：クラス生成：データ形式の設定に失敗しました。\n"},
    {"MouseDevice", DiCall::kCreateDevice, DiDevice::kMouse,
     "入力管理クラス：クラス生成：マウスデバイスの生成に失敗しました。\n"},
    {"MouseFormat", DiCall::kSetDataFormat, DiDevice::kMouse,
     "入力管理クラス：クラス生成：データ形式の設定に失敗しました。\n"},
    {"MouseBuffer", DiCall::kSetProperty, DiDevice::kMouse,
     "入力管理クラス：クラス生成：マウスデバイスのプロパティ設定に失敗しました。\n"},
    {"PadFormat", DiCall::kSetDataFormat, DiDevice::kPad,
     "入力管理クラス：クラス生成：ジョイスティックデバイスの生成に失敗しました。\n"},
    {"PadCapabilities", DiCall::kGetCapabilities, DiDevice::kPad,
     "入力管理クラス：クラス生成：デバイス能力の取得に失敗しました。\n"},
    {"PadAxes", DiCall::kEnumObjects, DiDevice::kPad,
     "入力管理クラス：クラス生成：軸の列挙と範囲の設定に失敗しました。\n"},
    {"CooperativeLevel", DiCall::kSetCooperativeLevel, DiDevice::kMouse,
     "入力管理クラス：クラス生成：協調レベルの設定に失敗しました。\n"},
};

class CreateFailureTable : public ManageInputTest, public testing::WithParamInterface<CreateFailure> {};

TEST_P(CreateFailureTable, LogsWithABoxAndFails) {
  const CreateFailure& c = GetParam();
  input.SetPadCount(1);
  // One pad is attached so the pad steps are reached; DIERR_GENERIC goes to the one chosen call,
  // and Create must answer E_FAIL.
  platform::FailDirectInputCall(c.call, c.device, DIERR_GENERIC);
  EXPECT_EQ(manager->Create(kWindow, kInstance, 0, 1), E_FAIL);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].text, c.text);
  EXPECT_EQ(log.Lines()[0].show, 1);
  EXPECT_EQ(log.Lines()[0].isError, 1);
  // what was made stays for the destructor, which the fixture runs
}

INSTANTIATE_TEST_SUITE_P(Steps, CreateFailureTable, testing::ValuesIn(kCreateFailures),
                         [](const testing::TestParamInfo<CreateFailure>& info) { return std::string(info.param.name); });

// A pad that cannot be opened is no error: Start succeeds, nothing is logged, and player 2 is left
// without a pad.
TEST_F(ManageInputTest, APadThatCannotBeOpenedIsPassedOver) {
  platform::FailDirectInputCall(DiCall::kCreateDevice, DiDevice::kPad, DIERR_GENERIC);
  Start(2);
  EXPECT_TRUE(log.Lines().empty());
  input.SetPadButton(1, 0, true);  // the second pad went to player 1
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0010);
  EXPECT_EQ(manager->GetInputWord(1), 0);
}

// Six managers in turn, each one replacing and destroying the one before, must each find both
// pads: pad 0 for player 1 and pad 1 for player 2. ReleaseAll clears what the last round held.
TEST_F(ManageInputTest, ManagersMadeOneAfterAnotherEachFindThePads) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    manager = std::make_unique<CManageInput>();
    input.ReleaseAll();
    Start(2);
    input.SetPadButton(0, 1, true);
    input.SetPadButton(1, 2, true);
    Step();
    EXPECT_EQ(manager->GetInputWord(0), 0x0020);
    EXPECT_EQ(manager->GetInputWord(1), 0x0040);
  }
}

// ---- the first update ----

TEST_F(ManageInputTest, FirstUpdateAfterCreateReadsNothing) {
  // Keys and a pad button held before Create are not seen by the first Update, which neither holds
  // nor triggers anything. The next step reads them: G and pad button 3 make player 1's 0x0084,
  // and the left arrow makes player 2's 0x0004.
  input.SetPadCount(1);
  input.SetKey(DIK_G, true);
  input.SetKey(DIK_LEFT, true);
  input.SetPadButton(0, 3, true);
  ASSERT_EQ(manager->Create(kWindow, kInstance, 0, 1), S_OK);
  ASSERT_EQ(manager->Update(0), S_OK);
  for (int player = 0; player < 2; ++player) {
    EXPECT_EQ(manager->GetInputWord(player), 0);
    for (int i = 0; i < CManageInput::kInputs; ++i) EXPECT_EQ(manager->IsTriggered(player, i), 0);
  }
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0084);
  EXPECT_EQ(manager->GetInputWord(1), 0x0004);
}

// ---- the input word ----

struct WordCase {
  const char* name;
  std::vector<int> keys;
  // pad selects which pad's axes and buttons are set; x and y use the scripted range -1000 to
  // 1000.
  int pad;  // -1: no pad input
  int x, y;
  std::vector<int> buttons;
  WORD expected[2];
};

// The default keys are G, J, Y, H and Z, X, C, V for player 1, and the arrows and comma, period,
// slash, backslash for player 2; F1 and F2 reach both players. Pad buttons 0 to 5 hold inputs 4 to
// 9, while buttons 6 and 31 hold nothing. Bits are ORed, so pad 2's right and down plus button 2
// give 0x0001 | 0x0002 | 0x0040 = 0x0043, and a left key with a right stick gives both bits in
// 0x0015.
const WordCase kWordCases[] = {
    {"P1Left", {DIK_G}, -1, 0, 0, {}, {0x0004, 0}},
    {"P1Right", {DIK_J}, -1, 0, 0, {}, {0x0001, 0}},
    {"P1Up", {DIK_Y}, -1, 0, 0, {}, {0x0008, 0}},
    {"P1Down", {DIK_H}, -1, 0, 0, {}, {0x0002, 0}},
    {"P1Buttons", {DIK_Z, DIK_X, DIK_C, DIK_V}, -1, 0, 0, {}, {0x00F0, 0}},
    {"P1LeftAndButton4", {DIK_G, DIK_V}, -1, 0, 0, {}, {0x0084, 0}},
    {"SharedInput8", {DIK_F1}, -1, 0, 0, {}, {0x4000, 0x4000}},
    {"SharedInput9", {DIK_F2}, -1, 0, 0, {}, {0x8000, 0x8000}},
    {"P2Left", {DIK_LEFT}, -1, 0, 0, {}, {0, 0x0004}},
    {"P2Right", {DIK_RIGHT}, -1, 0, 0, {}, {0, 0x0001}},
    {"P2Up", {DIK_UP}, -1, 0, 0, {}, {0, 0x0008}},
    {"P2Down", {DIK_DOWN}, -1, 0, 0, {}, {0, 0x0002}},
    {"P2Buttons", {DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_BACKSLASH}, -1, 0, 0, {}, {0, 0x00F0}},
    {"BothPlayersAtOnce", {DIK_J, DIK_Z, DIK_DOWN, DIK_SLASH}, -1, 0, 0, {}, {0x0011, 0x0042}},
    {"OtherKeysNothing", {DIK_A, DIK_RETURN, DIK_SPACE}, -1, 0, 0, {}, {0, 0}},
    {"Pad1Left", {}, 0, -1000, 0, {}, {0x0004, 0}},
    {"Pad1Right", {}, 0, 1000, 0, {}, {0x0001, 0}},
    {"Pad1Up", {}, 0, 0, -1000, {}, {0x0008, 0}},
    {"Pad1Down", {}, 0, 0, 1000, {}, {0x0002, 0}},
    {"Pad1Buttons", {}, 0, 0, 0, {0, 1, 2, 3}, {0x00F0, 0}},
    {"Pad1Input8And9", {}, 0, 0, 0, {4, 5}, {0xC000, 0}},
    {"Pad1UnassignedButton", {}, 0, 0, 0, {6, 31}, {0, 0}},
    {"Pad2DiagonalAndButton", {}, 1, 1000, 1000, {2}, {0, 0x0043}},
    {"Pad2Input9", {}, 1, 0, 0, {5}, {0, 0x8000}},
    {"KeyboardAndPadTogether", {DIK_G}, 0, 1000, 0, {0}, {0x0015, 0}},
};

class WordTable : public ManageInputTest, public testing::WithParamInterface<WordCase> {};

TEST_P(WordTable, PacksTheHeldInputs) {
  const WordCase& c = GetParam();
  Start(2);
  for (int key : c.keys) input.SetKey(key, true);
  if (c.pad >= 0) {
    input.SetPadAxis(c.pad, 0, c.x);
    input.SetPadAxis(c.pad, 1, c.y);
    for (int b : c.buttons) input.SetPadButton(c.pad, b, true);
  }
  Step();
  EXPECT_EQ(manager->GetInputWord(0), c.expected[0]);
  EXPECT_EQ(manager->GetInputWord(1), c.expected[1]);
}

INSTANTIATE_TEST_SUITE_P(Words, WordTable, testing::ValuesIn(kWordCases),
                         [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// IsHeld's value shows where an input came from: 0x80 from a key or pad button, and 1 from an
// axis.
TEST_F(ManageInputTest, HeldValuesTellTheSource) {
  Start(1);
  input.SetKey(DIK_Z, true);
  input.SetPadAxis(0, 0, -1000);
  input.SetPadButton(0, 1, true);
  Step();
  EXPECT_EQ(manager->IsHeld(0, kButton1), 0x80);  // a key
  EXPECT_EQ(manager->IsHeld(0, kLeft), 1);        // an axis
  EXPECT_EQ(manager->IsHeld(0, kButton2), 0x80);  // a pad button
  EXPECT_EQ(manager->IsHeld(0, kRight), 0);
}

// All 65536 words are set for player 2. Bits 0x0100 to 0x2000 are dropped, so 0xFFFF reads back as
// 0xC0FF, and player 1's word stays 0.
TEST_F(ManageInputTest, SetInputWordRoundTripsEveryWordWithoutTheUnusedBits) {
  Start();
  for (int word = 0; word <= 0xFFFF; ++word) {
    ASSERT_EQ(manager->SetInputWord(1, static_cast<WORD>(word)), S_OK);
    ASSERT_EQ(manager->GetInputWord(1), word & 0xC0FF) << word;
  }
  EXPECT_EQ(manager->GetInputWord(0), 0);
}

// SetInputWord holds and triggers its bits, except an input whose repeat timer has been set. After
// SetRepeatDelay on kRight and one step, 0x8001 still holds kRight, but only kInput9 triggers.
TEST_F(ManageInputTest, SetInputWordHoldsAndTriggersUnlessTheTimerRuns) {
  Start();
  Step();
  ASSERT_EQ(manager->SetInputWord(0, 0x8001), S_OK);
  for (int i = 0; i < CManageInput::kInputs; ++i)
    EXPECT_EQ(manager->IsHeld(0, i), (i == kRight || i == kInput9) ? 1 : 0) << i;
  EXPECT_EQ(manager->IsTriggered(0, kRight), 1);
  EXPECT_EQ(manager->IsTriggered(0, kInput9), 1);
  EXPECT_EQ(manager->IsTriggered(0, kLeft), 0);

  manager->SetRepeatDelay(0, kRight);
  Step();
  ASSERT_EQ(manager->SetInputWord(0, 0x8001), S_OK);
  EXPECT_EQ(manager->IsHeld(0, kRight), 1);
  EXPECT_EQ(manager->IsTriggered(0, kRight), 0);  // its repeat timer is running
  EXPECT_EQ(manager->IsTriggered(0, kInput9), 1);
}

// ---- pads ----

struct AxisCase {
  const char* name;
  int axis;   // 0 x, 1 y
  int value;  // -1000..1000
  WORD expected;
};

// The threshold is strict: ±500 holds nothing and ±501 holds a direction. Negative x is left
// 0x0004, positive x right 0x0001, negative y up 0x0008 and positive y down 0x0002.
const AxisCase kAxisCases[] = {
    {"XAtMinus501", 0, -501, 0x0004}, {"XAtMinus500", 0, -500, 0},   {"XAtZero", 0, 0, 0},
    {"XAt500", 0, 500, 0},            {"XAt501", 0, 501, 0x0001},    {"XFullLeft", 0, -1000, 0x0004},
    {"YAtMinus501", 1, -501, 0x0008}, {"YAtMinus500", 1, -500, 0},   {"YAt500", 1, 500, 0},
    {"YAt501", 1, 501, 0x0002},       {"YFullDown", 1, 1000, 0x0002},
};

class PadThresholdTable : public ManageInputTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(PadThresholdTable, OnlyBeyond500IsADirection) {
  const AxisCase& c = GetParam();
  Start(1);
  input.SetPadAxis(0, c.axis, c.value);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, PadThresholdTable, testing::ValuesIn(kAxisCases),
                         [](const testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

// With no pads, player 1's letter keys and player 2's arrow keys still work side by side.
TEST_F(ManageInputTest, WithoutPadsTheKeyboardFeedsBothPlayers) {
  Start(0);
  input.SetKey(DIK_G, true);
  input.SetKey(DIK_RIGHT, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0004);
  EXPECT_EQ(manager->GetInputWord(1), 0x0001);
}

// Pad 0 goes to player 1 and pad 1 to player 2; pad 2's button and its full-left axis reach
// neither word.
TEST_F(ManageInputTest, OnePadBelongsToPlayer1AndAThirdPadIsIgnored) {
  Start(3);
  input.SetPadButton(0, 0, true);
  input.SetPadButton(1, 1, true);
  input.SetPadButton(2, 2, true);
  input.SetPadAxis(2, 0, -1000);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0010);
  EXPECT_EQ(manager->GetInputWord(1), 0x0020);
}

// Taking the pad away after Start leaves Update succeeding on the keyboard alone, with nothing
// logged.
TEST_F(ManageInputTest, AnUnpluggedPadIsLeftOutWithoutFailing) {
  Start(1);
  input.SetPadButton(0, 0, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0010);
  input.SetPadCount(0);
  input.SetKey(DIK_J, true);
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_EQ(manager->GetInputWord(0), 0x0001);
  }
  EXPECT_TRUE(log.Lines().empty());
}

// A failed pad state read does fail the step: Update returns E_FAIL and logs one shown line.
TEST_F(ManageInputTest, AnUnreadablePadStateFailsTheStepWithALog) {
  Start(1);
  Step();
  platform::FailDirectInputCall(DiCall::kGetDeviceState, DiDevice::kPad, DIERR_GENERIC);
  EXPECT_EQ(manager->Update(16), E_FAIL);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "入力管理クラス：入力デバイスの状態を更新：デバイスステータスの取得に失敗しました。\n");
  EXPECT_EQ(log.Lines()[0].show, 1);
}

// ---- triggers and repeats ----

struct RepeatCase {
  const char* name;
  int key;
  int input;
  bool consume;  // SetRepeatDelay after each trigger, as menus do
  std::vector<int> triggeredSteps;
};

// All 32 step indices, for inputs that trigger on every step they are held.
std::vector<int> EveryStep() {
  std::vector<int> steps;
  for (int i = 0; i < 32; ++i) steps.push_back(i);
  return steps;
}

// At 16 ms a step, a direction triggers again after 8 steps (128 ms, the first count reaching
// 120), and a button or input 9 after 13 steps (208 ms, as 12 steps make only 192). Without
// SetRepeatDelay, a held input triggers on every step.
const RepeatCase kRepeatCases[] = {
    {"DirectionEvery120ms", DIK_J, kRight, true, {0, 8, 16, 24}},
    {"ButtonEvery200ms", DIK_Z, kButton1, true, {0, 13, 26}},
    {"Input9Every200ms", DIK_F2, kInput9, true, {0, 13, 26}},
    {"DirectionWithoutDelay", DIK_G, kLeft, false, EveryStep()},
    {"ButtonWithoutDelay", DIK_V, kButton4, false, EveryStep()},
};

class RepeatTable : public ManageInputTest, public testing::WithParamInterface<RepeatCase> {};

// Held for 32 steps of 16 ms (about 500 ms).
TEST_P(RepeatTable, TriggersOnTheFirstStepAndWhenTheTimerRunsOut) {
  const RepeatCase& c = GetParam();
  Start();
  input.SetKey(c.key, true);
  std::vector<int> triggered;
  for (int step = 0; step < 32; ++step) {
    Step();
    if (!manager->IsTriggered(0, c.input)) continue;
    triggered.push_back(step);
    if (c.consume) {
      // Both players' timers are set because F2 feeds input 9 to both players.
      manager->SetRepeatDelay(0, c.input);
      manager->SetRepeatDelay(1, c.input);
      EXPECT_EQ(manager->IsTriggered(0, c.input), 0);  // consumed for the rest of the step
    }
  }
  EXPECT_EQ(triggered, c.triggeredSteps);
}

INSTANTIATE_TEST_SUITE_P(Timings, RepeatTable, testing::ValuesIn(kRepeatCases),
                         [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// Releasing and pressing again does not cut the delay short: the release step and the steps after
// it count toward the same 200 ms timer.
TEST_F(ManageInputTest, APressDuringTheRepeatDelayWaitsForTheTimer) {
  Start();
  input.SetKey(DIK_Z, true);
  Step();
  ASSERT_EQ(manager->IsTriggered(0, kButton1), 1);
  manager->SetRepeatDelay(0, kButton1);
  input.SetKey(DIK_Z, false);
  Step();
  EXPECT_EQ(manager->IsTriggered(0, kButton1), 0);
  input.SetKey(DIK_Z, true);
  int steps = 1;
  // steps counts from the first step after the new press, which is the second step after the delay
  // was set; that is why it ends at 12.
  for (Step(); !manager->IsTriggered(0, kButton1) && steps < 50; Step()) ++steps;
  EXPECT_EQ(steps, 12);  // the 13th step after the delay was set
}

// ---- assignments ----

TEST_F(ManageInputTest, CustomAssignmentReplacesTheDefaults) {
  Start(1);
  // Sixteen codes: keys for inputs 0 to 9 in the enum's order, then pad buttons for inputs 4 to 9.
  const int codes[16] = {DIK_A, DIK_D, DIK_W, DIK_S, DIK_J, DIK_K, DIK_L, DIK_U, DIK_F3, DIK_F4, 10, 11, 12, 13, 14, 15};
  ASSERT_EQ(manager->SetAssignment(0, codes), S_OK);
  input.SetKey(DIK_G, true);  // the old default does nothing now
  input.SetPadButton(0, 0, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0);
  input.SetKey(DIK_A, true);
  input.SetKey(DIK_F4, true);
  input.SetPadButton(0, 13, true);
  Step();
  // A (left, 0x0004), F4 (input 9, 0x8000) and pad button 13 (fourth of 10 to 15, so button 4,
  // 0x0080) give 0x8084.
  EXPECT_EQ(manager->GetInputWord(0), 0x8084);

  // The defaults return at once: G and pad button 0 give 0x0014, while A, F4 and pad button 13,
  // still held, now count for nothing.
  ASSERT_EQ(manager->SetDefaultAssignment(), S_OK);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0014);  // G and pad button 0 again
}

TEST_F(ManageInputTest, BothPlayersAssignedOneKeyBothSeeIt) {
  Start();
  // G is given to player 2's left while player 1 keeps G by default, so one key holds left for
  // both players.
  int codes[16] = {DIK_G, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_BACKSLASH, DIK_F1, DIK_F2,
                   0, 1, 2, 3, 4, 5};
  ASSERT_EQ(manager->SetAssignment(1, codes), S_OK);
  input.SetKey(DIK_G, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0004);
  EXPECT_EQ(manager->GetInputWord(1), 0x0004);
}

// Key codes and pad buttons as a user may have written them into config.dat.
struct CodeCase {
  const char* name;
  int keyCode;     // for input 4 (button 1) of player 1
  int padButton;   // likewise
  int keyUsed;     // the key that then holds the input
  int buttonUsed;  // the pad button that then holds the input
};

// Key codes outside 0 to 255 and pad buttons outside 0 to 31 fall back to player 1's defaults for
// button 1, DIK_Z and pad button 0; 255 and 31 are still accepted.
const CodeCase kCodeCases[] = {
    {"InRange", DIK_Q, 7, DIK_Q, 7},
    {"HighestCodes", 255, 31, 255, 31},
    {"CodeZero", 0, 0, 0, 0},
    {"Negative", -1, -1, DIK_Z, 0},
    {"JustAbove", 256, 32, DIK_Z, 0},
    {"Huge", INT_MAX, INT_MAX, DIK_Z, 0},
    {"MostNegative", INT_MIN, INT_MIN, DIK_Z, 0},
};

class CodeTable : public ManageInputTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(CodeTable, StayInsideTheStates) {
  const CodeCase& c = GetParam();
  Start(1);
  int codes[16] = {DIK_G, DIK_J, DIK_Y, DIK_H, c.keyCode, DIK_X, DIK_C, DIK_V, DIK_F1, DIK_F2,
                   c.padButton, 1, 2, 3, 4, 5};
  ASSERT_EQ(manager->SetAssignment(0, codes), S_OK);
  // With nothing held, even an unusable code must not hold the input.
  Step();
  EXPECT_EQ(manager->IsHeld(0, kButton1), 0);
  if (c.keyUsed != 0) {  // no key gives code 0
    input.SetKey(c.keyUsed, true);
    Step();
    EXPECT_NE(manager->IsHeld(0, kButton1), 0);
    input.SetKey(c.keyUsed, false);
  }
  input.SetPadButton(0, c.buttonUsed, true);
  Step();
  EXPECT_NE(manager->IsHeld(0, kButton1), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeTable, testing::ValuesIn(kCodeCases),
                         [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// For player 2, every unusable code falls back to player 2's own defaults, so the left arrow and
// backslash give 0x0084.
TEST_F(ManageInputTest, OutOfRangeCodesFallBackPerPlayer) {
  Start();
  int codes[16];
  for (int& code : codes) code = 1000;
  ASSERT_EQ(manager->SetAssignment(1, codes), S_OK);  // all unusable: player 2's defaults
  input.SetKey(DIK_LEFT, true);
  input.SetKey(DIK_BACKSLASH, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(1), 0x0084);
}

// ---- focus ----

TEST_F(ManageInputTest, LosingTheFocusReleasesEverythingAndKeepsTheTriggers) {
  Start(1);
  input.SetKey(DIK_Z, true);
  input.SetPadAxis(0, 0, 1000);
  Step();
  ASSERT_EQ(manager->GetInputWord(0), 0x0011);
  ASSERT_EQ(manager->IsTriggered(0, kButton1), 1);
  ASSERT_EQ(manager->IsTriggered(0, kRight), 1);

  platform::SetWindowFocus(kWindow, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(manager->Update(16), 1);
    EXPECT_EQ(manager->GetInputWord(0), 0);
    EXPECT_EQ(manager->IsHeld(0, kButton1), 0);
    EXPECT_EQ(manager->IsTriggered(0, kButton1), 1);  // as they were
    EXPECT_EQ(manager->IsTriggered(0, kRight), 1);
  }

  platform::SetWindowFocus(kWindow, true);
  EXPECT_EQ(manager->Update(16), S_OK);  // acquires again, reads nothing yet
  EXPECT_EQ(manager->GetInputWord(0), 0);
  EXPECT_EQ(manager->IsTriggered(0, kButton1), 0);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0011);
  EXPECT_TRUE(log.Lines().empty());
}

// Focus lost through the scripted source has the same effect as the window losing it.
TEST_F(ManageInputTest, ScriptedFocusLossActsTheSame) {
  Start();
  input.SetKey(DIK_J, true);
  Step();
  ASSERT_EQ(manager->GetInputWord(0), 0x0001);
  input.SetFocused(false);
  EXPECT_EQ(manager->Update(16), 1);
  EXPECT_EQ(manager->GetInputWord(0), 0);
}

// ---- re-acquiring ----

TEST_F(ManageInputTest, AcquiringRepeatsWhileTheInputIsLost) {
  // The keyboard's Acquire is made to fail with DIERR_INPUTLOST, with a count of 3. Start still
  // succeeds, and the next step reads the key.
  platform::FailDirectInputCall(DiCall::kAcquire, DiDevice::kKeyboard, DIERR_INPUTLOST, 3);
  Start();
  input.SetKey(DIK_G, true);
  Step();
  EXPECT_EQ(manager->GetInputWord(0), 0x0004);
}

struct MouseCase {
  const char* name;
  HRESULT readResult;
  HRESULT acquireResult;  // S_OK: not injected
  HRESULT expected;
};

// A lost mouse that is acquired again ends the step with S_OK. Not acquired, or another
// application's priority, ends it with 1, as lost focus does. Any other acquire failure is
// returned as it is.
const MouseCase kMouseCases[] = {
    {"LostThenAcquired", DIERR_INPUTLOST, S_OK, S_OK},
    {"NotAcquired", DIERR_NOTACQUIRED, DIERR_NOTACQUIRED, 1},
    {"OtherAppHasPriority", DIERR_INPUTLOST, DIERR_OTHERAPPHASPRIO, 1},
    {"OtherFailure", DIERR_INPUTLOST, E_OUTOFMEMORY, E_OUTOFMEMORY},
};

class MouseTable : public ManageInputTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(MouseTable, MouseFailuresEndTheStepAsTold) {
  const MouseCase& c = GetParam();
  Start();
  input.SetKey(DIK_Z, true);
  Step();
  platform::FailDirectInputCall(DiCall::kGetDeviceData, DiDevice::kMouse, c.readResult);
  if (c.acquireResult != S_OK) platform::FailDirectInputCall(DiCall::kAcquire, DiDevice::kMouse, c.acquireResult);
  EXPECT_EQ(manager->Update(16), c.expected);
  EXPECT_EQ(manager->IsHeld(0, kButton1), 0x80);  // the keyboard was read before the mouse
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseTable, testing::ValuesIn(kMouseCases),
                         [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

}  // namespace
