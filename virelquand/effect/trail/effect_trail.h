#pragma once
// The trail ("エフェクトクラス（軌跡）", 160): a textured ribbon between two
// points the caller moves (the base and the tip of a weapon), keeping their
// positions of the last frames so that a swing leaves a smooth band. The
// ribbon is built in a memory copy and written whole into one managed vertex
// buffer per step: strip A of 2n + 2 rungs, then strip B with every rung's
// two vertices swapped (seen from behind). Rung 2s is sample s of the points
// (0 the newest, n the oldest), rung 2s + 1 a smoothing point towards the
// next sample.
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "virelquand/effect/core/effect.h"
#include "virelquand/effect/kit/effect_inputs.h"

namespace vq3 {

class CEffectTrail : public CEffect {
 public:
  // VERTEXTYPE_LV_T: position and texture coordinates, 20 bytes.
  struct Vertex {
    float x, y, z, u, v;
  };
  static_assert(sizeof(Vertex) == 20);
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;  // 0x102

  CEffectTrail();
  ~CEffectTrail() override;

  // p and q are followed until the trail ends (the caller keeps them
  // alive); `segments` is n; a dark colour (no channel above 0.5) darkens
  // through its inverse, any other draws additively; null counts as white.
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* p, const float* q, int life, int segments,
                 const float* colour);
  // Moves the history and takes the current points (not on the step after a
  // held one), writes the buffer, then the life step.
  HRESULT Update() override;
  HRESULT Draw() override;

  // What the tests read.
  int Segments() const { return segments_; }
  const std::vector<Vertex>& Vertices() const { return copy_; }
  int StripVertices() const { return 4 * (segments_ + 1); }
  const float* Colour() const { return colour_; }
  int UpdateFlag() const { return update_; }
  bool HasBuffer() const { return buffer_ != nullptr; }

 private:
  // Vertex k of strip 0 (A) or 1 (B).
  Vertex& At(int strip, int k) { return copy_[static_cast<std::size_t>(strip * StripVertices() + k)]; }
  static void Place(Vertex& v, const D3DXVECTOR3& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
  }
  HRESULT Upload();

  IDirect3DVertexBuffer8* buffer_ = nullptr;
  std::vector<Vertex> copy_;
  FollowedPoint p_;
  FollowedPoint q_;
  int segments_ = 0;
  float colour_[4] = {1, 1, 1, 1};
  int update_ = 1;
  // The buffer could not be written: the trail ends at this step.
  bool broken_ = false;
};

}  // namespace vq3
