#pragma once
// Stage ambience: generators that add drifting effects around the stage's
// centre every battle step. They only add effects to the manager they were
// given; the chances come from the runtime's generator (visual only).
#include <memory>

#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageEffect;

class CFieldAmbient {
 public:
  CFieldAmbient() = default;
  virtual ~CFieldAmbient() = default;
  CFieldAmbient(const CFieldAmbient&) = delete;
  CFieldAmbient& operator=(const CFieldAmbient&) = delete;

  // Keeps both (not owned: the position is the stage's centre). 0.
  HRESULT Create(CManageEffect* effects, const D3DVECTOR* position);
  // One step: 0, or E_FAIL when an effect cannot be added.
  virtual HRESULT Update() = 0;

  int GetStepCount() const { return stepCount; }

 protected:
  // Adds one keyless effect at the position; false when the manager failed.
  bool AddAt(int number, const float* colour);

  CManageEffect* effects = nullptr;
  const D3DVECTOR* position = nullptr;
  int stepCount = 0;
};

// Mist sheets (601, 1 in 20) and veils (602, 1 in 30) in a tinted light.
class CFieldAmbientMist : public CFieldAmbient {
 public:
  explicit CFieldAmbientMist(const float* colour);
  HRESULT Update() override;

 private:
  float colour[4];
};

class CFieldAmbient1 : public CFieldAmbientMist {
 public:
  CFieldAmbient1();
};

class CFieldAmbient2 : public CFieldAmbientMist {
 public:
  CFieldAmbient2();
};

// Falling particles: three 603 a step.
class CFieldAmbient3 : public CFieldAmbient {
 public:
  HRESULT Update() override;
};

// The generator of a stage's ambience kind 1, 2 or 3; null for any other kind.
std::unique_ptr<CFieldAmbient> MakeFieldAmbient(int kind);

}  // namespace vq4
