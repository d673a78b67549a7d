#pragma once
// Timelines of this edition's effects. Every Draw computes its picture from
// the frame counter f (and t = f / lifetime), and a plane or mesh keeps the
// last value set on it, so many values are set only inside a window of
// frames and left alone outside it. The windowed curves here answer nothing
// (nullopt) outside their window; a class applies them with
//
//   if (auto a = FallEdge(t, 0.75f, 4.0f)) mesh_->SetAlpha(*a);   // "alpha 4(1 - t) above 0.75"
//
// while a fade ("fade 2 above 0.5") sets its value on every frame:
//
//   ring_->SetAlpha(Fade(t, 0.5f, 2.0f));
//
// and the staggered phases answer nothing while a copy is not drawn:
//
//   for (int k = 0; k < 3; ++k)
//     if (auto c = PhaseOpenStart((f - 5 * k) * 0.05f)) { ...; draw.Render(sprite_); }
//
// Copies staggered by a spacing (rings, pillars) are in stagger.h, colour
// cycles in colour_cycle.h.
#include <optional>

#include "common/effect_list/effect_curves.h"

namespace vq3 {

// The curves both editions share (common/effect_list/effect_curves.h).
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

// "fade k above x": (1 - t) * k on frames with t above x, 1 before. Set on
// every frame, so that a plane drawn twice with other alphas (or held) shows
// the same fade.
inline float Fade(float t, float x, float k) { return vq::FadeTail(t, x, k); }
// "k (1 - t) from x on (1 before)": the same with x itself fading.
inline float FadeFrom(float t, float x, float k) { return t >= x ? k * (1.0f - t) : 1.0f; }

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

// "tri(g)": 2g below 0.5 and 2(1 - g) from 0.5 on, a rise and fall peaking
// at 1 in the middle (the rings' alpha).
inline float Tri(float g) { return g < 0.5f ? 2.0f * g : 2.0f * (1.0f - g); }

// "when f > L - frames the alpha becomes (L - f) / frames": the fade over
// the last frames of a life (ten for the solid meshes), nothing before.
inline std::optional<float> LastFrames(int frame, int lifetime, int frames = 10) {
  const long long left = static_cast<long long>(lifetime) - frame;
  if (left < frames) return static_cast<float>(left) * (1.0f / static_cast<float>(frames));
  return std::nullopt;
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
