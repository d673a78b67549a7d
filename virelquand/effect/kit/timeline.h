#pragma once
// Timelines of this edition's effects. Every Draw computes its picture from
// the frame counter f (and t = f / lifetime), and a plane or mesh keeps the
// last value set on it, so many values are set only inside a window of
// frames and left alone outside it. The windowed curves here answer nothing
// (nullopt) outside their window; a class applies them with
//
//   if (auto a = FadeAbove(t, 0.5f, 2.0f)) ring_->SetAlpha(*a);   // "fade 2 above 0.5"
//
// and the staggered phases answer nothing while a copy is not drawn:
//
//   for (int k = 0; k < 3; ++k)
//     if (auto c = PhaseOpenStart((f - 5 * k) * 0.05f)) { ...; draw.Render(sprite_); }
#include <optional>

#include "virelquand4/effect/list/effect_curves.h"

namespace vq3 {

// The curves both editions share (effect/list/effect_curves.h).
using vq::CellGrid;
using vq::CellRect;
using vq::Colour4;
using vq::ColourOrWhite;
using vq::EaseOut;
using vq::EdgeEnvelope;
using vq::Edges;
using vq::FallEdge;
using vq::QuarterCell;
using vq::RandMod;
using vq::StaggerPhase;
using vq::TexelRect;
using vq::TimeFraction;
using vq::UvRect;
using vq::WarmFade;

// "fade k above x": (1 - t) * k on frames with t above x; before, the value
// stays as it was (1 for a plane made opaque).
inline std::optional<float> FadeAbove(float t, float x, float k) { return FallEdge(t, x, k); }

// "from x on": (1 - t) * k once t >= x.
inline std::optional<float> FadeFrom(float t, float x, float k) {
  if (t >= x) return k * (1.0f - t);
  return std::nullopt;
}

// "k t below x": k * t while t < x.
inline std::optional<float> RiseBelow(float t, float x, float k) {
  if (t < x) return k * t;
  return std::nullopt;
}

// "k t up to x": k * t while t <= x.
inline std::optional<float> RiseUpTo(float t, float x, float k) {
  if (t <= x) return k * t;
  return std::nullopt;
}

// A value that rises up to `riseEnd` (k1 t), falls from `fallStart` on
// (k2 (1 - t)) and is 1 in between: the pulse of the auras and rings.
// Both bounds belong to their edges.
inline float Pulse(float t, float riseEnd, float riseSlope, float fallStart, float fallSlope) {
  if (t <= riseEnd) return riseSlope * t;
  if (t >= fallStart) return fallSlope * (1.0f - t);
  return 1.0f;
}

// A copy's phase, drawn when 0 < phase <= 1.
inline std::optional<float> PhaseOpenStart(float phase) {
  if (phase > 0.0f && phase <= 1.0f) return phase;
  return std::nullopt;
}
// A copy's phase, drawn when 0 <= phase <= 1.
inline std::optional<float> PhaseClosed(float phase) {
  if (phase >= 0.0f && phase <= 1.0f) return phase;
  return std::nullopt;
}

}  // namespace vq3
