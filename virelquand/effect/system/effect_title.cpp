/*
 * Draws the title logo, the screen fades and the round and caption banners on the screen plane.
 * Each Create calls Begin with no owner or position and makes screen pictures. Each Draw picks
 * what to show from frame and sets UV, size, position, colour and alpha on the same few planes
 * before every Render, so one plane is drawn several times in a frame. Caption and ShowCaption
 * give 101 and 102 their shared open-and-close shape.
 */
#include "virelquand/effect/system/effect_title.h"

namespace vq3 {

namespace {

// A caption opens from three times its height over the first `edge` of its
// time and closes to three times its width over the last; the alpha is the
// square of the opening.
struct CaptionShape {
  float width, height, alpha;
};
CaptionShape Caption(float w, float h, float t, float edge) {
  const float slope = 1.0f / edge;
  // With edge 0.2, t = 0 gives height 3h and alpha 0, and t = 0.1 gives e = 0.5, height 2h and
  // alpha 0.25; edge is taken to be above 0.
  if (t < edge) {
    const float e = slope * t;
    return {w, h + (1.0f - e) * 2.0f * h, e * e};
  }
  // Closing mirrors opening on the width: t = 0.9 with edge 0.2 gives width 2w and alpha 0.25.
  if (t > 1.0f - edge) {
    const float e = (1.0f - t) * slope;
    return {w + (1.0f - e) * 2.0f * w, h, e * e};
  }
  return {w, h, 1.0f};
}

void ShowCaption(CD3DSquare* plane, const CaptionShape& c) {
  SetSize(plane, c.width, c.height);
  plane->SetAlpha(c.alpha);
}

// Pixel rectangles of the 512 x 512 sheets.
UvRect Pixels(float left, float top, float right, float bottom) { return TexelRect(left, top, right, bottom, 512, 512); }

// The ring and line envelopes of the round banner.
float RingEnvelope(float t) {
  // Rises over the first 0.2 and falls over the last 0.25 (0.5 at t = 0.875); LineEnvelope instead
  // falls over the last half (0.5 at t = 0.75).
  if (t < 0.2f) return 5.0f * t;
  if (t > 0.75f) return (1.0f - t) * 4.0f;
  return 1.0f;
}
float LineEnvelope(float t) {
  if (t < 0.2f) return 5.0f * t;
  if (t > 0.5f) return (1.0f - t) * 2.0f;
  return 1.0f;
}

}  // namespace

CEffect0001::CEffect0001() {
  lifetime = 180;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0001::Create(CManageD3D* environment) {
  Begin(environment, 0, nullptr);
  logo_ = MakePlane("logo", ScreenPicture("obj/tex_sys29.bmt"));
  return Created();
}

HRESULT CEffect0001::Draw() {
  const float w = g_pEffectD3D->GetScreenWidth();
  const float h = g_pEffectD3D->GetScreenHeight();
  const int f = frame;
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  if (f <= 30) {
    const float c = static_cast<float>(f) / 30.0f;
    // The slit takes a strip 320 / 30 pixels wide from the first row and moves it right by that
    // much each frame, while its screen x runs from w / 4 to 3w / 4; at frame 15 it samples 256 to
    // about 266.7 at x = w / 2.
    SetUv(logo_, Pixels(96.0f + 320.0f * c, 0.5f, 96.0f + 320.0f * (c + 1.0f / 30.0f), 64.5f));
    SetSize(logo_, 13.333333f, 80.0f);
    SetPosition(logo_, (0.5f + c) * w / 2.0f, h / 2.0f, 0.0f);
    draw.Render(logo_);
  } else if (f <= 60) {
    const float c = static_cast<float>(f - 30) / 30.0f;
    SetUv(logo_, Pixels(0.5f, 64.5f, 512.5f, 128.5f));
    SetSize(logo_, 640.0f, 80.0f);
    SetPosition(logo_, w / 2.0f, h / 2.0f, 0.0f);
    // One copy shrinks from three times its size while the other stays at size 1, both at alpha c;
    // at frame 45 the shrinking copy is at scale 2 and both are at half alpha.
    logo_->SetScale(3.0f - 2.0f * c);
    logo_->SetAlpha(c);
    draw.Render(logo_);
    // Frames after 60 set only the alpha, so they rely on the UV, size, position and scale of 1
    // left here.
    logo_->SetScale(1.0f);
    logo_->SetAlpha(c);
    draw.Render(logo_);
  } else if (f < 90) {
    // The additive double picture decays to one.
    logo_->SetAlpha(1.0f);
    draw.Render(logo_);
    logo_->SetAlpha(1.0f - static_cast<float>(f - 60) / 30.0f);
    draw.Render(logo_);
  } else if (f < 150) {
    logo_->SetAlpha(1.0f);
    draw.Render(logo_);
  } else if (f < 180) {
    logo_->SetAlpha(1.0f - static_cast<float>(f - 150) / 30.0f);
    draw.Render(logo_);
  }
  return 0;
}

HRESULT CEffectFade::Create(CManageD3D* environment, int duration, int packedColour) {
  Begin(environment, 0, nullptr);
  // Replaces the 60 that the 0010 and 0011 constructors set.
  lifetime = duration;
  const float w = environment->GetScreenWidth();
  const float h = environment->GetScreenHeight();
  // Each byte is divided by 256, so 0x804000 gives 0.5, 0.25 and 0; the alpha starts at 0, and
  // each Draw sets it.
  quad_ = MakePlane("quad", ScreenQuad()
                                .Size(w, h)
                                .At(w / 2.0f, h / 2.0f, 0.0f)
                                .Colour(static_cast<float>((packedColour >> 16) & 0xFF) / 256.0f,
                                        static_cast<float>((packedColour >> 8) & 0xFF) / 256.0f,
                                        static_cast<float>(packedColour & 0xFF) / 256.0f, 0.0f));
  return Created();
}

CEffect0010::CEffect0010() {
  lifetime = 60;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0010::Draw() {
  // Covered for the first two frames (values above 1 act as 1), then clearing.
  quad_->SetAlpha(1.0f - TimeFraction(frame - 2, lifetime));
  return DrawOrder(*this).Render(quad_).PartResult();
}

CEffect0011::CEffect0011() {
  lifetime = 60;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0011::Draw() {
  quad_->SetAlpha(Time());
  return DrawOrder(*this).Render(quad_).PartResult();
}

CEffect0101::CEffect0101() {
  lifetime = 200;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0101::Create(CManageD3D* environment, int round) {
  Begin(environment, 0, nullptr);
  // Round 1 picks digit cell 0 in Draw's digit step.
  picture_ = round - 1;
  caption_ = MakePlane("A", ScreenPicture("obj/tex_sys07.bmt"));
  line_ = MakePlane("B", ScreenPicture("obj/tex_sys07.bmt").Uv(Pixels(0, 400.5f, 512, 420.5f)).Size(800, 10));
  ring_ = MakePlane("C", ScreenPicture("obj/tex_sys30.bmt"));
  return Created();
}

HRESULT CEffect0101::Draw() {
  const int f = frame;
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  // Rings and lines are drawn additively; the blend changes back before the captions.
  draw.Blend(BLEND_ADD);
  // A blue ring opens behind the digit.
  if (f > 40 && f < 60) {
    const float t = static_cast<float>(f - 40) * 0.05f;
    SetColour(ring_, 1.0f - t, 1.0f - t, 1.0f, RingEnvelope(t));
    SetPosition(ring_, 650, 300, 0);
    SetSize(ring_, 1000.0f * t, 1000.0f * t);
    draw.Render(ring_);
  }
  // Five red rings close along the caption, one every four frames.
  if (f > 100 && f < 140) {
    for (int k = 0; k < 5; ++k) {
      // Ring k starts 4k frames after frame 100 and is skipped while t is outside 0 to 1; at frame
      // 110, ring 2 has t = 0.1 and size 450 at x 368, red shading toward white as it closes.
      const float t = static_cast<float>(f - 100 - 4 * k) * 0.05f;
      if (t < 0.0f || t > 1.0f) continue;
      SetColour(ring_, 1.0f, t, t, RingEnvelope(t));
      SetPosition(ring_, 188.0f + 90.0f * static_cast<float>(k), 300, 0);
      SetSize(ring_, 500.0f * (1.0f - t), 500.0f * (1.0f - t));
      draw.Render(ring_);
    }
  }
  // Three wide ellipses open at the centre.
  if (f > 150 && f < 185) {
    for (int d : {20, 25, 30}) {
      // Each ellipse opens over its own 20, 25 or 30 frames, so at frame 160 they are at t = 0.5,
      // 0.4 and about 0.33.
      const float t = static_cast<float>(f - 150) / static_cast<float>(d);
      if (t < 0.0f || t > 1.0f) continue;
      const float e = LineEnvelope(t);
      SetColour(ring_, 1.0f, e / 2.0f, e / 2.0f, e);
      SetPosition(ring_, 400, 300, 0);
      SetSize(ring_, 1250.0f * t, 625.0f * t);
      draw.Render(ring_);
    }
  }
  // The line sweeps across, blue and then red.
  if (f < 50) {
    const float t = static_cast<float>(f) * 0.02f;
    SetColour(line_, t, t, 1.0f, 1.0f);
    // x runs from -400 at t = 0 to 1168 at frame 49.
    SetPosition(line_, 1600.0f * t - 400.0f, 300, 0);
    draw.Render(line_);
  }
  if (f > 100 && f < 150) {
    const float t = static_cast<float>(f - 100) * 0.02f;
    SetColour(line_, 1.0f, t, t, 1.0f);
    SetPosition(line_, 1600.0f * t - 400.0f, 300, 0);
    draw.Render(line_);
  }
  // Two lines open above and below the last caption.
  if (f > 140 && f < 180) {
    const float t = static_cast<float>(f - 140) * 0.025f;
    const float e = LineEnvelope(t);
    SetColour(line_, 1.0f, e / 2.0f, e / 2.0f, e);
    SetSize(line_, 1600.0f * t, 50.0f * (1.0f - t));
    SetPosition(line_, 400, 380, 0);
    draw.Render(line_);
    SetPosition(line_, 400, 218, 0);
    draw.Render(line_);
  }
  // The captions with the effect's own blend mode.
  draw.Blend(blendMode);
  // Each caption opens over its first fifth and closes over its last fifth: 20 frames here, and 12
  // for the later 60-frame captions.
  if (f <= 99) {
    SetUv(caption_, Pixels(0.5f, 0.5f, 380.5f, 80.5f));
    ShowCaption(caption_, Caption(380, 100, static_cast<float>(f) / 100.0f, 0.2f));
    SetPosition(caption_, 320, 300, 0);
    draw.Render(caption_);
  }
  if (f >= 100 && f < 160) {
    SetUv(caption_, Pixels(0.5f, 240.5f, 410.5f, 320.5f));
    ShowCaption(caption_, Caption(410, 100, static_cast<float>(f - 100) / 60.0f, 0.2f));
    SetPosition(caption_, 400, 300, 0);
    draw.Render(caption_);
  }
  if (f >= 141) {
    SetUv(caption_, Pixels(0.5f, 320.5f, 390.5f, 400.5f));
    ShowCaption(caption_, Caption(390, 100, static_cast<float>(f - 140) / 60.0f, 0.2f));
    SetPosition(caption_, 400, 300, 0);
    draw.Render(caption_);
  }
  // The round's digit, with the alpha the caption left.
  if (f > 40 && f < 100) {
    SetUv(caption_, CellRect(CellGrid{5, 70, 80, 0, 80, 512, 512, 0.5f}, picture_));
    // Only the size is taken from Caption. In frames 41 to 99 the first caption has just set
    // caption_'s alpha, so the digit shares it; the UV set here is replaced before the next
    // frame's captions.
    const CaptionShape c = Caption(105, 120, static_cast<float>(f - 40) / 60.0f, 0.2f);
    SetSize(caption_, c.width, c.height);
    SetPosition(caption_, 630, 300, 0);
    draw.Render(caption_);
  }
  return 0;
}

CEffect0102::CEffect0102() {
  lifetime = 120;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0102::Create(CManageD3D* environment, int variant) {
  Begin(environment, 0, nullptr);
  variant_ = variant;
  caption_ = MakePlane("caption", ScreenPicture("obj/tex_sys09.bmt").At(400, 250, 0));
  return Created();
}

HRESULT CEffect0102::Draw() {
  const float t = static_cast<float>(frame) / 120.0f;
  // Any variant other than 0 picks the second row; edge 0.1 opens and closes the caption over 12
  // frames each.
  SetUv(caption_, variant_ == 0 ? Pixels(0.5f, 0.5f, 380.5f, 80.5f) : Pixels(0.5f, 80.5f, 380.5f, 160.5f));
  ShowCaption(caption_, Caption(475, 100, t, 0.1f));
  return DrawOrder(*this).Render(caption_).PartResult();
}

}  // namespace vq3
