#pragma once
// Colour cycles: a colour that runs through five equal steps of 0.2 in t,
// each step blending linearly (s is the place inside the step, 0 to 1; a
// step runs from its start up to, not including, the next start; the last
// from 0.8 on). Alpha is 1. A class sets the cycle's colour on a plane
// (SetColour) or a mesh (SetColor) every frame:
//
//   const Colour4 c = ColourCycleB(t);
//   SetColour(mesh_, c.r, c.g, c.b, c.a);
#include "virelquand/effect/kit/timeline.h"

namespace vq3 {

// Red rising, to green, to blue, back to red, dying out:
// (5t, 0, 0), (1 - s, s, 0), (0, 1 - s, s), (s, 0, 1 - s), (1 - s, 0, 0).
Colour4 ColourCycleA(float t);
// The same round on a pale base, dying to dark red (s/2 = (t - start) x 2.5):
// (0.5 + 2.5t, 0.5, 0.5), (1 - s/2, 0.5 + s/2, 0.5), (0.5, 1 - s/2, 0.5 + s/2),
// (0.5 + s/2, 0.5, 1 - s/2), (1 - s/2, 0.5 - s/2, 0.5 - s/2).
Colour4 ColourCycleB(float t);
// Red with a quarter of green and blue: (t, 0.25t, 0.25t), (1 - 0.75s,
// 0.25 + 0.75s, 0.25), (0.25, 1 - 0.75s, 0.25 + 0.75s), (0.25 + 0.75s,
// 0.25, 1 - 0.75s), (1 - s, 0.25(1 - s), 0.25s). Kept as written: its first
// step ends at (0.2, 0.05, 0.05) and the next starts at (1, 0.25, 0.25),
// so the colour brightens at once at t = 0.2; the blue of the last step
// starts at 0, not 0.25.
Colour4 ColourCycleC(float t);

}  // namespace vq3
