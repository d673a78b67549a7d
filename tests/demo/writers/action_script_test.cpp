// The action-script assembler: names and operands in, script words out.
#include "demo/writers/action_script.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::int16_t>;

// Each statement becomes its opcode number followed by its operands. The name table passed as the
// second argument turns "walk" into 3. "#" starts a comment and ";" separates statements the way a
// line break does. Traced through: SetActionFlags→21,0x11; Motion→41,3,5,1; Step→31,0,-24,2;
// Mark→10,0; Repeat→11 with no operands; AttackAt→120 plus fourteen operands;
// KnockBack→185,-1,2,-3,4.
TEST(ActionScriptAssembler, NamesBecomeTheirNumbersFollowedByTheOperands) {
  const writers::ActionScript s = writers::AssembleActionScript(R"(
      SetActionFlags 0x11   # standing and reeling
      Motion walk 5 1; Step 0 -24 2
      Mark 0
      Repeat
      AttackAt 1 2 3 4 5 6 7 8 9 10 11 12 13 14
      KnockBack -1 2 -3 4)",
                                                                {{"walk", 3}});
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.words, (Words{21, 0x11, 41, 3, 5, 1, 31, 0, -24, 2, 10, 0, 11, 120, 1,  2,  3,  4,  5,  6,
                            7,  8,    9,  10, 11, 12, 13, 14, 185, -1, 2, -3, 4}));
}

// A bare number is written as a word, and 65535 is stored as -1 in sixteen bits. AttackWords takes
// any number of operands and the assembler closes it with 99, so "AttackWords 1 2 3" gives
// 140,1,2,3,99 and a bare "AttackWords" gives 140,99. EndMark and EndBlock give 9999 and 199.
TEST(ActionScriptAssembler, RawWordsAndTheVaryingStatements) {
  const writers::ActionScript s =
      writers::AssembleActionScript("9999 19 -1; 65535; AttackWords 1 2 3; AttackWords; EndMark; EndBlock");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.words, (Words{9999, 19, -1, -1, 140, 1, 2, 3, 99, 140, 99, 9999, 199}));
}

struct Bad {
  const char* text;
  const char* error;
};

// Line numbers count from 1 across newlines. A failed assembly leaves no partial words behind.
// "kick" fails because no name table is given, so it is read as a number.
TEST(ActionScriptAssembler, MistakesNameTheirLine) {
  const Bad cases[] = {
      {"Wait 1\nJump 3", "line 2: unknown opcode Jump"},
      {"Wait", "line 1: Wait takes 1 operands"},
      {"Step 0 1", "line 1: Step takes 3 operands"},
      {"\n\nWait 70000", "line 3: not a 16-bit value: 70000"},
      {"Motion kick 0 0", "line 1: not a 16-bit value: kick"},
      {"AttackWords 5 99 6", "line 1: AttackWords cannot hold the end marker 99"},
  };
  for (const Bad& b : cases) {
    const writers::ActionScript s = writers::AssembleActionScript(b.text);
    EXPECT_FALSE(s.ok()) << b.text;
    EXPECT_EQ(s.error, b.error);
    EXPECT_TRUE(s.words.empty());
  }
}

TEST(ActionScriptAssembler, KnowsBothFamiliesOfOpcodes) {
  // The value starts at -2 so that the test can see the call wrote to it, since -1 is a real
  // answer meaning a varying operand count.
  int operands = -2;
  EXPECT_EQ(writers::ActionOpcodeByName("GoToNow", &operands), 2);
  EXPECT_EQ(operands, 1);
  EXPECT_EQ(writers::ActionOpcodeByName("AttackAtPoint", &operands), 110);
  EXPECT_EQ(operands, 12);
  EXPECT_EQ(writers::ActionOpcodeByName("BackEffectAtPoint", &operands), 511);
  EXPECT_EQ(operands, 9);
  EXPECT_EQ(writers::ActionOpcodeByName("AttackWords", &operands), 140);
  EXPECT_EQ(operands, -1);
  // An unknown name returns -1, and the operand-count pointer can be left out.
  EXPECT_EQ(writers::ActionOpcodeByName("Nope"), -1);
}

}  // namespace
