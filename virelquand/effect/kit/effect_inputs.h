#pragma once
// What an effect takes from its caller: positions and vectors that may be
// null, points it follows by pointer, and random ranges that come from the
// caller's parameters. Arguments that would crash or be undefined (a null
// vector a class needs, a modulo by a count of 0 or less) are taken as the
// sound default and logged silently, so that a bad script word costs a
// picture, never the game.
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

// A copied position: the origin for null.
inline D3DXVECTOR3 PointOrOrigin(const float* v) { return v ? D3DXVECTOR3(v[0], v[1], v[2]) : D3DXVECTOR3(0, 0, 0); }
// A copied vector the class needs (a position or a rotation its callers
// always pass): null is logged and taken as (0, 0, 0).
D3DXVECTOR3 RequiredVector(const float* v);

// rand() % n for a range made from a caller's value: n of 0 or less is
// logged and gives 0 without a draw. Computed wide, so that n = param + 1
// cannot overflow.
int RandBelow(long long n);
// The same for a range whose 0 the row settles itself (a size of 0 taken as
// 1, a life of 0 as none): 0 gives 0 without a draw or a log; below 0 is
// logged as by RandBelow.
inline int RandBelowSettled(long long n) { return n == 0 ? 0 : RandBelow(n); }

// A lifetime computed from a caller's value (n + 40, (n + rand mod n) / 2):
// worked out wide and held to the int range, so that a huge script value
// gives a long life rather than an overflow.
inline int WideLifetime(long long frames) {
  constexpr long long kMax = 0x7FFFFFFF, kMin = -kMax - 1;
  return static_cast<int>(frames > kMax ? kMax : (frames < kMin ? kMin : frames));
}

// A point an effect reads on every step from its caller, who keeps it alive
// while the effect lives (and ends the effect by key first). A null pointer
// reads as the origin.
class FollowedPoint {
 public:
  FollowedPoint() = default;
  explicit FollowedPoint(const float* p) : point_(p) {}
  D3DXVECTOR3 Read() const { return PointOrOrigin(point_); }
  const float* Pointer() const { return point_; }

 private:
  const float* point_ = nullptr;
};

// The log lines of these guards (silent errors).
extern const char kEffectMissingVectorText[];
extern const char kEffectBadRangeText[];

}  // namespace vq3
