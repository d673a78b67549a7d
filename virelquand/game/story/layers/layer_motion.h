#pragma once
// The arithmetic of the story's picture layers, free of Direct3D: properties
// that move toward a target by a fixed step per frame, the shake offsets, and
// the texture rectangles of centred crops and of an overlay that follows its
// picture.
#include <cmath>

namespace vq3 {

// N float components, each with a current value, a target and a step per
// frame (0: not moving).
template <int N>
struct LayerMotion {
  float current[N];
  float target[N];
  float step[N];

  explicit LayerMotion(const float (&start)[N]) { Reset(start); }
  // Current and target := the values; no step.
  void Reset(const float (&values)[N]) {
    for (int i = 0; i < N; ++i) {
      current[i] = target[i] = values[i];
      step[i] = 0.0f;
    }
  }
  // frames > 0: the target is reached after that many frames; otherwise at
  // once (true then: the caller pushes the value).
  bool MoveTo(const float (&values)[N], int frames) {
    for (int i = 0; i < N; ++i) target[i] = values[i];
    if (frames > 0) {
      for (int i = 0; i < N; ++i) step[i] = (target[i] - current[i]) / static_cast<float>(frames);
      return false;
    }
    for (int i = 0; i < N; ++i) {
      current[i] = target[i];
      step[i] = 0.0f;
    }
    return true;
  }
  // One component only (the colour's alpha).
  bool MoveOneTo(int i, float value, int frames) {
    target[i] = value;
    if (frames > 0) {
      step[i] = (target[i] - current[i]) / static_cast<float>(frames);
      return false;
    }
    current[i] = value;
    for (float& s : step) s = 0.0f;
    return true;
  }
  // One frame: every moving component steps and stops on reaching or passing
  // its target. True when any component moved.
  bool Reach() {
    bool moved = false;
    for (int i = 0; i < N; ++i) {
      if (step[i] == 0.0f) continue;
      moved = true;
      current[i] += step[i];
      if ((step[i] > 0.0f && current[i] >= target[i]) || (step[i] < 0.0f && current[i] <= target[i])) {
        current[i] = target[i];
        step[i] = 0.0f;
      }
    }
    return moved;
  }
  bool Moving() const {
    for (float s : step)
      if (s != 0.0f) return true;
    return false;
  }
};

enum LayerShakeKind {
  kShakeNone = 0,
  kShakeDecaying = 1,
  kShakeSteady = 2,
};

struct LayerShake {
  int kind = kShakeNone;
  float amplitudeX = 0.0f;
  float amplitudeY = 0.0f;
  int speed = 0;
  int frames = 0;
  int counter = 0;

  // One frame of a running shake: the counter rises; past the frame count
  // the shake ends. True while it still runs.
  bool Step();
  // The offset of the current frame: kind 1 decays linearly over the frames
  // and starts at 90 degrees when it only moves in x; kind 2 keeps its size.
  void Offset(float& x, float& y) const;
};

// A texture rectangle: left, top, right, bottom.
struct LayerRect {
  float l, t, r, b;
};

// The overlay rectangle that shows the same texels as the picture rectangle
// `picture` of a W x H picture, the OW x OH overlay being centred across the
// picture and aligned with its top. False (nothing written) for a size that
// is not above 0.
bool DeriveOverlayRect(const LayerRect& picture, float W, float H, float OW, float OH, LayerRect& overlay);
// The picture rectangle of a w x h layer centred across a W x H picture and
// aligned with its top.
bool CentredCrop(float w, float h, float W, float H, LayerRect& rect);
// The overlay rectangle of the whole W x H picture on an OW x OH overlay.
bool CentredOverlayRect(float W, float H, float OW, float OH, LayerRect& rect);

}  // namespace vq3
