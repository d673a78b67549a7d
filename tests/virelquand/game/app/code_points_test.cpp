// The seams a network-play controller meets in the shared pieces, as the
// earlier edition uses them: the random table's advance and seed, and the
// input manager's held values between gathering and the triggered flags;
// with no hook each does what it does alone. And the mouse of the step.
#include <gtest/gtest.h>

#include <vector>

#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"

namespace {

void Fill(CManageRandom& t, int count) {
  t.count = static_cast<DWORD>(count);
  for (int i = 0; i < count; ++i) t.values.push_back(static_cast<WORD>(100 + i));
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> g_advances;

TEST(RandomSeamTest, AloneTheTableStepsAndWraps) {
  CManageRandom t;
  Fill(t, 3);
  EXPECT_EQ(t.Next(), 101);
  EXPECT_EQ(t.Next(), 102);
  EXPECT_EQ(t.Next(), 100);
  EXPECT_EQ(t.Seed(7), S_OK);
  EXPECT_EQ(t.position, 1u);
}

TEST(RandomSeamTest, TheAdvanceHookDecidesThePositionWithinTheTable) {
  CManageRandom t;
  Fill(t, 5);
  g_advances.clear();
  // A controller that keeps the position for every draw after the first.
  t.advanceHook = [](std::uint32_t position, std::uint32_t count) -> std::uint32_t {
    g_advances.push_back({position, count});
    return g_advances.size() == 1 ? position + 1 : position;
  };
  EXPECT_EQ(t.Next(), 101);
  EXPECT_EQ(t.Next(), 101);
  EXPECT_EQ(g_advances, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 5}, {1, 5}}));
  // An answer past the table is brought into it.
  t.advanceHook = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 12; };
  EXPECT_EQ(t.Next(), 102);
  EXPECT_EQ(t.position, 2u);
}

TEST(RandomSeamTest, TheSeedHookDecidesWhatIsStored) {
  CManageRandom t;
  Fill(t, 10);
  t.position = 4;
  t.seedHook = [](std::uint32_t position, std::uint32_t seeded) -> std::uint32_t {
    return seeded == 3 ? position : seeded;
  };
  EXPECT_EQ(t.Seed(23), S_OK);  // 23 mod 10 = 3: the controller keeps 4
  EXPECT_EQ(t.position, 4u);
  EXPECT_EQ(t.Seed(26), S_OK);
  EXPECT_EQ(t.position, 6u);
  t.seedHook = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 77; };
  EXPECT_EQ(t.Seed(1), S_OK);
  EXPECT_EQ(t.position, 7u);
}

// The input manager on a scripted keyboard in a window of its own.
class InputSeamTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InputSeamTestClass";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    window_ = CreateWindowExA(0, "InputSeamTestClass", "seam", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    platform::win::Activate(window_);
    platform::SetInputSource(&script_);
    ASSERT_EQ(input_.Create(window_, reinterpret_cast<HINSTANCE>(&tag_), FALSE, TRUE), S_OK);
    input_.Update(0);
  }
  void TearDown() override {
    platform::SetInputSource(nullptr);
    DestroyWindow(window_);
  }
  int tag_ = 0;
  HWND window_ = nullptr;
  platform::ScriptedInput script_;
  CManageInput input_;
};

std::vector<std::int32_t> g_seen;

TEST_F(InputSeamTest, TheHookSeesBothPlayersHeldValuesAndWhatItLeavesIsTaken) {
  script_.SetKey(DIK_G, true);  // player 0 left
  input_.SetGatheredHook([](std::int32_t* held, std::int32_t players, std::int32_t inputs) {
    g_seen.assign(held, held + players * inputs);
    for (int i = 0; i < players * inputs; ++i) held[i] = 0;
    held[1 * inputs + 4] = 128;  // player 1 button 1, as a controller puts it
  });
  ASSERT_EQ(input_.Update(16), S_OK);
  ASSERT_EQ(g_seen.size(), 20u);
  EXPECT_NE(g_seen[0], 0);  // player 0 left, from the keyboard
  EXPECT_EQ(input_.GetInputWord(0), 0);
  EXPECT_EQ(input_.GetInputWord(1), 0x0010);
  // The triggered flags come from what the hook left.
  EXPECT_EQ(input_.IsTriggered(1, 4), 1);
  EXPECT_EQ(input_.IsTriggered(0, 0), 0);
}

TEST_F(InputSeamTest, WithoutAHookTheKeyboardIsReadAsItIs) {
  script_.SetKey(DIK_G, true);
  ASSERT_EQ(input_.Update(16), S_OK);
  EXPECT_EQ(input_.GetInputWord(0), 0x0004);
  // No mouse moved this step; buttons beyond the four read 0.
  EXPECT_EQ(input_.GetMouseButton(0), 0);
  EXPECT_EQ(input_.GetMouseButton(7), 0);
  EXPECT_EQ(input_.GetMouseButton(-1), 0);
  EXPECT_EQ(input_.GetMouseWheel(), 0);
  EXPECT_EQ(input_.GetMouseX(), 0);
}

TEST_F(InputSeamTest, TheMouseOfTheStepIsReadableAndGoneAtTheNext) {
  script_.PushMouseEvent(DIMOFS_BUTTON0, 0x80);
  script_.PushMouseEvent(DIMOFS_BUTTON1, 0x80);
  script_.PushMouseEvent(DIMOFS_Z, 120);
  script_.PushMouseEvent(DIMOFS_Z, static_cast<DWORD>(-40));
  script_.PushMouseEvent(DIMOFS_X, 5);
  script_.PushMouseEvent(DIMOFS_Y, static_cast<DWORD>(-3));
  ASSERT_EQ(input_.Update(16), S_OK);
  EXPECT_EQ(input_.GetMouseButton(0), 1);
  EXPECT_EQ(input_.GetMouseButton(1), 1);
  EXPECT_EQ(input_.GetMouseButton(2), 0);
  EXPECT_EQ(input_.GetMouseWheel(), 80);
  EXPECT_EQ(input_.GetMouseX(), 5);
  EXPECT_EQ(input_.GetMouseY(), -3);
  ASSERT_EQ(input_.Update(16), S_OK);
  EXPECT_EQ(input_.GetMouseButton(0), 0);
  EXPECT_EQ(input_.GetMouseWheel(), 0);
}

}  // namespace
