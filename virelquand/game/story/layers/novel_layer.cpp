/*
 * Drives one picture slot. Loading builds a plane and its textures through the environment's
 * texture manager. Each Set...To call stores a target in a LayerMotion and pushes the value to the
 * plane only when it applies at once. Update steps every motion and the shake once per frame and
 * pushes only what moved. Draw picks one of three stage setups (mask, overlay or picture alone),
 * and the overlay path takes up to three passes. The environment must be set before loading or
 * drawing; size, position, angle and scale outlive Clear and LoadPicture, which builds its plane
 * from them.
 */
#include "virelquand/game/story/layers/novel_layer.h"

#include <cstdio>
#include <new>

#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "common/core/vertex_types.h"
#include "common/files/ext_file.h"

namespace vq3 {

namespace {

constexpr float kWholeTexture[4] = {0.0f, 0.0f, 1.0f, 1.0f};

void Copy(const LayerRect& r, float (&out)[4]) {
  out[0] = r.l;
  out[1] = r.t;
  out[2] = r.r;
  out[3] = r.b;
}

LayerRect RectOf(const float (&v)[4]) { return LayerRect{v[0], v[1], v[2], v[3]}; }

// One stage's colour and alpha operations with their arguments.
struct StageSetup {
  DWORD colourOp, colourArg1, colourArg2;
  DWORD alphaOp, alphaArg1, alphaArg2;
};

void SetStage(CManageD3D& env, DWORD stage, const StageSetup& s) {
  env.ChangeTextureStageState(stage, D3DTSS_COLOROP, s.colourOp);
  env.ChangeTextureStageState(stage, D3DTSS_COLORARG1, s.colourArg1);
  env.ChangeTextureStageState(stage, D3DTSS_COLORARG2, s.colourArg2);
  env.ChangeTextureStageState(stage, D3DTSS_ALPHAOP, s.alphaOp);
  env.ChangeTextureStageState(stage, D3DTSS_ALPHAARG1, s.alphaArg1);
  env.ChangeTextureStageState(stage, D3DTSS_ALPHAARG2, s.alphaArg2);
}

// Disabling a stage's colour operation ends the texture cascade there, so later stages are
// ignored.
void StageOff(CManageD3D& env, DWORD stage) {
  env.ChangeTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
  env.ChangeTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void Addressing(CManageD3D& env, DWORD stage, DWORD mode) {
  env.ChangeTextureStageState(stage, D3DTSS_ADDRESSU, mode);
  env.ChangeTextureStageState(stage, D3DTSS_ADDRESSV, mode);
}

// Stage 0: the picture times the diffuse colour, in colour and alpha.
constexpr StageSetup kPictureTimesDiffuse = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                             D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};

// Every caller that sets factors also switches blending on; DrawWithOverlay puts the mode's own
// states back afterward.
void SetBlendFactors(CManageD3D& env, DWORD source, DWORD destination) {
  env.ChangeRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  env.ChangeRenderState(D3DRS_SRCBLEND, source);
  env.ChangeRenderState(D3DRS_DESTBLEND, destination);
}

}  // namespace

// Starts as a 32 × 32 opaque white quad at the origin showing its whole texture; LoadPicture later
// makes it transparent.
CNovelLayer::CNovelLayer()
    : size({32.0f, 32.0f}),
      pictureRect(kWholeTexture),
      maskRect(kWholeTexture),
      overlayRect(kWholeTexture),
      position({0.0f, 0.0f, 0.0f}),
      angle({0.0f}),
      scale({1.0f}),
      colour({1.0f, 1.0f, 1.0f, 1.0f}) {}

CNovelLayer::~CNovelLayer() { Clear(); }

// Without an archive object, and unless bmtOnly is set, the name ends as ".bma".
void CNovelLayer::PictureName(int picture, bool bmtOnly, char (&name)[32]) {
  std::snprintf(name, sizeof name, "obj/tex_nv%04d.bmt", picture);
  if (bmtOnly || (g_pExtFile && g_pExtFile->Exists(name))) return;
  std::snprintf(name, sizeof name, "obj/tex_nv%04d.bma", picture);
}

// The number is zeroed before the release, so a failed release or a missing environment still
// leaves the layer holding no texture. 0 means there is nothing to release.
HRESULT CNovelLayer::ReleaseTexture(int& number) {
  if (number == 0) return S_OK;
  const int held = number;
  number = 0;
  if (!environment || FAILED(environment->GetTextureManager()->ReleaseTexture(held))) return E_FAIL;
  return S_OK;
}

// A picture not above 0 succeeds and leaves number and texels as they were; the callers have
// already released the number to 0. On failure the number is 0 again.
HRESULT CNovelLayer::LoadTexture(int picture, bool bmtOnly, int& number, float (&texels)[2]) {
  if (picture <= 0) return S_OK;
  if (!environment) return E_FAIL;
  char name[32];
  PictureName(picture, bmtOnly, name);
  CManageTexture* textures = environment->GetTextureManager();
  if (FAILED(textures->GetTexture(&number, name))) {
    number = 0;
    return E_FAIL;
  }
  textures->GetTextureSize(texels, number);
  return S_OK;
}

HRESULT CNovelLayer::LoadPicture(int picture) {
  // Clear runs first, so a new picture also drops the mask, the overlay, the shake and overlay
  // following. A failed release there stops the load.
  if (FAILED(Clear()) || !environment) return E_FAIL;
  plane = new (std::nothrow) CD3DSquare;
  if (!plane) return E_FAIL;
  const float diffuse[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  HRESULT created;
  // Pictures get two coordinate sets, the second for a mask or overlay; an untextured quad gets
  // none. Both use the current size and position, without the shake offset.
  if (picture > 0) {
    char name[32];
    PictureName(picture, false, name);
    created = plane->Create(environment, VERTEXTYPE_TLV_T2, size.current, position.current, nullptr, diffuse,
                            BLEND_ALPHA, name, 0);
  } else {
    created = plane->Create(environment, VERTEXTYPE_TLV, size.current, position.current, nullptr, diffuse, BLEND_ALPHA,
                            nullptr, 0);
  }
  if (FAILED(created)) {
    delete plane;
    plane = nullptr;
    return E_FAIL;
  }
  // pictureSize is refreshed only for a texture number other than 0, so an untextured quad keeps
  // the previous picture's size.
  pictureTexture = plane->GetTextureIndex();
  inUse = true;
  blendMode = BLEND_ALPHA;
  // A new plane shows its whole texture, at the layer's angle and scale, unseen.
  pictureRect.Reset(kWholeTexture);
  // Any tint and any colour motion in progress are discarded as well.
  colour.Reset({1.0f, 1.0f, 1.0f, 0.0f});
  plane->SetAngle(angle.current[0]);
  plane->SetScale(scale.current[0]);
  if (pictureTexture != 0) environment->GetTextureManager()->GetTextureSize(pictureSize, pictureTexture);
  return S_OK;
}

HRESULT CNovelLayer::LoadMask(int picture) {
  if (FAILED(ReleaseTexture(maskTexture))) return E_FAIL;
  float texels[2];
  // The mask always uses the ".bmt" name, and its texel size is not kept.
  if (FAILED(LoadTexture(picture, true, maskTexture, texels))) return E_FAIL;
  maskRect.Reset(kWholeTexture);
  return S_OK;
}

HRESULT CNovelLayer::LoadOverlay(int picture) {
  if (FAILED(ReleaseTexture(overlayTexture))) return E_FAIL;
  // overlaySize changes only when an overlay loads; removing the overlay keeps the last size.
  if (FAILED(LoadTexture(picture, false, overlayTexture, overlaySize))) return E_FAIL;
  overlayRect.Reset(kWholeTexture);
  return S_OK;
}

void CNovelLayer::PushPosition() {
  if (!plane) return;
  float dx, dy;
  // The shake offset is added to x and y only; z stays as moved.
  shake.Offset(dx, dy);
  const float at[3] = {position.current[0] + dx, position.current[1] + dy, position.current[2]};
  plane->SetPosition(at);
}

void CNovelLayer::FollowPicture() {
  // Nothing happens while not following, without an overlay, or when a size is not above 0; the
  // overlay rectangle then stays as it was.
  if (!overlayFollows || overlayTexture == 0) return;
  LayerRect derived;
  if (!DeriveOverlayRect(RectOf(pictureRect.current), pictureSize[0], pictureSize[1], overlaySize[0], overlaySize[1],
                         derived))
    return;
  float values[4];
  Copy(derived, values);
  // The values are stored as reached with no step, so a motion begun by SetOverlayUVTo stops once
  // the picture rectangle moves. They go to coordinate set 1.
  for (int i = 0; i < 4; ++i) {
    overlayRect.current[i] = values[i];
    overlayRect.step[i] = 0.0f;
  }
  if (plane) plane->SetUV(values, 1);
}

HRESULT CNovelLayer::SetSizeTo(float width, float height, int frames) {
  // MoveTo returns true only for frames 0 or below; otherwise Update carries the value to the
  // plane frame by frame. Without a plane the values are still stored, and with frames 0 the next
  // LoadPicture builds its plane at them.
  if (size.MoveTo({width, height}, frames) && plane) plane->SetSize(size.current);
  return S_OK;
}

HRESULT CNovelLayer::SetPositionTo(float x, float y, float z, int frames) {
  // PushPosition adds the current shake offset and does nothing without a plane.
  if (position.MoveTo({x, y, z}, frames)) PushPosition();
  return S_OK;
}

HRESULT CNovelLayer::SetAngleTo(float degrees, int frames) {
  if (angle.MoveTo({degrees}, frames) && plane) plane->SetAngle(angle.current[0]);
  return S_OK;
}

HRESULT CNovelLayer::SetScaleTo(float factor, int frames) {
  if (scale.MoveTo({factor}, frames) && plane) plane->SetScale(scale.current[0]);
  return S_OK;
}

HRESULT CNovelLayer::SetColourTo(float r, float g, float b, float a, int frames) {
  if (colour.MoveTo({r, g, b, a}, frames) && plane) plane->SetDiffuse(colour.current);
  return S_OK;
}

HRESULT CNovelLayer::SetAlphaTo(float alpha, int frames) {
  // An immediate alpha zeroes every colour step, so a running red, green or blue fade stops where
  // it stands.
  if (colour.MoveOneTo(3, alpha, frames) && plane) plane->SetDiffuse(colour.current);
  return S_OK;
}

HRESULT CNovelLayer::SetUVTo(const LayerRect& rect, int frames) {
  float values[4];
  Copy(rect, values);
  // FollowPicture runs here on immediate changes, and in Update on every stepped frame.
  if (pictureRect.MoveTo(values, frames) && plane) {
    plane->SetUV(pictureRect.current, 0);
    FollowPicture();
  }
  return S_OK;
}

HRESULT CNovelLayer::SetMaskUVTo(const LayerRect& rect, int frames) {
  // Without a mask the call is dropped, not stored.
  if (maskTexture == 0) return S_OK;
  float values[4];
  Copy(rect, values);
  if (maskRect.MoveTo(values, frames) && plane) plane->SetUV(maskRect.current, 1);
  return S_OK;
}

HRESULT CNovelLayer::SetOverlayUVTo(const LayerRect& rect, int frames) {
  if (overlayTexture == 0) return S_OK;
  float values[4];
  Copy(rect, values);
  if (overlayRect.MoveTo(values, frames) && plane) plane->SetUV(overlayRect.current, 1);
  return S_OK;
}

HRESULT CNovelLayer::SetExtent(float left, float top, float right, float bottom, int flag) {
  // The extent goes straight to the plane and is not kept, so a plane made by a later LoadPicture
  // lacks it.
  if (flag != 0 || !plane) return S_OK;
  const float extent[4] = {left, top, right, bottom};
  plane->SetExtent(extent);
  return S_OK;
}

HRESULT CNovelLayer::SetBlendMode(int mode) {
  // This compares the stored mode, not the plane's; LoadPicture sets the stored mode back to
  // BLEND_ALPHA.
  if (mode == blendMode) return S_OK;
  blendMode = mode;
  if (plane) plane->SetBlendMode(mode);
  return S_OK;
}

HRESULT CNovelLayer::SetShake(int kind, float amplitudeX, float amplitudeY, int speed, int frames) {
  // Any kind is accepted. A kind other than 0, 1 or 2 still counts its frames but gives an offset
  // of 0.
  shake.kind = kind;
  shake.amplitudeX = amplitudeX;
  shake.amplitudeY = amplitudeY;
  shake.speed = speed;
  shake.frames = frames;
  // The counter restarts, so a new shake replaces a running one.
  shake.counter = 0;
  return S_OK;
}

HRESULT CNovelLayer::Clear() {
  HRESULT result = S_OK;
  // Both releases are tried and the plane is freed even when one fails; the result then reports
  // E_FAIL.
  if (FAILED(ReleaseTexture(maskTexture))) result = E_FAIL;
  if (FAILED(ReleaseTexture(overlayTexture))) result = E_FAIL;
  delete plane;
  plane = nullptr;
  pictureTexture = 0;
  inUse = false;
  overlayFollows = false;
  shake = LayerShake{};
  return result;
}

HRESULT CNovelLayer::Update() {
  // The shake steps first, even for a layer not in use, so its frames pass while nothing is shown.
  const bool shaking = shake.Step();
  if (!inUse || !plane) return S_OK;
  if (size.Reach()) plane->SetSize(size.current);
  // The picture rectangle steps before the overlay's. FollowPicture zeroes the overlay steps, so
  // the overlay's Reach below finds nothing to move.
  if (pictureRect.Reach()) {
    plane->SetUV(pictureRect.current, 0);
    FollowPicture();
  }
  // Mask and overlay both write coordinate set 1; with both present, the overlay's value is
  // written last whenever it moves.
  if (maskTexture != 0 && maskRect.Reach()) plane->SetUV(maskRect.current, 1);
  if (overlayTexture != 0 && overlayRect.Reach()) plane->SetUV(overlayRect.current, 1);
  // A shake that has ended leaves the plane at its last offset until the
  // position next moves.
  if (position.Reach() || shaking) PushPosition();
  if (angle.Reach()) plane->SetAngle(angle.current[0]);
  if (scale.Reach()) plane->SetScale(scale.current[0]);
  if (colour.Reach()) plane->SetDiffuse(colour.current);
  return S_OK;
}

HRESULT CNovelLayer::Draw() {
  // Nothing is drawn at alpha 0 or below, which is how a freshly loaded picture starts.
  if (!inUse || !plane || colour.current[3] <= 0.0f) return S_OK;
  if (!environment) return E_FAIL;
  CManageD3D& env = *environment;
  CManageTexture* textures = env.GetTextureManager();
  env.ChangeBlendMode(blendMode);
  // A mask takes precedence over an overlay: with both loaded, the overlay is not drawn.
  if (maskTexture != 0) {
    // The picture times the colour, its alpha times the mask's (sampled with wrapping).
    SetStage(env, 0, kPictureTimesDiffuse);
    // Stage 1 passes the colour on and multiplies the alpha by the mask's alpha.
    SetStage(env, 1, {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT});
    Addressing(env, 1, D3DTADDRESS_WRAP);
    StageOff(env, 2);
    if (FAILED(textures->SetTexture(pictureTexture, 0)) || FAILED(textures->SetTexture(maskTexture, 1))) return E_FAIL;
    return plane->Render();
  }
  if (overlayTexture != 0) return DrawWithOverlay();
  SetStage(env, 0, kPictureTimesDiffuse);
  StageOff(env, 1);
  if (FAILED(textures->SetTexture(pictureTexture, 0))) return E_FAIL;
  return plane->Render();
}

// The overlay painted over the picture where it is opaque, the whole then
// times the colour, with the picture's alpha: colour × mix(picture, overlay,
// overlay alpha). The device combines two texture stages, one too few for
// that product. An untinted layer needs no product and is drawn at once; a
// tinted one in the alpha and additive blend modes is drawn in passes whose
// sum is exactly that blend: the background darkened by the alpha (alpha
// blend only), then colour × picture added with alpha × (1 - overlay alpha),
// then colour × overlay added with alpha × overlay alpha. A tinted layer in
// the other blend modes is drawn at once with the tint on the picture alone.
HRESULT CNovelLayer::DrawWithOverlay() {
  CManageD3D& env = *environment;
  CManageTexture* textures = env.GetTextureManager();
  // Both textures are bound once for all passes; the overlay is sampled with clamping, unlike the
  // wrapped mask.
  if (FAILED(textures->SetTexture(pictureTexture, 0)) || FAILED(textures->SetTexture(overlayTexture, 1))) return E_FAIL;
  Addressing(env, 1, D3DTADDRESS_CLAMP);
  StageOff(env, 2);
  const float* c = colour.current;
  // Only the colour channels count as tint; alpha is applied on every path.
  const bool tinted = c[0] != 1.0f || c[1] != 1.0f || c[2] != 1.0f;
  if (!tinted || (blendMode != BLEND_ALPHA && blendMode != BLEND_ADD)) {
    SetStage(env, 0, kPictureTimesDiffuse);
    // Stage 1 gives overlay × its alpha + current × (1 - its alpha), and keeps the current alpha.
    SetStage(env, 1,
             {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT});
    return plane->Render();
  }
  HRESULT result = S_OK;
  if (blendMode == BLEND_ALPHA) {
    // Pass 1 uses source factor zero and destination factor 1 - source alpha, where the source
    // alpha is picture alpha × diffuse alpha.
    SetBlendFactors(env, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA);
    SetStage(env, 0, kPictureTimesDiffuse);
    StageOff(env, 1);
    result = plane->Render();
  }
  // Each later pass runs only while the earlier ones succeeded; the first failure is returned.
  if (SUCCEEDED(result)) {
    SetBlendFactors(env, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    SetStage(env, 0, kPictureTimesDiffuse);
    // Pass 2 gives colour picture × diffuse; its alpha is that product times 1 - overlay alpha,
    // via the complemented argument.
    SetStage(env, 1,
             {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT,
              D3DTA_CURRENT});
    result = plane->Render();
  }
  if (SUCCEEDED(result)) {
    // Pass 3: stage 0 takes the diffuse colour alone, and stage 1 multiplies it by the overlay and
    // the alpha by the overlay's alpha.
    SetStage(env, 0, {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE});
    SetStage(env, 1, {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT});
    result = plane->Render();
  }
  // The environment's blend states again as its blend mode names them.
  env.SetBlendMode(blendMode);
  return result;
}

}  // namespace vq3
