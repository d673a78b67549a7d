#pragma once
// What a draw put on the screen, as the test device recorded it: the quads a
// call draws, and whether a recorded list holds a given quad (same corners
// and texture coordinates), so a test compares places, not draw counts.
#include <cmath>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"

namespace vq::test {

template <class Draw>
std::vector<platform::d3d9::RecordedDraw> DrawnBy(Draw draw) {
  platform::d3d9::ClearRecordedCalls();
  platform::d3d9::StartRecording();
  draw();
  platform::d3d9::StopRecording();
  std::vector<platform::d3d9::RecordedDraw> out = platform::d3d9::RecordedDraws();
  platform::d3d9::ClearRecordedCalls();
  return out;
}

inline bool SameQuad(const platform::d3d9::RecordedDraw& a, const platform::d3d9::RecordedDraw& b) {
  if (a.vertices.size() != b.vertices.size() || a.stride != b.stride) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i)
    for (std::size_t k = 0; k < a.vertices[i].size(); ++k)
      if (std::abs(a.vertices[i][k] - b.vertices[i][k]) >= 1e-4f) return false;
  return true;
}

inline bool HasQuad(const std::vector<platform::d3d9::RecordedDraw>& all, const platform::d3d9::RecordedDraw& one) {
  for (const platform::d3d9::RecordedDraw& d : all)
    if (SameQuad(d, one)) return true;
  return false;
}

// Whether every quad of `some` is in `all`.
inline bool HasQuads(const std::vector<platform::d3d9::RecordedDraw>& all,
                     const std::vector<platform::d3d9::RecordedDraw>& some) {
  if (some.empty()) return false;
  for (const platform::d3d9::RecordedDraw& d : some)
    if (!HasQuad(all, d)) return false;
  return true;
}

}  // namespace vq::test
