#pragma once
// Character effect set 18 (1801 to 1816): spinning discs, fire columns,
// flames on the ground, coloured flashes, slash arcs, smoke and the swing
// trail. Files "obj/mod_eff141.nmd", "obj/mod_eff144.nmd",
// "obj/mod_eff145.nmd" and "obj/tex_eff141.bmt" (a sheet of cells),
// "obj/tex_eff142.bmt", "obj/tex_eff147.bmt", "obj/tex_eff148.bmt", with
// the system's "obj/mod_sys003.nmd", "obj/tex_sys10.bmt" and
// "obj/tex_sys13.bmt". The character sets' rules are those told in
// set11/effect_set11.h; meshes draw in the pass of their blend mode.
#include "virelquand/effect/kit/effect_kit.h"
#include "virelquand/effect/ribbon/ribbon_effect.h"

namespace vq3 {

// The cell sheet of the set.
inline constexpr const char* kSet18Sheet = "obj/tex_eff141.bmt";

// A disc turned at random that spins and swells, seen from both sides.
class CEffect1801 : public CPartEffect {
 public:
  CEffect1801();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;
  const D3DXVECTOR3& Turn() const { return turn_; }

 private:
  float size_ = 0.0f;
  D3DXVECTOR3 turn_{0, 0, 0};
  CD3DSquare* disc_ = nullptr;
};

// A spark tinted magenta as it fades; large ones draw over everything.
class CEffect1802 : public CPartEffect {
 public:
  CEffect1802();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* spark_ = nullptr;
};

// An orange flame (the cylinder mesh) rising as it turns.
class CEffect1803 : public CPartEffect {
 public:
  CEffect1803();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* flame_ = nullptr;
};

// Colour flashes: 1804 lies as vector2 turns it (on its back), 1810 faces
// the camera and draws without the depth test.
class CEffect1804 : public CColourFlashEffect {
 public:
  CEffect1804();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* turn,
                 const float* colour);
};

class CEffect1810 : public CColourFlashEffect {
 public:
  CEffect1810();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour);
};

// A fire column of random height that fades after its first quarter.
class CEffect1805 : public CPartEffect {
 public:
  CEffect1805();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DSquare* column_ = nullptr;
};

// Flame rings on the ground: the ring mesh drawn twice, swelling and
// turning. 1806 in one colour (alpha blend), 1808 in two (additive).
class CGroundFlame : public CPartEffect {
 protected:
  HRESULT MakeFlame(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  float size_ = 0.0f;
  CD3DModel* ring_ = nullptr;
};

class CEffect1806 : public CGroundFlame {
 public:
  CEffect1806();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;
};

class CEffect1808 : public CGroundFlame {
 public:
  CEffect1808();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;
};

// A glow flickering on a followed point, brightening over 20 frames.
class CEffect1807 : public CPartEffect {
 public:
  CEffect1807();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DSquare* glow_ = nullptr;
};

// A pale yellow beam over its ground flash.
class CEffect1809 : public CBeamFlashEffect {
 public:
  CEffect1809();
};

// Slash arcs: the arc mesh drawn twice at random sizes, turning two ways;
// 1811 on a followed point, 1812 where it was made. Their attack reaches
// them by its key: SetDuration ends them d frames after the current one,
// SetValue (the bits of a float) gives their size.
class CSlashArc : public CPartEffect {
 public:
  HRESULT Draw() override;
  HRESULT SetDuration(int value) override;
  HRESULT SetValue(int value) override;
  float Size() const { return size_; }

 protected:
  CSlashArc();
  HRESULT MakeArc(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  FollowedPoint followed_;  // null: stays where it was made

 private:
  float size_ = 0.0f;
  CD3DModel* arc_ = nullptr;
};

class CEffect1811 : public CSlashArc {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
};

class CEffect1812 : public CSlashArc {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

// A flat ring that opens and closes, turning.
class CEffect1813 : public CPartEffect {
 public:
  CEffect1813();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* ring_ = nullptr;
};

// The swing trail: a ribbon of m + 1 samples of two followed points (A, B),
// the newest first; during its first m steps the samples without history
// lie on the current points, then the history moves one sample back each
// step. The colour rule is the trail's (BlendFromColour).
class CEffect1814 : public CRibbonEffect {
 public:
  CEffect1814();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life, int samples,
                 const float* colour);
  int Samples() const { return samples_; }

 private:
  void Record() override;
  int samples_ = 0;
};

// A smoke column of the given colour rising through its scrolling texture.
class CEffect1815 : public CPartEffect {
 public:
  CEffect1815();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour);
  HRESULT Draw() override;

 private:
  CD3DModel* smoke_ = nullptr;
};

// Two glows swelling together, fading after half their life.
class CEffect1816 : public CPartEffect {
 public:
  CEffect1816();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* inner_ = nullptr;  // plane A
  CD3DSquare* outer_ = nullptr;  // plane B
};

}  // namespace vq3
