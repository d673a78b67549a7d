// The opcode table: one row per number across the families, found by its
// number, within the operand limit, and named and sized as the script
// assembler of this edition has them (the writer keeps its own list).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo/writers/earlier_script.h"
#include "virelquand/battle/character/action_opcodes.h"

using namespace vq3;

namespace {

// For each row of every family, the test checks four things. The number appears once.
// FindActionOpcode returns the address of that very row, not an equal copy. The operand count lies
// between kVariableOperands and kMaxOperands. A handler is set.
TEST(OpcodeTable, EveryRowIsFoundByItsNumberOnce) {
  std::set<int> numbers;
  int rows = 0;
  for (OpcodeFamily family : OpcodeFamilies()) {
    for (const ActionOpcode& row : family()) {
      ++rows;
      EXPECT_TRUE(numbers.insert(row.number).second) << "twice: " << row.number;
      EXPECT_EQ(FindActionOpcode(row.number), &row) << row.number;
      EXPECT_LE(row.operands, kMaxOperands) << row.number;
      EXPECT_GE(row.operands, kVariableOperands) << row.number;
      EXPECT_NE(row.handler, nullptr) << row.number;
    }
  }
  // This repeats the per-row uniqueness check as a count: a duplicated number would make the rows
  // outnumber the set.
  EXPECT_EQ(rows, static_cast<int>(numbers.size()));
  // Every opcode of the interpreter's own families.
  std::vector<int> expected = {9999, 99, 199, 250, 251, 252, 253, 254, 194, 195, 196, 197, 198,
                               273, 88, 104, 105, 101, 103, 268, 280, 281, 87, 95, 90, 92, 182,
                               48, 49, 290, 291, 79, 94, 271, 267, 241, 242, 86, 93, 96, 89, 97, 272,
                               200, 201, 70, 75, 76, 59, 91, 98, 260, 261, 262, 263, 264, 265, 266, 269, 270};
  for (int n = 0; n <= 47; ++n) expected.push_back(n);
  for (int n = 50; n <= 58; ++n) expected.push_back(n);
  for (int n = 60; n <= 68; ++n) expected.push_back(n);
  for (int n = 82; n <= 85; ++n) expected.push_back(n);
  for (int n : expected) EXPECT_NE(FindActionOpcode(n), nullptr) << n;
  // Neither negative numbers, 9998 next to the terminator 9999, the limit itself, nor 65535 may
  // find a row.
  for (int n : {-1, 777, 9998, kOpcodeLimit, 65535}) EXPECT_EQ(FindActionOpcode(n), nullptr) << n;
}

TEST(OpcodeTable, TheAssemblerKnowsEveryOpcodeAlike) {
  std::map<std::string, const ActionOpcode*> game;
  // Rows are keyed by name, so this direction checks every name the game has against the
  // assembler's lookup.
  for (OpcodeFamily family : OpcodeFamilies())
    for (const ActionOpcode& row : family()) game[row.name] = &row;
  for (const auto& [name, row] : game) {
    // The count is preset to -2, so the check compares whatever count the lookup writes back for
    // that name.
    int operands = -2;
    EXPECT_EQ(writers::ScriptOpcodeByName(writers::EarlierScriptNames(), name, &operands), row->number) << name;
    EXPECT_EQ(operands, row->operands) << name;
  }
  // The reverse direction: every name in the assembler's list must be one the game knows, with the
  // same number.
  for (const writers::ScriptOpcodeName& n : writers::EarlierScriptNames()) {
    const auto it = game.find(n.name);
    ASSERT_NE(it, game.end()) << "the game does not know " << n.name;
    EXPECT_EQ(it->second->number, n.number) << n.name;
  }
}

TEST(OpcodeTable, AssembledWordsAreTheTablesRows) {
  const writers::ActionScript s =
      writers::AssembleEarlierScript("SetAttributes -1; CameraMove 1 2 3 4 5 6 7\nStep 0 -24 2 # forward\nEndScript");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.words, (std::vector<std::int16_t>{21, -1, 62, 1, 2, 3, 4, 5, 6, 7, 31, 0, -24, 2, 9999}));
  const writers::ActionScript bad = writers::AssembleEarlierScript("Wait 1\nAttackWords 3");
  EXPECT_EQ(bad.error, "line 2: unknown opcode AttackWords") << "the later edition's names are not this one's";
}

}  // namespace
