#pragma once
// The slowly animated objects of a battle field: 621 and 622 (a tinted
// band whose texture drifts), 631 (a turning object whose alpha pulses),
// 641 (three meshes turning at their own rates while their textures run)
// and 642 (a mesh kept just under the centre). Like the weather they never
// end and follow the field centre through the caller's pointer; a held one
// does not move on its next step. They animate in Update (an accumulator a
// grows by the speed each moving step), so a hold freezes them too.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

class CFieldObject : public CPartEffect {
 public:
  // When moving, Animate; then the moving flag follows the hold, the frame
  // goes back to 0 and the life step runs (it never ends).
  HRESULT Update() override;

  float Accumulator() const { return accumulator_; }
  float Speed() const { return speed_; }
  int Moving() const { return moving_; }

 protected:
  CFieldObject();
  // Create's start: the environment and key, the effect's vector at the
  // origin, the followed centre.
  void BeginField(CManageD3D* environment, int ownerKey, const float* centre);
  virtual void Animate() = 0;

  FollowedPoint centre_;
  float speed_ = 0.0f;
  float accumulator_ = 0.0f;

 private:
  int moving_ = 1;
};

// 621 and 622: a band of a random width and height in the given tint,
// its texture drifting sideways.
class CEffect0621 : public CFieldObject {
 public:
  CEffect0621();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre, int unused, int height,
                 const float* colour);
  HRESULT Draw() override;

 private:
  void Animate() override;
  CD3DModel* band_ = nullptr;
};

// 631: an object turning about y, its alpha pulsing.
class CEffect0631 : public CFieldObject {
 public:
  CEffect0631();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent, int scalePercent,
                 const float* colour);
  HRESULT Draw() override;

 private:
  void Animate() override;
  CD3DModel* object_ = nullptr;
};

// 641: mesh A (additive, pulsing) and two loads of one mesh (B and C),
// each turning and scrolling at its own rate.
class CEffect0641 : public CFieldObject {
 public:
  CEffect0641();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent, int unused,
                 const float* unusedColour);
  HRESULT Draw() override;

 private:
  void Animate() override;
  CD3DModel* a_ = nullptr;
  CD3DModel* b_ = nullptr;
  CD3DModel* c_ = nullptr;
};

// 642: a mesh 2 below the centre, writing depth.
class CEffect0642 : public CFieldObject {
 public:
  CEffect0642();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre);
  HRESULT Draw() override;

 private:
  void Animate() override;
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
