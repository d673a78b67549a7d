#pragma once
// Small pieces most effect classes share: the time fraction, the common
// fade and growth curves, staggered phases, colours, texture rectangles of
// sheet cells and draws from the runtime generator (those both editions
// share), colour clamping for packed colours and truncation of float
// arguments.
#include <bit>
#include <cstdint>

#include "platform/core/d3dtypes.h"
#include "virelquand4/effect/core/effect.h"
#include "common/effect_list/effect_curves.h"

namespace vq4 {

// The shared curves, colours, cells and draws (common/effect_list/effect_curves.h)
// under this edition's names.
using vq::CellGrid;
using vq::CellRect;
using vq::Colour4;
using vq::ColourOrWhite;
using vq::EaseOut;
using vq::EdgeEnvelope;
using vq::Edges;
using vq::FadeAfterHalf;
using vq::FadeTail;
using vq::FallEdge;
using vq::QuarterCell;
using vq::RandMod;
using vq::RandRange;
using vq::RiseHead;
using vq::StaggerPhase;
using vq::Tent;
using vq::TexelRect;
using vq::TimeFraction;
using vq::UvRect;
using vq::WarmFade;

inline float TimeFraction(const CEffect& effect) { return TimeFraction(effect.frame, effect.lifetime); }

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

}  // namespace vq4
