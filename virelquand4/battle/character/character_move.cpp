// The body's step ("キャラクターの更新"): timers, gravity and ground friction,
// turning and moving, and the skinned mesh; then the coordinate adjustment
// that makes bones, points, hurt spheres and weapons follow the body.
#include "virelquand4/battle/character/character.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "common/core/ground_friction.h"

namespace vq4 {

namespace {

// One logic step in seconds, as the mesh advances.
constexpr float kStepSeconds = 1.0f / 60.0f;
// The highest a body rises.
constexpr float kCeiling = 250.0f;

// The colour of a point's hurt sphere: point 0 while evading, then by the
// stun counter, red for the point last hit.
void HurtColour(const CCharacter& c, std::size_t index, const CharacterPoint& p, float* rgb) {
  auto set = [rgb](float r, float g, float b) {
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
  };
  if (index == 0) {
    if (c.evadeCounter > 0) {
      set(1.0f, 1.0f, 1.0f);
    } else {
      set(1.0f, 0.0f, 0.0f);
    }
    return;
  }
  if (p.hit != 0) {
    set(1.0f, 0.0f, 0.0f);
  } else if (c.stunCounter == 0) {
    set(0.0f, 0.0f, 1.0f);
  } else if (c.stunCounter == 1) {
    set(0.0f, 1.0f, 0.5f);
  } else if (c.stunCounter == 2) {
    set(0.5f, 1.0f, 0.0f);
  } else {
    set(1.0f, 0.0f, 0.5f);
  }
}

}  // namespace

HRESULT CCharacter::Update() {
  for (int& timer : stepTimers) {
    if (timer > 0) --timer;
  }
  if (voiceCooldown > 0) --voiceCooldown;

  if (updateEnabled == 0) return S_OK;
  if (pauseCounter > 0) {
    // A paused body only goes on breathing.
    return skin && FAILED(skin->Advance(0.016666668f)) ? E_FAIL : S_OK;
  }

  if (velocityTimer > 0) --velocityTimer;

  if (gravityFlag != 0 && followed == nullptr) {
    acceleration.y = gravity;
    velocity += acceleration / 60.0f;
    if (position.y <= 0.0f && velocityTimer == 0) {
      const float slowing = friction / 60.0f;
      velocity.x = vq::SlowedTowardZero(velocity.x, slowing);
      velocity.z = vq::SlowedTowardZero(velocity.z, slowing);
    }
  }

  // The angular velocity turns the body; the velocity keeps its world direction.
  if ((angularVelocity.x != 0.0f || angularVelocity.y != 0.0f || angularVelocity.z != 0.0f) && rotationTimer > 0) {
    rotation += angularVelocity;
    const D3DXVECTOR3 unturn(0.0f, -angularVelocity.y, 0.0f);
    const D3DXVECTOR3 before = velocity;
    RotateVector(&velocity, &before, &unturn);
    rotationChanged = 1;
    if (--rotationTimer == 0) angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  }

  if (followed != nullptr) {
    // The own follow point is carried onto the followed point.
    const D3DXVECTOR3 gap = *followed - PointFor(followPoint).world;
    position += gap;
    if (--followTimer <= 0) followed = nullptr;
    positionChanged = 1;
  } else {
    const D3DXVECTOR3 facing(0.0f, rotation.y, 0.0f);
    D3DXVECTOR3 world;
    RotateVector(&world, &velocity, &facing);
    position.y += world.y / 60.0f;
    if (position.y > kCeiling) position.y = kCeiling;
    if (position.y <= 0.0f) {
      position.y = 0.0f;
      velocity.y = 0.0f;
    }
    position.x += world.x / 60.0f;
    position.z += world.z / 60.0f;
    if (world.x != 0.0f || world.y != 0.0f || world.z != 0.0f) positionChanged = 1;
  }

  if (skin) {
    if (positionChanged != 0) {
      RoundVector(&position);
      skin->SetPosition(&position);
    }
    if (rotationChanged != 0) {
      RoundVector(&rotation);
      skin->SetRotation(&rotation);
    }
    if (FAILED(skin->Advance(kStepSeconds))) return E_FAIL;
    D3DXMATRIX m;
    CharacterPoint& centre = points[static_cast<std::size_t>(centrePoint)];
    if (skin->GetBoneMatrix(&m, static_cast<DWORD>(centre.bone)) != nullptr)
      centre.world = D3DXVECTOR3(m._41, m._42, m._43);
  }

  positionChanged = 0;
  rotationChanged = 0;
  if (position.y > 0.0f) actionFlags |= 0x4;
  return S_OK;
}

HRESULT CCharacter::AdjustCoordinates() {
  if (!skin) return S_OK;
  // A position or turn set from outside (the battle's push) reaches the bones.
  if (positionChanged != 0 || rotationChanged != 0) {
    if (positionChanged != 0) skin->SetPosition(&position);
    if (rotationChanged != 0) skin->SetRotation(&rotation);
    if (FAILED(skin->Advance(0.0f))) return E_FAIL;
  }

  UpdatePoints();
  if (showHurtRange != 0) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      CharacterPoint& p = points[i];
      if (!p.plane) continue;
      const bool hidden = (p.kind == 1 && (actionFlags & 0x1) == 0) || (p.kind == 2 && (actionFlags & 0x2) == 0);
      p.plane->SetVisible(hidden ? 0 : 1);
      if (hidden) continue;
      float colour[4];
      HurtColour(*this, i, p, colour);
      colour[3] = p.plane->GetDiffuse()[3];
      p.plane->SetDiffuse(colour);
      p.plane->SetPosition(&p.world.x);
      p.plane->Update();
    }
  }

  for (CharacterWeapon& w : weapons) {
    if (!w.mesh || w.alpha <= 0.0f) continue;
    D3DXMATRIX bone;
    if (skin->GetBoneMatrix(&bone, static_cast<DWORD>(points[static_cast<std::size_t>(w.point)].bone)) == nullptr)
      continue;
    w.world = w.local * bone;
    w.mesh->SetMatrix(&w.world);
    if (w.alphaSpeed != 0.0f) w.mesh->SetAlpha(w.alpha);
    w.mesh->Update();
  }

  positionChanged = 0;
  rotationChanged = 0;
  if (updateEnabled != 0 && trailEffects && FAILED(trailEffects->Update())) return E_FAIL;
  return S_OK;
}

}  // namespace vq4
