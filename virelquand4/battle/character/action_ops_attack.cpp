// Attack opcodes: creating attacks through the player's attack manager, the
// word list a throw hands its victim, and the parameters of the attacks of
// the current attack key.
#include <array>
#include <cstdint>

#include "virelquand4/battle/attack/attack_numbers.h"
#include "virelquand4/battle/attack/attack_params.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

namespace {

// Words a word list may take, its end marker included.
constexpr int kWordListLimit = 499;
constexpr int kWordListEnd = 99;

// The attack opcodes: step s, attack number id and nine parameter words,
// created at `position` with the character's rotation. A level outside the
// parameter tables leaves the opcode undone (the block builder logs it).
R CreateAttack(ActionRun& run, const int* w, const float* position) {
  CCharacter& c = run.self;
  CManageAttack* attacks = run.OwnAttacks();
  if (attacks == nullptr) return R::kContinue;
  std::array<std::int16_t, kAttackScriptValueCount> values{};
  for (int i = 0; i < kAttackScriptValueCount; ++i) values[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(w[2 + i]);
  AttackParams block;
  if (FAILED(BuildAttackParams(values, &block))) return R::kContinue;
  const int step = w[0];
  const int number = w[1];
  if (FAILED(attacks->Add(step, number, &block, position, &c.rotation.x))) {
    // A number that names no attack class is refused (the manager logged
    // it) and the script goes on; the key has moved, so the opcodes that
    // follow reach no attack. Any other failure ends the step.
    if (FindAttackNumber(number) != nullptr) return R::kFail;
  }
  c.attackKey = attacks->GetRunningKey();
  if (step != 0) c.attackResult = 0;
  return R::kContinue;
}

float Percent(int v) { return static_cast<float>(v) * 0.01f; }

}  // namespace

R AttackAtPoint(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int p = w[11];
  if (static_cast<unsigned>(p) >= c.points.size()) {
    LogIgnoredOperand(run.Opcode(), p);
    return R::kContinue;
  }
  // The attack keeps the point's address: classes that follow a point read it every step.
  return CreateAttack(run, w, &c.points[static_cast<std::size_t>(p)].world.x);
}

R AttackAt(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.attackPlace = c.position + AheadOf(c.rotation, static_cast<float>(w[11]), static_cast<float>(w[12]));
  c.attackPlace.y += static_cast<float>(w[13]);
  return CreateAttack(run, w, &c.attackPlace.x);
}

R AttackWords(ActionRun& run, const int*) {
  // The list is n followed by the n words read before the end marker; a
  // list without a marker stops after 499 words.
  std::int16_t list[kWordListLimit + 1];
  int n = 0;
  while (n < kWordListLimit) {
    const int word = run.Read();
    if (word == kWordListEnd) break;
    list[1 + n] = static_cast<std::int16_t>(word);
    ++n;
  }
  list[0] = static_cast<std::int16_t>(n);
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetWordList(run.self.attackKey, list, n + 1);
  return R::kContinue;
}

R AttackVector(ActionRun& run, const int* w) {
  CManageAttack* attacks = run.OwnAttacks();
  if (attacks == nullptr) return R::kContinue;
  CCharacter& c = run.self;
  D3DXVECTOR3 v = AheadOf(c.rotation, static_cast<float>(w[0]), static_cast<float>(w[1]) * 0.1f);
  v.y = static_cast<float>(w[2]) * 0.1f;
  attacks->SetVector(c.attackKey, &v.x);
  return R::kContinue;
}

R AttackDuration(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetDuration(run.self.attackKey, w[0]);
  return R::kContinue;
}

R AttackValue(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetValue(run.self.attackKey, Percent(w[0]));
  return R::kContinue;
}

R AttackFlagsAll(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetFlags(-1, static_cast<DWORD>(w[0]));
  return R::kContinue;
}

R AttackMaxHits(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetMaxHits(run.self.attackKey, w[0]);
  return R::kContinue;
}

R AttackTarget(ActionRun& run, const int*) {
  CManageAttack* attacks = run.OwnAttacks();
  if (attacks == nullptr || run.opponent == nullptr) return R::kContinue;
  // The opponent's point 1, read by the attack every step.
  attacks->SetTarget(run.self.attackKey, &run.opponent->PointFor(1).world.x);
  return R::kContinue;
}

R FirstHitSlowdownIf(ActionRun& run, const int* w) {
  const int variant = run.Opcode() == 171 ? 0 : 1;
  if (run.self.descriptor.variant != variant) return R::kContinue;
  return AddFirstHitSlowdown(run, w);
}

R AddFirstHitSlowdown(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->AddFirstHitSlowDown(run.self.attackKey, Percent(w[0]));
  return R::kContinue;
}

R AttackSlowdown(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetSlowDown(run.self.attackKey, Percent(w[0]));
  return R::kContinue;
}

R ChipDamage(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetChipDamage(run.self.attackKey, w[0]);
  return R::kContinue;
}

R CounterValue(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetCounterValue(run.self.attackKey, w[0]);
  return R::kContinue;
}

R GuardDamage(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetGuardDamage(run.self.attackKey, static_cast<float>(w[0]));
  return R::kContinue;
}

R KnockBack(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks())
    attacks->SetKnockBack(run.self.attackKey, static_cast<float>(w[0]), static_cast<float>(w[1]),
                          static_cast<float>(w[2]), w[3]);
  return R::kContinue;
}

R ReHitInterval(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetReHitInterval(run.self.attackKey, w[0]);
  return R::kContinue;
}

R Damage(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetDamage(run.self.attackKey, w[0]);
  return R::kContinue;
}

R Levels(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetLevels(run.self.attackKey, w[0], w[1], w[2]);
  return R::kContinue;
}

R HitEffectSound(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetHitEffectAndSound(run.self.attackKey, w[0], w[1]);
  return R::kContinue;
}

R TriggerAll(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->Trigger(-1, w[0]);
  return R::kContinue;
}

R TriggerCounter(ActionRun& run, const int* w) {
  const int i = w[0];
  if (i < 0) {
    LogIgnoredOperand(run.Opcode(), i);
    return R::kContinue;
  }
  const int value = i < CCharacter::kScriptCounters ? run.self.scriptCounter[i] : 0;
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->Trigger(run.self.attackKey, value);
  return R::kContinue;
}

R ScreenShake(ActionRun& run, const int* w) {
  if (CManageAttack* attacks = run.OwnAttacks()) attacks->SetScreenShake(run.self.attackKey, w[0]);
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4
