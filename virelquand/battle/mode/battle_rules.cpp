/*
 * Computes the battle's rules from plain values and keeps no state of its own. StepPercentOfSpeed,
 * PlaybackPercent and StepsForCall turn a speed setting into whole steps per call, and the caller
 * keeps the remainder in its carry between calls. PackTrainingWords and UnpackTrainingWords
 * reverse each other for fields within 0..15 and flags of 0 or 1. KeepApart, AimCamera and SwayEye
 * work only on the vectors they are given and return new ones. For an attack pair, the caller runs
 * TakesPartInClash on each attack before JudgeClash decides which attacks are consumed.
 */
#include "virelquand/battle/mode/battle_rules.h"

#include <cmath>

#include "virelquand/battle/attack/core/attack.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

int StepPercentOfSpeed(int speedSetting) {
  switch (speedSetting) {
    case 1:
      return 114;
    case 2:
      return 125;
    default:
      return 100;
  }
}

// A fractional rate becomes whole steps through the carry. At 114 from carry 0, the first seven
// calls give 1 step each while the carry climbs 14, 28 … 98. The eighth call has 212, which gives
// 2 steps and leaves carry 12, so 8 calls run 9 steps.
int StepsForCall(int percent, int* carry) {
  const int total = percent + *carry;
  *carry = total % 100;
  return total / 100;
}

int PlaybackPercent(int percent, bool faster, bool slower) {
  // Both triggers in one call cancel: 100 goes to 150 and back to 100. Slower does nothing below
  // 150, so 114 stays at 114.
  if (faster && percent < 200) percent += 50;
  if (slower && percent >= 150) percent -= 50;
  return percent;
}

std::int32_t PackTrainingWords(const TrainingState& t) {
  // Only the low four bits of a field survive, so 17 packs as 1. A flag packs as 1 for any
  // non-zero value. Words 0 and 9 up are neither read here nor written by the unpacker.
  const auto field = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFu; };
  const auto flag = [](std::int32_t v) { return v != 0 ? 1u : 0u; };
  const std::uint32_t word = field(t.word[1]) | field(t.word[2]) << 4 | field(t.word[4]) << 8 |
                             field(t.word[3]) << 12 | flag(t.word[5]) << 16 | flag(t.word[6]) << 17 |
                             flag(t.word[7]) << 18 | flag(t.word[8]) << 19;
  return static_cast<std::int32_t>(word);
}

void UnpackTrainingWords(std::int32_t word, TrainingState* t) {
  const std::uint32_t w = static_cast<std::uint32_t>(word);
  t->word[1] = static_cast<std::int32_t>(w & 0xF);
  t->word[2] = static_cast<std::int32_t>(w >> 4 & 0xF);
  t->word[4] = static_cast<std::int32_t>(w >> 8 & 0xF);
  t->word[3] = static_cast<std::int32_t>(w >> 12 & 0xF);
  t->word[5] = static_cast<std::int32_t>(w >> 16 & 1);
  t->word[6] = static_cast<std::int32_t>(w >> 17 & 1);
  t->word[7] = static_cast<std::int32_t>(w >> 18 & 1);
  t->word[8] = static_cast<std::int32_t>(w >> 19 & 1);
}

void ApplyColourRule(const int character[2], int colour[2], int localSide, int gameType, int highestColour) {
  // A localSide of 1 makes side 0 the other side; any other value, including 0, makes side 1 the
  // other side.
  const int other = localSide == 1 ? 0 : 1;
  if (character[0] == character[1]) {
    // Example: same character, both colours 2 and highestColour 3 gives the other side 3. With
    // highestColour 2, the 3 is past the highest and wraps to 0. The same character with different
    // colours is left as it is.
    if (colour[0] == colour[1]) {
      ++colour[other];
      if (colour[other] > highestColour) colour[other] = 0;
    }
  } else if (gameType == kGameArcade) {
    colour[other] = 0;
  }
}

SpacingResult KeepApart(const SpacingBody& s0, const SpacingBody& s1) {
  SpacingResult out;
  out.position[0] = s0.position;
  out.position[1] = s1.position;
  // The direction and distance are measured only in x and z, so a height difference never counts
  // toward the overlap.
  D3DXVECTOR3 d = s1.reference - s0.reference;
  d.y = 0.0f;
  const float dist = std::sqrt(d.x * d.x + d.z * d.z);
  const float r = s0.radius + s1.radius;
  D3DXVECTOR3 u = d;
  Vec3Normalize(&u);  // a zero vector stays zero: fighters on one spot stay put
  if (dist < r && s0.gravity && s1.gravity) {
    const float dy = s1.position.y - s0.position.y;
    // Being on the ground or near enough in height pushes. With s0.bodyHeight 40, s1 standing 30
    // higher is pushed (35 > 30), but 36 higher is not.
    const bool push = dy == 0.0f || (dy > 0.0f && s0.bodyHeight - 5.0f > dy) ||
                      (dy < 0.0f && dy > 5.0f - s1.bodyHeight);
    if (push) {
      // Each side moves half the overlap along u, away from the other. With radii summing to 20
      // and a distance of 14, e is 3 and the references end 20 apart.
      const float e = (r - dist) * 0.5f;
      out.position[0] = s0.position - u * e;
      out.position[1] = s1.position + u * e;
      out.pushed = true;
    }
  }
  if (dist > kPullDistance) {
    // e is negative here, so each side moves dist - kPullDistance along u toward the other. At a
    // distance of 120, each moves 10.
    const float e = kPullDistance - dist;
    out.position[0] = s0.position - u * e;
    out.position[1] = s1.position + u * e;
    out.pulled = true;
  }
  return out;
}

CameraAim AimCamera(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& currentEye) {
  CameraAim aim;
  aim.middle = (p0 + p1) * 0.5f;
  const D3DXVECTOR3 apart = p0 - p1;
  aim.distance = std::sqrt(apart.x * apart.x + apart.y * apart.y + apart.z * apart.z);
  const float d = aim.distance;
  // Example: d 80 gives clamped 60, fov (80-60)*0.2+30 = 34 and rise (80-45)*0.25 = 8.75. Any d up
  // to 60 keeps fov at 30, and any d up to 45 keeps rise at 0.
  aim.clamped = d < 20.0f ? 20.0f : (d > 60.0f ? 60.0f : d);
  aim.fov = d > 60.0f ? (d - 60.0f) * 0.2f + 30.0f : 30.0f;
  aim.rise = d > 45.0f ? (d - 45.0f) * 0.25f : 0.0f;

  // Gets the horizontal direction from the middle to p0, scaled to 3*clamped; at d 40 this is 120
  // long. It is then turned by the two opposite angle vectors to give two candidate eye offsets on
  // either side of the fighters.
  D3DXVECTOR3 side = p0 - aim.middle;
  side.y = 0.0f;
  Vec3Normalize(&side);
  side *= 3.0f * aim.clamped;
  const D3DXVECTOR3 left(0.0f, 90.0f, 0.0f), right(0.0f, -90.0f, 0.0f);
  D3DXVECTOR3 r1, r2;
  RotateVector(&r1, &side, &left);
  RotateVector(&r2, &side, &right);
  const D3DXVECTOR3 to1 = aim.middle + r1 - currentEye;
  const D3DXVECTOR3 to2 = aim.middle + r2 - currentEye;
  const float n1 = to1.x * to1.x + to1.y * to1.y + to1.z * to1.z;
  const float n2 = to2.x * to2.x + to2.y * to2.y + to2.z * to2.z;
  // The candidate whose eye lies nearer the current eye wins, compared by squared lengths, so the
  // camera stays on the side it is already on.
  const D3DXVECTOR3& r = n1 < n2 ? r1 : r2;
  aim.eye = aim.middle + r + D3DXVECTOR3(0.0f, 2.0f * aim.rise + 15.0f, 0.0f);
  aim.target = aim.middle + D3DXVECTOR3(0.0f, aim.rise + 10.0f, 0.0f);
  return aim;
}

D3DXVECTOR3 SwayEye(const CameraAim& aim, int sway) {
  constexpr float kRadians = 3.14159265358979323846f / 180.0f;
  // The vertical bob has amplitude 20 and advances half a degree per sway count: at sway 180, sin
  // 90° gives 20, and turn is 72. One full bob takes 720 counts.
  const float s = std::sin(static_cast<float>(sway) * 0.5f * kRadians) * 20.0f;
  const D3DXVECTOR3 back(0.0f, 0.0f, 2.5f * aim.clamped);
  const D3DXVECTOR3 turn(0.0f, 0.4f * static_cast<float>(sway), 0.0f);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &back, &turn);
  return aim.middle + offset + D3DXVECTOR3(0.0f, s + 2.0f * aim.rise + 23.0f, 0.0f);
}

bool TakesPartInClash(const CAttack& a) {
  switch (a.params.kind) {
    case 0:
    case 4:
    case 5:
    case 8:
    case 10:
    case 11:
    case 12:
      return false;
    default:
      break;
  }
  if (a.params.wordList || a.rehitWait > 0 || a.hitFlag != 0 || !a.active) return false;
  const int duration = a.params.duration;
  // The frame must be in the first half of the duration, using integer halving, so duration 31
  // accepts frames up to 15. Any attack shorter than 10 takes part at any frame.
  return static_cast<long long>(a.frame) <= duration / 2 || duration < 10;
}

ClashOutcome JudgeClash(const CAttack& a, const CAttack& b) {
  ClashOutcome out;
  const D3DXVECTOR3 d = a.position - b.position;
  const float reach = a.params.radius + b.params.radius;
  // The squared distance is compared with the squared reach, so attacks exactly at the summed
  // radii still touch.
  if (d.x * d.x + d.y * d.y + d.z * d.z > reach * reach) return out;
  // Only the level's last decimal digit counts: 13 is level 3. A pair in which both are below 2
  // never clashes, but 1 against 2 does.
  const int la = a.params.level % 10;
  const int lb = b.params.level % 10;
  if (la < 2 && lb < 2) return out;
  out.clash = true;
  out.point = (a.position + b.position) * 0.5f;
  constexpr int kSummon = 13;  // consumed even when it wins
  // The lower level is consumed and the higher survives unless it is a summon. The spark takes the
  // lower level. Example: la 3 and lb 1 consumes b, with spark level 1. Equal levels consume both.
  if (lb > la) {
    out.consumeA = true;
    out.consumeB = b.params.kind == kSummon;
    out.sparkLevel = la;
  } else if (la > lb) {
    out.consumeA = a.params.kind == kSummon;
    out.consumeB = true;
    out.sparkLevel = lb;
  } else {
    out.consumeA = true;
    out.consumeB = true;
    out.sparkLevel = la;
  }
  return out;
}

}  // namespace vq3
