#pragma once
// The action stream: the ring of script words a character is running. An
// action's script is written in when the action starts; the interpreter reads
// it word by word, and its read index survives between steps, so an action is
// a program that resumes where it stopped. Waits move the index back onto
// themselves, and one mark with a repeat count makes loops.
#include "platform/core/win32_types.h"
#include "common/core/script_ring.h"

namespace vq4 {

// 500 words, kept unsigned (the interpreter widens them as it needs).
class CActionStream : public vq::ScriptRing<WORD, 500> {};

}  // namespace vq4
