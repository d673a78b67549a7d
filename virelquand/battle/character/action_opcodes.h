#pragma once
// The action-script interpreter's opcode table. Every opcode is one row: its
// number, a readable name, how many operand words follow it, and the handler
// that executes it. The interpreter reads the opcode and its operands, finds
// the row and calls the handler; a number without a row is read and ignored.
//
// The rows are kept by family, one file each (action_ops_flow.cpp,
// action_ops_state.cpp, action_ops_move.cpp, action_ops_look.cpp,
// action_ops_scene.cpp, action_ops_gauge.cpp, action_ops_attack.cpp,
// action_ops_effect.cpp); FindActionOpcode looks them all up. Adding an
// opcode is adding a row and its handler to its family's file.
#include <span>

#include "platform/core/win32_types.h"

namespace vq3 {

class CCharacter;
class CManageAttack;
class CManageCamera;
class CManageEffect;
class CManageField;
class CManageGameSystem;

// What a handler asks of the interpreter after it has run.
enum class ActionResult {
  kContinue,  // read the next opcode in this frame
  kEndStep,   // the frame's reading ends (the step's result 0)
  kFail,      // the step ends with E_FAIL (a call failed)
};

// The objects one ProcessAction call is given (any may be null in a test).
struct ActionLinks {
  CManageGameSystem* gameSystem = nullptr;
  CCharacter* opponent = nullptr;
  CManageAttack* attacks = nullptr;
  CManageEffect* effects = nullptr;
  CManageEffect* backgroundEffects = nullptr;
  CManageEffect* systemEffects = nullptr;
  CManageCamera* camera = nullptr;
  CManageCamera* fixedCamera = nullptr;
  CManageField** field = nullptr;
};

// One frame's reading: the character, what the step was given, and the
// stream operations the handlers need beyond their operands.
class ActionRun {
 public:
  // Words one frame may read before it is stopped (a script without an
  // opcode that ends the frame would re-read the ring for ever): ten turns
  // of the ring, far beyond any script that ends its frames.
  static constexpr int kStepWordBudget = 3000;

  ActionRun(CCharacter& self, const ActionLinks& links) : self(self), links(links) {}

  CCharacter& self;
  const ActionLinks links;

  // The next script word, sign-extended.
  int Read();
  bool OverBudget() const { return wordsRead_ > kStepWordBudget; }
  // Called before each handler: the opcode and the words it took (the
  // opcode and its operands).
  void BeginOpcode(int opcode, int words) {
    opcode_ = opcode;
    opcodeWords_ = words;
  }
  int Opcode() const { return opcode_; }
  // The read index goes back onto this opcode, which runs again next frame.
  ActionResult Stay();
  // The stream's Repeat; the frame ends.
  ActionResult RepeatAndEnd();
  // Words are read and dropped up to and including the next 199 or 9999
  // (within the word budget).
  void SkipBlock();
  // "Change to a": ChangeAction (a, the fixed camera, the effect manager,
  // no screen manager, no game system, 0, scale reset); kFail when it
  // failed, else `then`.
  ActionResult ChangeTo(int action, ActionResult then, int scaleReset = 1);

 private:
  int opcode_ = 0;
  int opcodeWords_ = 1;
  int wordsRead_ = 0;
};

// operands: the words read before the handler runs (at most kMaxOperands).
using ActionHandler = ActionResult (*)(ActionRun& run, const int* operands);

struct ActionOpcode {
  int number;
  const char* name;  // the name the script assembler knows it by
  int operands;      // words after the opcode; kVariableOperands: the handler reads them
  ActionHandler handler;
};

constexpr int kVariableOperands = -1;
constexpr int kMaxOperands = 16;
// Opcode numbers are below this.
constexpr int kOpcodeLimit = 10000;

// The row of an opcode, or null for one no family lists.
const ActionOpcode* FindActionOpcode(int number);

// Each family's rows.
std::span<const ActionOpcode> FlowOpcodes();
std::span<const ActionOpcode> StateOpcodes();
std::span<const ActionOpcode> MoveOpcodes();
std::span<const ActionOpcode> LookOpcodes();
std::span<const ActionOpcode> SceneOpcodes();
std::span<const ActionOpcode> GaugeOpcodes();
std::span<const ActionOpcode> AttackOpcodes();
std::span<const ActionOpcode> EffectOpcodes();
// Every family, in the order above.
using OpcodeFamily = std::span<const ActionOpcode> (*)();
std::span<const OpcodeFamily> OpcodeFamilies();

// Opcode 9999 ends the game (exit code 9999) after its shown log with the
// action number. Tests replace the handler; when it returns, the step ends
// with E_FAIL.
using ScriptEndHandler = void (*)(int action);
// Installs a handler (null: the game's); returns the previous one.
ScriptEndHandler SetScriptEndHandler(ScriptEndHandler handler);
void HandleScriptEnd(int action);

}  // namespace vq3
