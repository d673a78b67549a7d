/*
 * Drives the aura bursts from a table of colours: each numbered class passes one Colours constant
 * to CAuraBurst, which holds it by reference, so the constants at namespace scope here outlive
 * every burst. Create makes a star billboard and, only when ExtraLayers() is true at that moment,
 * the spiral mesh. Draw checks both ExtraLayers() and spiral_ again, so a burst made without the
 * mesh never draws it. DrawStars is shared, while 0161 overrides Draw to replace the spiral
 * passes.
 */
#include "virelquand/effect/system/effect_auras.h"

namespace vq3 {

namespace {

// Sprite colour (a + b d per channel, alpha d) and mesh colour per number.
const CAuraBurst::Colours k0152{{{0, 0.25f}, {0.25f, 0.5f}, {1, 0}}, {0.25f, 0.75f, 1, 1}};
// At d = 1 the k0154 star is red 0.25 + 0.5 = 0.75, green 1, blue 0.25, which matches its mesh
// colour; k0152 works the same way.
const CAuraBurst::Colours k0154{{{0.25f, 0.5f}, {1, 0}, {0, 0.25f}}, {0.75f, 1, 0.25f, 1}};
const CAuraBurst::Colours k0157{{{1, 0}, {0, 0.5f}, {0, 0.3f}}, {1, 0.5f, 0.3f, 1}};
const CAuraBurst::Colours k0165{{{1, 0}, {0, 0.25f}, {0, 0.25f}}, {1, 0.25f, 0.25f, 1}};
const CAuraBurst::Colours k0161{{{1, 0}, {0.75f, 0.25f}, {0, 1}}, {1, 0.8f, 0.2f, 1}};

}  // namespace

CAuraBurst::CAuraBurst(const Colours& colours) : colours_(colours) {
  lifetime = 25;
  blendMode = BLEND_ADD;
}

CEffect0152::CEffect0152() : CAuraBurst(k0152) {}
CEffect0154::CEffect0154() : CAuraBurst(k0154) {}
CEffect0157::CEffect0157() : CAuraBurst(k0157) {}
CEffect0165::CEffect0165() : CAuraBurst(k0165) {}
CEffect0161::CEffect0161() : CAuraBurst(k0161) {}

HRESULT CAuraBurst::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  star_ = MakePlane("star", Billboard("obj/tex_sys02.bmt"));
  if (ExtraLayers()) spiral_ = MakeMesh("spiral", Mesh("obj/mod_sys006.nmd").Colour(colours_.mesh));
  return Created();
}

void CAuraBurst::DrawStars(DrawOrder& draw, float fallFrom, float fallSlope) {
  for (int k = 0; k < 3; ++k) {
    // Each star starts 5 frames after the previous one: at frame 10, star 1's phase is 0.25. A
    // star whose PhaseOpenStart gives no value is skipped that frame.
    auto c = PhaseOpenStart(static_cast<float>(frame - 5 * k) * 0.05f);
    if (!c) continue;
    const float d = Pulse(*c, 0.25f, 4.0f, fallFrom, fallSlope);
    const auto& s = colours_.sprite;
    SetColour(star_, s[0][0] + s[0][1] * d, s[1][0] + s[1][1] * d, s[2][0] + s[2][1] * d, d);
    // The star shrinks as c grows: at c = 0, star k has scale 2 (k + 22); at c = 1, it has k + 21.
    star_->SetScale((2.0f - *c * *c * *c) * (static_cast<float>(k) - *c + 22.0f));
    star_->SetAngle(120.0f * (1.0f - *c));
    draw.Render(star_);
  }
}

HRESULT CAuraBurst::Draw() {
  DrawOrder draw(*this);
  DrawStars(draw, 0.5f, 2.0f);
  if (ExtraLayers() && spiral_) {
    draw.ZTest(1);
    for (int k = 0; k < 3; ++k) {
      // Spiral copies start 4 frames apart on a 16-frame phase, with the stars' scale formula
      // times 0.165.
      auto e = PhaseOpenStart(static_cast<float>(frame - 4 * k) / 16.0f);
      if (!e) continue;
      spiral_->SetAlpha(Pulse(*e, 0.25f, 4.0f, 0.5f, 2.0f));
      const float g = 0.165f * (2.0f - *e * *e * *e) * (static_cast<float>(k) - *e + 22.0f);
      SetScale(spiral_, g, 1.5f * g, g);
      // Each copy is offset by 180 degrees about y per k and turns 180 degrees more over its
      // phase.
      SetRotation(spiral_, 45, 180.0f * *e + 180.0f * static_cast<float>(k), 45);
      draw.Render(spiral_);
    }
  }
  return draw.Result();
}

HRESULT CEffect0161::Draw() {
  DrawOrder draw(*this);
  DrawStars(draw, 0.75f, 4.0f);
  if (ExtraLayers() && spiral_) {
    draw.ZTest(1);
    // Three copies 120 degrees apart at a fixed scale of 7 share one phase, and they redden as b
    // grows: blue 1 - b, green 1 - b/4.
    if (auto b = PhaseOpenStart(static_cast<float>(frame) * 0.05f)) {
      for (int j : {0, 120, 240}) {
        SetColour(spiral_, 1, 1.0f - *b / 4.0f, 1.0f - *b, Pulse(*b, 0.25f, 4.0f, 0.5f, 2.0f));
        SetScale(spiral_, 7, 7, 7);
        SetPosition(spiral_, position);
        SetRotation(spiral_, 45, 180.0f * *b + static_cast<float>(j), 45);
        draw.Render(spiral_);
      }
    }
    for (int k = 0; k < 3; ++k) {
      auto c = PhaseOpenStart(static_cast<float>(frame - 4 * k) / 16.0f);
      if (!c) continue;
      // Triangular alpha, peaking at 1 when c is 0.5.
      SetColour(spiral_, 1, 1, 1, *c <= 0.5f ? 2.0f * *c : 2.0f * (1.0f - *c));
      const float q = *c * *c;
      const float d = 10.0f * (q + 0.5f);
      SetScale(spiral_, d, 1.5f * d, d);
      // The copy rises: its offset below position goes from 7.5 at c = 0 to 2.5 at c = 1, while
      // its scale d grows from 5 to 15.
      SetPosition(spiral_, position - D3DXVECTOR3(0, 5.0f * (1.5f - q), 0));
      SetRotation(spiral_, 15.0f * q, 120.0f * *c + 180.0f * static_cast<float>(k), 15.0f * q);
      draw.Render(spiral_);
    }
  }
  return draw.Result();
}

}  // namespace vq3
