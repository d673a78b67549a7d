#pragma once
// What the summons share: a figure ("御使い") with bones that stands beside
// the fighter, plays motions of its own and strikes with a weapon mesh. The
// summon owns both meshes and draws them itself; it fades the figure in and
// out, follows a timeline of frames, and puts its hit sphere on a bone of the
// figure or on the flying weapon.
//
// Bone n in the world: the bone's joint in the figure's model space (after
// the motion step), turned by the figure's angles, plus the figure's
// position; a figure with n bones or fewer gives bone 0 instead.
#include <memory>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"
#include "virelquand/engine/mesh/d3d_bone_model.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

class CManageD3D;

class CSummonAttack : public CAttack {
 public:
  // The meshes, the figure's place and the alpha it was last given.
  const CD3DBoneModel* Figure() const { return figure_.get(); }
  const CD3DModel* Weapon() const { return weapon_.get(); }
  const D3DXVECTOR3& FigurePosition() const { return figurePosition_; }
  const D3DXVECTOR3& FigureAngles() const { return figureAngles_; }
  float FigureAlpha() const { return alpha_; }
  const D3DXVECTOR3& TrailBase() const { return trailA_; }
  const D3DXVECTOR3& TrailTip() const { return trailB_; }

  // The figure, then the weapon, translucent with depth; E_FAIL (logged,
  // silent) when a render fails.
  HRESULT Draw() override;

  // Bone n of the figure in the world, and its angles (bone 0 for a figure
  // with n bones or fewer; the figure's place when it has none).
  D3DXVECTOR3 BoneInWorld(int bone) const;
  D3DXVECTOR3 BoneAngles(int bone) const;

 protected:
  struct Look {
    const char* figure;       // bone mesh
    const char* firstMotion;
    const char* weapon;       // mesh, or null
  };
  enum class Fade {
    kFigureAndWeapon,
    kFigureOnly,
    kFigureOnlySlow,  // in over 50 frames at 0.02 a frame
  };

  // The shared Create: block and key, the figure and the weapon made and
  // loaded from "obj/" (a mesh that cannot be made fails with its shown log;
  // what was made goes with the attack), the figure placed at the offset
  // with the fighter's angles, translucent, alpha 0.75, its first motion;
  // the attack inactive.
  HRESULT CreateSummon(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                       const float* angles, const Look& look);
  // The start of every update: the life step (1: the summon is over), the
  // figure's motion one frame on, the fade. unheld_ tells whether this step
  // began unheld.
  int BeginStep(Fade fade);
  // The figure's mesh put where the figure stands.
  void PlaceFigure();
  // The weapon at `where`, turned by bone's angles plus the figure's.
  void HoldWeapon(const D3DXVECTOR3& where, int bone);
  void PutWeapon(const D3DXVECTOR3& where);
  // Motion by name; a name the figure lacks keeps the current one.
  void Motion(const char* name);
  // The swing trail (160) between the two trail points, for `life` steps.
  HRESULT Trail(int life, int segments);
  // Sparks at the attack's position.
  void Sparks();
  // The weapon bursts where it came down: a ring on the ground, three
  // sparks, sound 40 and the explosion's hit data.
  HRESULT Explode();

  CManageD3D* environment_ = nullptr;
  std::unique_ptr<CD3DBoneModel> figure_;
  std::unique_ptr<CD3DModel> weapon_;
  D3DXVECTOR3 figurePosition_{0, 0, 0};
  D3DXVECTOR3 figureAngles_{0, 0, 0};
  D3DXVECTOR3 trailA_{0, 0, 0};
  D3DXVECTOR3 trailB_{0, 0, 0};
  float alpha_ = 0.75f;
  bool unheld_ = true;
};

}  // namespace vq3
