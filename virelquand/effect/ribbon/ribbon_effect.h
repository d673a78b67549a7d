#pragma once
// Ribbons between two points the caller moves (the base and the tip of a
// weapon): the trail (160), the swing trail (1814) and the rising ribbon
// (2007). A ribbon is a row of rungs, each rung two vertices (point A with
// texture v 0, point B with v 1) at u = 1 - j / rungs; it is kept twice in
// one managed vertex buffer, strip A with the rungs as they are and strip B
// (from vertex 2 x rungs) with every rung's two vertices swapped, so that
// it is seen from both sides. The classes differ in what a step records
// into the rungs (Record); the piece keeps the memory copy, writes it whole
// into the buffer after each recording step, and draws both strips:
//
//   HRESULT CEffect1814::Create(...) {
//     ... blend mode and colour ...
//     return MakeRibbon(environment, ownerKey, a, b, life, samples + 1, samples + 1, "obj/tex_eff148.bmt");
//   }
//   void CEffect1814::Record() { ... CopyRung(k, k - 1) ... SetRung(k, a, b) ... }
//
// Update: when the record flag is set, Record then the buffer; the flag
// becomes 1 exactly when the hold counter is 0 (so the step after a held
// one records nothing); then the life step. A buffer that cannot be
// written ends the ribbon (logged) rather than failing every step after.
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/effect/core/effect.h"
#include "virelquand/effect/kit/effect_inputs.h"

namespace vq3 {

class CRibbonEffect : public CEffect {
 public:
  // VERTEXTYPE_LV_T: position and texture coordinates, 20 bytes.
  struct Vertex {
    float x, y, z, u, v;
  };
  static_assert(sizeof(Vertex) == 20);
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;  // 0x102

  ~CRibbonEffect() override;  // the buffer and the texture reference go back

  HRESULT Update() override;
  // Depth write off, depth test on, the blend mode and texture, view x
  // projection and the colour as shader constants, both strips. Nothing is
  // sent for a ribbon of no triangles.
  HRESULT Draw() override;

  // What the tests read.
  const std::vector<Vertex>& Vertices() const { return copy_; }
  int Rungs() const { return rungs_; }
  int StripVertices() const { return 2 * rungs_; }
  // Triangles of each strip's draw.
  int StripTriangles() const { return drawnRungs_ > 1 ? 2 * (drawnRungs_ - 1) : 0; }
  const float* Colour() const { return colour_; }
  int RecordFlag() const { return record_; }
  bool HasBuffer() const { return buffer_ != nullptr; }

 protected:
  // Create's common part, after the class has set its blend mode and
  // colour: the environment, key and points (null reads as the origin), the
  // lifetime, a buffer of 2 x rungs vertices per strip, the memory copy with
  // every rung on the current points, the texture, and the copy written into
  // the buffer so that a draw before the first step shows the points.
  // `drawnRungs` of each strip are drawn.
  HRESULT MakeRibbon(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life, int rungs,
                     int drawnRungs, const char* texture);
  // One recording step at frame `frame` (before its life step).
  virtual void Record() = 0;

  // Rung j of both strips on the points (A, B) (strip B: (B, A)).
  void SetRung(int j, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
  // Rung `to` takes rung `from`'s positions in both strips.
  void CopyRung(int to, int from);
  // Rung `to` takes rung `from`'s positions moved by delta, in both strips.
  void CopyRungMoved(int to, int from, const D3DXVECTOR3& delta);
  // Rung j's positions in strip A: side 0 point A, side 1 point B.
  D3DXVECTOR3 RungPoint(int j, int side) const;
  // Rungs 0 to last on the current points.
  void RecordCurrent(int last);

  FollowedPoint a_;
  FollowedPoint b_;
  float colour_[4] = {1, 1, 1, 1};

 private:
  Vertex& At(int strip, int k) { return copy_[static_cast<std::size_t>(strip * StripVertices() + k)]; }
  const Vertex& At(int strip, int k) const { return copy_[static_cast<std::size_t>(strip * StripVertices() + k)]; }
  HRESULT Upload();

  IDirect3DVertexBuffer8* buffer_ = nullptr;
  std::vector<Vertex> copy_;
  int rungs_ = 0;
  int drawnRungs_ = 0;
  int record_ = 1;
  // The buffer could not be written: the ribbon ends at this step.
  bool broken_ = false;
};

// The colour rule of the dark and bright ribbons: when any of red, green and
// blue is above 0.5 the ribbon draws additively (blend 3) with the colour as
// given; otherwise it darkens what lies behind it (blend 1) with the colour
// turned into its inverse at alpha 1. Null counts as white. Returns the
// blend mode and writes the colour the shader gets.
int BlendFromColour(const float* given, float out[4]);

// A sample or segment count from the caller: a negative one is logged and
// taken as 0; false (and the buffer's log line) for more than a buffer can
// hold.
bool GuardRibbonCount(int* count);

// The log lines the ribbons share.
extern const char kRibbonBufferFailedText[];
extern const char kRibbonLockFailedText[];
extern const char kRibbonNegativeCountText[];

}  // namespace vq3
