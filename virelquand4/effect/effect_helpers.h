#pragma once
// Small pieces most effect classes share: the time fraction, the common
// fade shapes, colour clamping for packed colours, truncation of float
// arguments, and draws from the runtime generator.
#include <bit>
#include <cstdint>

#include "platform/core/crt_rand.h"
#include "platform/core/d3dtypes.h"
#include "virelquand4/effect/effect.h"

namespace vq {

// t = frame / lifetime, computed in float as the classes animate with it.
inline float TimeFraction(int frame, int lifetime) {
  return static_cast<float>(frame) / static_cast<float>(lifetime);
}
inline float TimeFraction(const CEffect& effect) { return TimeFraction(effect.frame, effect.lifetime); }

// 1 until t passes `from`, then slope * (1 - t): FadeTail(t, 0.5f, 2.0f) is
// the usual "fade after half", FadeTail(t, 0.75f, 4.0f) a late fade.
inline float FadeTail(float t, float from, float slope) { return t > from ? slope * (1.0f - t) : 1.0f; }
inline float FadeAfterHalf(float t) { return FadeTail(t, 0.5f, 2.0f); }
// slope * t while t is at most `until`, then 1: a quick rise at the start.
inline float RiseHead(float t, float until, float slope) { return t <= until ? slope * t : 1.0f; }

// Rises by 1/ramp per frame over the first `ramp` frames and falls the same
// way over the last ones; when the two overlap the fall wins. With ramp 10:
// f + 10 >= L -> (L - f) * 0.1; f > 10 -> 1; else f * 0.1.
inline float EdgeEnvelope(int frame, int lifetime, int ramp = 10) {
  const float step = 1.0f / static_cast<float>(ramp);
  if (frame + ramp >= lifetime) return static_cast<float>(lifetime - frame) * step;
  if (frame > ramp) return 1.0f;
  return static_cast<float>(frame) * step;
}

// Colours go to the device as floats and saturate there; where one is
// packed into a 32-bit colour it is clamped first, so values above 1 stay
// full instead of wrapping.
inline float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline DWORD UnitToByte(float v) { return static_cast<DWORD>(ClampUnit(v) * 255.0f + 0.5f); }
inline D3DCOLOR PackColour(float r, float g, float b, float a) {
  return D3DCOLOR_ARGB(UnitToByte(a), UnitToByte(r), UnitToByte(g), UnitToByte(b));
}
inline D3DCOLOR PackColour(const float rgba[4]) { return PackColour(rgba[0], rgba[1], rgba[2], rgba[3]); }

// A float argument truncated toward zero as the processor does it: values
// outside the int range and NaN give INT_MIN instead of undefined behaviour.
inline std::int32_t TruncateToInt(float v) {
  if (!(v > -2147483904.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// The 32-bit value of SetValue carries an int or a float's bits.
inline std::int32_t FloatBits(float v) { return std::bit_cast<std::int32_t>(v); }
inline float BitsFloat(std::int32_t bits) { return std::bit_cast<float>(bits); }

// rand(k): the runtime generator modulo k (k > 0), drawn once per call.
inline int RandMod(int k) { return Rand() % k; }
// A whole number from lo to hi inclusive: lo + rand(hi - lo + 1).
inline int RandRange(int lo, int hi) { return lo + RandMod(hi - lo + 1); }

}  // namespace vq
