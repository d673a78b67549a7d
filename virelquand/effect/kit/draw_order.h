#pragma once
// The drawing prologue of this edition's effects and the renders that follow
// it. Plane objects set neither their texture nor the blend mode, and the
// states other drawers left are unknown, so before every render the draw
// sets the depth write (off), the depth test, the blend mode and the part's
// texture on stage 0 (through the environment's caches, so repeating them
// costs nothing):
//
//   DrawOrder draw(*this);                       // depth off, the effect's blend mode
//   draw.Render(ring_);
//   draw.Blend(BLEND_ADD).Render(flash_);        // this part additively
//   draw.ZTest(1).Render(mesh_);                 // meshes with the depth test
//   return draw.Result();
//
// By default the first part whose render fails stops the draw (later parts
// are not rendered) and Result is E_FAIL; with kIgnoreFailures everything is
// rendered and Result is 0; PartResult is the failed render's own result.
// Check(false) leaves the results of the renders that follow unchecked, until
// Check(true). Null parts (a detail layer that was not made) are passed over.
#include "platform/core/win32_types.h"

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
  DrawOrder& Check(bool on) {
    checked_ = on;
    return *this;
  }

  DrawOrder& Render(CD3DSquare* plane);
  // Meshes draw the pass of the current blend mode, without shadow.
  DrawOrder& Render(CD3DModel* mesh);

  HRESULT Result() const { return failed_ == 0 ? 0 : E_FAIL; }
  HRESULT PartResult() const { return failed_; }
  // Renders made so far.
  int Renders() const { return renders_; }

 private:
  bool Prepare(int texture);
  void Take(HRESULT result);

  CManageD3D* environment_;
  bool checked_;
  DWORD zTest_ = 0;
  int blend_;
  HRESULT failed_ = 0;
  int renders_ = 0;
};

// Test surface: sees every part a DrawOrder renders, after the states are set
// and just before the render, so it can read what the player will see.
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  virtual void BeforeRender(const CD3DSquare& plane) = 0;
  virtual void BeforeRender(const CD3DModel& mesh) = 0;
};
// Null removes it (main thread only).
void SetRenderObserver(RenderObserver* observer);

}  // namespace vq3
