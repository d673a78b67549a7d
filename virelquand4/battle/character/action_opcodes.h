#pragma once
// The action-script interpreter's opcode table. Every opcode is one row: its
// number, a readable name, how many operand words follow it, and the handler
// that executes it. The interpreter reads the opcode and its operands, finds
// the row and calls the handler; a number without a row is an unknown opcode.
// Adding an opcode is adding a row to the table in action_opcodes.cpp (and
// its handler beside the others of its family).
#include <span>

#include "platform/core/win32_types.h"

namespace vq4 {

class CCharacter;
class CManageSystem;
class CManageCamera;
class CManageEffect;
class CManageAttack;

// What a handler asks of the interpreter after it has run.
enum class ActionResult {
  kContinue,  // read the next opcode in this step
  kEndStep,   // the step ends (result 0)
  kFail,      // the step ends with E_FAIL (a call failed)
};

// The step being interpreted: the character, its battle context and opponent
// (either may be null), and the stream operations that handlers need beyond
// their operands.
class ActionRun {
 public:
  // Words one step may read before it is stopped as a runaway (a script
  // without a step-ending opcode keeps re-reading the ring).
  static constexpr int kStepWordBudget = 5000;

  ActionRun(CCharacter& self, CManageSystem* context, CCharacter* opponent)
      : self(self), context(context), opponent(opponent) {}

  CCharacter& self;
  CManageSystem* const context;
  CCharacter* const opponent;

  // The next script word, signed.
  int Read();
  bool OverBudget() const { return wordsRead_ > kStepWordBudget; }
  // Called by the interpreter before each handler: the opcode's number and
  // the words it took (the opcode and its operands).
  void BeginOpcode(int opcode, int words) {
    opcode_ = opcode;
    opcodeWords_ = words;
  }
  int Opcode() const { return opcode_; }
  // A wait: the read index goes back onto this opcode, which runs again next step.
  ActionResult Stay();
  // The stream's Repeat, ending the step.
  ActionResult RepeatAndEnd();
  // A conditional block whose condition failed: words are read and dropped
  // up to and including the next 199 or 9999.
  void SkipBlock();
  // SetAction (action, 1); kFail when it failed, else `then`.
  ActionResult GoTo(int action, ActionResult then);

  // The battle's objects (null when the context has none).
  CManageCamera* ScriptCamera() const;  // camera 1, the one scripts drive
  CManageCamera* BattleCamera() const;  // camera 0, whose shake scripts set
  CManageEffect* OwnEffects() const;
  CManageEffect* SystemEffects() const;
  CManageEffect* BackgroundEffects() const;
  CManageAttack* OwnAttacks() const;

 private:
  int opcode_ = 0;
  int opcodeWords_ = 1;
  int wordsRead_ = 0;
};

// operands: the words read before the handler runs (at most kMaxOperands).
using ActionHandler = ActionResult (*)(ActionRun& run, const int* operands);

struct ActionOpcode {
  int number;
  const char* name;
  int operands;  // words after the opcode; kVariableOperands: the handler reads them
  ActionHandler handler;
};

constexpr int kVariableOperands = -1;
constexpr int kMaxOperands = 16;

// The row of an opcode, or null for an unknown one.
const ActionOpcode* FindActionOpcode(int number);
// Every row, ascending by number.
std::span<const ActionOpcode> ActionOpcodeTable();

// An unknown opcode ends the game (exit code 765) after it has been logged
// with the action number. Tests replace the handler; when it returns, the
// step ends with E_FAIL.
using UnknownOpcodeHandler = void (*)(int opcode, int action);
// Installs a handler (null: the game's); returns the previous one.
UnknownOpcodeHandler SetUnknownOpcodeHandler(UnknownOpcodeHandler handler);
void HandleUnknownOpcode(int opcode, int action);

}  // namespace vq4
