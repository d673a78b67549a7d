// Effect opcodes: the effects a script adds to the effect, system and
// background managers, placed ahead of the character, at its points,
// between two points or at its feet, with an extra vector and a colour
// where the opcode gives them.
//
// The first word of each is a flag: not 0 gives the effect a new key (step
// 1), 0 keeps the manager's (step 0). After the placed and point effects a
// new key becomes the character's key. Results are not looked at: a failed
// addition is logged by the manager and the script goes on.
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace action_op {

namespace {

float F(int v) { return static_cast<float>(v); }
int StepOf(int flag) { return flag != 0 ? 1 : 0; }

// Point i of the character, or null when i is not below the count.
const float* PointOrNone(const CCharacter& c, int i) {
  return static_cast<unsigned>(i) < c.points.size() ? static_cast<const float*>(c.points[static_cast<std::size_t>(i)])
                                                    : nullptr;
}
// Point i, or point `fallback` when i is not below the count (null without points).
const float* PointOr(const CCharacter& c, int i, int fallback) {
  if (const float* p = PointOrNone(c, i)) return p;
  return PointOrNone(c, fallback);
}

// The place d ahead of the character, a degrees off its facing, at height
// h; kept by the character, since effects may read it later.
const float* Placed(CCharacter& c, int a, int d, int h) {
  c.effectPlace = c.position + Ahead(c.rotation, F(a), F(d));
  c.effectPlace.y = F(h);
  return c.effectPlace;
}

// The extra vector (x, y + facing, z), kept by the character.
const float* ExtraVector(CCharacter& c, int x, int y, int z) {
  c.effectVector = D3DXVECTOR3(F(x), F(y) + c.rotation.y, F(z));
  return c.effectVector;
}

// (r, g, b) × 0.01 with alpha a × 0.01, kept by the character.
const float* Colour(CCharacter& c, int r, int g, int b, int a = 100) {
  const int parts[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i) c.effectColour[i] = static_cast<float>(parts[i] * 0.01);
  return c.effectColour;
}

// After an effect of a new key the character adopts the main effect
// manager's running key.
R TakeKey(ActionRun& run, int flag) {
  if (StepOf(flag) == 1 && run.links.effects != nullptr) run.self.key = run.links.effects->runningKey;
  return R::kContinue;
}

void Add(CManageEffect* manager, int flag, int number, const float* position, const float* vector,
         const float* vector2, int n, int m, const float* colour, int side) {
  if (manager != nullptr) manager->Add(StepOf(flag), number, position, vector, vector2, n, m, colour, side);
}

// Opcodes 300, 301, 410, 411: k, e, a, d, h, n, m [, x, y, z, r, g, b].
template <bool System, bool Extra>
R EffectPlaced(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  CManageEffect* manager = System ? run.links.systemEffects : run.links.effects;
  const float* place = Placed(c, w[2], w[3], w[4]);
  const float* extra = Extra ? ExtraVector(c, w[7], w[8], w[9]) : nullptr;
  const float* colour = Extra ? Colour(c, w[10], w[11], w[12]) : nullptr;
  Add(manager, w[0], w[1], place, c.rotation, extra, w[5], w[6], colour, c.mirror);
  return TakeKey(run, w[0]);
}

// Opcodes 310, 311, 400: k, e, i, n, m [, x, y, z, r, g, b].
template <bool System, bool Extra>
R EffectAtPoint(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  CManageEffect* manager = System ? run.links.systemEffects : run.links.effects;
  const float* extra = Extra ? ExtraVector(c, w[5], w[6], w[7]) : nullptr;
  const float* colour = Extra ? Colour(c, w[8], w[9], w[10]) : nullptr;
  Add(manager, w[0], w[1], PointOrNone(c, w[2]), c.rotation, extra, w[3], w[4], colour, c.mirror);
  return TakeKey(run, w[0]);
}

// Opcodes 320 and 430: k, e, A, B, n, m, r, g, b; the key stays.
R EffectBetweenPoints(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  if (run.links.effects != nullptr)
    run.links.effects->AddWithColour(StepOf(w[0]), w[1], PointOr(c, w[2], 0), PointOr(c, w[3], 1), w[4], w[5],
                                     Colour(c, w[6], w[7], w[8]));
  return R::kContinue;
}

// Opcode 420: k, e, i, n, m, r, g, b; the key stays.
R EffectAtPointTinted(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  Add(run.links.effects, w[0], w[1], PointOr(c, w[2], 0), c.rotation, nullptr, w[3], w[4],
      Colour(c, w[5], w[6], w[7]), c.mirror);
  return R::kContinue;
}

// Opcode 421: k, e, i, n, m, x, y, z, r, g, b; the key stays.
R EffectAtPointTintedTurned(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  Add(run.links.effects, w[0], w[1], PointOr(c, w[2], 0), c.rotation, ExtraVector(c, w[5], w[6], w[7]), w[3],
      w[4], Colour(c, w[8], w[9], w[10]), c.mirror);
  return R::kContinue;
}

// Opcodes 500 and 501: k, e, n, m [, r, g, b, a], at the character's feet.
template <bool Coloured>
R BackgroundEffect(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const float* colour = Coloured ? Colour(c, w[4], w[5], w[6], w[7]) : nullptr;
  Add(run.links.backgroundEffects, w[0], w[1], c.position, nullptr, nullptr, w[2], w[3], colour, c.mirror);
  return TakeKey(run, w[0]);
}

constexpr ActionOpcode kRows[] = {
    {300, "Effect", 7, EffectPlaced<false, false>},
    {301, "EffectColoured", 13, EffectPlaced<false, true>},
    {310, "EffectAtPoint", 5, EffectAtPoint<false, false>},
    {311, "EffectAtPointColoured", 11, EffectAtPoint<false, true>},
    {320, "EffectBetweenPoints", 9, EffectBetweenPoints},
    {400, "SystemEffectAtPoint", 5, EffectAtPoint<true, false>},
    {410, "SystemEffect", 7, EffectPlaced<true, false>},
    {411, "SystemEffectColoured", 13, EffectPlaced<true, true>},
    {420, "EffectAtPointTinted", 8, EffectAtPointTinted},
    {421, "EffectAtPointTintedTurned", 11, EffectAtPointTintedTurned},
    {430, "EffectBetweenPointsToo", 9, EffectBetweenPoints},
    {500, "BackgroundEffect", 4, BackgroundEffect<false>},
    {501, "BackgroundEffectColoured", 8, BackgroundEffect<true>},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> EffectOpcodes() { return action_op::kRows; }

}  // namespace vq3
