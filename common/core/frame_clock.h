#pragma once
// The fixed-rate arithmetic both editions' frames run on: the game logic
// advances 60 steps per second whatever the drawing rate, and each drawn frame
// lasts 1000 / rate milliseconds, the fractions carried from frame to frame.
#include "platform/core/win32_types.h"

namespace vq {

// Logic steps of the next frame at `rate`: (carry + 60) / rate, the remainder
// kept in `carry`. A rate of 0 counts as 60 (it would divide by zero).
unsigned StepsForFrame(unsigned& carry, unsigned rate);
// Length of the next frame at `rate` in whole milliseconds; the fraction stays
// in `fraction` for the next one. A rate of 0 counts as 60.
DWORD FrameLength(float& fraction, unsigned rate);
// Sleeps until 2 ms before the deadline, then polls the clock until it (the
// counter may wrap meanwhile). Returns at once when pacing is off.
void WaitForDeadline(DWORD deadline);
// False when the environment variable VQ_UNPACED is set to anything but "0":
// the frames then follow each other without waiting, so that scripted runs
// of the game play minutes of logic steps in seconds. Read once.
bool FramePacing();
// Whether a VQ_UNPACED value turns pacing off.
bool UnpacedValue(const char* value);
// Signed distance from b to a on the wrapping millisecond counter.
inline LONG MsSince(DWORD a, DWORD b) { return static_cast<LONG>(a - b); }

}  // namespace vq
