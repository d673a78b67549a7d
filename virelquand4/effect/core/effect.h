#pragma once
// The base of every effect: a short-lived visual object kept in an effect
// manager's list, stepped once per logic frame and drawn once per drawn frame.
#include <cstdint>

#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageD3D;

class CEffect {
 public:
  CEffect() = default;
  // Each class deletes the planes and meshes it owns.
  virtual ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // 0 keep, 1 finished (the manager destroys it), negative failure.
  // Classes call Step first and return its non-zero result at once.
  virtual HRESULT Update();
  // 0 or a negative result; every class draws.
  virtual HRESULT Draw() = 0;
  // The defaults do nothing and return 0; the managers ignore the results.
  virtual HRESULT SetDuration(int n);
  // value: an int, or the bits of a float (vq4::FloatBits).
  virtual HRESULT SetValue(std::int32_t value);
  // value: an int, or a reference to data of the owner (a point the effect reads).
  virtual HRESULT SetParam(std::intptr_t value, int index);
  virtual HRESULT SetTarget(void* pointer, int type);

  // The life step: a running hold only counts down and the frame stands
  // still; otherwise the frame advances and 1 is returned once it reaches
  // the lifetime. An effect of lifetime L finishes on its L-th unheld step.
  int Step();

  CEffect* next = nullptr;  // the following effect of the owning list
  int lifetime = 0;         // logic frames
  int frame = 0;            // frames lived, advanced by Step
  int hold = 0;             // steps still frozen
  int key = 0;              // owner key: an attack's key, -1 keyless, or 0
  int blendMode = 2;        // BlendMode given to the effect's planes and meshes
  D3DVECTOR position{0.0f, 0.0f, 0.0f};
};

// Process-wide state shared by all effects (main thread only).
// The environment every class's Create stores and its Update and Draw use.
extern CManageD3D* g_pEffectD3D;
// Bit 0 of the flags of the manager that adds: effects build their optional
// detail parts only when it is set at their creation.
extern int g_effectDetail;
// The current battle's field (stage) number, stored by the battle mode.
extern int g_effectFieldNumber;

}  // namespace vq4
