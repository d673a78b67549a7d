/*
 * Builds, on first use, a number-indexed lookup over the eight opcode families, keeps the
 * replaceable handler that runs at script end, and implements ActionRun's stream helpers. If two
 * families list the same number, the row from the family later in kFamilies wins. Every word
 * ActionRun reads counts toward its per-frame budget.
 */
#include "virelquand/battle/character/action_opcodes.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "common/core/log.h"
#include "virelquand/battle/character/character.h"

namespace vq3 {

namespace {

constexpr OpcodeFamily kFamilies[] = {FlowOpcodes,  StateOpcodes, MoveOpcodes,   LookOpcodes,
                                SceneOpcodes, GaugeOpcodes, AttackOpcodes, EffectOpcodes};

// Every opcode number's row, built once from the families.
class OpcodeIndex {
 public:
  OpcodeIndex() {
    // Numbers that no family lists stay null, and Find reports them as null.
    rows_.fill(nullptr);
    // Rows numbered below 0 or at kOpcodeLimit and above are dropped without notice.
    for (OpcodeFamily family : kFamilies)
      for (const ActionOpcode& row : family())
        if (row.number >= 0 && row.number < kOpcodeLimit) rows_[static_cast<std::size_t>(row.number)] = &row;
  }
  const ActionOpcode* Find(int number) const {
    // Out-of-range numbers such as -1 or 10000 give null and never touch the array.
    return number >= 0 && number < kOpcodeLimit ? rows_[static_cast<std::size_t>(number)] : nullptr;
  }

 private:
  std::array<const ActionOpcode*, kOpcodeLimit> rows_;
};

void ExitAtScriptEnd(int) { std::exit(9999); }

ScriptEndHandler g_scriptEnd = ExitAtScriptEnd;

}  // namespace

const ActionOpcode* FindActionOpcode(int number) {
  // The function-local static builds the index once, on the first call, and C++ makes that
  // initialisation thread-safe.
  static const OpcodeIndex index;
  return index.Find(number);
}

std::span<const OpcodeFamily> OpcodeFamilies() { return kFamilies; }

ScriptEndHandler SetScriptEndHandler(ScriptEndHandler handler) {
  const ScriptEndHandler previous = g_scriptEnd;
  // A null handler restores the default, so g_scriptEnd is never null when HandleScriptEnd calls
  // it.
  g_scriptEnd = handler ? handler : ExitAtScriptEnd;
  return previous;
}

void HandleScriptEnd(int action) {
  char text[200];
  // snprintf cuts the message to fit the 200-byte buffer and always terminates it.
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：アクションコードが終了に達しました（ActionModeID = %d）\n",
                action);
  WriteLog(1, 1, text);
  g_scriptEnd(action);
}

int ActionRun::Read() {
  // Words read through SkipBlock and RunWords are counted here as well, so they count toward
  // OverBudget.
  ++wordsRead_;
  return self.stream.Read();
}

ActionResult ActionRun::Stay() {
  // Rewinds over the opcode and its operands. For example, an opcode with 3 operands took 4 words,
  // so this calls Skip(-4).
  self.stream.Skip(-opcodeWords_);
  return ActionResult::kEndStep;
}

ActionResult ActionRun::RepeatAndEnd() {
  self.stream.Repeat();
  return ActionResult::kEndStep;
}

void ActionRun::SkipBlock() {
  while (!OverBudget()) {
    const int word = Read();
    // The terminator is consumed. A block with no terminator stops once more than 3000 words have
    // been read.
    if (word == 199 || word == 9999) return;
  }
}

ActionResult ActionRun::ChangeTo(int action, ActionResult then, int scaleReset) {
  // The screen manager and game system are passed as null. FAILED is true for any negative
  // HRESULT.
  if (FAILED(self.ChangeAction(action, links.fixedCamera, links.effects, nullptr, nullptr, nullptr, scaleReset)))
    return ActionResult::kFail;
  return then;
}

}  // namespace vq3
