// Attack opcodes: the attacks a script adds to the character's attack
// manager (hit spheres on a point, placed ones, dust under the feet), the
// parameters it sets on the attacks of its key, and their removal.
//
// Their results are not looked at: a failed creation is logged by the
// manager and the script goes on.
#include "virelquand/battle/attack/core/attack_script.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace action_op {

namespace {

constexpr int kDust = 100;  // the dust emitter's attack number

float F(int v) { return static_cast<float>(v); }

// The interpreter's words as the attack reader's word source.
class RunWords final : public ScriptWordSource {
 public:
  explicit RunWords(ActionRun& run) : run_(run) {}
  int Read() override { return run_.Read(); }

 private:
  ActionRun& run_;
};

// Opcodes 110, 116, 120 and 121.
R AddAttack(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  RunWords words(run);
  AttackAddOperands o = ReadAttackAdd(run.Opcode(), words, c.damageReceived);
  CManageAttack* attacks = run.links.attacks;
  if (attacks == nullptr) return R::kContinue;
  const float* point = nullptr;
  D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
  if (run.Opcode() == 110 || run.Opcode() == 116) {
    // A point beyond the table is refused: no sphere without its place.
    if (!InTable(run, o.point, static_cast<int>(c.points.size()))) return R::kContinue;
    point = c.points[static_cast<std::size_t>(o.point)];
  } else {
    offset = c.position + Ahead(c.rotation, F(o.angle), F(o.distance));
    offset.y += F(o.height);
  }
  attacks->Add(o.step, o.number, &o.params, point, offset, c.rotation);
  c.key = attacks->GetRunningKey();
  if (o.step != 0) c.hitResult = 0;
  return R::kContinue;
}

// Dust: a zeroed block with the duration and radius, never hitting.
void AddDust(ActionRun& run, int duration, float radius, const float* point) {
  AttackParams block;
  block.duration = duration;
  block.radius = radius;
  run.links.attacks->AddDecoration(kDust, &block, point, D3DXVECTOR3(0.0f, 0.0f, 0.0f), run.self.rotation);
}

bool Decorated(const ActionRun& run) { return (run.self.options & 1u) != 0 && run.links.attacks != nullptr; }

// Opcode 80: dust at both attack points.
R DustAtFeet(ActionRun& run, const int* w) {
  if (!Decorated(run)) return R::kContinue;
  CCharacter& c = run.self;
  for (int bone : {c.attackPointA, c.attackPointB})
    if (InTable(run, bone, static_cast<int>(c.points.size())))
      AddDust(run, w[0], 1.0f, c.points[static_cast<std::size_t>(bone)]);
  return R::kContinue;
}

// Opcode 81: one larger dust that follows the character.
R DustAtBody(ActionRun& run, const int* w) {
  if (Decorated(run)) AddDust(run, w[0], 1.5f, run.self.position);
  return R::kContinue;
}

// Opcode 150.
R SetAttackParams(ActionRun& run, const int*) {
  RunWords words(run);
  const AttackParams block = ReadSetParams(words, run.self.damageReceived);
  if (run.links.attacks != nullptr) run.links.attacks->SetParams(run.self.key, &block);
  return R::kContinue;
}

void DeleteKey(ActionRun& run, int key) {
  run.links.attacks->DeleteByKey(key);
  if (run.links.effects != nullptr) run.links.effects->DeleteByKey(key);
}

// Opcode 100: the attacks and effects of the key end; every attack lets go
// of its target where it can.
R EndAttacks(ActionRun& run, const int*) {
  if (CManageAttack* attacks = run.links.attacks) {
    if (run.self.key != 0) DeleteKey(run, run.self.key);
    attacks->SetTarget(0, nullptr);
  }
  return R::kContinue;
}

// Opcode 166.
R DropTargets(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.links.attacks->SetTarget(0, nullptr);
  return R::kContinue;
}

// Opcode 102.
R EndAllAttacks(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.links.attacks->DeleteAll();
  return R::kContinue;
}

// Opcode 106: onto the ground below the first attack of the key in script
// variable i.
R StandAtAttack(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  if (run.links.attacks == nullptr || !InTable(run, w[0], CCharacter::kVariables)) return R::kContinue;
  if (const D3DXVECTOR3* p = run.links.attacks->GetPosition(c.variables[w[0]])) {
    c.position = *p;
    c.position.y = 0.0f;
  }
  return R::kContinue;
}

const float* OpponentBody(ActionRun& run) {
  CCharacter* o = run.links.opponent;
  return o->points.size() > static_cast<std::size_t>(CCharacter::kBodyPoint)
             ? static_cast<const float*>(o->points[CCharacter::kBodyPoint])
             : nullptr;
}

// Opcode 107.
R KeyOfNearestAttack(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.self.key = run.links.attacks->FindNearestKey(OpponentBody(run));
  return R::kContinue;
}

// Opcode 169: the attacks of the key aim at the own attack nearest to the
// opponent, whose key's attacks and effects end unless it is the key.
R AimAtNearestAttack(ActionRun& run, const int*) {
  CManageAttack* attacks = run.links.attacks;
  if (attacks == nullptr) return R::kContinue;
  CCharacter& c = run.self;
  const D3DXVECTOR3 p = attacks->FindNearest(OpponentBody(run));
  if (p != D3DXVECTOR3(0.0f, 0.0f, 0.0f)) {
    const int k = attacks->FindNearestKey(OpponentBody(run));
    if (k != c.key) DeleteKey(run, k);
  }
  // The attacks keep the pointer: the character keeps the place.
  c.attackTarget = p;
  attacks->SetTarget(c.key, c.attackTarget);
  return R::kContinue;
}

// Opcode 160.
R AttackVector(ActionRun& run, const int* w) {
  if (run.links.attacks == nullptr) return R::kContinue;
  D3DXVECTOR3 v = Ahead(run.self.rotation, F(w[0]), F(w[1]) * 0.1f);
  v.y = F(w[2]) * 0.1f;
  run.links.attacks->SetVector(run.self.key, v);
  return R::kContinue;
}

// Opcodes 165 and 167.
R AttackTargetOpponent(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.links.attacks->SetTarget(run.self.key, OpponentBody(run));
  return R::kContinue;
}

R AttackTargetSelf(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  if (run.links.attacks != nullptr && c.points.size() > static_cast<std::size_t>(CCharacter::kBodyPoint))
    run.links.attacks->SetTarget(c.key, c.points[CCharacter::kBodyPoint]);
  return R::kContinue;
}

// Opcode 159: the orientation of bone i (bone 0 when i is none).
R AttackRotationFromBone(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  if (run.links.attacks == nullptr) return R::kContinue;
  D3DXVECTOR3 angles = c.rotation;
  if (c.mesh && c.mesh->GetBoneCount() > 0) {
    const int bone = w[0] >= 0 && w[0] < c.mesh->GetBoneCount() ? w[0] : 0;
    angles += c.mesh->GetPoseAngles(bone);
  }
  c.attackAngles = angles;
  run.links.attacks->SetRotation(c.key, c.attackAngles);
  return R::kContinue;
}

R AttackDuration(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetDuration(run.self.key, w[0]);
  return R::kContinue;
}

R AttackValue(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr)
    run.links.attacks->SetValue(run.self.key, BitsFromFloat(static_cast<float>(w[0] * 0.01)));
  return R::kContinue;
}

R AttackWatchOpponent(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.links.attacks->SetOpponent(run.self.key, &run.links.opponent->hurtMask);
  return R::kContinue;
}

R AttackLinkSelf(ActionRun& run, const int*) {
  if (run.links.attacks != nullptr) run.links.attacks->SetLink(run.self.key, &run.self.attributes);
  return R::kContinue;
}

R AttackKindAll(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetKindAll(w[0]);
  return R::kContinue;
}

R AttackMaxHits(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetMaxHits(run.self.key, w[0]);
  return R::kContinue;
}

float Hundredths(int v) { return static_cast<float>(v * 0.01); }

// Opcodes 171 to 174: the prorations of one variant (the other skips the word).
template <int Variant>
R FirstHitProration(ActionRun& run, const int* w) {
  if (run.self.variant == Variant && run.links.attacks != nullptr)
    run.links.attacks->AddFirstHitProration(run.self.key, Hundredths(w[0]));
  return R::kContinue;
}

template <int Variant>
R HitProration(ActionRun& run, const int* w) {
  if (run.self.variant == Variant && run.links.attacks != nullptr)
    run.links.attacks->AddHitProration(run.self.key, Hundredths(w[0]));
  return R::kContinue;
}

R ChipDamage(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetChipDamage(run.self.key, w[0]);
  return R::kContinue;
}

R GuardDamagePercent(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetGuardDamagePercent(run.self.key, w[0]);
  return R::kContinue;
}

R JuggleWeight(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetJuggleWeight(run.self.key, w[0]);
  return R::kContinue;
}

R HitBonus(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetHitBonus(run.self.key, w[0], w[1]);
  return R::kContinue;
}

R Knock(ActionRun& run, const int* w) {
  if (run.links.attacks != nullptr) run.links.attacks->SetKnock(run.self.key, F(w[0]), F(w[1]), F(w[2]));
  return R::kContinue;
}

constexpr ActionOpcode kRows[] = {
    {80, "DustAtFeet", 1, DustAtFeet},
    {81, "DustAtBody", 1, DustAtBody},
    {100, "EndAttacks", 0, EndAttacks},
    {102, "EndAllAttacks", 0, EndAllAttacks},
    {106, "StandAtAttack", 1, StandAtAttack},
    {107, "KeyOfNearestAttack", 0, KeyOfNearestAttack},
    {110, "Attack", kVariableOperands, AddAttack},
    {116, "AttackKnock", kVariableOperands, AddAttack},
    {120, "AttackPlaced", kVariableOperands, AddAttack},
    {121, "AttackPlacedKnock", kVariableOperands, AddAttack},
    {150, "SetAttackParams", kVariableOperands, SetAttackParams},
    {159, "AttackRotationFromBone", 1, AttackRotationFromBone},
    {160, "AttackVector", 3, AttackVector},
    {161, "AttackDuration", 1, AttackDuration},
    {162, "AttackValue", 1, AttackValue},
    {163, "AttackKindAll", 1, AttackKindAll},
    {164, "AttackMaxHits", 1, AttackMaxHits},
    {165, "AttackTargetOpponent", 0, AttackTargetOpponent},
    {166, "DropTargets", 0, DropTargets},
    {167, "AttackTargetSelf", 0, AttackTargetSelf},
    {168, "AttackWatchOpponent", 0, AttackWatchOpponent},
    {169, "AimAtNearestAttack", 0, AimAtNearestAttack},
    {170, "AttackLinkSelf", 0, AttackLinkSelf},
    {171, "FirstHitProration0", 1, FirstHitProration<0>},
    {172, "FirstHitProration1", 1, FirstHitProration<1>},
    {173, "HitProration0", 1, HitProration<0>},
    {174, "HitProration1", 1, HitProration<1>},
    {180, "ChipDamage", 1, ChipDamage},
    {181, "JuggleWeight", 1, JuggleWeight},
    {183, "HitBonus", 2, HitBonus},
    {184, "GuardDamagePercent", 1, GuardDamagePercent},
    {185, "Knock", 3, Knock},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> AttackOpcodes() { return action_op::kRows; }

}  // namespace vq3
