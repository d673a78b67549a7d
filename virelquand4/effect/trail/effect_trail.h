#pragma once
// The swept band a weapon or a limb leaves behind during a move (numbers 160
// and 174). Each step samples four segments between two moving points of the
// character's mesh (pair k: start point k to end point k) and keeps the
// samples of the last N + 1 steps; the band runs through them, newest first,
// its texture's u running from 1 at the newest sample to 0 at the oldest.
// The vertices are world positions kept in a system-memory copy, shifted in
// place one sample group per step and copied whole into one vertex buffer.
#include <cstdint>
#include <vector>

#include "virelquand4/effect/core/effect.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

class CEffectTrail : public CEffect {
 public:
  static constexpr int kPairs = 4;
  static constexpr int kPoints = 2 * kPairs;

  CEffectTrail();
  ~CEffectTrail() override;

  // type 2: alpha blend and the soft band texture; any other type: additive
  // when a colour component is above 0.5, else darkening with the inverted
  // colour. A null colour counts as white.
  HRESULT Create(CManageD3D* environment, int ownerKey, int life, int history, const float* colour, int type);
  // value: a reference to three floats the caller keeps valid for the
  // trail's life. Index 0 to 3: start point of pair index; 4 to 7: end point
  // of pair index - 4. Index 7 (the last one given) also makes the buffers.
  HRESULT SetParam(std::intptr_t value, int index) override;
  HRESULT Update() override;
  HRESULT Draw() override;

  // What the tests read.
  int StripCount() const { return strips_; }
  int History() const { return history_; }
  int Texture() const { return texture_; }
  const float* Colour() const { return colour_; }
  // Vertices per strip (8N + 8); the copy holds 2 x strips of them.
  int StripVertices() const { return 8 * history_ + 8; }
  const std::vector<VertexLVT>& Vertices() const { return vertices_; }
  bool HasBuffer() const { return buffer_ != nullptr; }

 private:
  // Writes pair k's current segment into column j of every strip.
  void WriteColumn(int column, int pair);
  // Positions of group g take those of group g - 1, oldest first.
  void ShiftHistory();
  HRESULT CopyToBuffer();

  IDirect3DVertexBuffer9* buffer_ = nullptr;
  std::vector<VertexLVT> vertices_;
  const float* points_[kPoints] = {};
  int history_ = 0;  // N
  float colour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int rebuild_ = 1;
  int texture_ = 0;
  int strips_ = 1;  // c
  // The buffers could not be made: the trail ends at its next step.
  bool broken_ = false;
};

}  // namespace vq4
