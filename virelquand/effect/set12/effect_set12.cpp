/*
 * Builds two effects, each with one plane. 1201 is a screen picture, chosen by number, that
 * shrinks, turns and fades. 1202 is a red flat mark that holds its alpha, then fades. In each,
 * Create makes the plane and returns Created(), and Draw sets the plane's alpha, scale or angle
 * from Time() before rendering it through DrawOrder.
 */
#include "virelquand/effect/set12/effect_set12.h"

#include <cstdio>

namespace vq3 {

CEffect1201::CEffect1201() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

std::string CEffect1201::PictureName(int picture) {
  char name[32];
  // For example, picture 7 gives "obj/tex_eff007.bmt". Larger numbers print more digits, and
  // snprintf cuts the name to at most 31 characters.
  std::snprintf(name, sizeof name, "obj/tex_eff%03d.bmt", picture);
  return name;
}

HRESULT CEffect1201::Create(CManageD3D* environment, int ownerKey, const float*, int picture) {
  Begin(environment, ownerKey, nullptr);
  const std::string file = PictureName(picture);
  flash_ = MakePlane("flash",
                     ScreenPicture(file.c_str()).Size(160, 160).At(400, 300, 0).Colour(1, 1, 1, 0.75f));
  return Created();
}

HRESULT CEffect1201::Draw() {
  const float p = Time();
  // At p = 0.5, 3 × 0.25 = 0.75, which matches the starting colour's alpha, so the fade has no
  // jump. The scale shrinks from 4.8 to 0.8 and the angle turns from 20 to −25 degrees.
  if (p > 0.5f) flash_->SetAlpha(3.0f * (1.0f - p) * (1.0f - p));
  flash_->SetScale((1.2f - p) * 4.0f);
  flash_->SetAngle(20.0f - 45.0f * p);
  return DrawOrder(*this).Render(flash_).Result();
}

CEffect1202::CEffect1202() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1202::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  mark_ = MakePlane("mark", FlatQuad("obj/tex_eff027.bmt", 90, 0, 0).Colour(1, 0, 0, 1).Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1202::Draw() {
  // When FallEdge gives no value, the mark keeps its alpha.
  if (auto a = FallEdge(Time(), 0.5f, 2.0f)) mark_->SetAlpha(*a);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mark_);
  return draw.PartResult();
}

}  // namespace vq3
