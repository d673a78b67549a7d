// The plain attacks as rows of (class, block, inputs, step) → position,
// active flag and what the step answers; the dust emitter's effects; the
// delayed sphere's wait, live time and sixth hit.
#include "virelquand/battle/attack/classes/plain/attack_plain.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"

using namespace vq3;
using vq3::test::AddedEffects;

namespace {

// What a checked step shows (step 0: right after Create).
struct Check {
  int step;
  D3DXVECTOR3 position;
  int active;
  int answer;  // what Update answered at that step (ignored at step 0)
};

struct PlainCase {
  const char* name;
  int number;
  int duration;
  float radius;
  bool givePoint;  // a point that moves to (k, 2k, 0) before step k; else null
  D3DXVECTOR3 offset;
  std::vector<Check> checks;
  int victimFlags;
};

std::unique_ptr<CAttack> Make(int number, CManageEffect* effects, AttackParams* block, const float* point,
                              const D3DXVECTOR3& offset) {
  switch (number) {
    case 1: {
      auto a = std::make_unique<CAttack0001>();
      return a->Create(1, block, point) == 0 ? std::move(a) : nullptr;
    }
    case 2: {
      auto a = std::make_unique<CAttack0002>();
      return a->Create(1, block, offset) == 0 ? std::move(a) : nullptr;
    }
    case 100: {
      auto a = std::make_unique<CAttack0100>();
      return a->Create(effects, 1, block, point) == 0 ? std::move(a) : nullptr;
    }
    case 1201: {
      auto a = std::make_unique<CAttack1201>();
      return a->Create(1, block, offset) == 0 ? std::move(a) : nullptr;
    }
    case 2001: {
      auto a = std::make_unique<CAttack2001>();
      return a->Create(1, block, point) == 0 ? std::move(a) : nullptr;
    }
    case 2002: {
      auto a = std::make_unique<CAttack2002>();
      return a->Create(1, block, offset) == 0 ? std::move(a) : nullptr;
    }
  }
  return nullptr;
}

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class PlainTable : public vq3::test::AttackFixture, public testing::WithParamInterface<PlainCase> {};

TEST_P(PlainTable, StepsAsListed) {
  const PlainCase& c = GetParam();
  D3DXVECTOR3 point(0.5f, 0.5f, 0.5f);
  AttackParams block = Block(c.duration, c.radius);
  std::unique_ptr<CAttack> a = Make(c.number, &effects_, &block, c.givePoint ? static_cast<const float*>(point) : nullptr, c.offset);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->params.victimFlags, c.victimFlags);
  EXPECT_FLOAT_EQ(a->params.radius, c.radius);
  int step = 0;
  for (const Check& check : c.checks) {
    int answer = 0;
    while (step < check.step) {
      ++step;
      point = D3DXVECTOR3(static_cast<float>(step), 2.0f * step, 0.0f);
      answer = a->Update();
    }
    EXPECT_EQ(a->position, check.position) << "step " << step;
    EXPECT_EQ(a->active, check.active) << "step " << step;
    if (step > 0) {
      EXPECT_EQ(answer, check.answer) << "step " << step;
    }
  }
}

const D3DXVECTOR3 kZero(0, 0, 0);
const D3DXVECTOR3 kOffset(5, 6, 7);
const D3DXVECTOR3 kHalf(0.5f, 0.5f, 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Classes, PlainTable,
    testing::Values(
        // Rides on its point; stays at the origin until its first step.
        PlainCase{"body_sphere", 1, 2, 1.5f, true, kOffset,
                  {{0, kZero, 1, 0}, {1, {1, 2, 0}, 1, 0}, {2, {2, 4, 0}, 1, 0}, {3, {2, 4, 0}, 1, 1}}, 0},
        // Without a point (opcodes 120 and 121) it stays at the origin.
        PlainCase{"body_sphere_without_point", 1, 2, 1.5f, false, kOffset,
                  {{0, kZero, 1, 0}, {2, kZero, 1, 0}, {3, kZero, 1, 1}}, 0},
        PlainCase{"fixed_sphere", 2, 2, 3.0f, true, kOffset,
                  {{0, kOffset, 1, 0}, {2, kOffset, 1, 0}, {3, kOffset, 1, 1}}, 0},
        // Copies its point at once.
        PlainCase{"body_sphere_128", 2001, 1, 1.0f, true, kOffset,
                  {{0, kHalf, 1, 0}, {1, {1, 2, 0}, 1, 0}, {2, {1, 2, 0}, 1, 1}}, 128},
        PlainCase{"body_sphere_128_without_point", 2001, 1, 1.0f, false, kOffset, {{0, kZero, 1, 0}}, 128},
        PlainCase{"fixed_sphere_128", 2002, 1, 1.0f, false, kOffset, {{0, kOffset, 1, 0}, {2, kOffset, 1, 1}}, 128},
        // Never hits; follows its point.
        PlainCase{"dust", 100, 2, 1.0f, true, kOffset,
                  {{0, kHalf, 0, 0}, {1, {1, 2, 0}, 0, 0}, {3, {2, 4, 0}, 0, 1}}, 0},
        // Waits 30 held steps, is live for its 10, then inactive for good and never asks to go.
        PlainCase{"delayed_sphere", 1201, 10, 2.0f, false, kOffset,
                  {{0, kOffset, 0, 0},
                   {29, kOffset, 0, 0},
                   {30, kOffset, 0, 0},
                   {31, kOffset, 1, 0},
                   {40, kOffset, 1, 0},
                   {41, kOffset, 0, 0},
                   {60, kOffset, 0, 0}},
                  0}),
    [](const testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

class DustTest : public vq3::test::AttackFixture {
 protected:
  void TearDown() override {
    vq::SetRandScript(nullptr, 0);
    AttackFixture::TearDown();
  }
};

struct DustCase {
  float radius;
  int number;
  int size;  // (7 mod 10 + 5) × radius, truncated
};

TEST_F(DustTest, RadiusChoosesTheDustAndScalesIt) {
  // Each step draws the size first, then the lifetime.
  static const int kScript[] = {7, 3};
  for (const DustCase& c : {DustCase{1.0f, 145, 12}, DustCase{1.5f, 139, 18}, DustCase{0.5f, 145, 6}}) {
    vq::SetRandScript(kScript, 2);
    AddedEffects().clear();
    const D3DXVECTOR3 foot(3, 0, 4);
    AttackParams block = Block(5, c.radius);
    ASSERT_EQ(attacks_.Add(1, 100, &block, foot, {0, 0, 0}, nullptr), S_OK);
    ASSERT_EQ(AddedEffects().size(), 1u) << c.radius;
    const vq3::test::AddedEffect& e = AddedEffects()[0];
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.position, foot);
    EXPECT_FALSE(e.vector.has_value());
    EXPECT_FALSE(e.colour.has_value());
    EXPECT_EQ(e.param1, 13);
    EXPECT_EQ(e.param2, c.size);
    EXPECT_EQ(vq::RandScriptDraws(), 2u);
    ASSERT_EQ(attacks_.DeleteAll(), S_OK);
  }
}

TEST_F(DustTest, OneDustPerUnheldStepWithStepMinusOne) {
  const D3DXVECTOR3 foot(3, 0, 4);
  AttackParams block = Block(3, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 100, &block, foot, {0, 0, 0}, nullptr), S_OK);
  const int keyBefore = effects_.runningKey;
  attacks_.Hold(1);
  ASSERT_EQ(attacks_.Update(), S_OK);  // held: no dust
  EXPECT_EQ(AddedEffects().size(), 1u);
  ASSERT_EQ(attacks_.Update(), S_OK);
  ASSERT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(AddedEffects().size(), 3u);
  EXPECT_EQ(Count(), 1);
  ASSERT_EQ(attacks_.Update(), S_OK);  // the step that ends it still raises dust
  EXPECT_EQ(AddedEffects().size(), 4u);
  EXPECT_EQ(Count(), 0);
  // Each dust takes step -1 from the attack's key, which every update hands
  // back to the effect manager.
  EXPECT_EQ(keyBefore, 0);
  EXPECT_EQ(effects_.runningKey, 0);
}

TEST_F(DustTest, AFailedDustFailsTheStep) {
  vq3::test::FailingEffects() = {145};
  const D3DXVECTOR3 foot(3, 0, 4);
  AttackParams block = Block(3, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 100, &block, foot, {0, 0, 0}, nullptr), S_OK);
  EXPECT_TRUE(log_.Has("攻撃管理クラス：追加：攻撃オブジェクトの最初の更新に失敗しました（ID = 100）\n", 0));
  EXPECT_EQ(attacks_.Update(), E_FAIL);
}

TEST_F(DustTest, TheDustEmitterNeverHitsAndAnswersItsPoint) {
  const D3DXVECTOR3 foot(3, 0, 4);
  AttackParams block = Block(3, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 100, &block, foot, {0, 0, 0}, nullptr), S_OK);
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
  EXPECT_EQ(attacks_.GetHead()->GetValue(), static_cast<const float*>(foot));
  attacks_.OnHit(1, 1);
  EXPECT_EQ(attacks_.GetHead()->hitCount, 0u);
}

TEST(DelayedSphereTest, AHitStopDuringTheWaitShortensIt) {
  CAttack1201 a;
  AttackParams block;
  block.duration = 10;
  ASSERT_EQ(a.Create(1, &block, {0, 0, 0}), S_OK);
  EXPECT_EQ(a.Update(), 0);
  EXPECT_EQ(a.active, 0);
  a.Hold();  // the hold counter becomes 1: the next step ends the wait
  EXPECT_EQ(a.Update(), 0);
  EXPECT_EQ(a.active, 0);
  EXPECT_EQ(a.Update(), 0);
  EXPECT_EQ(a.active, 1);
}

TEST(DelayedSphereTest, TheSixthHitCarriesReactionFlagsThree) {
  CAttack1201 a;
  AttackParams block;
  block.duration = 200;
  block.rehitInterval = 4;
  block.maxHits = 9999;
  ASSERT_EQ(a.Create(1, &block, {0, 0, 0}), S_OK);
  for (int i = 0; i < 31; ++i) a.Update();
  ASSERT_EQ(a.active, 1);
  std::vector<int> flagsAtHit;
  for (int step = 0; step < 60 && a.hitCount < 6; ++step) {
    if (a.rehitWait <= 0) {
      a.OnHit(1);
      flagsAtHit.push_back(a.params.reactionFlags);
    }
    a.Update();
  }
  EXPECT_EQ(flagsAtHit, (std::vector<int>{0, 0, 0, 0, 0, 3}));
}

TEST(PlainClassesTest, AClassWithoutABlockCannotBeMade) {
  CAttack0001 a;
  EXPECT_EQ(a.Create(1, nullptr, nullptr), E_FAIL);
  CAttack0100 dust;
  AttackParams block;
  EXPECT_EQ(dust.Create(nullptr, 1, &block, nullptr), E_FAIL);
}

}  // namespace
