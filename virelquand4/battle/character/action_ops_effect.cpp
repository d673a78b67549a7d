// Effect opcodes: effects by number on the player's own, the system and the
// background effect managers, at an offset from the character or at one of
// its points, and the trails of the character's own trail manager.
#include <cstdint>

#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const D3DXVECTOR3 kNoSecond(0.0f, 0.0f, 0.0f);

// The key an effect opcode hands the manager: 0 for operand 0, else 1.
int KeyOf(int a) { return a == 0 ? 0 : 1; }

// Where the 300-series place an effect: `d` ahead of the character, `ang`
// degrees off its facing, at the height `h` (absolute).
const D3DXVECTOR3* OffsetPlace(CCharacter& c, int ang, int d, int h) {
  c.effectPlace = c.position + AheadOf(c.rotation, static_cast<float>(ang), static_cast<float>(d));
  c.effectPlace.y = static_cast<float>(h);
  return &c.effectPlace;
}

// The colour of an opcode's percent operands; alpha 1.0 unless given.
const float* PercentColour(CCharacter& c, const int* rgb, const int* alpha = nullptr) {
  for (int i = 0; i < 3; ++i) c.effectColour[i] = static_cast<float>(rgb[i]) * 0.01f;
  c.effectColour[3] = alpha ? static_cast<float>(*alpha) * 0.01f : 1.0f;
  return c.effectColour;
}

const D3DXVECTOR3* SecondVector(CCharacter& c, const int* v) {
  c.effectSecond = D3DXVECTOR3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
  return &c.effectSecond;
}

}  // namespace

// 300: a, id, ang, d, h, n, x; 301 adds sx, sy, sz, r, g, b; 400 as 300 on the system manager.
R Effect(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int op = run.Opcode();
  CManageEffect* manager = op == 400 ? run.SystemEffects() : run.OwnEffects();
  const D3DXVECTOR3* at = OffsetPlace(c, w[2], w[3], w[4]);
  const float* colour = op == 301 ? PercentColour(c, w + 10) : kWhite;
  const D3DXVECTOR3* second = op == 301 ? SecondVector(c, w + 7) : &kNoSecond;
  AddEffectTo(manager, KeyOf(w[0]), w[1], at, &c.rotation, w[5], static_cast<float>(w[6]), colour, second,
              c.screenSide);
  return R::kContinue;
}

// 310: a, id, p, n, x; 311 adds sx, sy, sz, r, g, b; 410 as 310 on the system
// manager; 411 adds r, g, b to 410. The effect follows the point.
R EffectAtPoint(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int op = run.Opcode();
  CManageEffect* manager = op >= 400 ? run.SystemEffects() : run.OwnEffects();
  const float* colour = kWhite;
  const D3DXVECTOR3* second = &kNoSecond;
  if (op == 311) {
    second = SecondVector(c, w + 5);
    colour = PercentColour(c, w + 8);
  } else if (op == 411) {
    colour = PercentColour(c, w + 5);
  }
  AddEffectTo(manager, KeyOf(w[0]), w[1], &c.PointFor(w[2]).world, &c.rotation, w[3], static_cast<float>(w[4]),
              colour, second, c.screenSide);
  return R::kContinue;
}

// 320: one ignored word, e, point a, point b, n, s, r, g, b.
R Trail(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int pointCount = static_cast<int>(c.points.size());
  const int a = w[2] >= 0 && w[2] < pointCount ? w[2] : 0;
  const int b = w[3] >= 0 && w[3] < pointCount ? w[3] : 1;
  ++c.trailKey;
  CManageEffect* trails = c.GetTrailEffects();
  if (trails == nullptr || c.GetSkinModel() == nullptr) return R::kContinue;
  AddEffectTo(trails, c.trailKey, w[1], nullptr, nullptr, w[4], static_cast<float>(w[5]), PercentColour(c, w + 6),
              nullptr, c.screenSide);
  // The trail reads the positions its two bones leave at the four sub-frame samples.
  const int bones[2] = {c.points[static_cast<std::size_t>(a)].bone, c.points[static_cast<std::size_t>(b)].bone};
  for (int index = 0; index < 8; ++index) {
    const float* sample =
        c.GetSkinModel()->GetBonePosition(static_cast<DWORD>(index % 4), static_cast<DWORD>(bones[index / 4]));
    trails->SetParam(c.trailKey, reinterpret_cast<std::intptr_t>(sample), index);
  }
  return R::kContinue;
}

// 500: a, id, n, x at the character's position, which the effect follows;
// 501 adds r, g, b, al.
R BackEffect(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const float* colour = run.Opcode() == 501 ? PercentColour(c, w + 4, w + 7) : kWhite;
  AddEffectTo(run.BackgroundEffects(), KeyOf(w[0]), w[1], &c.position, nullptr, w[2], static_cast<float>(w[3]),
              colour, nullptr, c.screenSide);
  return R::kContinue;
}

// 502: a, id, ang, d, h, n, x, r, g, b, al.
R BackEffectAt(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  AddEffectTo(run.BackgroundEffects(), KeyOf(w[0]), w[1], OffsetPlace(c, w[2], w[3], w[4]), nullptr, w[5],
              static_cast<float>(w[6]), PercentColour(c, w + 7, w + 10), nullptr, c.screenSide);
  return R::kContinue;
}

// 511: a, id, p, n, x, r, g, b, al.
R BackEffectAtPoint(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  AddEffectTo(run.BackgroundEffects(), KeyOf(w[0]), w[1], &c.PointFor(w[2]).world, nullptr, w[3],
              static_cast<float>(w[4]), PercentColour(c, w + 5, w + 8), nullptr, c.screenSide);
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4
