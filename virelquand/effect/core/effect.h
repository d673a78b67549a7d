#pragma once
// The base of every effect of this edition: a short-lived picture kept in an
// effect manager's list, stepped once per logic frame and drawn once per
// drawn frame. Effects animate inside Draw from frame / lifetime, so a held
// effect stands still.
#include "platform/core/win32_types.h"

namespace vq3 {

class CManageD3D;

class CEffect {
 public:
  CEffect();
  // Each class deletes the planes, meshes and buffers it made.
  virtual ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // 0 keep, 1 finished (the manager destroys it), negative failure. The base
  // form is the life step.
  virtual HRESULT Update() { return Step(); }
  // 0 or a negative failure.
  virtual HRESULT Draw() = 0;
  // The defaults do nothing and return 0.
  virtual HRESULT SetDuration(int value) { return 0; }
  virtual HRESULT SetValue(int value) { return 0; }
  // The effect follows the pointed-to value from then on; the caller keeps it alive.
  virtual HRESULT SetTarget(void* pointer) { return 0; }

  // A running hold only counts down (the frame stands still); otherwise the
  // frame advances and 1 is returned once it reaches the lifetime, so an
  // effect of lifetime 30 is drawn with frames 0 to 29.
  int Step();
  // Freezes the effect for its next step.
  int Hold() {
    hold = 1;
    return 0;
  }

  CEffect* next = nullptr;  // the following effect of the owning list
  int lifetime = 0;         // logic frames
  int frame = 0;            // frames lived
  int hold = 0;             // steps still frozen
  int key = 0;              // owner key
  int blendMode = 0;        // BlendMode 0 to 5
  int textureIndex = 0;     // the main picture's texture number, 0 for none
};

// The environment every effect draws through: cleared by every constructor,
// set by every Create before anything else (main thread only).
extern CManageD3D* g_pEffectD3D;
// The flags word of the manager that added last (after the new effect's
// Create): the classes read bit 0 for their extra picture layer.
extern DWORD g_currentEffectFlags;

}  // namespace vq3
