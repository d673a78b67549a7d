/*
 * Shake stepping and offsets, plus the texture rectangles of centred crops and of an overlay that
 * follows its picture, all in floats with no device calls. Each rectangle function returns false
 * and writes nothing when a size it divides by is not above 0.
 */
#include "virelquand/game/story/layers/layer_motion.h"

namespace vq3 {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

bool Positive(float a, float b) { return a > 0.0f && b > 0.0f; }

// Degrees turned after `counter` frames at `speed` (six degrees per frame and
// unit of speed), in floats: the script's operands may be large.
float Turn(int counter, int speed) { return static_cast<float>(counter) * static_cast<float>(speed) * 6.0f; }

}  // namespace

bool LayerShake::Step() {
  if (kind == kShakeNone) return false;
  ++counter;
  // The counter runs from 1 to frames; the step that takes it to frames + 1 ends the shake, so
  // frames 0 ends it on its first step.
  if (counter > frames) kind = kShakeNone;
  return kind != kShakeNone;
}

void LayerShake::Offset(float& x, float& y) const {
  x = y = 0.0f;
  if (kind == kShakeDecaying) {
    // The fraction of frames elapsed: counter 15 of 30 gives 0.5, half the amplitude. Frames 0
    // means no decay.
    const float d = frames != 0 ? static_cast<float>(counter) / static_cast<float>(frames) : 0.0f;
    const float base = amplitudeY == 0.0f ? 90.0f : 0.0f;
    const float angle = (Turn(counter, speed) + base) * kRadiansPerDegree;
    x = std::cos(angle) * amplitudeX * (1.0f - d);
    y = std::sin(angle) * amplitudeY * (1.0f - d);
  } else if (kind == kShakeSteady) {
    const float angle = Turn(counter, speed) * kRadiansPerDegree;
    x = std::cos(angle) * amplitudeX;
    y = std::sin(angle) * amplitudeY;
  }
}

bool DeriveOverlayRect(const LayerRect& p, float W, float H, float OW, float OH, LayerRect& o) {
  if (!Positive(W, H) || !Positive(OW, OH)) return false;
  // Half-texel shift. For picture left 0, W 512 and OW 1024: xl = -0.5, o.l = (-0.5 + 256.5) /
  // 1024 = 0.25, so the overlay rectangle is centred and top-aligned (o.t = 0).
  const float xl = p.l * W - 0.5f, xr = p.r * W - 0.5f;
  const float yt = p.t * H - 0.5f, yb = p.b * H - 0.5f;
  o.l = (xl + (OW - W + 1.0f) * 0.5f) / OW;
  o.r = o.l + (xr - xl) / OW;
  o.t = (yt + 0.5f) / OH;
  o.b = o.t + (yb - yt) / OH;
  return true;
}

bool CentredCrop(float w, float h, float W, float H, LayerRect& rect) {
  if (!Positive(W, H)) return false;
  // For w 800 and W 1024: l = 225 × 0.5 / 1024 ≈ 0.11 and r = l + 0.78125.
  rect.l = (W - w + 1.0f) * 0.5f / W;
  rect.t = 0.5f / H;
  rect.r = rect.l + w / W;
  rect.b = rect.t + h / H;
  return true;
}

bool CentredOverlayRect(float W, float H, float OW, float OH, LayerRect& rect) {
  if (!Positive(OW, OH)) return false;
  rect.l = (OW - W + 1.0f) * 0.5f / OW;
  rect.t = 0.5f / OH;
  rect.r = rect.l + W / OW;
  rect.b = rect.t + H / OH;
  return true;
}

}  // namespace vq3
