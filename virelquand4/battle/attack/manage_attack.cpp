/*
 * Keeps one player's attacks in an intrusive list and ties each attack to its effects through a
 * shared integer key. Add takes the next running key, builds the attack from the number table,
 * appends it and steps it once. Delete first removes the key's effects, then either frees the
 * attack or parks it in `retired_` while effects still borrow its points. Update counts those
 * loans down before the list steps and deletes finished attacks. Most setters reach attacks only
 * by an exact key match.
 */
#include "virelquand4/battle/attack/manage_attack.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "virelquand4/battle/attack/attack_numbers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

namespace {

const char kDeleteEmpty[] = "攻撃管理クラス：攻撃の削除：連結リストが空です。\n";
const char kDeleteMissing[] = "攻撃管理クラス：攻撃の削除：削除するオブジェクトは連結リスト内にありません。\n";
const char kUpdateDeleteFailed[] = "攻撃管理クラス：更新：オブジェクトの削除に失敗しました。\n";
const char kUpdateFailed[] = "攻撃管理クラス：更新：オブジェクトの更新に失敗しました。\n";
// Log texts handed to the list in the order empty-delete, missing-delete, update-delete failure,
// update failure.
const vq::ListTexts kAttackListTexts = {kDeleteEmpty, kDeleteMissing, kUpdateDeleteFailed, kUpdateFailed};

const float kPlaneColour[4] = {1.0f, 0.5f, 0.0f, 0.75f};
const float kSphereColour[4] = {1.0f, 0.5f, 0.0f, 0.5f};
const float kSphereHitColour[4] = {1.0f, 0.0f, 0.0f, 0.5f};

// Compares addresses as integers over the half-open range [begin, end); a null point is never in
// range.
bool InRange(const float* point, const float* begin, const float* end) {
  const auto p = reinterpret_cast<std::uintptr_t>(point);
  return point && p >= reinterpret_cast<std::uintptr_t>(begin) && p < reinterpret_cast<std::uintptr_t>(end);
}

}  // namespace

CManageAttack::CManageAttack() : list_(kAttackListTexts) {}

// The list is cleared before `retired_`, and the plane is deleted last.
CManageAttack::~CManageAttack() {
  list_.Clear();
  retired_.clear();
  delete sphere_;
}

HRESULT CManageAttack::Create(CManageD3D* environment, CManageEffect* effects, CManageSound* sound) {
  if (!effects) {
    WriteLog(1, 1, "攻撃管理クラス：クラス生成：エフェクト管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  sound_ = sound;
  effects_ = effects;
  list_.Clear();
  retired_.clear();
  runningKey_ = 0;
  delete sphere_;
  // The nothrow form yields null instead of throwing, which the check below turns into E_FAIL.
  sphere_ = new (std::nothrow) CD3DSquare();
  if (!sphere_ ||
      FAILED(sphere_->Create(environment, VERTEXTYPE_LV, nullptr, nullptr, nullptr, nullptr, 3, nullptr, 1))) {
    delete sphere_;
    sphere_ = nullptr;
    WriteLog(1, 1, "攻撃管理クラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n");
    return E_FAIL;
  }
  sphere_->SetDiffuse(kPlaneColour);
  const char* show = std::getenv("VQ_HIT_SPHERES");
  // Only the exact text "1" turns the display on; "true" or "01" leave it off.
  sphereDisplay_ = show && std::strcmp(show, "1") == 0 ? 1 : 0;
  return 0;
}

// The key is stepped before the lookup, so a failed Add still uses up a key. With the key at
// INT_MAX and step 1 the unsigned sum wraps and the key becomes INT_MIN.
HRESULT CManageAttack::Add(int step, int number, const AttackParams* params, const float* position,
                           const float* rotation) {
  // The key wraps like the counter it is, also for an unknown number.
  runningKey_ = static_cast<int>(static_cast<unsigned int>(runningKey_) + static_cast<unsigned int>(step));

  const AttackNumberRow* row = FindAttackNumber(number);
  CAttack* attack = nullptr;
  HRESULT result = E_FAIL;
  if (row) {
    AttackCreateArgs args;
    args.effects = effects_;
    args.key = runningKey_;
    args.params = params;
    args.position = position;
    args.rotation = rotation;
    result = row->make(args, &attack);
  }
  // Also covers a class that was allocated but whose creation reported failure; deleting a null
  // pointer does nothing.
  if (!attack || FAILED(result)) {
    delete attack;
    char text[160];
    std::snprintf(text, sizeof text, "攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = %d）\n", number);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  attack->sound = sound_;
  list_.Append(attack);
  // Runs the first step right after the append, so the attack is already in the list while that
  // step runs.
  attack->Update();  // the first step at once; its result is not looked at
  return 0;
}

HRESULT CManageAttack::Delete(CAttack* attack) {
  // An empty list fails before anything is touched (Unlink logs it).
  if (!list_.Head()) return list_.Unlink(attack);
  if (attack && effects_) effects_->DeleteByKey(attack->key);
  if (FAILED(list_.Unlink(attack))) return E_FAIL;
  // An attack whose points are still lent to effects moves into `retired_`, which owns it from now
  // on; otherwise it is freed here.
  if (attack->LoanLeft() > 0) {
    retired_.emplace_back(attack);
    return 0;
  }
  delete attack;
  return 0;
}

HRESULT CManageAttack::DeleteByKey(int key) {
  // The next pointer is read before Delete, because Delete can free the current attack.
  for (CAttack* attack = list_.Head(); attack;) {
    CAttack* after = attack->next;
    if (attack->key == key) Delete(attack);
    attack = after;
  }
  if (effects_) effects_->DeleteByKey(key);
  return 0;
}

void CManageAttack::CountLoansDown() {
  // A hold froze the borrowing effects for their next update as well.
  if (heldSinceUpdate_) {
    heldSinceUpdate_ = false;
    return;
  }
  list_.ForEach([](CAttack& attack) { attack.CountLoanDown(); });
  for (auto& attack : retired_) attack->CountLoanDown();
  // Retired attacks whose loans have run out are freed here by their unique_ptr.
  std::erase_if(retired_, [](const std::unique_ptr<CAttack>& attack) { return attack->LoanLeft() <= 0; });
}

HRESULT CManageAttack::Update() {
  CountLoansDown();
  // Loans are counted before the step, and the list deletes finished attacks through this
  // manager's Delete so their effects go with them.
  return list_.Update([this](CAttack* attack) { return Delete(attack); });
}

HRESULT CManageAttack::Draw() {
  if (FAILED(list_.Draw())) return E_FAIL;
  // Sphere drawing is skipped when the display is off or the plane was never made, and the list is
  // drawn either way.
  if (!sphereDisplay_ || !sphere_) return 0;
  return DrawSpheres();
}

// Reuses the single plane for every active attack: colour by hit mark, position, then a square of
// twice the radius (radius 1.5 gives 3 by 3).
HRESULT CManageAttack::DrawSpheres() {
  for (CAttack* attack = list_.Head(); attack; attack = attack->next) {
    if (!attack->active) continue;
    sphere_->SetDiffuse(attack->hitMark ? kSphereHitColour : kSphereColour);
    sphere_->SetPosition(attack->position);
    const float size[2] = {attack->params.radius * 2.0f, attack->params.radius * 2.0f};
    sphere_->SetSize(size);
    if (FAILED(sphere_->Update()) || FAILED(sphere_->Render())) return E_FAIL;
  }
  return 0;
}

int CManageAttack::IsAnyActive() const {
  for (CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->active) return 1;
  return 0;
}

HRESULT CManageAttack::Hold(int key) {
  // Set for any key, including one that matches no attack.
  heldSinceUpdate_ = true;
  if (key == -1) {
    // Key -1 is passed to the effect manager too, and every other key reaches only exact matches.
    list_.ForEach([](CAttack& attack) { attack.Hold(); });
  } else {
    ForKey(key, [](CAttack& attack) { attack.Hold(); });
  }
  if (effects_) effects_->Hold(key);
  return 0;
}

HRESULT CManageAttack::OnHit(int key, int mark) {
  ForKey(key, [mark](CAttack& attack) { attack.OnHit(mark); });
  return 0;
}

HRESULT CManageAttack::ClearRadii() {
  // Applies to every attack regardless of key.
  list_.ForEach([](CAttack& attack) { attack.params.radius = 0.0f; });
  return 0;
}

HRESULT CManageAttack::SetWordList(int key, const std::int16_t* words, int count) {
  ForKey(key, [&](CAttack& attack) { attack.SetWordList(words, count); });
  return 0;
}

HRESULT CManageAttack::SetFlags(int key, DWORD value) {
  list_.ForEach([&](CAttack& attack) {
    // Here -1 matches every attack; other keys match exactly.
    if (key == -1 || attack.key == key) attack.params.flags = value;
  });
  return 0;
}

HRESULT CManageAttack::SetLevels(int key, int level, int clashLevel, int counterValue) {
  ForKey(key, [&](CAttack& attack) {
    attack.params.level = level;
    attack.params.clashLevel = clashLevel;
    attack.params.counterValue = counterValue;
  });
  return 0;
}

HRESULT CManageAttack::SetDamage(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.damage = value; });
  return 0;
}

HRESULT CManageAttack::SetHitEffectAndSound(int key, int effect, int sound) {
  ForKey(key, [&](CAttack& attack) {
    attack.params.hitEffect = effect;
    attack.params.hitSound = sound;
  });
  return 0;
}

HRESULT CManageAttack::SetCounterValue(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.counterValue = value; });
  return 0;
}

HRESULT CManageAttack::SetSlowDown(int key, float value) {
  ForKey(key, [&](CAttack& attack) { attack.params.slowDown = value; });
  return 0;
}

HRESULT CManageAttack::AddFirstHitSlowDown(int key, float value) {
  // Adds to the value already there, so two calls with 0.5 give 1.0 more.
  ForKey(key, [&](CAttack& attack) { attack.params.firstHitSlowDown += value; });
  return 0;
}

HRESULT CManageAttack::SetChipDamage(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.chipDamage = value; });
  return 0;
}

HRESULT CManageAttack::SetGuardDamage(int key, float value) {
  ForKey(key, [&](CAttack& attack) { attack.params.guardDamage = value; });
  return 0;
}

HRESULT CManageAttack::SetKnockBack(int key, float angle, float horizontal, float vertical, int hitState) {
  ForKey(key, [&](CAttack& attack) {
    attack.params.knockBackAngle = angle;
    attack.params.knockBackX = horizontal;
    attack.params.knockBackY = vertical;
    attack.params.hitState = hitState;
  });
  return 0;
}

HRESULT CManageAttack::SetScreenShake(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.screenShake = value; });
  return 0;
}

HRESULT CManageAttack::SetMaxHits(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.maxHits = value; });
  return 0;
}

HRESULT CManageAttack::SetReHitInterval(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.params.reHitInterval = value; });
  return 0;
}

HRESULT CManageAttack::SetVector(int key, const float* vector) {
  ForKey(key, [&](CAttack& attack) { attack.SetVector(vector); });
  return 0;
}

HRESULT CManageAttack::SetTarget(int key, const float* point) {
  ForKey(key, [&](CAttack& attack) { attack.SetTarget(point); });
  return 0;
}

HRESULT CManageAttack::SetDuration(int key, int value) {
  ForKey(key, [&](CAttack& attack) { attack.SetDuration(value); });
  return 0;
}

HRESULT CManageAttack::SetValue(int key, float value) {
  ForKey(key, [&](CAttack& attack) { attack.SetValue(value); });
  return 0;
}

HRESULT CManageAttack::Trigger(int key, int value) {
  list_.ForEach([&](CAttack& attack) {
    // As with SetFlags, -1 reaches every attack.
    if (key == -1 || attack.key == key) attack.Trigger(value);
  });
  return 0;
}

HRESULT CManageAttack::ReleasePoints(const float* begin, const float* end) {
  // The target is forgotten before the followed point is checked, and the next pointer is saved
  // because Delete may free the attack.
  for (CAttack* attack = list_.Head(); attack;) {
    CAttack* after = attack->next;
    if (InRange(attack->TargetPoint(), begin, end)) attack->ForgetTarget();
    if (InRange(attack->FollowedPoint(), begin, end)) Delete(attack);
    attack = after;
  }
  return 0;
}

}  // namespace vq4
