/*
 * Creates and steps the set-13 blade attacks: thrown blades (1301, 1305), rising blades (1302,
 * 1303), a gathered volley (1304), a falling meteor (1306) and a blade ring (1307). Each Create
 * calls Begin and returns E_FAIL if it fails. It then fixes a start point and flight angles, turns
 * the angles into a velocity with FlightVelocity, and lends its point before adding pictures.
 * Every Update calls EndPattern with the 5-frame linger and returns 1 when EndPattern does. 1304
 * and 1307 first gather and then launch through SetDuration, which zeroes frame; after that, their
 * blades move on schedules counted from frame.
 */
#include "virelquand/battle/attack/classes/set13/attack_set13.h"

#include <cmath>
#include <utility>

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

using attack::AddEffectWithColour;
using attack::TableRandom;

namespace {

// Frames the blades stay, inactive, after their live time.
constexpr int kLinger = 5;
constexpr float kTrailColour[4] = {0.75f, 0.75f, 0.75f, 1.0f};
constexpr int kTrail = 160;
constexpr int kGlow = 1306;
constexpr int kBladePicture = 1302;
constexpr int kGatherFlash = 1303;
constexpr int kGatherBlade = 1309;
constexpr int kGatherSound = battle_sound::kBladesGather;

// A landing: dust where it struck.
HRESULT Strike(CAttack& a, const D3DXVECTOR3& at) { return attack::LandingDust(a, 0, at, 16, 30); }

// The gathering blade's picture, which follows the blade's place and
// rotation for the rest of the volley's time.
HRESULT AddGatheringBlade(CAttack& a, VolleyBlade& blade) {
  // The picture lives for what is left of the attack's time, for example 188 frames at frame 12 of
  // a 200-frame duration, and the point is lent for that same span.
  const int life = a.params.duration - static_cast<int>(a.frame);
  a.LendPoint(life);
  return AddEffectWithColour(a, 0, kGatherBlade, blade.position, blade.rotation, life, 1, nullptr);
}

HRESULT AddGatherFlash(CAttack& a, const VolleyBlade& blade) {
  // The flash lives 10 frames at size 20, however much of the volley's time is left.
  return AddEffectWithColour(a, 0, kGatherFlash, blade.position, blade.rotation, 10, 20, nullptr);
}

}  // namespace

// ---- the thrown blades (1301, 1305) ----

HRESULT CThrownBlade::AddFlightEffects(int picture, int size) {
  // The picture, the glow and the trail follow the blade's own points.
  LendPoint(params.duration);
  // All three effects get the full duration. The glow is added only with decorations on, and a
  // failure at any step stops the rest.
  if (FAILED(AddEffectWithColour(*this, 0, picture, position, flight, params.duration, size, nullptr))) return E_FAIL;
  if (attack::Decorations() &&
      FAILED(AddEffectWithColour(*this, 0, kGlow, position, flight, params.duration, size, nullptr)))
    return E_FAIL;
  // The trail takes trailTop and trailBottom in place of position and angles; Update moves both
  // with the blade.
  return AddEffectWithColour(*this, 0, kTrail, trailTop, trailBottom, params.duration, 12, kTrailColour);
}

HRESULT CThrownBlade::Update() {
  // deleteEffectsAtEnd_ is passed straight to EndPattern; 1301 sets it false only for form 3.
  if (attack::EndPattern(*this, kLinger, deleteEffectsAtEnd_) == 1) return 1;
  const attack::Flight flying = attack::FlyToGround(*this, velocity);
  // The trail points move on flying and landing frames and stop once the blade is grounded.
  if (flying != attack::Flight::kGrounded) {
    trailTop += velocity;
    trailBottom += velocity;
  }
  if (flying == attack::Flight::kLanded) {
    // Landing clears active and raises dust once, at the landing position.
    active = 0;
    if (FAILED(Strike(*this, position))) return E_FAIL;
  }
  return 0;
}

HRESULT CAttack1301::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  int picture = kBladePicture;
  float speed = 2.0f;
  int size = 2;
  D3DXVECTOR3 top(0.0f, 2.0f, 0.0f), bottom(0.0f, -1.0f, 0.0f);
  // reactionFlags picks the form. A value of 0 gives the small blade: speed 1.75, size 1, trail at
  // +0.5 and -0.5. A value of 3 or 32 gives the normal blade: speed 2, size 2, trail at +2 and -1.
  // Anything else gives picture 1304 at size 3, with the trail at +0.5 and -1.
  if (params.reactionFlags == 0) {
    form = 1;
    speed = 1.75f;
    size = 1;
    top.y = 0.5f;
    bottom.y = -0.5f;
  } else if (params.reactionFlags == 3 || params.reactionFlags == 32) {
    form = 2;
  } else {
    form = 3;
    picture = 1304;
    size = 3;
    top.y = 0.5f;
  }
  trailTop = position + top;
  trailBottom = position + bottom;
  // The spinning form keeps the fighter's pitch.
  flight = attack::FighterAngles(angles);
  // A non-zero knockVertical replaces the pitch, except for form 3. A non-zero knockAngle adds to
  // the yaw, so a yaw of 90 with knockAngle 15 flies at 105.
  if (params.knockVertical != 0.0f && form != 3) flight.x = params.knockVertical;
  if (params.knockAngle != 0.0f) flight.y += params.knockAngle;
  // The velocity is FlightVelocity at 1.0, scaled by the form's speed of 1.75 or 2.
  velocity = attack::FlightVelocity(flight, 1.0f) * speed;
  deleteEffectsAtEnd_ = form != 3;
  if (FAILED(AddFlightEffects(picture, size))) return E_FAIL;
  // The small blade's knock words steered its throw; its hits do not knock.
  if (form == 1) {
    params.knockAngle = 0.0f;
    params.knockVertical = 0.0f;
  }
  return 0;
}

HRESULT CAttack1305::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  trailTop = position + D3DXVECTOR3(0.0f, 3.0f, 0.0f);
  trailBottom = position + D3DXVECTOR3(0.0f, -2.0f, 0.0f);
  // 1305 ignores reactionFlags and the knock words. Its trail spans +3 to -2 around the start, and
  // its picture is size 2.
  flight = attack::WithPitch(attack::FighterAngles(angles), -75.0f);
  velocity = attack::FlightVelocity(flight, 4.0f);
  return AddFlightEffects(kBladePicture, 2);
}

// ---- 1302 ----

HRESULT CAttack1302::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  flight = attack::WithPitch(attack::FighterAngles(angles), 80.0f);
  velocity = attack::FlightVelocity(flight, 2.0f);
  // The picture starts four steps behind the hit point; a velocity of (0, 1, 0) puts it 4 below.
  effectPoint = position - 4.0f * velocity;
  LendPoint(params.duration);
  if (FAILED(AddEffectWithColour(*this, 0, kBladePicture, effectPoint, flight, params.duration, params.level,
                                 nullptr)))
    return E_FAIL;
  // Dust is raised at once, at the start point.
  return Strike(*this, position);
}

HRESULT CAttack1302::Update() {
  if (attack::EndPattern(*this, kLinger, true) == 1) return 1;
  // It moves only while its height is below 10. Starting at y 2 with velocity.y 3, it moves at 2,
  // 5 and 8, stops at 11 and goes inactive there, lingering until EndPattern ends it.
  if (position.y < 10.0f) {
    position += velocity;
    effectPoint += velocity;
  }
  if (position.y >= 10.0f) active = 0;
  return 0;
}

// ---- 1303 ----

HRESULT CAttack1303::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  flight = attack::FighterAngles(angles);
  // A radius of 9 or more gives the straight blade: pitch 90, started 10 steps back, size 4, and
  // able to hit at once.
  const bool straight = params.radius >= 9.0f;
  if (straight) {
    flight.x = 90.0f;
  } else {
    // The radius's first decimal turns it by thirds of a circle.
    flight.x = 45.0f;
    // For example, a radius of 2.5 gives the digit 5 and a yaw of +600, the same as +240; a radius
    // of 3.0 adds nothing.
    flight.y += 120.0f * static_cast<float>(attack::Trunc(params.radius * 10.0f) % 10);
  }
  velocity = attack::FlightVelocity(flight, 3.0f);
  // Starting back along the velocity brings the blade up to the offset.
  position = offset - (straight ? 10.0f : 7.0f) * velocity;
  LendPoint(params.duration);
  if (FAILED(AddEffectWithColour(*this, 0, kBladePicture, position, flight, params.duration, straight ? 4 : 3,
                                 nullptr)))
    return E_FAIL;
  if (!straight) {
    active = 0;
    // The angled blade starts inactive and held for 4 steps.
    hold = 4;
  }
  return 0;
}

HRESULT CAttack1303::Update() {
  // This arms the angled blade on its first unheld step, while frame is still 0.
  if (attack::Unheld(*this) && frame == 0) active = 1;
  if (attack::EndPattern(*this, kLinger, true) == 1) return 1;
  // The blade moves until its height reaches 7, then stops and stays inactive.
  if (position.y >= 7.0f)
    active = 0;
  else
    position += velocity;
  return 0;
}

// ---- 1304 ----

HRESULT CAttack1304::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  const float yaw = attack::FighterAngles(angles).y;
  for (int i = 0; i < kBlades; ++i) {
    VolleyBlade& b = blades[static_cast<std::size_t>(i)];
    // Drawn in this order: the pitch, the yaw's jitter, the speed.
    b.pitch = static_cast<float>(TableRandom() % 39 - 19);
    // For non-negative draws, pitch is -19 to 19, jitter is 0 to 2 and speed is -4.0 to -5.4.
    const float jitter = static_cast<float>(TableRandom() % 3);
    // The yaw fans out 1.8 degrees per blade, so blade 10 sits 18 degrees plus its jitter from the
    // fighter's yaw.
    b.rotation = D3DXVECTOR3(b.pitch, jitter + 1.8f * static_cast<float>(i) + yaw, 0.0f);
    const float speed = -4.0f - 0.1f * static_cast<float>(TableRandom() % 15);
    b.direction = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, speed), b.rotation);
    // Each blade starts 16 steps back along its direction and a quarter of its pitch lower: a
    // pitch of 12 drops it 3, and a negative pitch raises it.
    b.position = position - 16.0f * b.direction;
    b.position.y -= 0.25f * b.pitch;
    // The rotation's x is set to -90 only after the direction is taken. The flight keeps the
    // pitch, the drawn rotation starts at -90, and pitch is kept for the turn in Update.
    b.rotation.x = -90.0f;
  }
  // The volley neither launches nor hits until SetDuration is called.
  launched = 0;
  active = 0;
  return 0;
}

HRESULT CAttack1304::SetDuration(int) {
  for (int i = 0; i < kBlades; ++i) {
    VolleyBlade& a = blades[static_cast<std::size_t>(i)];
    // Each blade trades place, rotation and direction with a random blade, possibly itself, which
    // shuffles the firing order.
    VolleyBlade& b = blades[static_cast<std::size_t>(TableRandom() % kBlades)];
    // The start pitch stays with its place in the volley.
    std::swap(a.position, b.position);
    std::swap(a.rotation, b.rotation);
    std::swap(a.direction, b.direction);
  }
  // The argument is ignored; the volley always flies 160 frames counted from frame 0.
  launched = 1;
  frame = 0;
  params.duration = 160;
  return 0;
}

HRESULT CAttack1304::Update() {
  // The radius is forced to 10 on every step, whatever the block set.
  params.radius = 10.0f;
  if (attack::EndPattern(*this, kLinger, true) == 1) return 1;
  const long long f = frame;
  if (!launched) {
    // One pair a frame: pair k shows at frame k, its blade at k + 5, and
    // turns from k + 131 to k + 150.
    for (int k = 0; k < kBlades / 2; ++k) {
      // b counts the frames since pair k started. At b = 137, rotation.x is 7 × (pitch + 90) ×
      // 0.05 - 90, so a pitch of 10 gives -55. At b = 150 the rotation reaches the pitch itself.
      const long long b = f - k;
      VolleyBlade* pair[2] = {&blades[static_cast<std::size_t>(2 * k)], &blades[static_cast<std::size_t>(2 * k + 1)]};
      for (VolleyBlade* blade : pair) {
        if (b == 0 && FAILED(AddGatherFlash(*this, *blade))) return E_FAIL;
        if (b == 5 && FAILED(AddGatheringBlade(*this, *blade))) return E_FAIL;
        if (b >= 131 && b <= 150)
          blade->rotation.x = static_cast<float>(b - 130) * (blade->pitch + 90.0f) * 0.05f - 90.0f;
      }
    }
    // At most ten sounds play, at frames 0, 10 and so on up to 90.
    if (f < 100 && f % 10 == 0 && FAILED(attack::PlaySound(*this, kGatherSound))) return E_FAIL;
  } else {
    for (int k = 0; k < kBlades / 2; ++k) {
      const long long a = f - k;
      // Pair k moves for 15 frames, from frame k to k + 14, so the pairs set off one frame apart.
      // The volley becomes active whenever some pair reaches a = 10.
      if (a < 0 || a > 14) continue;
      blades[static_cast<std::size_t>(2 * k)].position += blades[static_cast<std::size_t>(2 * k)].direction;
      blades[static_cast<std::size_t>(2 * k + 1)].position += blades[static_cast<std::size_t>(2 * k + 1)].direction;
      if (a == 10) active = 1;
    }
    // This check runs after the loop, so reaching 50 hits outweighs any a = 10 re-arming on that
    // frame.
    if (hitCount == 50) active = 0;
  }
  return 0;
}

// ---- 1306 ----

HRESULT CAttack1306::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  (void)angles;  // the meteor's direction is drawn whole
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Drawn in this order: x, z, the yaw, the tilt.
  const float dx = static_cast<float>(TableRandom() % 15 - 7);
  // For non-negative draws, the x and z offsets are -7 to 7, yaw is 0 to 359 and tilt is 0 to 19,
  // so the pitch is -60 to -79.
  const float dz = static_cast<float>(TableRandom() % 15 - 7);
  position = offset + D3DXVECTOR3(dx, 0.0f, dz);
  const float yaw = static_cast<float>(TableRandom() % 360);
  const float tilt = static_cast<float>(TableRandom() % 20);
  rotation = D3DXVECTOR3(-60.0f - tilt, yaw, 0.0f);
  velocity = attack::FlightVelocity(rotation, 5.0f);
  // The drawn point starts 15 steps behind the hit position. The hit sphere stays at position,
  // inactive, until the drawn point lands.
  fallingPoint = position - 15.0f * velocity;
  LendPoint(params.duration);
  if (FAILED(AddEffectWithColour(*this, 0, kBladePicture, fallingPoint, rotation, params.duration, 2, nullptr)))
    return E_FAIL;
  if (attack::Decorations() &&
      FAILED(AddEffectWithColour(*this, 0, kGlow, fallingPoint, rotation, params.duration, 2, nullptr)))
    return E_FAIL;
  active = 0;
  return 0;
}

HRESULT CAttack1306::Update() {
  if (attack::EndPattern(*this, kLinger, true) == 1) return 1;
  // Once its y is at or below 0 the point stops moving. The landing step clamps y to 0, arms the
  // hit with radius 12 and raises dust there.
  if (fallingPoint.y > 0.0f) {
    fallingPoint += velocity;
    if (fallingPoint.y <= 0.0f) {
      active = 1;
      params.radius = 12.0f;
      fallingPoint.y = 0.0f;
      if (FAILED(Strike(*this, fallingPoint))) return E_FAIL;
    }
  }
  return 0;
}

// ---- 1307 ----

HRESULT CAttack1307::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  (void)angles;  // the ring is turned by the random table alone
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  // Two draws shape the ring: a sets the pitch amplitude (-70 to 69) and b turns the whole ring (0
  // to 359).
  const int a = TableRandom();
  const int b = TableRandom();
  for (int i = 0; i < kBlades; ++i) {
    VolleyBlade& blade = blades[static_cast<std::size_t>(i)];
    // The blades sit 22.5 degrees apart, and each pitch is the sine of that angle times the
    // amplitude; the blade at 45 degrees gets about 0.71 of it.
    const float d = 22.5f * static_cast<float>(i);
    blade.pitch = static_cast<float>(std::sin(d * 3.14159265358979323846 / 180.0)) * static_cast<float>(a % 140 - 70);
    blade.rotation = D3DXVECTOR3(blade.pitch, d + static_cast<float>(b % 360), 0.0f);
    blade.direction = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -3.0f), blade.rotation);
    // Each blade starts 8 steps back along its direction.
    blade.position = position - 8.0f * blade.direction;
  }
  launched = 0;
  active = 0;
  return 0;
}

HRESULT CAttack1307::SetDuration(int) {
  // The argument is ignored; the ring flies 160 frames counted from frame 0.
  launched = 1;
  frame = 0;
  params.duration = 160;
  return 0;
}

HRESULT CAttack1307::Update() {
  if (attack::EndPattern(*this, kLinger, true) == 1) return 1;
  const long long f = frame;
  if (!launched) {
    // Blade k shows at frame 2k + 1 and takes its place at 2k + 5.
    for (int k = 0; k < kBlades; ++k) {
      VolleyBlade& blade = blades[static_cast<std::size_t>(k)];
      // Blade 3 flashes at frame 7 and gets its picture at frame 11.
      if (f - 2 * k == 1 && FAILED(AddGatherFlash(*this, blade))) return E_FAIL;
      if (f - 2 * k == 5 && FAILED(AddGatheringBlade(*this, blade))) return E_FAIL;
    }
    // Sounds play at frames 0, 10, 20 and 30.
    if (f <= 32 && f % 10 == 0 && FAILED(attack::PlaySound(*this, kGatherSound))) return E_FAIL;
    // Without SetDuration the ring launches itself with 100 frames instead of 160.
    if (f == 100) {
      // Launched by itself.
      launched = 1;
      frame = 0;
      params.duration = 100;
    }
  } else {
    for (int k = 0; k < kBlades; ++k) {
      const long long a = f - k;
      // Blade k moves for 80 frames starting at frame k, and arms the ring at a = 5.
      if (a < 0 || a > 79) continue;
      blades[static_cast<std::size_t>(k)].position += blades[static_cast<std::size_t>(k)].direction;
      if (a == 5) active = 1;
    }
  }
  // From the point JustAfterHit with 15 reports, the knock becomes 30 vertical with reaction flags
  // 8.
  if (attack::JustAfterHit(*this, 15)) {
    params.knockVertical = 30.0f;
    params.reactionFlags = 8;
  }
  // This runs after the loop, so the hit limit outweighs re-arming at a = 5.
  if (hitCount == 16) active = 0;
  return 0;
}

}  // namespace vq3
