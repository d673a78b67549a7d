/*
 * Gives the field objects one shared step. Each Update, when moving, adds speed_ to the
 * accumulator and calls the subclass's Animate, which places its meshes at the centre's current
 * value and turns, scrolls or fades them from the accumulator. The moving flag is recomputed from
 * hold only after that, so a hold stops the next step's motion, not the current one. Each Create
 * calls BeginField before it reads centre_, then sets speed_ (642 leaves it at 0) and builds its
 * meshes. Draw renders them through a DrawOrder with the depth test on.
 */
#include "virelquand/effect/field/field_objects.h"

#include <cmath>

namespace vq3 {

namespace {

// Degrees to radians (pi / 180), used to turn the accumulator-driven angles into radians for
// std::sin.
constexpr float kRadians = 0.0174532925f;

}  // namespace

CFieldObject::CFieldObject() {
  // Update puts the frame back to 0 before every Step, so this lifetime of 10 is never reached.
  lifetime = 10;
  blendMode = BLEND_ALPHA;
}

void CFieldObject::BeginField(CManageD3D* environment, int ownerKey, const float* centre) {
  // Begin gets a null position, so the effect's own vector is not the centre; the centre is kept
  // in centre_ and read again each step, so the object follows the caller's point as it moves.
  Begin(environment, ownerKey, nullptr);
  centre_ = FollowedPoint(centre);
}

HRESULT CFieldObject::Update() {
  if (moving_) {
    // With speedPercent 50 (speed_ 0.5), four moving steps bring the accumulator to 2.0.
    accumulator_ += speed_;
    Animate();
  }
  // Set after Animate, so a hold seen now takes effect on the next Update, and releasing it
  // restores motion one step later as well.
  moving_ = hold == 0 ? 1 : 0;
  // Never finishes: the frame goes back before each life step.
  frame = 0;
  return Step();
}

CEffect0621::CEffect0621() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0621::Create(CManageD3D* environment, int ownerKey, const float* centre, int, int height,
                            const float* colour) {
  BeginField(environment, ownerKey, centre);
  // With RandMod(10) giving 0 to 9, speed_ runs from 0.001 to 0.0019 per step.
  speed_ = static_cast<float>(RandMod(10)) * 0.0001f + 0.001f;
  // Between 1.0 and 0.71 (RandMod(30) at 29); it is used for both x and z.
  const float width = 1.0f - static_cast<float>(RandMod(30)) * 0.01f;
  // A height of 100 gives 7.5, less up to 0.024 (RandMod(25) at 24).
  const float tall = static_cast<float>(height) * 0.075f - static_cast<float>(RandMod(25)) * 0.001f;
  band_ = MakeMesh("band",
                   Mesh("obj/mod_f025.nmd").Colour(colour).At(centre_.Read()).Scale(width, tall, width));
  return Created();
}

void CEffect0621::Animate() {
  SetPosition(band_, centre_.Read());
  // The negative accumulator scrolls the texture towards -u, so the band drifts sideways while the
  // mesh itself stays still.
  Scroll(band_, -accumulator_, 0.0f);
}

HRESULT CEffect0621::Draw() {
  DrawOrder draw(*this);
  draw.ZTest(1).Render(band_);
  return draw.PartResult();
}

CEffect0631::CEffect0631() { blendMode = BLEND_ADD; }

HRESULT CEffect0631::Create(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent,
                            int scalePercent, const float* colour) {
  BeginField(environment, ownerKey, centre);
  // A speedPercent of 100 adds 1 per step; the accumulator is both the y rotation handed to
  // SetRotation and the phase of the alpha pulse.
  speed_ = static_cast<float>(speedPercent) * 0.01f;
  object_ = MakeMesh("object", Mesh("obj/mod_f063.nmd")
                                   .Colour(colour)
                                   .At(centre_.Read())
                                   .Scale(static_cast<float>(scalePercent) * 0.01f));
  return Created();
}

void CEffect0631::Animate() {
  SetPosition(object_, centre_.Read());
  SetRotation(object_, 0.0f, accumulator_, 0.0f);
  // Alpha is (sin(60a degrees) + 1) / 2, running from 0 to 1 with a period of 6 accumulator units;
  // at a = 1.5, sin 90 = 1 and the alpha is 1.
  object_->SetAlpha((std::sin(60.0f * accumulator_ * kRadians) + 1.0f) * 0.5f);
}

HRESULT CEffect0631::Draw() {
  DrawOrder draw(*this);
  draw.ZTest(1).Render(object_);
  return draw.PartResult();
}

CEffect0641::CEffect0641() { blendMode = BLEND_ADD; }

HRESULT CEffect0641::Create(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent, int,
                            const float*) {
  BeginField(environment, ownerKey, centre);
  speed_ = static_cast<float>(speedPercent) * 0.01f;
  const D3DXVECTOR3 at = centre_.Read();
  // A is pulled in to 0.95 in x and z and starts white at full alpha; Animate then overrides the
  // alpha each step.
  a_ = MakeMesh("A", Mesh("obj/mod_f080.nmd").Blend(BLEND_ADD).Colour(1, 1, 1, 1).At(at).Scale(0.95f, 1, 0.95f));
  // B and C load the same mesh file and differ only in how Animate turns and scrolls them.
  b_ = MakeMesh("B", Mesh("obj/mod_f082.nmd").Blend(BLEND_ALPHA).At(at));
  c_ = MakeMesh("C", Mesh("obj/mod_f082.nmd").Blend(BLEND_ALPHA).At(at));
  return Created();
}

void CEffect0641::Animate() {
  const float a = accumulator_;
  const D3DXVECTOR3 at = centre_.Read();
  SetPosition(a_, at);
  SetPosition(b_, at);
  SetPosition(c_, at);
  // The rates per accumulator unit: A turns 0.1 and scrolls v by 0.005, B turns 0.2 and scrolls
  // 0.015, and C turns 0.4 from -45 and scrolls 0.008.
  SetRotation(a_, 0.0f, 0.1f * a, 0.0f);
  Scroll(a_, 0.0f, 0.005f * a);
  // A's alpha stays between 0.5 and 1.0; at a = 18, sin 90 = 1 and the alpha is 1, while at a = 54
  // it is 0.5.
  a_->SetAlpha((std::sin(5.0f * a * kRadians) + 1.0f) * 0.25f + 0.5f);
  SetRotation(b_, 0.0f, 0.2f * a, 0.0f);
  Scroll(b_, 0.0f, 0.015f * a);
  SetRotation(c_, 0.0f, 0.4f * a - 45.0f, 0.0f);
  Scroll(c_, 0.0f, 0.008f * a);
}

HRESULT CEffect0641::Draw() {
  DrawOrder draw(*this);
  draw.ZTest(1).Blend(BLEND_ADD).Render(a_);
  draw.Blend(BLEND_ALPHA).Render(b_);
  // C in pass 3 under the alpha blend (one file with B, so B's texture).
  draw.Pass(BLEND_ADD).Render(c_);
  return draw.Result();
}

CEffect0642::CEffect0642() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0642::Create(CManageD3D* environment, int ownerKey, const float* centre) {
  // No speed is given, so speed_ stays 0 and the accumulator never grows; Animate only keeps the
  // mesh under the centre.
  BeginField(environment, ownerKey, centre);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_f081.nmd").At(centre_.Read()));
  return Created();
}

// Until the first moving Update the mesh sits at the centre itself, as Create placed it; from then
// on it is re-placed 2 below the centre's current value.
void CEffect0642::Animate() { SetPosition(mesh_, centre_.Read() + D3DXVECTOR3(0.0f, -2.0f, 0.0f)); }

HRESULT CEffect0642::Draw() {
  DrawOrder draw(*this);
  // Alone among these objects it writes depth as well as testing it.
  draw.ZWrite(1).ZTest(1).Render(mesh_);
  return draw.PartResult();
}

}  // namespace vq3
