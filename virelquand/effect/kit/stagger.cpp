/*
 * Fills and reads the ring table. Fill draws each slot's angle before its width, so both come from
 * one random sequence, and Apply gives ring i slot i mod 10.
 */
#include "virelquand/effect/kit/stagger.h"

#include "virelquand/effect/kit/part_effect.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

void RingTable::Fill(int widthRange, float widthStep, float widthBase) {
  for (int k = 0; k < kSize; ++k) {
    angles_[k] = static_cast<float>(RandMod(360));
    widths_[k] = static_cast<float>(RandMod(widthRange)) * widthStep + widthBase;
  }
}

void RingTable::Apply(CD3DSquare* plane, long long i) const {
  plane->SetAngle(Angle(i));
  SetExtent(plane, Width(i), 1.0f, Width(i), 1.0f);
}

}  // namespace vq3
