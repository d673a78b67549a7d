/*
 * Maps a life fraction t to a colour through five steps of 0.2 each, with s running from 0 to 1
 * inside a step. A goes from black to red, then red to green, green to blue, blue to red and red
 * to black. B and C walk the same order with their channels kept off zero (0.5 and 0.25) for most
 * of the cycle.
 */
#include "virelquand/effect/kit/colour_cycle.h"

namespace vq3 {

namespace {

// The step of t (0 to 4) and its start.
int StepOf(float t) {
  // Any t below 0.2, negatives included, is step 0; 0.8 and above, including past 1, is step 4,
  // where s can exceed 1.
  if (t < 0.2f) return 0;
  if (t < 0.4f) return 1;
  if (t < 0.6f) return 2;
  if (t < 0.8f) return 3;
  return 4;
}

float StartOf(int step) {
  static const float kStarts[5] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  // step always comes from StepOf, so the index stays within 0 to 4.
  return kStarts[step];
}

}  // namespace

Colour4 ColourCycleA(float t) {
  const int step = StepOf(t);
  // For example, t = 0.3 falls in step 1 with s = 0.5, giving A = (0.5, 0.5, 0, 1).
  const float s = (t - StartOf(step)) * 5.0f;
  switch (step) {
    case 0: return {5.0f * t, 0.0f, 0.0f, 1.0f};
    case 1: return {1.0f - s, s, 0.0f, 1.0f};
    case 2: return {0.0f, 1.0f - s, s, 1.0f};
    case 3: return {s, 0.0f, 1.0f - s, 1.0f};
    default: return {1.0f - s, 0.0f, 0.0f, 1.0f};
  }
}

Colour4 ColourCycleB(float t) {
  const int step = StepOf(t);
  const float h = (t - StartOf(step)) * 2.5f;  // s / 2
  switch (step) {
    case 0: return {0.5f + 2.5f * t, 0.5f, 0.5f, 1.0f};
    case 1: return {1.0f - h, 0.5f + h, 0.5f, 1.0f};
    case 2: return {0.5f, 1.0f - h, 0.5f + h, 1.0f};
    case 3: return {0.5f + h, 0.5f, 1.0f - h, 1.0f};
    default: return {1.0f - h, 0.5f - h, 0.5f - h, 1.0f};
  }
}

Colour4 ColourCycleC(float t) {
  const int step = StepOf(t);
  const float s = (t - StartOf(step)) * 5.0f;
  switch (step) {
    case 0: return {t, 0.25f * t, 0.25f * t, 1.0f};
    case 1: return {1.0f - 0.75f * s, 0.25f + 0.75f * s, 0.25f, 1.0f};
    case 2: return {0.25f, 1.0f - 0.75f * s, 0.25f + 0.75f * s, 1.0f};
    case 3: return {0.25f + 0.75f * s, 0.25f, 1.0f - 0.75f * s, 1.0f};
    default: return {1.0f - s, 0.25f * (1.0f - s), 0.25f * s, 1.0f};
  }
}

}  // namespace vq3
