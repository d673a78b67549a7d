/*
 * Plays a cut-in made of two screen planes: a band on one sheet and a fighter's picture on
 * another. Create reads the screen size and builds both planes. Update works in three phases by
 * frame: opening up to frame 15, holding, then closing after frame 30. The band's texture scrolls
 * in every phase. Draw renders the band before the picture.
 */
#include "virelquand4/effect/screen/effect_cut_in.h"

#include <cstdio>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

CEffectCutIn::CEffectCutIn() {
  lifetime = 45;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffectCutIn::Create(CManageD3D* environment, int picture, const float* colour, int side) {
  // Key 0 and no position, because the planes are placed in screen units.
  Begin(environment, 0, nullptr);
  side_ = side;
  screenWidth_ = environment->GetScreenWidth();
  screenHeight_ = environment->GetScreenHeight();
  char name[40];
  // The picture number fills the two-digit field of kCutInFormat.
  std::snprintf(name, sizeof name, kCutInFormat, picture);
  band_ = MakePlane("band", ScreenPlane("obj/tex_sys23.bmt").At(400.0f, 200.0f, 0.0f).Colour(colour).Billboard(1));
  picture_ = MakePlane("picture", ScreenPlane(name).Billboard(1));
  return Created();
}

HRESULT CEffectCutIn::Update() {
  if (int done = Step()) return done;
  const int f = frame;
  // Side 0 enters from the right; every other value enters from the left.
  const bool fromLeft = side_ != 0;
  const float s = TimeFraction(*this) * (fromLeft ? 1.0f : -1.0f);
  // The band scrolls two widths over the life, toward the side.
  UvRect band{2.0f * s, 0.1259765625f, 2.0f * s + 1.0f, 0.8759765625f};
  if (f <= 15) {
    // Opening: the band and the picture open from their middle lines while
    // the picture slides in from its edge and slows down.
    const float e = static_cast<float>(f) / 15.0f;
    // At f = 15, e = 1 and g = 0: both planes are 254 high, the band spans v 64.5/512 to
    // 448.5/512, and the picture's slide reaches 500.
    const float g = 1.0f - e;
    SetSize(band_, screenWidth_, 254.0f * e);
    band.top = (256.5f - 192.0f * e) / 512.0f;
    band.bottom = (256.5f + 192.0f * e) / 512.0f;
    // The slide eases out; at f = 15 the picture is at x = 300 from the left, or W - 300 from the
    // right, which is where closing starts.
    const float slide = (1.0f - g * g) * 500.0f;
    SetPosition(picture_, fromLeft ? slide - 200.0f : (screenWidth_ + 200.0f) - slide, 200.0f, 0.0f);
    SetSize(picture_, 1024.0f, 254.0f * e);
    // The offset 0.5 selects the lower half of the sheet for side 0; the window opens outward from
    // the half's middle row.
    const float top = (fromLeft ? 0.0f : 0.5f) + (127.0f * g + 1.5f) / 512.0f;
    picture_->SetUV(UvRect{0.00048828125f, top, 1.00048828125f, top + 254.0f * e / 512.0f}, 0);
  } else if (f > 30) {
    // Closing: the picture slides on and both fade.
    const float e = 0.05f * static_cast<float>(f - 30);
    // e grows by 0.05 a frame, so at f = 40 both planes are at alpha 0.5.
    band_->SetAlpha(1.0f - e);
    picture_->SetAlpha(1.0f - e);
    SetPosition(picture_, fromLeft ? 300.0f + 400.0f * e : (screenWidth_ - 300.0f) - 400.0f * e, 200.0f, 0.0f);
  }
  // Frames 16 to 30 only scroll the band; sizes and positions stay as the last opening frame left
  // them.
  band_->SetUV(band, 0);
  UpdateParts();
  return 0;
}

HRESULT CEffectCutIn::Draw() {
  return DrawOrder(g_pEffectD3D, DrawOrder::kIgnoreFailures).Depth(0, 0).Render(band_, picture_).Result();
}

}  // namespace vq4
