#pragma once
// Two fighters of the earlier edition face to face for the hurt judgement
// and hit processing: the victim (side 0, the fixture's fighter) at the
// origin, the attacker (side 1) 30 ahead of it with an attack manager of its
// own; blows placed on the victim's body point, riding on a point the test
// holds (a close blow) or left where they were put (a projectile); a game
// system over the recording sound bank, so what plays can be read; and
// effects that record what the judgement adds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/vq3_recording_sounds.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/hurt/reaction_script.h"

namespace fighter3 {

// Every effect number the judgement, the fighters' steps and the attack
// clash add.
inline const EffectNumberRow kHurtRows[] = {
    RecordRow<111>(), RecordRow<113>(), RecordRow<114>(), RecordRow<116>(), RecordRow<117>(), RecordRow<118>(),
    RecordRow<120>(), RecordRow<121>(), RecordRow<122>(), RecordRow<125>(), RecordRow<126>(), RecordRow<127>(),
    RecordRow<129>(), RecordRow<130>(), RecordRow<131>(), RecordRow<132>(), RecordRow<134>(), RecordRow<136>(),
    RecordRow<138>(), RecordRow<140>(), RecordRow<141>(), RecordRow<143>(), RecordRow<147>(), RecordRow<148>(),
    RecordRow<149>(), RecordRow<159>(), RecordRow<163>(), RecordRow<200>(), RecordRow<500>(), RecordRow<503>(),
    RecordRow<505>(), RecordRow<506>(),
};

// The sound effects the judgement plays, and the hit sound of the blows.
inline const int kHurtSounds[] = {20, 21, 22, 23, 25, 27, 53};
constexpr int kBlowSound = 27;
// Character 1's voices (texture number 2): 400 + the hit level on a guard,
// 405 + it on a hit, 411 on a parry, 412 on a gauge guard.
constexpr int kVoiceBase = 400;

inline std::vector<int> HurtVoices() {
  std::vector<int> voices;
  for (int n = kVoiceBase + 1; n <= kVoiceBase + 19; ++n) voices.push_back(n);
  return voices;
}

class HurtTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    SetEffectRowsForTest(kHurtRows);
    ASSERT_EQ(ear_.Open(), S_OK);
    // Headless: the attacker's manager has no hit display, which it reports.
    ASSERT_EQ(theirs_.Create(nullptr, &effects_, 0, 2), E_FAIL);
    log_.Clear();
  }
  void TearDown() override {
    theirs_.DeleteAll();
    attacks_.DeleteAll();
    FighterTest::TearDown();
  }

  // The fighter's files, the sounds and voices, "dat/system.dat".
  void ServeAll(const writers::EarlierSklCharacter& file = FighterFile()) {
    ServeFighter(file, 1, ear_.Files({{kVoiceBase + 8, 30}, {kVoiceBase + 3, 12}}));
    sounds_ = std::make_unique<CManageGameSystem>();
    ASSERT_EQ(ear_.Attach(*sounds_), S_OK);
  }

  // Fresh fighters: the victim posed at the origin facing the attacker,
  // the attacker 30 ahead facing back, both standing in action 1.
  void Fighters() {
    theirs_.DeleteAll();
    attacks_.DeleteAll();
    victim_ = std::make_unique<CCharacter>();
    attacker_ = std::make_unique<CCharacter>();
    ASSERT_EQ(victim_->CreateHeadless(1, 0, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(attacker_->CreateHeadless(1, 1, 0, 0, 0, 0), S_OK);
    attacker_->position = D3DXVECTOR3(0, 0, -30);
    attacker_->rotation.y = 180.0f;
    for (CCharacter* c : {victim_.get(), attacker_.get()}) {
      c->ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
      c->mesh->Advance(1);
      c->positionChanged = 1;
      ASSERT_EQ(c->AdjustCoordinates(), S_OK);
    }
    victim_->guardValue = 8000;
    victim_->gaugeB = 1000;
    spot_ = victim_->points[kBoneBody];
    Added().clear();
    StopSounds();
  }
  CCharacter& V() { return *victim_; }
  CCharacter& A() { return *attacker_; }

  // A level-3 blow of 1000 damage: kind 1, one hit, hit stop 0, effect 111.
  static AttackParams Blow() {
    AttackParams p;
    static_cast<AttackWords&>(p) = DefaultAttackWords();
    p.kind = 1;
    p.duration = 30;
    p.radius = 1.0f;
    p.rehitInterval = -1;
    p.level = 13;
    p.hitProration = 0.06f;
    p.damage = 1000;
    p.guardDamagePercent = 100;
    p.maxHits = 9999;
    p.hitEffectId = 111;
    p.hitSound = kBlowSound;
    p.juggleWeight = 3;
    return p;
  }
  // Adds the blow on the victim's body point under a new key of the
  // attacker, which becomes its current key; the attack.
  CAttack* AddBlow(AttackParams p, bool close = true, int step = 1) {
    const D3DXVECTOR3 angles(0, 0, 0);
    const HRESULT hr = close ? theirs_.Add(step, 1, &p, &spot_.x, D3DXVECTOR3(0, 0, 0), &angles.x)
                             : theirs_.Add(step, 2, &p, nullptr, spot_, &angles.x);
    EXPECT_EQ(hr, S_OK);
    A().key = theirs_.GetRunningKey();
    CAttack* last = theirs_.GetHead();
    while (last && last->next) last = last->next;
    return last;
  }
  HRESULT Judge() { return V().JudgeHurt(sounds_.get(), &A(), &attacks_, &theirs_, &system_, &background_, &camera_); }

  void StopSounds() { ear_.Stop(); }
  std::set<int> SoundsPlaying() const { return ear_.SoundsPlaying(); }
  std::set<int> VoicesPlaying() const { return ear_.VoicesPlaying(); }
  // The effects of a number added on a manager (kAny: any).
  static std::vector<AddedEffect> EffectsOf(int number, int manager = kAny) {
    std::vector<AddedEffect> found;
    for (const AddedEffect& e : Added())
      if (e.number == number && (manager < 0 || e.manager == Env(manager))) found.push_back(e);
    return found;
  }

  vq3::test::RecordingSoundBank ear_{{std::begin(kHurtSounds), std::end(kHurtSounds)}, HurtVoices()};
  std::unique_ptr<CManageGameSystem> sounds_;
  // Declared before the fighters and the manager: the attacks ride on it.
  D3DXVECTOR3 spot_{0, 0, 0};
  std::unique_ptr<CCharacter> victim_;
  std::unique_ptr<CCharacter> attacker_;
  CManageAttack theirs_;
};

}  // namespace fighter3
