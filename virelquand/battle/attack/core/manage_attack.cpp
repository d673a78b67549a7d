/*
 * Keeps one player's live attacks in an ordered list and drives them. AddAttack advances a shared
 * running key, builds the attack through its number's row, appends it and steps it once. Update
 * counts down loans, then steps each attack and hands finished ones to Delete. Delete parks an
 * attack that still lends a field in retired_ instead of freeing it, and CountLoansDown frees
 * retired attacks once their loans reach 0. Per-key setters walk the list through AskKey (answers
 * checked) or ForKey (answers ignored), and both pass over decorations.
 */
#include "virelquand/battle/attack/core/manage_attack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/core/log.h"
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace {

const char kDeleteEmpty[] = "攻撃管理クラス：攻撃の削除：連結リストが空です。\n";
const char kDeleteMissing[] = "攻撃管理クラス：攻撃の削除：削除するオブジェクトは連結リスト内にありません。\n";
const char kUpdateDeleteFailed[] = "攻撃管理クラス：更新：オブジェクトの削除に失敗しました。\n";
const char kUpdateFailed[] = "攻撃管理クラス：更新：オブジェクトの更新に失敗しました。\n";
// These texts are handed to the list, which logs its own delete and update failures with them.
const vq::ListTexts kAttackListTexts = {kDeleteEmpty, kDeleteMissing, kUpdateDeleteFailed, kUpdateFailed};

const float kPlaneColour[4] = {1.0f, 0.5f, 0.0f, 0.75f};
const float kSphereColour[4] = {1.0f, 0.5f, 0.0f, 0.5f};
// The hit display colour, used instead of kSphereColour while an attack's hitFlag is set.
const float kSphereHitColour[4] = {1.0f, 0.0f, 0.0f, 0.5f};
// The same blend value is used when the plane is created and again before each hit-sphere pass.
constexpr int kAdditive = 3;

// snprintf truncates any text that would overrun the 192-byte buffer, so a long format cannot
// overflow it.
void LogNumber(int show, const char* format, int number) {
  char text[192];
  std::snprintf(text, sizeof text, format, number);
  WriteLog(show, 1, text);
}

// The straight-line distance between the 3 floats at point and p.
float DistanceTo(const float* point, const D3DXVECTOR3& p) {
  const D3DXVECTOR3 d = D3DXVECTOR3(point) - p;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

CManageAttack::CManageAttack() : list_(kAttackListTexts) {}

// The list is cleared before retired_, and the plane is deleted last.
CManageAttack::~CManageAttack() {
  list_.Clear();
  retired_.clear();
  delete hitPlane_;
  hitPlane_ = nullptr;
}

// The effect manager, flags and marker are stored before the plane is attempted. A failed plane
// therefore still leaves a usable manager.
HRESULT CManageAttack::Create(CManageD3D* environment, CManageEffect* effects, DWORD effectFlags, int marker) {
  if (!effects) {
    WriteLog(1, 1, "攻撃管理クラス：クラス生成：エフェクト管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  effects_ = effects;
  environment_ = environment;
  effectFlags_ = effectFlags;
  marker_ = marker;
  list_.Clear();
  retired_.clear();
  runningKey_ = 0;
  const char* show = std::getenv("VQ_HIT_SPHERES");
  // Only the exact value "1" turns the display on.
  hitDisplay_ = show && std::strcmp(show, "1") == 0 ? 1 : 0;
  delete hitPlane_;
  // nothrow: a failed allocation takes the same E_FAIL path as a failed Create.
  hitPlane_ = new (std::nothrow) CD3DSquare();
  // Without a device (a headless battle) there is no plane to make.
  const bool device = environment && environment->GetDevice();
  if (!hitPlane_ || !device ||
      FAILED(hitPlane_->Create(environment, VERTEXTYPE_LV, nullptr, nullptr, nullptr, nullptr, kAdditive, nullptr, 1))) {
    // A plane that was not made is never drawn: Draw answers 1 for it.
    delete hitPlane_;
    hitPlane_ = nullptr;
    WriteLog(0, 1, "キャラクタークラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // The plane's own colour. DrawHitSpheres overwrites it for each attack.
  hitPlane_->SetDiffuse(kPlaneColour);
  return 0;
}

HRESULT CManageAttack::Add(int step, int number, AttackParams* params, const float* point, D3DXVECTOR3 offset,
                           const float* angles) {
  return AddAttack(step, number, params, point, offset, angles, false);
}

HRESULT CManageAttack::AddDecoration(int number, AttackParams* params, const float* point, D3DXVECTOR3 offset,
                                     const float* angles) {
  return AddAttack(0, number, params, point, offset, angles, true);
}

// The key is added through unsigned arithmetic so that a step past INT_MAX wraps instead of
// overflowing a signed int.
HRESULT CManageAttack::AddAttack(int step, int number, AttackParams* params, const float* point,
                                 D3DXVECTOR3 offset, const float* angles, bool decoration) {
  // The key wraps as the counter it is; it moves also when the add fails.
  runningKey_ = static_cast<int>(static_cast<unsigned int>(runningKey_) + static_cast<unsigned int>(step));
  // The effect manager's key is updated before the attack is made, so effects created during
  // construction take the new key.
  if (effects_) effects_->runningKey = runningKey_;
  if (params) params->attackId = number;

  const AttackNumberRow* row = FindAttackNumber(number);
  CAttack* attack = nullptr;
  HRESULT result = E_FAIL;
  // A row with no make function, or a null block, leaves result at E_FAIL.
  if (row && row->make && params) {
    AttackCreateArgs args;
    args.effects = effects_;
    args.key = runningKey_;
    args.params = params;
    args.point = point;
    args.offset = offset;
    args.angles = angles;
    args.marker = marker_;
    result = row->make(args, &attack);
  }
  // The list goes with the attack, or nowhere: never back to the caller.
  if (params) params->wordList.reset();
  // An attack that was built but answered a failure is destroyed here, not listed.
  if (!attack || FAILED(result)) {
    delete attack;
    LogNumber(1, "攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = %d）\n", number);
    return E_FAIL;
  }
  // The global flags are set before the first step so that this attack's step reads its manager's
  // flags.
  g_currentAttackEffectFlags = effectFlags_;
  attack->decoration = decoration;
  // The attack is listed before its first step, so even a failing first step leaves it in place
  // for Update to handle.
  list_.Append(attack);
  // The first step at once; what it answers is asked again by the next Update.
  if (FAILED(attack->Update()))
    LogNumber(0, "攻撃管理クラス：追加：攻撃オブジェクトの最初の更新に失敗しました（ID = %d）\n", number);
  return 0;
}

// When Unlink fails, the attack is left untouched and is not freed.
HRESULT CManageAttack::Delete(CAttack* attack) {
  if (FAILED(list_.Unlink(attack))) return E_FAIL;
  // An attack that still lends a field to an effect changes owner to retired_ instead of being
  // freed.
  if (attack->LoanLeft() > 0)
    retired_.emplace_back(attack);
  else
    delete attack;
  return 0;
}

// The next pointer is read before Delete, because Delete may free the current attack. The result
// is 0 whatever Delete answers.
HRESULT CManageAttack::DeleteByKey(int key) {
  for (CAttack* attack = list_.Head(); attack;) {
    CAttack* after = attack->next;
    if (attack->key == key) Delete(attack);
    attack = after;
  }
  if (effects_) effects_->DeleteByKey(key);
  return 0;
}

// The retired attacks can only be freed after the effects are gone, since no borrower remains to
// read them.
HRESULT CManageAttack::DeleteAll() {
  for (CAttack* attack = list_.Head(); attack;) {
    CAttack* after = attack->next;
    Delete(attack);
    attack = after;
  }
  if (effects_) effects_->DeleteAll();
  // No effect is left to read a retired attack.
  retired_.clear();
  return 0;
}

// A Hold since the last update skips exactly one countdown. Otherwise both listed and retired
// attacks count down, and retired ones at 0 or below are freed.
void CManageAttack::CountLoansDown() {
  // The hold that froze the attacks froze the effects of their key too.
  if (heldSinceUpdate_) {
    heldSinceUpdate_ = false;
    return;
  }
  list_.ForEach([](CAttack& attack) { attack.CountLoanDown(); });
  for (auto& attack : retired_) attack->CountLoanDown();
  std::erase_if(retired_, [](const std::unique_ptr<CAttack>& attack) { return attack->LoanLeft() <= 0; });
}

// The key copy and loan countdown come before stepping. A finished attack is passed to Delete, so
// it may end up in retired_.
HRESULT CManageAttack::Update() {
  if (effects_) effects_->runningKey = runningKey_;
  CountLoansDown();
  return list_.Update([this](CAttack* attack) { return Delete(attack); });
}

HRESULT CManageAttack::Draw() {
  if (FAILED(list_.Draw())) return E_FAIL;
  if (!hitDisplay_) return 0;
  // The display is on but there is no plane: 1 instead of an error.
  if (!hitPlane_) return 1;
  return DrawHitSpheres();
}

HRESULT CManageAttack::DrawHitSpheres() {
  // The plane is untextured and adds its colour.
  if (environment_) {
    environment_->ChangeBlendMode(kAdditive);
    if (environment_->GetTextureManager()) environment_->GetTextureManager()->SetTexture(0, 0);
  }
  // Inactive attacks get no sphere. Decorations are drawn like any other attack.
  for (CAttack* attack = list_.Head(); attack; attack = attack->next) {
    if (!attack->active) continue;
    hitPlane_->SetDiffuse(attack->hitFlag ? kSphereHitColour : kSphereColour);
    hitPlane_->SetPosition(attack->position);
    // The plane is square, with each side twice the radius.
    const float size[2] = {attack->params.radius * 2.0f, attack->params.radius * 2.0f};
    hitPlane_->SetSize(size);
    if (FAILED(hitPlane_->Render())) return E_FAIL;
  }
  return 0;
}

template <class Ask>
HRESULT CManageAttack::AskKey(int key, bool all, Ask ask) {
  for (CAttack* attack = list_.Head(); attack; attack = attack->next) {
    if (attack->decoration || (!all && attack->key != key)) continue;
    // Stops at the first failed answer, so attacks later in the list are not asked.
    if (FAILED(ask(*attack))) return E_FAIL;
  }
  return 0;
}

HRESULT CManageAttack::SetParams(int key, const AttackParams* params) {
  return AskKey(key, false, [params](CAttack& a) { return a.SetParams(params); });
}

HRESULT CManageAttack::SetVector(int key, const float* vector) {
  return AskKey(key, false, [vector](CAttack& a) { return a.SetVector(vector); });
}

HRESULT CManageAttack::SetTarget(int key, const float* point) {
  // Key 0 reaches every non-decoration attack, not only those whose key is 0.
  return AskKey(key, key == 0, [point](CAttack& a) { return a.SetTarget(point); });
}

HRESULT CManageAttack::SetRotation(int key, const float* angles) {
  return AskKey(key, key == 0, [angles](CAttack& a) { return a.SetRotation(angles); });
}

HRESULT CManageAttack::SetDuration(int key, int frames) {
  return AskKey(key, false, [frames](CAttack& a) { return a.SetDuration(frames); });
}

HRESULT CManageAttack::SetValue(int key, int bits) {
  return AskKey(key, false, [bits](CAttack& a) { return a.SetValue(bits); });
}

HRESULT CManageAttack::SetOpponent(int key, const int* word) {
  // ForKey ignores whatever SetOpponent answers.
  ForKey(key, [word](CAttack& a) { a.SetOpponent(word); });
  return 0;
}

HRESULT CManageAttack::SetLink(int key, const int* word) {
  ForKey(key, [word](CAttack& a) { a.SetLink(word); });
  return 0;
}

HRESULT CManageAttack::SetMaxHits(int key, int n) {
  ForKey(key, [n](CAttack& a) { a.params.maxHits = n; });
  return 0;
}

HRESULT CManageAttack::SetKnock(int key, float angle, float horizontal, float vertical) {
  ForKey(key, [=](CAttack& a) {
    a.params.knockAngle = angle;
    a.params.knockHorizontal = horizontal;
    a.params.knockVertical = vertical;
  });
  return 0;
}

HRESULT CManageAttack::AddHitProration(int key, float d) {
  ForKey(key, [d](CAttack& a) { a.params.hitProration += d; });
  return 0;
}

HRESULT CManageAttack::AddFirstHitProration(int key, float d) {
  ForKey(key, [d](CAttack& a) { a.params.firstHitProration += d; });
  return 0;
}

HRESULT CManageAttack::SetChipDamage(int key, int n) {
  ForKey(key, [n](CAttack& a) { a.params.chipDamage = n; });
  return 0;
}

HRESULT CManageAttack::SetGuardDamagePercent(int key, int n) {
  ForKey(key, [n](CAttack& a) { a.params.guardDamagePercent = n; });
  return 0;
}

HRESULT CManageAttack::SetJuggleWeight(int key, int n) {
  ForKey(key, [n](CAttack& a) { a.params.juggleWeight = n; });
  return 0;
}

HRESULT CManageAttack::SetHitBonus(int key, int variable, int amount) {
  ForKey(key, [=](CAttack& a) {
    a.params.bonusVariable = variable;
    a.params.bonusAmount = amount;
  });
  return 0;
}

HRESULT CManageAttack::SetKindAll(int kind) {
  // Decorations are changed too, unlike in the per-key setters.
  list_.ForEach([kind](CAttack& a) { a.params.kind = kind; });
  return 0;
}

HRESULT CManageAttack::OnHit(int key, int hitValue) {
  ForKey(key, [hitValue](CAttack& a) { a.OnHit(hitValue); });
  return 0;
}

HRESULT CManageAttack::Hold(int key) {
  // The flag is set even when no attack matches the key, so the next countdown is still skipped.
  heldSinceUpdate_ = true;
  for (CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (key == -1 || attack->key == key) attack->Hold();
  return 0;
}

HRESULT CManageAttack::ClearRadii() {
  list_.ForEach([](CAttack& a) { a.params.radius = 0.0f; });
  return 0;
}

// Returns a pointer into the attack itself, so it dangles once that attack is deleted.
const D3DXVECTOR3* CManageAttack::GetPosition(int key) const {
  for (CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->key == key && !attack->decoration) return &attack->position;
  return nullptr;
}

// The strict comparison keeps the first of equally distant attacks. An attack at exactly
// kNearestLimit is never chosen.
const CAttack* CManageAttack::Nearest(const float* point) const {
  if (!point) return nullptr;
  const CAttack* best = nullptr;
  float bestDistance = kNearestLimit;
  for (const CAttack* attack = list_.Head(); attack; attack = attack->next) {
    if (attack->decoration) continue;
    const float distance = DistanceTo(point, attack->position);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = attack;
    }
  }
  return best;
}

D3DXVECTOR3 CManageAttack::FindNearest(const float* point) const {
  const CAttack* best = Nearest(point);
  return best ? best->position : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// A result of 0 is the same for no attack found and for a nearest attack whose key is 0.
int CManageAttack::FindNearestKey(const float* point) const {
  const CAttack* best = Nearest(point);
  return best ? best->key : 0;
}

int CManageAttack::IsAnyActive() const {
  for (const CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->active && !attack->decoration) return 1;
  return 0;
}

int CManageAttack::HasAttackId(int number) const {
  for (const CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->params.attackId == number && !attack->decoration) return 1;
  return 0;
}

int CManageAttack::HasInactive(int key) const {
  for (const CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->key == key && !attack->active && !attack->decoration) return 1;
  return 0;
}

// Only holds above 0 and below kNoHold count, so a hold of 9999 or more is never reported.
unsigned int CManageAttack::GetMinHold() const {
  unsigned int least = kNoHold;
  for (const CAttack* attack = list_.Head(); attack; attack = attack->next)
    if (attack->hold > 0 && attack->hold < least && !attack->decoration) least = attack->hold;
  return least;
}

// The next pointer is read before any deletion. ForgetBorrowed answers true for an attack that
// must go, and that attack's key is saved first so its effects can be removed after it is freed.
HRESULT CManageAttack::ReleasePoints(const void* begin, const void* end) {
  for (CAttack* attack = list_.Head(); attack;) {
    CAttack* after = attack->next;
    if (attack->ForgetBorrowed(begin, end)) {
      const int key = attack->key;
      Delete(attack);
      if (effects_) effects_->DeleteByKey(key);
      // The effect deletion may not touch attacks: `after` is still listed.
    }
    attack = after;
  }
  return 0;
}

}  // namespace vq3
