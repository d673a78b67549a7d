// The helpers the attack classes share: flight velocities from the
// fighter's angles, directions, the end pattern with its extra frames,
// flying to the ground, the step after the n-th hit, effects and sounds
// through the attack's effect manager, sparks, and the two random sources.
#include "virelquand/battle/attack/core/attack_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/crt_rand.h"
#include "tests/support/random_table.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"

using namespace vq3;
using vq3::test::AddedEffects;

namespace {

// Create forwards to Begin and Update to Step, giving an attack with no behaviour of its own to
// hand to the helpers.
class Plain : public CAttack {
 public:
  HRESULT Create(CManageEffect* e, int attackKey, AttackParams* block) { return Begin(e, attackKey, block); }
  HRESULT Update() override { return Step(); }
};

// A tolerance of 1e-5 absorbs float rounding from the trigonometry.
void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

struct FlightCase {
  D3DXVECTOR3 angles;
  float speed;
  D3DXVECTOR3 velocity;
};

class FlightTable : public testing::TestWithParam<FlightCase> {};

TEST_P(FlightTable, AlongTheFacingTheAnglesGive) {
  const FlightCase& c = GetParam();
  ExpectNear(attack::FlightVelocity(c.angles, c.speed), c.velocity);
}

const float kHalfRoot2 = std::sqrt(0.5f);

// Angles are in degrees, with x as pitch and y as yaw. Yaw 0 flies toward -z, 90 toward -x and 180
// toward +z, and pitch 90 flies straight up. Pitch -45 at speed 3 gives y and z of -3·√0.5 each,
// about -2.12.
INSTANTIATE_TEST_SUITE_P(
    Angles, FlightTable,
    testing::Values(FlightCase{{0, 0, 0}, 2.0f, {0, 0, -2}}, FlightCase{{0, 90, 0}, 1.0f, {-1, 0, 0}},
                    FlightCase{{0, 180, 0}, 3.0f, {0, 0, 3}}, FlightCase{{90, 0, 0}, 1.0f, {0, 1, 0}},
                    // Pitch -45: down and ahead, as the falling shots fly.
                    FlightCase{{-45, 0, 0}, 3.0f, {0, -3 * kHalfRoot2, -3 * kHalfRoot2}},
                    // Roll alone leaves the flight alone.
                    FlightCase{{0, 0, 77}, 1.0f, {0, 0, -1}}));

// Direction normalises the difference: (3, 4, 0) divided by 5 gives (0.6, 0.8, 0). Equal points
// give a zero vector. Trunc rounds toward zero, and the null forms fall back to zero or to the
// offset.
TEST(AttackHelpersTest, AnglesAndPlacement) {
  const float angles[3] = {10, 20, 30};
  EXPECT_EQ(attack::FighterAngles(angles), D3DXVECTOR3(10, 20, 30));
  EXPECT_EQ(attack::FighterAngles(nullptr), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(attack::WithPitch(D3DXVECTOR3(10, 20, 30), 80), D3DXVECTOR3(80, 20, 30));
  const float point[3] = {1, 2, 3};
  EXPECT_EQ(attack::PointOrOffset(point, {4, 5, 6}), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(attack::PointOrOffset(nullptr, {4, 5, 6}), D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(attack::GroundPoint({4, 5, 6}), D3DXVECTOR3(4, 0, 6));
  ExpectNear(attack::Direction({1, 1, 1}, {4, 5, 1}), {0.6f, 0.8f, 0});
  EXPECT_EQ(attack::Direction({1, 1, 1}, {1, 1, 1}), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(attack::Trunc(-2.7f), -2);
  EXPECT_EQ(attack::Trunc(2.7f), 2);
}

class HelperFixture : public vq3::test::AttackFixture {
 protected:
  // The attack is created with key 4. Block(10) gives it ten live steps, as the end-pattern test
  // shows.
  void SetUp() override {
    AttackFixture::SetUp();
    block_ = Block(10);
    ASSERT_EQ(a_.Create(&effects_, 4, &block_), S_OK);
  }
  // The rand script is cleared so later tests draw real values.
  void TearDown() override {
    vq::SetRandScript(nullptr, 0);
    AttackFixture::TearDown();
  }
  AttackParams block_;
  Plain a_;
};

struct EndCase {
  int extra;
  bool deleteEffects;
  int firstOne;  // the first step that answers 1
};

TEST_F(HelperFixture, TheEndPatternGoesInactiveThenAsksToGoAfterItsExtraFrames) {
  // The first 1 comes at step 10 + extra + 1: extra 5 gives 16 and extra 40 gives 51. The attack
  // is active through step 10 and inactive from step 11, when deleteEffects removes the key-4
  // effect.
  for (const EndCase& c : {EndCase{0, false, 11}, EndCase{5, true, 16}, EndCase{40, false, 51}, EndCase{10, true, 21}}) {
    Plain a;
    AttackParams block = Block(10);
    ASSERT_EQ(a.Create(&effects_, 4, &block), S_OK);
    // The key argument is an offset from runningKey, so passing 4 - runningKey yields key 4.
    ASSERT_EQ(effects_.AddBasic(4 - effects_.runningKey, 1500, nullptr, 0, 0), S_OK);  // an effect of key 4
    ASSERT_EQ(EffectKeys(), std::vector<int>{4});
    int firstOne = 0;
    // Sixty steps cover the latest expected step, 51.
    for (int step = 1; step <= 60 && !firstOne; ++step) {
      if (attack::EndPattern(a, c.extra, c.deleteEffects) == 1) firstOne = step;
      EXPECT_EQ(a.active, step <= 10 ? 1 : 0) << step;
      if (step == 11) {
        EXPECT_EQ(EffectKeys().empty(), c.deleteEffects) << "at the end of the live time";
      }
    }
    EXPECT_EQ(firstOne, c.firstOne) << c.extra;
    effects_.DeleteAll();
  }
}

// Each call adds the velocity: y goes 5, 3, 1. The next step would reach -1, so y is clamped to 0
// while x still advances to 3, and the result is kLanded. After that the position stays put.
TEST_F(HelperFixture, FlyingToTheGround) {
  a_.position = D3DXVECTOR3(0, 5, 0);
  const D3DXVECTOR3 down(1, -2, 0);
  EXPECT_EQ(attack::FlyToGround(a_, down), attack::Flight::kFlying);
  EXPECT_EQ(a_.position, D3DXVECTOR3(1, 3, 0));
  EXPECT_EQ(attack::FlyToGround(a_, down), attack::Flight::kFlying);
  EXPECT_EQ(attack::FlyToGround(a_, down), attack::Flight::kLanded);
  EXPECT_EQ(a_.position, D3DXVECTOR3(3, 0, 0)) << "the landing height is 0";
  EXPECT_EQ(attack::FlyToGround(a_, down), attack::Flight::kGrounded);
  EXPECT_EQ(a_.position, D3DXVECTOR3(3, 0, 0));
  // Rising from the ground is no flight either.
  EXPECT_EQ(attack::FlyToGround(a_, {0, 1, 0}), attack::Flight::kGrounded);
}

// A hit is allowed only when rehitWait has run out, up to 3 hits. With rehitInterval 3 the hits
// come before steps 1, 5 and 9. Each entry is step * 10 + n, so 52 means step 5 follows hit 2.
TEST_F(HelperFixture, TheStepRightAfterTheNthHit) {
  a_.params.rehitInterval = 3;
  std::vector<int> after;
  for (int step = 1; step <= 20; ++step) {
    if (a_.rehitWait <= 0 && a_.hitCount < 3) a_.OnHit(1);
    a_.Update();
    for (unsigned n = 1; n <= 3; ++n)
      if (attack::JustAfterHit(a_, n)) after.push_back(step * 10 + static_cast<int>(n));
  }
  // Hits before steps 1, 5 and 9.
  EXPECT_EQ(after, (std::vector<int>{11, 52, 93}));
}

// Offset 0 keeps the attack's key 4, while -1 takes a new key, 3. DeleteKeyEffects then removes
// only key 4, leaving the dust.
TEST_F(HelperFixture, EffectsGoThroughTheAttacksManager) {
  const float at[3] = {1, 2, 3};
  const float turn[3] = {0, 90, 0};
  const float colour[4] = {1, 0.5f, 0, 1};
  ASSERT_EQ(attack::AddEffectWithColour(a_, a_.key - effects_.runningKey, 1500, at, turn, 20, 30, colour), S_OK);
  ASSERT_EQ(attack::AddEffectBasic(a_, 0, 140, at, 16, 30), S_OK);
  ASSERT_EQ(attack::LandingDust(a_, -1, at, 16, 30), S_OK);
  ASSERT_EQ(AddedEffects().size(), 3u);
  const auto& first = AddedEffects()[0];
  EXPECT_EQ(first.number, 1500);
  EXPECT_EQ(first.key, 4);
  EXPECT_EQ(first.position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(first.vector, D3DXVECTOR3(0, 90, 0));
  EXPECT_EQ(first.param1, 20);
  EXPECT_EQ(first.param2, 30);
  ASSERT_TRUE(first.colour.has_value());
  EXPECT_EQ(first.colour->y, 0.5f);
  EXPECT_EQ(AddedEffects()[1].key, 4) << "step 0 keeps the key";
  EXPECT_EQ(AddedEffects()[2].number, 140);
  EXPECT_EQ(AddedEffects()[2].key, 3) << "step -1 takes a key of its own";
  attack::DeleteKeyEffects(a_);
  EXPECT_EQ(EffectKeys(), std::vector<int>{3});
}

// A listed failing number, an unknown number and a null effect manager all give E_FAIL. Sound
// still returns S_OK but plays nothing, because it goes through that manager.
TEST_F(HelperFixture, FailedAndRefusedEffects) {
  vq3::test::FailingEffects() = {140};
  EXPECT_EQ(attack::AddEffectBasic(a_, 0, 140, nullptr, 1, 1), E_FAIL);
  EXPECT_EQ(attack::AddEffectBasic(a_, 0, 777, nullptr, 1, 1), E_FAIL) << "a number in no table";
  Plain bare;
  AttackParams block = Block(5);
  ASSERT_EQ(bare.Create(&effects_, 1, &block), S_OK);
  bare.effects = nullptr;
  EXPECT_EQ(attack::AddEffectBasic(bare, 0, 1500, nullptr, 1, 1), E_FAIL);
  attack::DeleteKeyEffects(bare);  // nothing to reach, nothing happens
  EXPECT_EQ(attack::PlaySound(bare, 40), S_OK);
  EXPECT_TRUE(ear_.TakeSounds().empty());
}

// Negative ids return S_OK without playing anything.
TEST_F(HelperFixture, NegativeSoundsPlayNothing) {
  EXPECT_EQ(attack::PlaySound(a_, -1), S_OK);
  EXPECT_EQ(attack::PlaySound(a_, -30000), S_OK);
  EXPECT_TRUE(ear_.TakeSounds().empty());
  // Through the attack's effect manager's game system.
  EXPECT_EQ(attack::PlaySound(a_, 40), S_OK);
  EXPECT_EQ(ear_.TakeSounds(), std::vector<int>{40});
}

// The scripted draw of 13 becomes param2. The spark uses its own key, one below runningKey.
TEST_F(HelperFixture, ASparkIsDecorationWithItsOwnKey) {
  static const int kScript[] = {13};
  vq::SetRandScript(kScript, 1);
  const float at[3] = {1, 2, 3};
  const int before = effects_.runningKey;
  attack::Spark(a_, at);
  ASSERT_EQ(AddedEffects().size(), 1u);
  EXPECT_EQ(AddedEffects()[0].number, 1401);
  EXPECT_EQ(AddedEffects()[0].param1, 20);
  EXPECT_EQ(AddedEffects()[0].param2, 13);
  EXPECT_EQ(AddedEffects()[0].key, before - 1) << "step -1";
  vq3::test::FailingEffects() = {1401};
  // Spark returns nothing, so the failed effect is simply dropped.
  attack::Spark(a_, at);  // a failed spark is not passed on
}

// Flags 0x1 allow decorations; 0x6 does not.
TEST_F(HelperFixture, DecorationsFollowTheCurrentFlags) {
  g_currentAttackEffectFlags = 0x1;
  EXPECT_TRUE(attack::Decorations());
  g_currentAttackEffectFlags = 0x6;
  EXPECT_FALSE(attack::Decorations());
}

TEST(AttackRandomTest, TheTableAndTheRuntime) {
  {
    // The first draw returns 17, not 5, so reading starts after the table's first entry.
    vq::test::RandomTable table({5, 17, 29});
    EXPECT_EQ(attack::TableRandom(), 17);
    EXPECT_EQ(attack::TableRandom(), 29);
  }
  CManageRandom* saved = g_pManageRandom;
  g_pManageRandom = nullptr;
  // With no random manager set, TableRandom answers 0; the saved manager is put back afterwards.
  EXPECT_EQ(attack::TableRandom(), 0);
  g_pManageRandom = saved;
  static const int kScript[] = {321};
  vq::SetRandScript(kScript, 1);
  // RuntimeRandom takes the scripted value, 321.
  EXPECT_EQ(attack::RuntimeRandom(), 321);
  vq::SetRandScript(nullptr, 0);
}

}  // namespace
