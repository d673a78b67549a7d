#pragma once
// A small assembler for fighters' action scripts: readable opcode names and
// integer operands in, the script's signed 16-bit words out. Each edition has
// its own names (its opcodes differ); the assembling is one.
//
// One statement per line (or separated by ';'); '#' starts a comment. A
// statement is an opcode name followed by exactly its operands, or a line
// that starts with a number, whose words are taken as they are. Operands are
// integers or names from the symbol table given (motion numbers, actions).
// Statements of varying length take the words given and their end marker.
// The later edition's: "AttackWords w..." writes 140, the words and the end
// marker 99 (99 itself may not be among them); "EndMark" writes 9999.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

struct ActionScript {
  std::vector<std::int16_t> words;
  std::string error;  // empty when the text assembled; else the line and what is wrong
  bool ok() const { return error.empty(); }
};

// One statement name of an edition's scripts: its opcode number and operand
// words. A statement of varying length (operands -1) takes the words given;
// with a terminator (not -1) that word ends it and may not be among them.
struct ScriptOpcodeName {
  const char* name;
  int number;
  int operands;
  int terminator = -1;
};

// The assembler of both editions, with the edition's names.
ActionScript AssembleScript(std::string_view text, std::span<const ScriptOpcodeName> names,
                            const std::map<std::string, int>& symbols = {});
// The number of a name in the table, or -1; the operand count to *operands.
int ScriptOpcodeByName(std::span<const ScriptOpcodeName> names, std::string_view name, int* operands = nullptr);

// The later edition's scripts.
ActionScript AssembleActionScript(std::string_view text, const std::map<std::string, int>& symbols = {});

// The number of an opcode name, or -1; the operand count goes to *operands
// (-1 for the statements whose length varies).
int ActionOpcodeByName(std::string_view name, int* operands = nullptr);

}  // namespace writers
