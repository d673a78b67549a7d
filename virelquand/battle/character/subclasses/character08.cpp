// Character 8: weapons that orbit the body. Weapon j is paired with script
// variable j: while the attack of that key waits to start the weapon hides.
// The scripts ramp the orbit's offset angles, radius and spin; the weapons
// cycle through six colours and flash twice per turn.
#include <cmath>
#include <cstdio>

#include "common/core/log.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

const char kTooManyWeapons[] =
    "キャラクタークラス：クラス生成：キャラクター 8 の武器が多すぎます（%d 個、変数と組めるのは %d 個まで）。\n";

constexpr float kPi = 3.14159265358979f;
// Frames spent blending between two neighbouring colours; six steps make a full cycle of 270
// frames.
constexpr int kCycleFrames = 45;

}  // namespace

CCharacter08::CCharacter08() = default;
CCharacter08::~CCharacter08() { ReleaseExtra(); }

HRESULT CCharacter08::CreateExtra() {
  // Weapon j follows script variable j: there are only five.
  if (weapons.size() > static_cast<std::size_t>(kMaxWeapons)) {
    char text[256];
    std::snprintf(text, sizeof text, kTooManyWeapons, static_cast<int>(weapons.size()), kMaxWeapons);
    WriteLog(0, 1, text);
    return E_FAIL;
  }
  // The weapon count is checked before this, so even a fighter with no environment is refused for
  // too many weapons; without one, creation succeeds with no frame plane.
  if (environment == nullptr) return S_OK;
  framePlane = MakeGaugePlane(environment, kFrameTexture);
  if (!framePlane) {
    WriteLog(0, 1, kFramePlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter08::ReleaseExtra() {
  framePlane.reset();
  return S_OK;
}

D3DXCOLOR CCharacter08::CycleColour(int n) {
  static const D3DXVECTOR3 kCycle[7] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0},
                                        {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
  // For n at or above 0, i picks the step and t the fraction into it; the seventh entry repeats
  // the first so i + 1 stays in range. Example n = 50: i = 1, t = 5/45, giving (1, 0, 0.11) * 0.5,
  // about (0.5, 0, 0.06).
  const int i = (n / kCycleFrames) % 6;
  const float t = static_cast<float>(n % kCycleFrames) / static_cast<float>(kCycleFrames);
  const D3DXVECTOR3 c = (kCycle[i + 1] * (1.0f - t) + kCycle[i] * t) * 0.5f;
  return D3DXCOLOR(c.x, c.y, c.z, 1.0f);
}

HRESULT CCharacter08::UpdateExtra(CCharacter*, CManageAttack* attacks, CManageEffect*, CManageEffect*) {
  const int n = static_cast<int>(weapons.size());
  // 1. A weapon hides while its attack waits, and comes back after.
  for (int j = 0; j < n && j < kMaxWeapons; ++j) {
    // A positive variable holds the attack key the weapon waits on: the weapon fades out each
    // frame until no inactive attack of that key remains (or there is no attack manager), then
    // fades in and the variable is cleared, ending the wait.
    if (variables[j] <= 0) continue;
    CharacterWeapon& w = weapons[static_cast<std::size_t>(j)];
    w.alphaSpeed = -100.0f;
    if (attacks == nullptr || attacks->HasInactive(variables[j]) == 0) {
      w.alphaSpeed = 20.0f;
      variables[j] = 0;
    }
  }
  // 2.
  for (int k = 0; k < 4; ++k) attackFlags[k] = attacks != nullptr ? attacks->HasAttackId(kAttackIds[k]) : 0;
  // 3. A held attack keeps the fighter from idling while a weapon is out.
  if (attacks != nullptr) {
    const unsigned hold = attacks->GetMinHold();
    // Only a hold from 1 to 9998 counts, and only while S0, S1 or S3 is positive; attackIdle is
    // set here, never cleared.
    if (hold >= 1 && hold <= 9998 && (variables[0] > 0 || variables[1] > 0 || variables[3] > 0)) attackIdle = 1;
  }
  // 4. Ramps.
  float* angles[3] = {&offsetAngles.x, &offsetAngles.y, &offsetAngles.z};
  // Each ramp adds its speed once per frame while frames stay above 0; StartRamp chose the speed
  // so the value lands on the target, e.g. radius 10 to 20 over 5 frames steps by 2.
  for (int k = 0; k < 3; ++k) {
    if (angleRamps[k].frames > 0.0f) {
      *angles[k] += angleRamps[k].speed;
      angleRamps[k].frames -= 1.0f;
    }
  }
  if (radiusRamp.frames > 0.0f) {
    radius += radiusRamp.speed;
    radiusRamp.frames -= 1.0f;
  }
  if (spinRamp.frames > 0.0f) {
    spinRate += spinRamp.speed;
    spinRamp.frames -= 1.0f;
  }
  // 5.
  phase += spinRate * kPi / 180.0f;
  // spinRate is in degrees per frame, so the default 6 turns the phase once every 60 frames.
  if (phase > 2.0f * kPi) phase -= 2.0f * kPi;
  // The sixth power keeps the glow near 0 for most of the turn and peaks at 1 at π/2 and 3π/2, two
  // flashes per turn; at π/4 it is only 0.125.
  glow = std::pow(std::sin(phase), 6.0f);
  const float spin = phase * 180.0f / kPi;
  // 6.
  const D3DXCOLOR colour = CycleColour(frameCounter);
  // 7. The orbit, turned with the body.
  const D3DXVECTOR3 turn = rotation + offsetAngles;
  const float add[4] = {glow, glow, glow, 0.0f};
  for (int j = 0; j < n; ++j) {
    CharacterWeapon& w = weapons[static_cast<std::size_t>(j)];
    if (!w.mesh) continue;
    // Weapons share the phase and are spaced evenly: with three they sit 120 degrees apart.
    const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(n) + phase;
    const D3DXVECTOR3 around(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
    D3DXVECTOR3 offset;
    RotateVector(&offset, &around, &turn);
    const D3DXVECTOR3 target = points[static_cast<std::size_t>(w.bone)] + offset;
    // The mesh moves halfway to its target each frame, so it trails the orbit, closing half the
    // gap per frame.
    const D3DXVECTOR3 place = (w.mesh->GetPosition() + target) * 0.5f;
    w.mesh->SetPosition(&place);
    const D3DXVECTOR3 spun(0.0f, spin, spin);
    w.mesh->SetRotation(&spun);
    w.mesh->SetColor(colour);
    if (w.alphaSpeed != 0.0f) w.mesh->SetAlpha(w.alpha);
    w.mesh->SetAddColor(add);
  }
  return S_OK;
}

int CCharacter08::CheckCondition(DWORD flags) {
  static constexpr DWORD kBits[4] = {0x20000, 0x40000, 0x80000, 0x1000000};
  static constexpr int kVariable[4] = {0, 1, 2, 3};
  const bool sense = (flags & 0x10000) != 0;
  for (int k = 0; k < 4; ++k) {
    if ((flags & kBits[k]) == 0) continue;
    const int v = variables[kVariable[k]];
    // With bit 0x10000 each selected variable must be positive; without it the variable must be at
    // most 0 and the attack of the paired id, recorded in attackFlags by the last step, must be
    // absent.
    if (sense ? v <= 0 : (v > 0 || attackFlags[k] != 0)) return 0;
  }
  return 1;
}

bool CCharacter08::StartRamp(float& value, Ramp& ramp, float x, float n) {
  // A zero frame count would divide by zero and is refused; a negative one stores a speed that the
  // step never applies, since frames is not above 0.
  if (n == 0.0f) return false;
  ramp.speed = (x - value) / n;
  ramp.frames = n;
  return true;
}

bool CCharacter08::SetBones(float a) {
  // The orbit centres on a point of the table: a bone the mesh lacks is not taken.
  const int bone = TruncValue(a);
  if (bone < 0 || static_cast<std::size_t>(bone) >= points.size()) return false;
  for (CharacterWeapon& w : weapons) w.bone = bone;
  return true;
}

HRESULT CCharacter08::SetExtraValue(int index, float a, float b, float c, float d, float e) {
  if (index > 11) return S_OK;
  switch (index) {
    case 0:
      return SetBones(a) ? S_OK : 1;
    case 1:
    case 2:
    case 3: {
      float* angles[3] = {&offsetAngles.x, &offsetAngles.y, &offsetAngles.z};
      return StartRamp(*angles[index - 1], angleRamps[index - 1], a, b) ? S_OK : 1;
    }
    case 4:
      return StartRamp(radius, radiusRamp, a, b) ? S_OK : 1;
    case 5:
      return StartRamp(spinRate, spinRamp, a, b) ? S_OK : 1;
    case 10:
      // Checked before any ramp starts, so a zero frame count or a bad bone leaves bone and angles
      // unchanged.
      if (e == 0.0f || !SetBones(a)) return 1;
      StartRamp(offsetAngles.x, angleRamps[0], b, e);
      StartRamp(offsetAngles.y, angleRamps[1], c, e);
      StartRamp(offsetAngles.z, angleRamps[2], d, e);
      return S_OK;
    case 11:
      if (c == 0.0f) return 1;
      StartRamp(radius, radiusRamp, a, c);
      StartRamp(spinRate, spinRamp, b, c);
      return S_OK;
    default:
      return S_OK;
  }
}

std::vector<GaugeQuad> CCharacter08::FrameQuads() const {
  const float x0 = side == 0 ? 70.0f : 730.0f;
  const float d = side == 0 ? 35.0f : -35.0f;
  std::vector<GaugeQuad> quads;
  // Icons in the order S0, S3, S1, S2.
  static constexpr int kOrder[4] = {0, 3, 1, 2};
  for (int slot = 0; slot < 4; ++slot) {
    if (variables[kOrder[slot]] <= 0) continue;
    // An icon keeps its slot's place and texture even when earlier slots are hidden: S3 alone on
    // side 0 shows at x 105 with its texture from 1801/2048.
    const float u0 = (1741.0f + 60.0f * static_cast<float>(slot)) / 2048;
    quads.push_back(
        Quad(30.0f, 30.0f, x0 + static_cast<float>(slot) * d, 520.0f, u0, 81.0f / 512, u0 + 60.0f / 2048, 141.0f / 512));
  }
  return quads;
}

HRESULT CCharacter08::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  return DrawQuads(environment, *framePlane, FrameQuads(), true);
}

}  // namespace vq3
