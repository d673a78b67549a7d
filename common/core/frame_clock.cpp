/*
 * Splits each drawn frame into whole logic steps and whole milliseconds, carrying the remainders,
 * and waits out frame deadlines unless pacing is off.
 */
#include "common/core/frame_clock.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/mmtime.h"

namespace vq {

unsigned StepsForFrame(unsigned& carry, unsigned rate) {
  if (rate == 0) rate = 60;
  // At rate 40, carry 0 gives 1 step and carry 20, then (20 + 60) / 40 gives 2 and carry 0, so 40
  // frames give 60 steps.
  unsigned n = (carry + 60) / rate;
  carry = (carry + 60) % rate;
  return n;
}

DWORD FrameLength(float& fraction, unsigned rate) {
  if (rate == 0) rate = 60;
  // Summed in double: in float the carried fraction loses a millisecond per
  // second (60 frames would last 999 ms).
  double x = 1000.0 / rate + fraction;
  DWORD whole = static_cast<DWORD>(x);
  fraction = static_cast<float>(x - whole);
  return whole;
}

bool UnpacedValue(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

bool FramePacing() {
  static const bool pacing = !UnpacedValue(std::getenv("VQ_UNPACED"));
  return pacing;
}

void WaitForDeadline(DWORD deadline) {
  if (!FramePacing()) return;
  // Sleep stops 2 ms short, and the Sleep(0) loop yields until the deadline itself.
  LONG wait = MsSince(deadline, timeGetTime()) - 2;
  if (wait > 0) Sleep(static_cast<DWORD>(wait));
  while (MsSince(timeGetTime(), deadline) < 0) Sleep(0);
}

}  // namespace vq
