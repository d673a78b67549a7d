// Two demo fighters of the earlier edition under computer control fight
// headless on the demo data until one is knocked out. Each step here is the
// battle's order by hand, without a field, cameras or rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/character/hurt/hurt_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand4/engine/files/manage_random.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

namespace fighter3 {
namespace {

constexpr int kStand = 1, kDown = 23, kKnockedOut = 29;

class DemoFight : public HurtTest {
 protected:
  void SetUp() override {
    HurtTest::SetUp();
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    previousTable_ = g_pManageRandom;
    g_pManageRandom = &table_;
    ASSERT_EQ(table_.Load(), S_OK);
    sounds_ = std::make_unique<CManageGameSystem>();
    ASSERT_EQ(sounds_->Create(&music_, &bank_, 1, 1), S_OK);
    // Side 1 has its own effects, as in a battle (keys of the two sides meet).
    ASSERT_EQ(rivalEffects_.Create(Env(kEffects), &gameSystem_, 0), S_OK);
    // Headless: no hit display, which the manager reports.
    ASSERT_EQ(rivalAttacks_.Create(nullptr, &rivalEffects_, 0, 2), E_FAIL);
    MakeFighters();
    log_.Clear();
  }
  // Characters 0 and 1 under computer control, 40 apart and facing each
  // other, with the hit sparks' option on; the random table at a fixed place.
  void MakeFighters() {
    attacks_.DeleteAll();
    rivalAttacks_.DeleteAll();
    table_.Seed(12345);
    hitStop_ = 0;
    for (int side = 0; side < 2; ++side) {
      fighters_[side] = std::make_unique<CCharacter>();
      ASSERT_EQ(fighters_[side]->CreateHeadless(side, side, 1, 0, 0, 0), S_OK) << side;
      const D3DXVECTOR3 start(side == 0 ? -20.0f : 20.0f, 0, 0);
      fighters_[side]->SetPosition(&start);
      fighters_[side]->options = 0x8;
    }
    for (int side = 0; side < 2; ++side) F(side).TurnToward(&F(1 - side).position, 180.0f);
  }
  void TearDown() override {
    attacks_.DeleteAll();
    rivalAttacks_.DeleteAll();
    g_pManageRandom = previousTable_;
    HurtTest::TearDown();
  }

  CCharacter& F(int side) { return *fighters_[side]; }
  CManageAttack& Attacks(int side) { return side == 0 ? attacks_ : rivalAttacks_; }
  CManageEffect& Effects(int side) { return side == 0 ? effects_ : rivalEffects_; }

  float BodyHeight(const CCharacter& c) {
    const auto i = static_cast<std::size_t>(c.currentMotion);
    return c.currentMotion >= 0 && i < c.motions.size() ? static_cast<float>(c.motions[i].height) : 0.0f;
  }

  // Keeping the fighters apart by their body radii, and within 110 of each
  // other, as the battle does.
  void KeepApart() {
    const D3DXVECTOR3 at0 = F(0).position, at1 = F(1).position;
    D3DXVECTOR3 d = F(1).points[1] - F(0).points[1];
    d.y = 0.0f;
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    D3DXVECTOR3 u = d;
    Vec3Normalize(&u);
    const float r = F(0).bodyRadius + F(1).bodyRadius;
    if (dist < r && F(0).gravitySwitch && F(1).gravitySwitch) {
      const float dy = F(1).position.y - F(0).position.y;
      if (dy == 0.0f || (dy > 0.0f && BodyHeight(F(0)) - 5.0f > dy) || (dy < 0.0f && dy > 5.0f - BodyHeight(F(1)))) {
        const float e = (r - dist) * 0.5f;
        const D3DXVECTOR3 p0 = F(0).position - u * e, p1 = F(1).position + u * e;
        F(0).SetPosition(&p0);
        F(1).SetPosition(&p1);
        for (int side = 0; side < 2; ++side)
          if (F(side).hurtMask != 0) F(side).TurnToward(&F(1 - side).position, 1.0f);
      }
    }
    if (dist > 110.0f) {
      const float e = 110.0f - dist;
      const D3DXVECTOR3 p0 = at0 - u * e, p1 = at1 + u * e;
      F(0).SetPosition(&p0);
      F(1).SetPosition(&p1);
    }
  }

  // One battle step in the battle's order: the opponents' bits, the
  // computer's choice, then (unless a hit stop runs) action reservations,
  // the update, spacing, coordinate adjustment, the hit-stop requests, and
  // (unless a side freezes the other) attacks, hurt judgement, hit
  // processing and effects; then the hit-stop countdown and system effects.
  void Step() {
    bool freezes[2];
    for (int side = 0; side < 2; ++side) freezes[side] = F(side).superFreeze != 0;
    if (hitStop_ == 0) {
      for (int side = 0; side < 2; ++side) {
        CCharacter& c = F(side);
        const CCharacter& o = F(1 - side);
        auto bit = [&c](std::uint32_t mask, bool on) {
          const auto a = static_cast<std::uint32_t>(c.attributes);
          c.attributes = static_cast<std::int32_t>(on ? a | mask : a & ~mask);
        };
        bit(0x8u, Attacks(1 - side).IsAnyActive() != 0);
        bit(0x2000u, o.guardRuleA != 0 && o.powerUp == 0);
        bit(0x10000000u, (o.attributes & 0x4) != 0);
        bit(0x80000000u, o.powerUp == 0);
        c.gaugeRule1 = (o.attributes & 0x204) == 0 ? 1 : 0;
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (F(side).life <= 0) continue;
      const int frozen = hitStop_ > 0 || freezes[1 - side] ? 1 : 0;
      if (frozen == 0) {
        ASSERT_EQ(F(side).PreStep(&fixedCamera_), S_OK);
      }
      ASSERT_EQ(F(side).ThinkCpu(&F(1 - side), frozen, &fixedCamera_, &system_, &background_, sounds_.get()), S_OK);
    }
    if (hitStop_ == 0) {
      for (int side = 0; side < 2; ++side) {
        if (freezes[1 - side]) continue;
        ASSERT_EQ(F(side).ProcessAction(sounds_.get(), &F(1 - side), &Attacks(side), &Effects(side), &background_,
                                        &system_, &camera_, &fixedCamera_, nullptr),
                  S_OK);
      }
      for (int side = 0; side < 2; ++side) {
        if (freezes[1 - side]) continue;
        ASSERT_EQ(F(side).Update(16), S_OK);
      }
      KeepApart();
      for (int side = 0; side < 2; ++side) ASSERT_EQ(F(side).AdjustCoordinates(), S_OK);
      hitStop_ = std::max(F(0).hitStopRequest, F(1).hitStopRequest);
      F(0).hitStopRequest = F(1).hitStopRequest = 0;
      if (!freezes[0] && !freezes[1]) {
        for (int side = 0; side < 2; ++side) ASSERT_EQ(Attacks(side).Update(), S_OK);
        for (int side = 0; side < 2; ++side) F(side).forcedHitState = 0;
        for (int side = 0; side < 2; ++side)
          ASSERT_EQ(F(side).JudgeHurt(sounds_.get(), &F(1 - side), &Attacks(side), &Attacks(1 - side), &system_,
                                      &background_, &camera_),
                    S_OK);
        for (int side = 0; side < 2; ++side)
          ASSERT_EQ(F(side).ProcessHit(&F(1 - side), &Attacks(side), &Attacks(1 - side), &Effects(side)), S_OK);
        for (int side = 0; side < 2; ++side) ASSERT_EQ(Effects(side).Update(), S_OK);
      }
      ASSERT_EQ(background_.Update(), S_OK);
    }
    if (hitStop_ > 0) --hitStop_;
    ASSERT_EQ(system_.Update(), S_OK);
  }

  std::unique_ptr<vq::test::FolderArchives> archives_;
  CManageRandom table_;
  CManageRandom* previousTable_ = nullptr;
  CManageEffect rivalEffects_;
  CManageAttack rivalAttacks_;
  unsigned hitStop_ = 0;
  std::unique_ptr<CCharacter> fighters_[2];
};

// What each side went through in a fight.
struct Seen {
  int hits = 0, guards = 0, knockedDown = 0, gotUp = 0, blows = 0;
  int lastAction = 0;
  bool operator==(const Seen&) const = default;
};
struct Fight {
  int steps = 0;
  int loser = -1;
  int life[2] = {0, 0};
  Seen seen[2];
};

TEST_F(DemoFight, TwoComputerFightersTradeHitsUntilOneIsKnockedOut) {
  auto fight = [this]() {
    Fight f;
    for (; f.steps < 20000 && f.loser < 0; ++f.steps) {
      const int lifeBefore[2] = {F(0).life, F(1).life};
      Step();
      if (HasFatalFailure()) return f;
      for (int side = 0; side < 2; ++side) {
        const CCharacter& c = F(side);
        Seen& s = f.seen[side];
        if (c.forcedHitState == kHurtHit && c.life < lifeBefore[side]) ++s.hits;
        if (c.forcedHitState == kHurtGuard) ++s.guards;
        if (c.action != s.lastAction) {
          if (c.action == kDown) ++s.knockedDown;
          if (s.lastAction == kDown && c.action == kStand) ++s.gotUp;
          if (c.action == 70 || c.action == 71) ++s.blows;
          s.lastAction = c.action;
        }
        if (c.action == kKnockedOut) f.loser = side;
      }
    }
    f.life[0] = F(0).life;
    f.life[1] = F(1).life;
    return f;
  };
  const Fight first = fight();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(first.loser, 0) << "nobody fell in " << first.steps << " steps";
  const int winner = 1 - first.loser;
  EXPECT_EQ(first.life[first.loser], 0);
  EXPECT_GT(first.life[winner], 0);
  EXPECT_NE(F(winner).action, kKnockedOut);
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const Seen& s = first.seen[side];
    // Both fight: they throw blows, take hits, guard, are knocked flat and get up.
    EXPECT_GE(s.blows, 10);
    EXPECT_GE(s.hits, 3);
    EXPECT_GE(s.guards, 3);
    EXPECT_GE(s.knockedDown, 1);
    EXPECT_GE(s.gotUp, side == first.loser ? s.knockedDown - 1 : s.knockedDown);
  }
  // Ten thousand life at 500 or 700 a hit, less prorated in combos.
  EXPECT_GE(first.seen[first.loser].hits, 14);
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();

  // The same seed fights the same fight.
  MakeFighters();
  ASSERT_FALSE(HasFatalFailure());
  const Fight again = fight();
  EXPECT_EQ(again.steps, first.steps);
  EXPECT_EQ(again.loser, first.loser);
  EXPECT_EQ(again.life[winner], first.life[winner]);
  EXPECT_EQ(again.seen[0], first.seen[0]);
  EXPECT_EQ(again.seen[1], first.seen[1]);
}

}  // namespace
}  // namespace fighter3
