#pragma once
// Character effect set 12 (1201, 1202): a screen flash whose picture the
// caller names by number ("obj/tex_eff%03d.bmt") and a red mark on the
// ground ("obj/tex_eff027.bmt"). The character sets' rules are those told
// in set11/effect_set11.h.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A picture of 160 x 160 at the centre of the screen that shrinks, turns and
// fades over 20 frames. The position of Add is not used.
class CEffect1201 : public CPartEffect {
 public:
  CEffect1201();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* unused, int picture);
  HRESULT Draw() override;

  // The file of picture n.
  static std::string PictureName(int picture);

 private:
  CD3DSquare* flash_ = nullptr;
};

// A red mark lying on the ground (n frames, scale m) that fades after half
// its life.
class CEffect1202 : public CPartEffect {
 public:
  CEffect1202();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DSquare* mark_ = nullptr;
};

}  // namespace vq3
