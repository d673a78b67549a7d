#pragma once
// The action stream: the ring of script words a character is running (the
// ring both editions share). When an action starts its whole script is
// written in; the interpreter then reads it word by word across frames.
#include <cstdint>

#include "common/core/script_ring.h"

namespace vq3 {

// 300 signed 16-bit words, as the character data file stores them.
class CActionStream : public vq::ScriptRing<std::int16_t, 300> {};

}  // namespace vq3
