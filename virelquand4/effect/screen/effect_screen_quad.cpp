/*
 * Builds full-screen effects on a single plane made by CEffectScreenQuad::CreatePlane. Begin takes
 * the current `key`, so subclasses set `key` before calling it, and the plane is centred on the
 * screen. Each Update calls Step and then sets the plane's alpha, colour, UV, angle or size for
 * the frame before calling its Update. 0520 also reads a value through a pointer its owner
 * supplies via SetTarget. Only while that value is nonzero does it keep extending its own
 * lifetime.
 */
#include "virelquand4/effect/screen/effect_screen_quad.h"

#include "platform/core/crt_rand.h"
#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

namespace {
const float kOpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Copies four floats, using opaque black when from is null.
void CopyColour(float to[4], const float* from) {
  const float* source = from ? from : kOpaqueBlack;
  for (int i = 0; i < 4; ++i) to[i] = source[i];
}
}  // namespace

// ---- CEffectScreenQuad -----------------------------------------------------

CEffectScreenQuad::CEffectScreenQuad() {
  lifetime = 20;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffectScreenQuad::CreatePlane(CManageD3D* environment, int vertexType, float width, float height,
                                       const float* colour, const char* texture) {
  // Begin uses the member key, so callers that need a particular key (0520, 0138) set it before
  // this call.
  Begin(environment, key, nullptr);
  screenWidth_ = environment->GetScreenWidth();
  screenHeight_ = environment->GetScreenHeight();
  vq4::PlaneDesc quad = vq4::ScreenPlane(texture);
  quad.vertexType = vertexType;
  quad.At(screenWidth_ * 0.5f, screenHeight_ * 0.5f, 0.0f).Size(width, height).Colour(colour);
  plane_ = MakePlane("quad", quad);
  return Created();
}

HRESULT CEffectScreenQuad::Create(CManageD3D* environment, int life, const float* colour) {
  // The lifetime is set before CreatePlane, overriding the default of 20.
  lifetime = life;
  return CreatePlane(environment, VERTEXTYPE_TLV, environment->GetScreenWidth(), environment->GetScreenHeight(),
                     colour ? colour : kOpaqueBlack, nullptr);
}

HRESULT CEffectScreenQuad::Draw() { return vq4::DrawOrder(g_pEffectD3D).Depth(0, 0).Render(plane_).PartResult(); }

// ---- fades -------------------------------------------------------------------

CEffect0010::CEffect0010() { lifetime = 0; }

HRESULT CEffect0010::Update() {
  if (int done = Step()) return done;
  // Above 1 for the first two frames; the device saturates it.
  GetPlane()->SetAlpha(1.0f - static_cast<float>(frame - 2) / static_cast<float>(lifetime));
  GetPlane()->Update();
  return 0;
}

CEffect0011::CEffect0011() { lifetime = 0; }

HRESULT CEffect0011::Update() {
  if (int done = Step()) return done;
  // Alpha rises from 0 to 1 over the life.
  GetPlane()->SetAlpha(vq4::TimeFraction(*this));
  GetPlane()->Update();
  return 0;
}

// ---- colour quads under the envelope ----------------------------------------

CEffect0503::CEffect0503() = default;

HRESULT CEffect0503::Create(CManageD3D* environment, int life, const float* colour) {
  // The colour is kept for Update's scaling; the base receives this copy, so a null colour has
  // already become black.
  CopyColour(colour_, colour);
  return CEffectScreenQuad::Create(environment, life, colour_);
}

HRESULT CEffect0503::Update() {
  if (int done = Step()) return done;
  // The colour's own alpha is the ceiling of the envelope.
  GetPlane()->SetAlpha(vq4::EdgeEnvelope(frame, lifetime) * colour_[3]);
  GetPlane()->Update();
  return 0;
}

CEffect0505::CEffect0505() { blendMode = BLEND_DEST_COLOR; }

HRESULT CEffect0505::Update() {
  if (int done = Step()) return done;
  const float e = vq4::EdgeEnvelope(frame, lifetime);
  // At e = 0.5 the RGB is halved and the alpha is half the colour's.
  const float colour[4] = {e * colour_[0], e * colour_[1], e * colour_[2], (1.0f - e) * colour_[3]};
  GetPlane()->SetDiffuse(colour);
  GetPlane()->Update();
  return 0;
}

// 506 differs from 505 only in its blend mode, as 507 differs from 503.
CEffect0506::CEffect0506() { blendMode = BLEND_INV_DEST_COLOR; }

CEffect0507::CEffect0507() { blendMode = BLEND_ADD; }

// ---- CEffect0520 -------------------------------------------------------------

CEffect0520::CEffect0520() = default;

void CEffect0520::SizeForAngle(float size[2]) const {
  const float angle = vector_[2];
  // The comparisons are exact, so 89.9 degrees falls to the covering square; at 45 degrees that
  // square is 1.25W on a side.
  if (angle == 0.0f) {
    size[0] = screenWidth_;
    size[1] = screenHeight_;
  } else if (angle == 90.0f || angle == -90.0f) {
    size[0] = screenHeight_;
    size[1] = screenWidth_;
  } else {
    size[0] = size[1] = 1.25f * screenWidth_;
  }
}

void CEffect0520::ApplyMirror(int mirror) {
  // Mirror 0 keeps the angle, and mirror 1 turns it into 180 - angle; for example 30 becomes 150.
  GetPlane()->SetAngle(static_cast<float>(1 - 2 * mirror) * vector_[2] + 180.0f * static_cast<float>(mirror));
}

HRESULT CEffect0520::Create(CManageD3D* environment, int ownerKey, const float* vector, const float* colour,
                            int mirror) {
  // key is set before CreatePlane because Begin reads it there.
  key = ownerKey;
  lifetime = 10;
  // A missing vector counts as (0, 0, 0) rather than being read through.
  for (int i = 0; i < 3; ++i) vector_[i] = vector ? vector[i] : 0.0f;
  // The colour is copied first, so the plane is built from the copy.
  CopyColour(colour_, colour);
  screenWidth_ = environment->GetScreenWidth();
  screenHeight_ = environment->GetScreenHeight();
  float size[2];
  SizeForAngle(size);
  // Any failure from CreatePlane comes back as E_FAIL.
  if (FAILED(CreatePlane(environment, VERTEXTYPE_TLV_T, size[0], size[1], colour_, "obj/tex_sys23.bmt"))) {
    return E_FAIL;
  }
  // The mirror can only be applied once the plane exists, because ApplyMirror works through
  // GetPlane.
  ApplyMirror(mirror);
  return 0;
}

HRESULT CEffect0520::SetTarget(void* pointer, int type) {
  // Type 0 accepts null; a null source makes Update return 0 without stepping.
  if (type == 0) {
    source_ = static_cast<const int*>(pointer);
    return 0;
  }
  if (!pointer) return 0;  // nothing to read
  // Only the stored vector changes here; the plane's angle and size follow it only at the next
  // type 2 call.
  if (type == 1) {
    const float* v = static_cast<const float*>(pointer);
    for (int i = 0; i < 3; ++i) vector_[i] = v[i];
  } else if (type == 2) {
    // The mirror's value is not stored; the size is recomputed from the angle in vector_[2].
    ApplyMirror(*static_cast<const int*>(pointer));
    float size[2];
    SizeForAngle(size);
    GetPlane()->SetSize(size);
  } else if (type == 3) {
    CopyColour(colour_, static_cast<const float*>(pointer));
    GetPlane()->SetDiffuse(colour_);
  }
  // An unknown type, or a null pointer for types 1 to 3, changes nothing and still returns 0.
  return 0;
}

HRESULT CEffect0520::Update() {
  if (!source_) return 0;  // neither ages nor changes until it has a source
  // Only a negative Step result stops the effect here.
  if (Step() < 0) return E_FAIL;
  const int v = *source_;
  // A value of 0 returns 1 at once, with the plane left as it was.
  if (v == 0) return 1;
  lifetime = frame + 10;  // never ends by age while the value lasts
  // w rises and falls around a peak at 1000: v = 500 and v = 1500 both give 500, and v = 1000
  // gives alpha 0.75 times the colour's alpha.
  const int w = v <= 1000 ? v : 2000 - v;
  GetPlane()->SetAlpha(colour_[3] * static_cast<float>(w) * 0.00075f);
  const float f = static_cast<float>(frame);
  // u shifts by 0.05 a frame, one full width every 20 frames.
  const float rectangle[4] = {-0.05f * f, 0.0f, 1.0f - 0.05f * f, 1.0f};
  GetPlane()->SetUV(rectangle, 0);
  GetPlane()->Update();
  return 0;
}

// ---- CEffect0138 -------------------------------------------------------------

CEffect0138::CEffect0138() { blendMode = BLEND_ADD; }

HRESULT CEffect0138::Create(CManageD3D* environment) {
  // The flash is keyless, set before CreatePlane reads the key.
  key = -1;
  return CreatePlane(environment, VERTEXTYPE_TLV_T, environment->GetScreenWidth(), environment->GetScreenHeight(),
                     kWhite, "obj/tex_sys37.bmt");
}

HRESULT CEffect0138::Update() {
  if (int done = Step()) return done;
  const float t = vq4::TimeFraction(*this);
  CD3DSquare* plane = GetPlane();
  // Alpha reaches 1 at t = 0.2 and holds there, since nothing is set between 0.2 and 0.75; it
  // falls after 0.75, so t = 0.875 gives 0.5.
  if (t <= 0.2f) {
    plane->SetAlpha(5.0f * t);
  } else if (t > 0.75f) {
    plane->SetAlpha(4.0f * (1.0f - t));
  }
  // The scale shrinks from 1.5 to 1.0 over the life.
  plane->SetScale(1.5f - 0.5f * t);
  const int r = vq4::RandMod(4);
  static const float kAngles[4] = {0.0f, 180.0f, 90.0f, 270.0f};
  plane->SetAngle(kAngles[r]);
  // Cases 0 and 1 are upright or a half turn and keep (W, H); cases 2 and 3 are quarter turns and
  // swap the sides so the plane still covers the screen.
  const float size[2] = {r < 2 ? screenWidth_ : screenHeight_, r < 2 ? screenHeight_ : screenWidth_};
  plane->SetSize(size);
  plane->Update();
  return 0;
}

}  // namespace vq4
