#pragma once
// The earlier edition's action scripts in readable form: its opcode names
// for the one assembler (action_script.h). Operands are the signed 16-bit
// words that follow the opcode, in the order its table gives them.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "demo/writers/action_script.h"

namespace writers {

// Every statement name of the earlier edition's scripts.
std::span<const ScriptOpcodeName> EarlierScriptNames();

ActionScript AssembleEarlierScript(std::string_view text, const std::map<std::string, int>& symbols = {});

}  // namespace writers
