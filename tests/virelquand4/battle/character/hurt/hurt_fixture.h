#pragma once
// Two test fighters face to face with real attack managers: the victim
// (player 0) stands at the origin with its points placed by hand, the
// attacker (player 1) 30 units ahead of it; attacks are added straight to
// the attacker's manager from a block as a script builds it. Every effect
// the hurt judgement adds is recorded with the manager it went to.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "tests/support/shared_environment.h"
#include "tests/virelquand4/battle/character/character_fixture.h"
#include "virelquand4/battle/attack/attack_params.h"
#include "virelquand4/battle/attack/manage_attack.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace fighter_test {

inline const EffectNumberRow kHurtRecordingRows[] = {
    RecordRow<116>(), RecordRow<129>(), RecordRow<138>(), RecordRow<140>(), RecordRow<145>(), RecordRow<147>(),
    RecordRow<148>(), RecordRow<149>(), RecordRow<170>(), RecordRow<171>(), RecordRow<172>(), RecordRow<175>(),
    RecordRow<176>(), RecordRow<177>(), RecordRow<178>(), RecordRow<179>(), RecordRow<181>(), RecordRow<184>(),
    RecordRow<200>(), RecordRow<503>(), RecordRow<505>(), RecordRow<506>(), RecordRow<520>(), RecordRow<1103>(),
    RecordRow<1402>(), RecordRow<1403>(), RecordRow<1411>(),
};

// Attack words by name, for the blocks of the tests.
struct AttackShape {
  int flags = 0x3;
  int level = 2;
  int damage = 1000;
  int effectFlags = 0;
  int hitEffect = 116;
  int hitSound = 30;
  int hitStopDelay = 0;
  float radius = 1.0f;
};

class HurtTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    vq4::SetEffectRowsForTest(kHurtRecordingRows);
    environment_ = vq::test::SharedDevice::Environment();
    ASSERT_NE(environment_, nullptr);
    MakePair();
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(attacks_[i].Create(environment_, &own_[i], nullptr), S_OK);
      context_.SetAttackManager(i, &attacks_[i]);
    }
    PlaceVictim();
    log_.Clear();
  }

  // A fresh pair for one case of a table: both fighters are made anew (a
  // character loaded again keeps the gauges and counters of the case
  // before), with real attack managers.
  void FreshPair() {
    for (CCharacter* c : {&fighter_, &opponent_}) {
      c->~CCharacter();
      new (c) CCharacter();
    }
    MakePairOf(fighter_, opponent_);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(attacks_[i].Create(environment_, &own_[i], nullptr), S_OK);
    PlaceVictim();
  }

  // The victim stands in action 1 on the floor with its points at known places:
  // head (0, 18, 0), body (0, 12, 0), hand (0, 12, -5), root at the feet.
  void PlaceVictim() {
    CCharacter& v = fighter_;
    v.actionFlags = 0x1;
    const D3DXVECTOR3 at[4] = {{0, 18, 0}, {0, 12, 0}, {0, 12, -5}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) v.points[static_cast<std::size_t>(i)].world = at[i];
    opponent_.actionFlags = 0x1;
  }

  static AttackParams Block(const AttackShape& s) {
    const std::int16_t values[kAttackScriptValueCount] = {
        static_cast<std::int16_t>(s.flags), 19, static_cast<std::int16_t>(s.radius * 10.0f),
        static_cast<std::int16_t>(s.level), static_cast<std::int16_t>(s.effectFlags),
        static_cast<std::int16_t>(s.hitEffect), static_cast<std::int16_t>(s.hitSound),
        static_cast<std::int16_t>(s.damage), static_cast<std::int16_t>(s.hitStopDelay)};
    AttackParams p;
    EXPECT_EQ(BuildAttackParams(values, &p), S_OK);
    return p;
  }

  // Adds a stationary attack (number 2) of the attacker at a point and makes
  // it the attacker's current attack; returns it.
  CAttack* Throw(const AttackParams& p, const D3DXVECTOR3& at = D3DXVECTOR3(0, 12, -1), int number = 2) {
    const float rotation[3] = {0, 0, 0};
    EXPECT_EQ(attacks_[1].Add(1, number, &p, &at.x, rotation), S_OK);
    opponent_.attackKey = attacks_[1].GetRunningKey();
    CAttack* last = attacks_[1].GetHead();
    while (last && last->next) last = last->next;
    return last;
  }

  // The judgement of one battle step: both step results cleared, the
  // victim's judgement, then the attacker's hit processing.
  HRESULT Judge() {
    fighter_.stepResult = 0;
    opponent_.stepResult = 0;
    const HRESULT hr = fighter_.JudgeHurt(&context_, &opponent_);
    if (FAILED(hr)) return hr;
    return opponent_.ProcessHit(&context_, &fighter_);
  }

  // The words of the victim's running script.
  std::vector<std::int16_t> Script() const {
    std::vector<std::int16_t> words;
    for (int i = 0; i < fighter_.stream.WriteIndex(); ++i) words.push_back(static_cast<std::int16_t>(fighter_.stream.Word(i)));
    return words;
  }

  CManageD3D* environment_ = nullptr;
  CManageAttack attacks_[2];
};

}  // namespace fighter_test
