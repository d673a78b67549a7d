/*
 * Runs the full-screen quads, the clash streak and the cut-in picture as part effects. Each Create
 * makes one plane, and each Draw sets that plane's size, place, colour or alpha for the frame,
 * then renders it through DrawOrder. Subclasses of the screen quad keep its plane and colour and
 * change only the blend mode and Draw. A value left unset in a frame holds from before.
 */
#include "virelquand/effect/screen/effect_screen.h"

#include <algorithm>
#include <cstdio>

namespace vq3 {

CEffectScreenQuad::CEffectScreenQuad() {
  lifetime = 20;
  blendMode = BLEND_ALPHA;
}

// A null colour keeps the default opaque black; the quad is sized to the screen and centred on it.
HRESULT CEffectScreenQuad::Create(CManageD3D* environment, int duration, const float* colour) {
  Begin(environment, 0, nullptr);
  lifetime = duration;
  if (colour) std::copy(colour, colour + 4, colour_);
  const float w = environment->GetScreenWidth();
  const float h = environment->GetScreenHeight();
  quad_ = MakePlane("quad", ScreenQuad().Size(w, h).At(w / 2.0f, h / 2.0f, 0.0f).Colour(colour_));
  return Created();
}

HRESULT CEffectScreenQuad::Draw() { return DrawOrder(*this).Render(quad_).PartResult(); }

CEffect0503::CEffect0503() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0503::Draw() {
  // The colour's alpha scales the envelope rather than replacing it.
  quad_->SetAlpha(EdgeEnvelope(frame, lifetime) * colour_[3]);
  return DrawOrder(*this).Render(quad_).PartResult();
}

CEffect0507::CEffect0507() { blendMode = BLEND_ADD; }

CEffect0505::CEffect0505() { blendMode = BLEND_DEST_COLOR; }

HRESULT CEffect0505::Draw() {
  const float x = EdgeEnvelope(frame, lifetime);
  // Colour and alpha move opposite ways: where the envelope is 1 the colour is full and the alpha
  // is 0.
  SetColour(quad_, x * colour_[0], x * colour_[1], x * colour_[2], (1.0f - x) * colour_[3]);
  return DrawOrder(*this).Render(quad_).PartResult();
}

CEffect0506::CEffect0506() { blendMode = BLEND_INV_DEST_COLOR; }

CEffect0508::CEffect0508() {
  lifetime = 120;
  blendMode = BLEND_DARKEN;
}

HRESULT CEffect0508::Draw() {
  const float w = g_pEffectD3D->GetScreenWidth();
  const float h = g_pEffectD3D->GetScreenHeight();
  // At frame 30 with h 600, t is 0.5 and each bar is 75 high, centred 37.5 from its edge, so the
  // bars stay flush with the top and bottom.
  const float t = frame >= 60 ? 1.0f : static_cast<float>(frame) / 60.0f;
  SetSize(quad_, w, t * h / 4.0f);
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  SetPosition(quad_, w / 2.0f, t * h / 8.0f, 0.0f);
  draw.Render(quad_);
  SetPosition(quad_, w / 2.0f, h - t * h / 8.0f, 0.0f);
  draw.Render(quad_);
  return 0;
}

CEffect0200::CEffect0200() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0200::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            const float* colour) {
  BeginRequired(environment, ownerKey, at);
  // Each axis is jittered by -50 to 49.
  position.x += static_cast<float>(RandMod(100) - 50);
  position.y += static_cast<float>(RandMod(100) - 50);
  position.z += static_cast<float>(RandMod(100) - 50);
  rotation_ = RequiredVector(rotation);
  rotation_.y -= 90.0f;
  // s runs from 0 to 0.49. It brightens every channel (capped at 1), widens the streak from 5 to
  // at most 7.45 and lengthens the life: s 0.49 gives 44 frames after truncation.
  const float s = static_cast<float>(RandMod(50)) * 0.01f;
  const Colour4 given = ColourOrWhite(colour);
  const float channels[4] = {given.r, given.g, given.b, given.a};
  for (int i = 0; i < 4; ++i) colour_[i] = std::min(channels[i] + s, 1.0f);
  streak_ = (1.0f + s) * 5.0f;
  lifetime = static_cast<int>((1.0f + s) * 30.0f);
  flash_ = MakePlane("flash", FlatQuad("obj/tex_sys53.bmt", rotation_)
                                  .Colour(colour_)
                                  .Blend(BLEND_ADD)
                                  .Size(1, 1)
                                  .Uv(0, 0, 1, 0.25f));
  return Created();
}

HRESULT CEffect0200::Draw() {
  const float t = Time();
  // Streak 5 gives k 250. Both extent branches give 0.5k at t 0.5, so the shape does not jump.
  const float k = 50.0f * streak_;
  // Between t 0.25 and 0.75 the alpha is not set and holds its last value.
  if (t < 0.25f) flash_->SetAlpha(4.0f * t * colour_[3]);
  if (t > 0.75f) flash_->SetAlpha(4.0f * (1.0f - t) * colour_[3]);
  // A line at the left end that runs along x, widest midway, shrinking to the right end.
  if (t < 0.5f)
    SetExtent(flash_, (1.0f - t) * k, streak_, (3.0f * t - 1.0f) * k, streak_);
  else
    SetExtent(flash_, (2.0f - 3.0f * t) * k, streak_, t * k, streak_);
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  SetRotation(flash_, rotation_);
  draw.Render(flash_);
  // The second render mirrors the streak, with the x rotation plus 180 and z negated.
  SetRotation(flash_, D3DXVECTOR3(rotation_.x + 180.0f, rotation_.y, -rotation_.z));
  draw.Render(flash_);
  return 0;
}

CEffectCutIn::CEffectCutIn() {
  lifetime = 55;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffectCutIn::Create(CManageD3D* environment, int picture, int side) {
  Begin(environment, 0, nullptr);
  side_ = side;
  width_ = environment->GetScreenWidth();
  height_ = environment->GetScreenHeight();
  char name[48];
  // Side 0 takes digit 1 and any other side takes digit 0, with the picture number in two digits.
  std::snprintf(name, sizeof name, "obj/tex_cutin%1d%02d.bmt", side == 0 ? 1 : 0, picture);
  // The picture starts 200 beyond the left edge for a nonzero side, and beyond the right edge
  // otherwise.
  const float startX = side != 0 ? -200.0f : width_ + 200.0f;
  picture_ = MakePlane("picture", ScreenPicture(name)
                                      .Size(512, 512)
                                      .At(startX, 300, 0)
                                      .Colour(1, 1, 1, 1)
                                      .Billboard(1)
                                      .Scale(1.2f));
  return Created();
}

HRESULT CEffectCutIn::Draw() {
  const int f = frame;
  if (f <= 20) {
    // The slide eases out over 20 frames. At frame 10, u is 0.5 and the slide is 375, so a nonzero
    // side sits at x 175; it reaches x 300 at frame 20.
    const float u = 1.0f - static_cast<float>(f) * 0.05f;
    const float slide = 500.0f * (1.0f - u * u);
    SetPosition(picture_, side_ != 0 ? slide - 200.0f : (width_ + 200.0f) - slide, 300.0f, 0.0f);
    picture_->SetAlpha(f < 10 ? static_cast<float>(f) * 0.1f : 1.0f);
  } else if (f >= 36) {
    const float t = static_cast<float>(f - 35) * 0.05f;
    SetPosition(picture_, side_ != 0 ? 300.0f + 260.0f * t : (width_ - 300.0f) - 260.0f * t, 300.0f + 128.0f * t,
                0.0f);
    picture_->SetAlpha(1.0f - t);
    picture_->SetScale(t + 1.2f);
  }
  DrawOrder(*this, DrawOrder::kIgnoreFailures).Render(picture_);
  return 0;
}

}  // namespace vq3
