#pragma once
// The drawing prologue of this edition's effects and the renders that follow
// it. Plane objects set neither their texture nor the blend mode, and the
// states other drawers left are unknown, so before every render the draw
// sets the depth write (off unless told), the depth test, the blend mode and
// the part's texture on stage 0 (through the environment's caches, so
// repeating them costs nothing):
//
//   DrawOrder draw(*this);                       // depth off, the effect's blend mode
//   draw.Render(ring_);
//   draw.Blend(BLEND_ADD).Render(flash_);        // this part additively
//   draw.ZTest(1).Render(mesh_);                 // meshes with the depth test
//   draw.ZWrite(1).Pass(2).Render(solid_);       // a solid mesh writing depth, pass 2
//   draw.RenderTwoSided(disc_, turn_);           // front, then turned half round x
//   return draw.Result();
//
// A mesh draws the pass of the current blend mode unless Pass names one
// (the character sets draw some meshes in pass 2 whatever their blend).
//
// By default the first part whose render fails stops the draw (later parts
// are not rendered) and Result is E_FAIL; with kIgnoreFailures everything is
// rendered and Result is 0; PartResult is the failed render's own result.
// Check(false) leaves the results of the renders that follow unchecked, until
// Check(true). Null parts (a detail layer that was not made) are passed over.
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CEffect;
class CD3DSquare;
class CD3DModel;
class CManageD3D;

class DrawOrder {
 public:
  enum Failures { kStopAtFailure, kIgnoreFailures };
  explicit DrawOrder(const CEffect& effect, Failures failures = kStopAtFailure);

  DrawOrder& ZTest(DWORD on) {
    zTest_ = on;
    return *this;
  }
  DrawOrder& Blend(int mode) {
    blend_ = mode;
    return *this;
  }
  // Depth writing for the renders that follow (off unless set: only solid
  // meshes write depth).
  DrawOrder& ZWrite(DWORD on) {
    zWrite_ = on;
    return *this;
  }
  // The pass of the mesh renders that follow; kPassOfBlend: the current
  // blend mode's.
  static constexpr int kPassOfBlend = -1000;
  DrawOrder& Pass(int pass) {
    pass_ = pass;
    return *this;
  }
  DrawOrder& Check(bool on) {
    checked_ = on;
    return *this;
  }

  DrawOrder& Render(CD3DSquare* plane);
  // Meshes draw their pass, without shadow.
  DrawOrder& Render(CD3DModel* mesh);
  // A plane that is not a billboard seen from both sides: rendered with the
  // rotation, then with the rotation turned half round x (its back face).
  // The plane keeps the second rotation.
  DrawOrder& RenderTwoSided(CD3DSquare* plane, const D3DXVECTOR3& rotation);
  // The same with an in-plane angle for each side.
  DrawOrder& RenderTwoSided(CD3DSquare* plane, const D3DXVECTOR3& rotation, float frontAngle, float backAngle);

  HRESULT Result() const { return failed_ == 0 ? 0 : E_FAIL; }
  HRESULT PartResult() const { return failed_; }
  // Renders made so far.
  int Renders() const { return renders_; }

 private:
  bool Prepare(int texture);
  void Take(HRESULT result);

  CManageD3D* environment_;
  bool checked_;
  DWORD zWrite_ = 0;
  DWORD zTest_ = 0;
  int blend_;
  int pass_ = kPassOfBlend;
  HRESULT failed_ = 0;
  int renders_ = 0;
};

// Test surface: sees every part a DrawOrder renders, after the states are set
// and just before the render, so it can read what the player will see.
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  virtual void BeforeRender(const CD3DSquare& plane) = 0;
  // `pass`: the pass the mesh is rendered in.
  virtual void BeforeRender(const CD3DModel& mesh, int pass) = 0;
};
// Null removes it (main thread only).
void SetRenderObserver(RenderObserver* observer);

}  // namespace vq3
