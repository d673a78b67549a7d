/*
 * Checks CInputRing, a 60-word history of input words read by age, newest at age 0. Push keeps
 * only the low byte, Word(age) reads a slot back, Clear zeroes every slot, FindCommand returns 0
 * when a command is found within the newest window words, and IsShortHold tests for a short run of
 * a held bit. Each test fills a fresh ring through Fill, so words listed newest first become ages
 * 0, 1, 2 and so on, and every older slot stays 0. The parameterized tables print their
 * description through PrintTo.
 */
#include "common/input/input_ring.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Single-bit input values, plus N with no bit set; the command tables OR larger flag words (0x0100
// and up) into them, and each case's description names the rule it checks.
constexpr WORD R = 0x01, D = 0x02, L = 0x04, U = 0x08, B1 = 0x10, B2 = 0x20, B4 = 0x80, N = 0x00;

// Pushes the words given newest first, so that words[0] ends up newest.
void Fill(CInputRing& ring, const std::vector<WORD>& newestFirst) {
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) ring.Push(*it);
}

// One FindCommand call: command lists its elements newest first like words, window is how many of
// the newest words it may span, and result is the expected return.
struct CommandCase {
  const char* what;
  std::vector<WORD> words;  // newest first; older words are 0
  std::vector<WORD> command;
  int window;
  int result;  // 0 found, 1 not found
};
// Gives gtest the case's description to print instead of the raw bytes of the parameter.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class FindCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FindCommandTest, Matches) {
  const CommandCase& c = GetParam();
  CInputRing ring;
  Fill(ring, c.words);
  // The element count is cast because FindCommand takes an int count next to a pointer to the
  // first element.
  EXPECT_EQ(ring.FindCommand(c.command.data(), static_cast<int>(c.command.size()), c.window), c.result);
}

// In "quarter circle" the ages are 0 R|B1, 1 R|D, 2 N and 3 D, so the three elements match ages 0,
// 1 and 3, skipping the neutral age 2. A window of 4 covers that, but "too slow" puts D at age 4,
// outside it; "window too short" fails the same way, with D at age 2 needing a window of 3.
// Element 0 must match age 0 itself, and each element needs a word of its own, so {R, R} fails
// against R, N, N.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindCommandTest,
    ::testing::Values(
        CommandCase{"fresh ring matches neutral", {}, {N}, 1, 0},
        CommandCase{"any-direction without directions never matches", {}, {0x0100}, 10, 1},
        CommandCase{"any-direction without directions never matches a held word", {R}, {0x0100}, 10, 1},
        CommandCase{"skips a neutral word inside the window", {R, N, D}, {R, D}, 3, 0},
        CommandCase{"window too short", {R, N, D}, {R, D}, 2, 1},
        CommandCase{"last input must be the newest word", {N, D}, {D}, 10, 1},
        CommandCase{"exact directions", {R | D}, {R}, 1, 1},
        CommandCase{"exact buttons", {R | B1 | B2}, {R | B1}, 1, 1},
        CommandCase{"directions only: any buttons", {D | B1 | B2}, {0x2000 | D}, 1, 0},
        CommandCase{"directions only: directions exact", {D | L}, {0x2000 | D}, 1, 1},
        CommandCase{"buttons only: any direction", {U | R | B1}, {0x1000 | B1}, 1, 0},
        CommandCase{"buttons only: buttons exact", {B1 | B2}, {0x1000 | B1}, 1, 1},
        CommandCase{"both only-flags: both parts", {D | B1}, {0x3000 | D | B1}, 1, 0},
        CommandCase{"both only-flags: both parts fail", {D | L | B1}, {0x3000 | D | B1}, 1, 1},
        CommandCase{"any of the directions", {L | D}, {0x0100 | L | R}, 1, 0},
        CommandCase{"any direction but buttons exact", {L | B1}, {0x0100 | L | R}, 1, 1},
        CommandCase{"any of the buttons", {B2}, {0x0200 | B1 | B2}, 1, 0},
        CommandCase{"any of the buttons, directions exact", {R | B2}, {0x0200 | B1 | B2}, 1, 1},
        CommandCase{"none of the directions", {R}, {0x0400 | L}, 1, 0},
        CommandCase{"none of the directions fails", {L | U}, {0x0400 | L}, 1, 1},
        CommandCase{"none takes precedence over any", {R}, {0x0500 | L}, 1, 0},
        CommandCase{"none takes precedence over any, failing", {L}, {0x0500 | L}, 1, 1},
        CommandCase{"none of the buttons", {R | B1}, {0x0800 | B4 | R}, 1, 0},
        CommandCase{"none of the buttons fails", {R | B4}, {0x0800 | B4 | R}, 1, 1},
        CommandCase{"none-button over any-button", {R | B1}, {0x0A00 | B4 | R}, 1, 0},
        CommandCase{"quarter circle", {R | B1, R | D, N, D}, {R | B1, R | D, D}, 4, 0},
        CommandCase{"quarter circle too slow", {R | B1, R | D, N, N, D}, {R | B1, R | D, D}, 4, 1},
        CommandCase{"repeated element needs two words", {R, N, N}, {R, R}, 10, 1},
        CommandCase{"repeated element", {R, N, R}, {R, R}, 10, 0},
        CommandCase{"empty command", {U}, {}, 0, 0}));

// The ring holds 60 words, but the search reaches only ages 0 to 58. D at age 59 is missed even
// with a window of 100, while D at age 58 is found with a window of 59 and missed with 58.
TEST(FindCommandTest, CommandMustLieWithinTheNewest59Words) {
  std::vector<WORD> words(60, N);
  words[0] = R;
  words[59] = D;  // the oldest word
  CInputRing ring;
  Fill(ring, words);
  const WORD command[] = {R, D};
  EXPECT_EQ(ring.FindCommand(command, 2, 100), 1);
  words[59] = N;
  words[58] = D;
  CInputRing ring2;
  Fill(ring2, words);
  EXPECT_EQ(ring2.FindCommand(command, 2, 100), 0);
  EXPECT_EQ(ring2.FindCommand(command, 2, 59), 0);
  EXPECT_EQ(ring2.FindCommand(command, 2, 58), 1);
}

struct HoldCase {
  const char* what;
  std::vector<WORD> words;  // newest first; older words are 0
  int result;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.what; }

class IsShortHoldTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(IsShortHoldTest, FreshPressStillHeld) {
  const HoldCase& c = GetParam();
  CInputRing ring;
  Fill(ring, c.words);
  // Both calls must agree, so in these cases the call without arguments behaves as the call with
  // 0x04, 0x80 and 7.
  EXPECT_EQ(ring.IsShortHold(0x04, 0x80, 7), c.result);
  EXPECT_EQ(ring.IsShortHold(), c.result);
}

// A run counts from age 0 over words holding 0x04 and is short when, within 7 words, it ends at a
// word with neither 0x04 nor 0x80. Seven held words then neutral give 1 and eight give 0. A 0x80
// word inside the run, or the one that ends it, gives 0; other bits in the run do not matter; a
// neutral newest word gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsShortHoldTest,
    ::testing::Values(HoldCase{"three words of left", {L, L, L, N}, 1},
                      HoldCase{"one word of left", {L}, 1},
                      HoldCase{"seven words of left", {L, L, L, L, L, L, L, N}, 1},
                      HoldCase{"eight words of left", {L, L, L, L, L, L, L, L, N}, 0},
                      HoldCase{"neutral newest", {N, L, L}, 0},
                      HoldCase{"button 4 inside the run", {L, L | B4, L, N}, 0},
                      HoldCase{"button 4 ends the run", {L, L, B4}, 0},
                      HoldCase{"other buttons and directions allowed", {L | B1, L | U, N}, 1},
                      HoldCase{"right ends the run", {L, R, L}, 1}));

// A run that fills all 60 words never meets an ending word, so it is not short even with a limit
// of 100. After one more neutral push the newest word is neutral, and the answer stays 0.
TEST(IsShortHoldTest, HeldThroughTheWholeRingIsNotShort) {
  CInputRing ring;
  for (int i = 0; i < 60; ++i) ring.Push(L);
  EXPECT_EQ(ring.IsShortHold(0x04, 0x80, 100), 0);
  ring.Push(N);
  EXPECT_EQ(ring.IsShortHold(0x04, 0x80, 100), 0);
}

// Push returns 0 and keeps the low byte, so 0xC081 reads back as 0x81. After the values 1 to 60
// that first push is overwritten and age a holds 60 - a; one more push drops 1, leaving 2 at age
// 59.
TEST(InputRingTest, KeepsTheLowByteNewestFirstAndOverwritesTheOldest) {
  CInputRing ring;
  EXPECT_EQ(ring.Push(0xC081), 0);
  EXPECT_EQ(ring.Word(0), 0x81);
  for (WORD w = 1; w <= 60; ++w) ring.Push(w);
  for (int age = 0; age < 60; ++age) EXPECT_EQ(ring.Word(age), 60 - age) << age;
  ring.Push(0x1FF);
  EXPECT_EQ(ring.Word(0), 0xFF);
  EXPECT_EQ(ring.Word(59), 2);
}

// Clear returns 0 and zeroes all 60 slots, after which a one-element neutral command matches at
// once. Later pushes still land at age 0, with older words moving back by one.
TEST(InputRingTest, ClearZeroesEveryWordAndKeepsTheOrder) {
  CInputRing ring;
  for (WORD w = 1; w <= 70; ++w) ring.Push(w);
  EXPECT_EQ(ring.Clear(), 0);
  for (int age = 0; age < 60; ++age) EXPECT_EQ(ring.Word(age), 0) << age;
  const WORD neutral[] = {N};
  EXPECT_EQ(ring.FindCommand(neutral, 1, 1), 0);
  ring.Push(R);
  ring.Push(D);
  EXPECT_EQ(ring.Word(0), D);
  EXPECT_EQ(ring.Word(1), R);
  EXPECT_EQ(ring.Word(2), 0);
}

}  // namespace
