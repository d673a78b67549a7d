#pragma once
// Copies of one part drawn staggered in time (rings spreading one after the
// other, pillars rising round a point): copy i starts at frame i x spacing
// and is drawn while start <= f <= start + span, with its phase
// d = (f - start) / span running from 0 to 1. A class draws them with
//
//   const Stagger rings{CopyCount(lifetime, 30, 7), 7, 20};
//   ForEachCopy(rings, frame, [&](long long i, float d) {
//     ring_->SetAlpha(Tri(d));
//     rings_.Apply(ring_, i);            // the ring table's angle and widths
//     draw.Render(ring_);
//   });
//
// Only the copies that can be visible at the frame are visited, so a huge
// count (a lifetime from a script) costs nothing.
//
// RingTable: the ten random angles and widths of a ring effect, drawn at
// Create (A[k] = rand mod 360, then W[k] from a second draw, k = 0 to 9);
// ring i takes angle A[i mod 10] and extents (W, 1, W, 1).
#include <algorithm>

#include "virelquand/effect/kit/timeline.h"

namespace vq3 {

class CD3DSquare;

struct Stagger {
  long long count;  // copies 0 to count - 1; none when 0 or less
  int spacing;      // frames between two starts (above 0)
  int span;         // frames a copy runs (above 0)
};

// (lifetime - reserve) / divisor, integer division as the rows write it
// (none below 0), computed wide so that a lifetime near the int range does
// not overflow.
inline long long CopyCount(int lifetime, int reserve, int divisor) {
  const long long n = (static_cast<long long>(lifetime) - reserve) / divisor;
  return n > 0 ? n : 0;
}

// fn(i, d) for each copy drawn at the frame, oldest first.
template <class Fn>
void ForEachCopy(const Stagger& s, int frame, Fn&& fn) {
  if (s.count <= 0 || s.spacing <= 0 || s.span <= 0 || frame < 0) return;
  const long long f = frame;
  const long long first = f > s.span ? (f - s.span + s.spacing - 1) / s.spacing : 0;
  const long long last = std::min(s.count - 1, f / s.spacing);
  for (long long i = first; i <= last; ++i) {
    const long long start = i * s.spacing;
    fn(i, static_cast<float>(f - start) / static_cast<float>(s.span));
  }
}

// The same for copies whose phase the rows write as (f - start) x step
// (the rings' 0.05 for 20 frames).
template <class Fn>
void ForEachCopyStep(const Stagger& s, int frame, float step, Fn&& fn) {
  ForEachCopy(s, frame, [&](long long i, float) {
    fn(i, static_cast<float>(frame - i * s.spacing) * step);
  });
}

class RingTable {
 public:
  static constexpr int kSize = 10;
  // Draws the table: for each k an angle rand mod 360, then a width
  // rand mod widthRange x widthStep + widthBase.
  void Fill(int widthRange, float widthStep, float widthBase);
  float Angle(long long i) const { return angles_[i % kSize]; }
  float Width(long long i) const { return widths_[i % kSize]; }
  // Ring i's angle and extents (W, 1, W, 1) on the plane.
  void Apply(CD3DSquare* plane, long long i) const;

 private:
  float angles_[kSize] = {};
  float widths_[kSize] = {};
};

}  // namespace vq3
