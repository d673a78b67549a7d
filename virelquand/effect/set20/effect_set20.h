#pragma once
// Character effect set 20 (2001 to 2012): ground marks, contracting rings,
// glows, tilted discs, a screen burst and a falling screen curtain, an
// animated spark, a beam, a solid thrown mesh, a streak and the rising
// ribbon. Files "obj/tex_eff181.bmt" (a sheet of cells) to
// "obj/tex_eff185.bmt" and "obj/mod_eff182.nmd". The character sets' rules
// are those told in set11/effect_set11.h.
#include "virelquand/effect/kit/effect_kit.h"
#include "virelquand/effect/ribbon/ribbon_effect.h"

namespace vq3 {

inline constexpr const char* kSet20Sheet = "obj/tex_eff181.bmt";

// A mark lying on the ground that spins, fading in and out.
class CEffect2001 : public CPartEffect {
 public:
  CEffect2001();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DSquare* mark_ = nullptr;
};

// Rings contracting one every ten frames.
class CEffect2002 : public CPartEffect {
 public:
  CEffect2002();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* ring_ = nullptr;
};

// Two glows growing, fading after half their life.
class CEffect2003 : public CPartEffect {
 public:
  CEffect2003();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* a_ = nullptr;
  CD3DSquare* b_ = nullptr;
};

// A disc turned by vector2: 2004 on a followed point, spinning about its z;
// 2005 where it was made, without spin.
class CTiltedDisc : public CPartEffect {
 public:
  HRESULT Draw() override;
  const D3DXVECTOR3& Turn() const { return turn_; }

 protected:
  CTiltedDisc();
  HRESULT MakeDisc(const float* turn, int life, int size);
  FollowedPoint followed_;  // null: where made
  bool spins_ = false;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  CD3DSquare* disc_ = nullptr;
};

class CEffect2004 : public CTiltedDisc {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life, int size);
};

class CEffect2005 : public CTiltedDisc {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life, int size);
};

// A burst on the screen playing four pictures over 20 frames; with n set it
// lands at a random place, size and angle, else over the screen's centre.
// Draw failures are ignored.
class CEffect2006 : public CPartEffect {
 public:
  CEffect2006();
  HRESULT Create(CManageD3D* environment, int ownerKey, int random, int side);
  HRESULT Draw() override;
  float StartAngle() const { return startAngle_; }

 private:
  float startAngle_ = 0.0f;
  CD3DSquare* burst_ = nullptr;
};

// The rising ribbon: it records the two followed points like the swing
// trail while every older sample climbs 0.4, then (after m + 1 steps) stops
// recording and floats up, older samples faster, fading over its last m
// frames. Alpha blended, white.
class CEffect2007 : public CRibbonEffect {
 public:
  CEffect2007();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life, int samples);
  int Samples() const { return samples_; }

 private:
  void Record() override;
  int samples_ = 0;
};

// A spark on a followed point playing four cells of the sheet.
class CEffect2008 : public CPartEffect {
 public:
  CEffect2008();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  CD3DSquare* spark_ = nullptr;
};

// A beam growing from the point to the right (side 1) or the left (side 0),
// flickering in thickness.
class CEffect2009 : public CPartEffect {
 public:
  CEffect2009();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, int side);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  int side_ = 0;
  CD3DSquare* beam_ = nullptr;
};

// A solid lit mesh turned by the vector and a quarter turn, writing depth,
// for n frames.
class CEffect2010 : public CPartEffect {
 public:
  CEffect2010();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

// A screen-wide curtain falling over 40 frames. Takes no argument and no key.
class CEffect2011 : public CPartEffect {
 public:
  CEffect2011();
  HRESULT Create(CManageD3D* environment);
  HRESULT Draw() override;

 private:
  CD3DSquare* curtain_ = nullptr;
};

// A horizontal streak that opens and closes.
class CEffect2012 : public CPartEffect {
 public:
  CEffect2012();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* streak_ = nullptr;
};

// The log line of a rising ribbon of one sample (its float has no m to
// spread over).
extern const char kRibbonOneSampleText[];

}  // namespace vq3
