/*
 * Runs the twenty-bolt volley attack in two phases driven by Update. Create gives each bolt a
 * random tilt and yaw, a fixed step along that turn and a start point behind the attack position.
 * While gathering, Gather adds two effects per bolt at staggered frames and switches to firing at
 * frame 80. Fire then starts each bolt two frames after the previous one and moves it by its step,
 * while `active` and `hitCount` decide when the hit sphere is live.
 */
#include "virelquand4/battle/attack/classes/attack_volley.h"

#include "virelquand4/battle/attack/classes/attack_common.h"
#include "common/files/manage_random.h"

namespace vq4 {

using attack::AddEffect;

namespace {
constexpr int kGatherFrames = 80;  // then the bolts fire
constexpr int kFireDuration = 100;
constexpr int kFlightFrames = 80;  // each bolt moves this long
constexpr int kActiveFrom = 5;     // steps after the first bolt fires

// Uses only the low 16 bits of the next random word, so the result lies in 0..modulus-1; each call
// consumes one table value.
int DrawTable(int modulus) { return (g_pManageRandom->Next() & 0xFFFF) % modulus; }
}  // namespace

HRESULT CAttack1307::Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  if (!g_pManageRandom || FAILED(Begin(effects, attackKey, block, point))) return E_FAIL;
  count = kCount;
  // The base yaw (0..359) is shared by all bolts; with 36 degrees per index and base 100, bolt 3
  // gets yaw 208 and bolt 13 yaw 568, one full turn further.
  const int base = DrawTable(360);
  for (int i = 0; i < kCount; ++i) {
    // Tilt lies in -30..29 degrees and is drawn per bolt.
    const int tilt = DrawTable(60) - 30;
    rotations[i] = D3DXVECTOR3(static_cast<float>(tilt), static_cast<float>(36 * i + base), 0.0f);
    directions[i] = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -3.0f), rotations[i]);
    // Each bolt starts eight of its own steps behind the attack position along its direction.
    points[i] = position - directions[i] * 8.0f;
  }
  mode = kGathering;
  active = 0;
  return 0;
}

HRESULT CAttack1307::SetDuration(int) {
  // Skips any remaining gather frames; with the default count of 20 the firing lasts 200 frames.
  mode = kFiring;
  frame = 0;
  params.duration = 10 * count;
  return 0;
}

HRESULT CAttack1307::Gather() {
  for (int i = 0; i < count; ++i) {
    const long long f = static_cast<long long>(frame);
    // The glow does not follow; the bolt follows its point and dies with the key.
    if (f == 3 * i + 1 && FAILED(AddEffect(*this, 0, 1303, points[i], rotations[i], 10, 15.0f))) return E_FAIL;
    // Bolt i's glow appears at frame 3i+1 and its keyed effect at 3i+5, so the last bolt (19) is
    // set by frame 62, before the switch at 80.
    if (f == 3 * i + 5 && FAILED(AddEffect(*this, key, 1302, points[i], rotations[i], 90, 0.0f))) return E_FAIL;
  }
  if (frame == kGatherFrames) {
    mode = kFiring;
    frame = 0;
    params.duration = kFireDuration;
  }
  return 0;
}

HRESULT CAttack1307::Fire() {
  const long long f = static_cast<long long>(frame);
  for (int i = 0; i < count; ++i) {
    // Bolt i fires at frame 2i and then advances one step per frame for 80 frames, so bolt 19
    // starts at 38 and stops after frame 117.
    if (f == 2 * i && FAILED(AddEffect(*this, key, 1306, points[i], rotations[i], 30, 1.0f))) return E_FAIL;
    if (f >= 2 * i && f < 2 * i + kFlightFrames) points[i] += directions[i];
  }
  if (f == kActiveFrom) active = 1;
  // Once the hits reach the bolt count the sphere goes inactive, and this check runs every firing
  // frame, after the frame-5 switch-on.
  if (static_cast<long long>(hitCount) >= count) active = 0;
  return 0;
}

HRESULT CAttack1307::Update() {
  // While held, neither phase runs, but the life step is still taken.
  if (hold == 0) {
    if (mode == kGathering && FAILED(Gather())) return E_FAIL;
    if (mode == kFiring && FAILED(Fire())) return E_FAIL;
  }
  return attack::LifeStep(*this, 10, true);
}

}  // namespace vq4
