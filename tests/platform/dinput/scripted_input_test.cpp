/*
 * Exercises ScriptedInput, an input source that plays a text script one step at a time. Each
 * NextStep moves to the next step, after which ReadKeyboard, ListPads, ReadPad and Focused report
 * that step's keys, pads, buttons, axes and focus. A script line is a step count followed by
 * items, while a "pads N" line changes the attached pads from the next step on. Past the end
 * everything is released and focus returns; without a script, the state set through the setters
 * stays. Parse errors name the line and leave any queued script untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dinput/dinput.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"
#include "tests/support/heap_peak.h"

namespace {

// What one step of a script shows, read back through the source.
struct Seen {
  // Indexes of keys that read as 0x80, in ascending order because the read array is scanned from
  // 0.
  std::vector<int> keys;
  int pads = 0;
  bool focused = true;
  std::vector<int> pad0Buttons;
  // Raw values of axes 0 and 1, filled only when a pad is attached.
  LONG pad0X = 0, pad0Y = 0;
};

// Advances before reading, so the first call already shows the script's first step.
Seen Step(platform::ScriptedInput& input) {
  input.NextStep();
  Seen seen;
  BYTE keys[256];
  input.ReadKeyboard(keys);
  for (int i = 0; i < 256; ++i)
    if (keys[i] == 0x80) seen.keys.push_back(i);
  std::vector<platform::PadDescription> pads;
  input.ListPads(&pads);
  seen.pads = static_cast<int>(pads.size());
  seen.focused = input.Focused();
  if (!pads.empty()) {
    platform::PadReading reading;
    // An attached pad must always be readable by the id that ListPads gave it.
    EXPECT_TRUE(input.ReadPad(pads[0].id, &reading));
    for (int b = 0; b < reading.buttonCount; ++b)
      if (reading.buttons[b]) seen.pad0Buttons.push_back(b);
    seen.pad0X = reading.axes[0];
    seen.pad0Y = reading.axes[1];
  }
  return seen;
}

TEST(ScriptedInputTest, PlaysEachLineForItsStepsThenReleasesEverything) {
  platform::ScriptedInput input;
  std::string error;
  // Steps taken from the script: the comment, "pads 1" and the blank line make none. "2" gives
  // empty steps 0 and 1, the key line gives step 2, the pad line steps 3 and 4, and the nofocus
  // line step 5. 0x2C is DIK_Z and DIK_1 is code 2, hence the sorted order 2, 4, G, Z.
  ASSERT_TRUE(input.Parse("# warm-up\n"
                          "pads 1\n"
                          "2\n"
                          "1 key G key 0x2C key DIK_1 key 4  # G, Z, the 1 key and code 4\n"
                          "\n"
                          "2 key left pad 0 button 3 pad 0 x -1000 pad 0 y 1000\n"
                          "1 key 203 nofocus\n",
                          &error))
      << error;
  // Finished stays false until the last scripted step has been taken.
  EXPECT_FALSE(input.Finished());
  std::vector<Seen> steps;
  for (int i = 0; i < 8; ++i) steps.push_back(Step(input));

  EXPECT_TRUE(steps[0].keys.empty());
  EXPECT_EQ(steps[0].pads, 1);
  EXPECT_TRUE(steps[1].keys.empty());
  EXPECT_EQ(steps[2].keys, (std::vector<int>{DIK_1, 4, DIK_G, DIK_Z}));
  for (int i : {3, 4}) {
    EXPECT_EQ(steps[i].keys, std::vector<int>{DIK_LEFT});
    EXPECT_EQ(steps[i].pad0Buttons, std::vector<int>{3});
    // Script axis values span -1000 to 1000 and come back as the full raw travel, -32768 to 32767.
    EXPECT_EQ(steps[i].pad0X, -32768);
    EXPECT_EQ(steps[i].pad0Y, 32767);
  }
  // Each line sets its own held state: button 3 from the line before is gone, while key 203 is
  // DIK_LEFT again.
  EXPECT_FALSE(steps[5].focused);
  EXPECT_EQ(steps[5].keys, std::vector<int>{DIK_LEFT});
  EXPECT_TRUE(steps[5].pad0Buttons.empty());
  for (int i : {6, 7}) {  // after the script: nothing held, focus back, pads stay
    EXPECT_TRUE(steps[i].keys.empty());
    EXPECT_TRUE(steps[i].focused);
    EXPECT_EQ(steps[i].pads, 1);
    EXPECT_EQ(steps[i].pad0X, 0);
  }
  EXPECT_TRUE(input.Finished());
  // Only the six scripted steps count; the two calls past the end are not steps taken.
  EXPECT_EQ(input.StepsTaken(), 6);
  EXPECT_EQ(input.FocusLosses(), 1u);
}

TEST(ScriptedInputTest, PadsDirectivePlugsPadsInAndOut) {
  platform::ScriptedInput input;
  std::string error;
  // Each "pads" line takes effect with the step after it, so the three one-step lines see 2, 0 and
  // 1 pads.
  ASSERT_TRUE(input.Parse("pads 2\n1\npads 0\n1\npads 1\n1\n", &error)) << error;
  std::vector<platform::PadDescription> pads;
  input.NextStep();
  input.ListPads(&pads);
  ASSERT_EQ(pads.size(), 2u);
  int firstId = pads[0].id;
  EXPECT_NE(pads[0].id, pads[1].id);
  input.NextStep();
  input.ListPads(&pads);
  EXPECT_TRUE(pads.empty());
  platform::PadReading reading;
  // Once the pad is unplugged, its old id no longer reads.
  EXPECT_FALSE(input.ReadPad(firstId, &reading));
  input.NextStep();
  input.ListPads(&pads);
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_NE(pads[0].id, firstId);  // plugged in again: a new attachment
}

TEST(ScriptedInputTest, WithoutAScriptTheStateStaysAsSet) {
  platform::ScriptedInput input;
  // With nothing parsed, the setters' state holds across steps and Finished stays false, as there
  // is no script to finish.
  input.SetKey(DIK_X, true);
  Seen a = Step(input);
  Seen b = Step(input);
  EXPECT_EQ(a.keys, std::vector<int>{DIK_X});
  EXPECT_EQ(b.keys, std::vector<int>{DIK_X});
  EXPECT_FALSE(input.Finished());
  input.ReleaseAll();
  EXPECT_TRUE(Step(input).keys.empty());
}

TEST(ScriptedInputTest, SettersIgnoreWhatIsOutOfRange) {
  platform::ScriptedInput input;
  // Out-of-range keys, buttons, pad numbers and axis indexes are dropped. The pad count is capped
  // at kMaxPads, and an axis value past 1000 is clamped to the end of the travel.
  input.SetKey(-1, true);
  input.SetKey(256, true);
  input.SetPadCount(99);
  EXPECT_EQ(input.PadCount(), platform::ScriptedInput::kMaxPads);
  input.SetPadButton(0, 32, true);
  input.SetPadButton(8, 0, true);
  input.SetPadAxis(0, 2, 100);
  input.SetPadAxis(0, 0, 5000);  // clamped to the end of the travel
  Seen seen = Step(input);
  EXPECT_TRUE(seen.keys.empty());
  EXPECT_TRUE(seen.pad0Buttons.empty());
  EXPECT_EQ(seen.pad0X, 32767);
  // Y stays 0, showing that axis index 2 did not spill into axis 1.
  EXPECT_EQ(seen.pad0Y, 0);
}

// A script value against its raw value. The table covers both ends, a midpoint, and values beyond
// either end, which clamp.
struct AxisCase {
  int value;
  LONG raw;
};

class RawAxisTable : public testing::TestWithParam<AxisCase> {};

TEST_P(RawAxisTable, SpansTheWholeTravel) { EXPECT_EQ(platform::ScriptedInput::RawAxis(GetParam().value), GetParam().raw); }

INSTANTIATE_TEST_SUITE_P(Values, RawAxisTable,
                         testing::Values(AxisCase{-1000, -32768}, AxisCase{-500, -16384}, AxisCase{0, 0},
                                         AxisCase{1000, 32767}, AxisCase{-2000, -32768}, AxisCase{2000, 32767}));

struct BadScript {
  const char* name;
  const char* text;
  const char* message;  // a part of the error
};

// Each entry is a script that must be refused, and its message is matched as a substring. The
// "line N:" count includes blank lines, as UnknownKey on its second line shows.
const BadScript kBadScripts[] = {
    {"NoCount", "key G\n", "line 1: a line starts with a step count"},
    {"ZeroCount", "0 key G\n", "line 1: a line starts with a step count"},
    {"HugeCount", "99999999999 key G\n", "line 1:"},
    {"UnknownKey", "\n1 key NOSUCH\n", "line 2: unknown key \"NOSUCH\""},
    {"KeyZero", "1 key 0\n", "a key code is 1 to 255, not 0"},
    {"KeyTooBig", "1 key 256\n", "a key code is 1 to 255, not 256"},
    {"NegativeKey", "1 key -5\n", "a key code is 1 to 255"},
    {"KeyWithoutCode", "1 key\n", "\"key\" needs a key code or name"},
    {"PadNotAttached", "1 pad 0 button 1\n", "pad \"0\" is not attached"},
    {"PadBeyondCount", "pads 1\n1 pad 1 button 1\n", "line 2: pad \"1\" is not attached"},
    {"ButtonTooBig", "pads 1\n1 pad 0 button 32\n", "a pad button is 0 to 31"},
    {"AxisTooBig", "pads 1\n1 pad 0 x 1001\n", "an axis value is -1000 to 1000"},
    {"UnknownControl", "pads 1\n1 pad 0 z 10\n", "a pad control is"},
    {"PadTooShort", "pads 1\n1 pad 0 x\n", "\"pad\" needs"},
    {"TooManyPads", "pads 9\n", "\"pads\" takes one number from 0 to 8"},
    {"PadsWithoutNumber", "pads\n", "\"pads\" takes one number"},
    {"UnknownItem", "3 jump\n", "unknown item \"jump\""},
    {"NotANumber", "1 key 0x\n", "unknown key \"0x\""},
};

class BadScriptTable : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTable, IsRefusedWithTheLine) {
  const BadScript& c = GetParam();
  platform::ScriptedInput input;
  std::string error;
  EXPECT_FALSE(input.Parse(c.text, &error));
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // A refused script queues nothing, so Finished stays false and the setters still drive the next
  // step.
  EXPECT_FALSE(input.Finished());  // nothing was queued
  input.SetKey(DIK_A, true);
  EXPECT_EQ(Step(input).keys, std::vector<int>{DIK_A});
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadScriptTable, testing::ValuesIn(kBadScripts),
                         [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

// A script of many short lines: each run keeps only what it holds, so the
// queue stays a small multiple of the text (it was about 200 times it).
TEST(ScriptedInputTest, MemoryFollowsTheScriptsLength) {
  std::string text;
  // 25000 lines of "2 key G\n" and 25000 of "1\n" make 250000 bytes of text, so the peak during
  // Parse must stay under 6,000,000 bytes. The check is skipped where HeapPeak cannot measure.
  for (int i = 0; i < 50000; ++i) text += i % 2 ? "1\n" : "2 key G\n";
  platform::ScriptedInput input;
  std::string error;
  vq::test::HeapPeak peak;
  ASSERT_TRUE(input.Parse(text, &error)) << error;
  if (vq::test::HeapPeak::Available()) {
    EXPECT_LT(peak.Bytes(), 24 * text.size());
  }
  // The first line gives two G steps and the second gives an empty one.
  EXPECT_EQ(Step(input).keys, std::vector<int>{DIK_G});
  EXPECT_EQ(Step(input).keys, std::vector<int>{DIK_G});
  EXPECT_TRUE(Step(input).keys.empty());
}

TEST(ScriptedInputTest, RefusedScriptLeavesTheQueuedOneAsItWas) {
  platform::ScriptedInput input;
  std::string error;
  // The queued script holds Z for one step, then one pad at x -20, the later of the line's two
  // values.
  ASSERT_TRUE(input.Parse("1 key Z\npads 1\n1 pad 0 x 500 pad 0 x -20\n", &error)) << error;
  // Fails on its third line; neither of the valid lines before it replaces the queued script.
  EXPECT_FALSE(input.Parse("1 key X\n1 key Y\n1 jump\n", &error));
  EXPECT_EQ(Step(input).keys, std::vector<int>{DIK_Z});
  const Seen second = Step(input);
  EXPECT_TRUE(second.keys.empty());
  EXPECT_EQ(second.pad0X, platform::ScriptedInput::RawAxis(-20)) << "the last value of an axis holds";
  // A third step is past the end of the queued script, so it is finished: the refused parse did
  // not extend it.
  Step(input);
  EXPECT_TRUE(input.Finished());
}

TEST(ScriptedInputTest, MissingFileIsAnError) {
  platform::ScriptedInput input;
  std::string error;
  // A path that cannot be opened fails LoadFile with an error mentioning "cannot read".
  EXPECT_FALSE(input.LoadFile("/nonexistent/vq-input-script.txt", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace

TEST(ScriptedInputTest, MirroredStepsHoldTheWindowKeysTheGameAsksOf) {
  platform::ScriptedInput input;
  // Mirroring copies each step's keys into the window key state that platform::win::KeyDown reads.
  // ESCAPE and F4 stay down for the line's two steps and are released when the third step moves on
  // to the G line.
  input.MirrorWindowKeys(true);
  std::string error;
  ASSERT_TRUE(input.Parse("2 key ESCAPE key F4\n1 key G\n", &error)) << error;
  input.NextStep();
  EXPECT_TRUE(platform::win::KeyDown(VK_ESCAPE));
  EXPECT_TRUE(platform::win::KeyDown(VK_F4));
  input.NextStep();
  input.NextStep();
  EXPECT_FALSE(platform::win::KeyDown(VK_ESCAPE)) << "released with the step";
  EXPECT_FALSE(platform::win::KeyDown(VK_F4));

  platform::ScriptedInput quiet;  // a test's own script leaves the window keys alone
  ASSERT_TRUE(quiet.Parse("1 key ESCAPE\n", &error)) << error;
  quiet.NextStep();
  EXPECT_FALSE(platform::win::KeyDown(VK_ESCAPE));
}

TEST(ScriptedInputTest, ACloseStepAsksEveryWindowToClose) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ScriptedCloseTestClass";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "ScriptedCloseTestClass", "close", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  platform::ScriptedInput input;
  std::string error;
  // Two G steps, then a step carrying close. The close shows up as one WM_CLOSE for this window
  // when that step is entered, and a step past the end posts none.
  ASSERT_TRUE(input.Parse("2 key G\n1 close\n", &error)) << error;
  // Removes and counts the WM_CLOSE messages waiting for this window, so each check sees only what
  // the steps since the last check posted.
  auto closes = [window] {
    int n = 0;
    MSG msg;
    while (PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++n;
    return n;
  };
  input.NextStep();
  input.NextStep();
  EXPECT_EQ(closes(), 0);
  input.NextStep();
  EXPECT_EQ(closes(), 1);
  input.NextStep();  // past the end: nothing more
  EXPECT_EQ(closes(), 0);
  DestroyWindow(window);
}
