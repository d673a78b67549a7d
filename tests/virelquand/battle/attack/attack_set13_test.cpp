// The attacks of set 13 as rows of (block, inputs, setters before step k) →
// position, active flag, answer and the effects each step adds; the thrown
// blades' forms and trails; the meteor; and the two volleys: their draws from
// the random table (the same index places the same blades), their gathering,
// launch and hits.
#include "virelquand/battle/attack/classes/set13/attack_set13.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/virelquand/battle/attack/attack_sets11to17_support.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Effects = std::vector<int>;
using Sounds = std::vector<int>;

class Set13Table : public SetsFixture, public testing::WithParamInterface<ClassCase> {};

// Rows play through RunClassCase as in set 11; some rows here add a last column, the sounds a step
// made.
TEST_P(Set13Table, StepsAsListed) { RunClassCase(effects_, GetParam(), ear_); }

// Setter for thrown blades: duration 20 plus the reaction flags, which pick the blade's form (0
// small, 3 or 32 large, 5 or 7 spinning in these tests), and the knock words that steer it.
AttackParamsFn Blade(int reactionFlags, float knockVertical = 0.0f, float knockAngle = 0.0f) {
  return [=](AttackParams& p) {
    p.duration = 20;
    p.reactionFlags = reactionFlags;
    p.knockVertical = knockVertical;
    p.knockAngle = knockAngle;
  };
}

// The small blade moves 1.75 a step along -z from (0, 10, 0), so it is at -35 by step 20. It is
// active through step 20 and gone at step 26. The large blade, at pitch -30 and speed 2, moves y
// by -1 and z by -1.732 a step: 3.5, 2.5, 1.5, 0.5, and then -0.5 is held at 0 on step 4, where it
// turns inactive and raises dust 140. The spinning form ignores the -30 and stays level, reaching
// z = -4 at step 2.
INSTANTIATE_TEST_SUITE_P(
    Classes, Set13Table,
    testing::Values(
        // Form 1: level at 1.75 a step; inactive at the end of its time and
        // gone 6 steps later, flying all the while.
        ClassCase{"small_blade",
                  1301,
                  Blade(0),
                  V(0, 10, 0),
                  false,
                  V(5, 5, 5),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 10, 0), {}, 1, {}, Effects{1302, 160}},
                   {1, V(0, 10, -1.75f), {}, 1, S_OK, Effects{}},
                   {20, V(0, 10, -35), {}, 1, S_OK, {}},
                   {21, V(0, 10, -36.75f), {}, 0, S_OK, {}},
                   {25, {}, {}, 0, S_OK, {}},
                   {26, {}, {}, 0, 1, {}}}},
        ClassCase{"small_blade_decorated", 1301, Blade(0), V(0, 10, 0), false, V(0, 0, 0), V(0, 0, 0), 1, {},
                  {{0, {}, {}, 1, {}, Effects{1302, 1306, 160}}}},
        // Turned by knockAngle.
        ClassCase{"small_blade_turned", 1301, Blade(0, 0.0f, 90.0f), V(0, 10, 0), false, V(0, 0, 0), V(0, 0, 0), 0,
                  {}, {{1, V(-1.75f, 10, 0), {}, 1, S_OK, {}}}},
        // Form 2 (reaction flags 3) at knockVertical's pitch -30 and speed 2:
        // strikes the ground at its fourth step, inactive, with dust.
        ClassCase{"large_blade_dives",
                  1301,
                  Blade(3, -30.0f),
                  V(0, 3.5f, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, {}, {}, 1, {}, Effects{1302, 160}},
                   {1, V(0, 2.5f, -1.7320508f), {}, 1, S_OK, Effects{}},
                   {3, V(0, 0.5f, -5.1961524f), {}, 1, S_OK, Effects{}},
                   {4, V(0, 0, -6.9282032f), {}, 0, S_OK, Effects{140}, Sounds{}},
                   {5, V(0, 0, -6.9282032f), {}, 0, S_OK, Effects{}}}},
        ClassCase{"large_blade_32", 1301, Blade(32, -30.0f), V(0, 3.5f, 0), false, V(0, 0, 0), V(0, 0, 0), 0, {},
                  {{1, V(0, 2.5f, -1.7320508f), {}, 1, S_OK, {}}}},
        // Form 3 keeps the fighter's pitch whatever knockVertical says.
        ClassCase{"spinning_blade", 1301, Blade(5, -30.0f), V(0, 3.5f, 0), false, V(0, 0, 0), V(0, 0, 0), 0, {},
                  {{0, {}, {}, 1, {}, Effects{1304, 160}}, {2, V(0, 3.5f, -4), {}, 1, S_OK, {}}}},
        // Without a point it starts at the offset.
        ClassCase{"blade_from_the_offset", 1301, Blade(0), {}, false, V(1, 2, 3), V(0, 0, 0), 0, {},
                  {{0, V(1, 2, 3), {}, 1, {}, {}}}},
        // Rises at pitch 80, 2 a step, until its height reaches 10.
        ClassCase{"rising_blade",
                  1302,
                  [](AttackParams& p) {
                    // Pitch 80 at 2 a step adds y 1.9696 and z -0.3473 each step. y is 9.848 at
                    // step 5; at step 6 it reaches 11.818, past 10, so the blade stops there,
                    // inactive, and answers 1 at step 36.
                    p.duration = 30;
                    // The level becomes the picture's param2, as the rising blade test below
                    // checks.
                    p.level = 2;
                  },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 0, 0), {}, 1, {}, Effects{1302, 140}},
                   {5, V(0, 9.848078f, -1.7364818f), {}, 1, S_OK, Effects{}},
                   {6, V(0, 11.817693f, -2.0837781f), {}, 0, S_OK, {}},
                   {7, V(0, 11.817693f, -2.0837781f), {}, 0, S_OK, {}},
                   {35, {}, {}, 0, S_OK, {}},
                   {36, {}, {}, 0, 1, {}}}},
        // Radius 9: straight up from 30 below, live at once, until height 7.
        ClassCase{"blade_out_of_the_ground",
                  1303,
                  [](AttackParams& p) {
                    // Radius 9 starts 30 below and rises 3 a step, live at once: -27 at step 1,
                    // and 9 at step 13, the first step at or above 7, where it stops, inactive.
                    p.duration = 30;
                    p.radius = 9.0f;
                  },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, -30, 0), {}, 1, {}, Effects{1302}},
                   {1, V(0, -27, 0), {}, 1, S_OK, {}},
                   {13, V(0, 9, 0), {}, 1, S_OK, {}},
                   {14, V(0, 9, 0), {}, 0, S_OK, {}}}},
        // A smaller radius: at pitch 45 from 7 steps back, live after a
        // 4-step hold.
        ClassCase{"slanted_blade",
                  1303,
                  [](AttackParams& p) {
                    // Radius 2 starts 7 steps of 3 back along pitch 45: 21 x 0.7071 = 14.849 below
                    // and toward +z. It is held inactive for 4 steps, live from step 5, and
                    // stopped at step 11, where y = -14.849 + 11 x 2.121 = 8.485 first passes 7.
                    // The diving blade, at pitch -75 and 4 a step, drops 3.864 a step from 10, to
                    // 2.273 at step 2, and is held at 0 with dust on step 3.
                    p.duration = 30;
                    p.radius = 2.0f;
                  },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, -14.849242f, 14.849242f), {}, 0, {}, Effects{1302}},
                   {4, V(0, -6.363961f, 6.363961f), {}, 0, S_OK, {}},
                   {5, V(0, -4.2426405f, 4.2426405f), {}, 1, S_OK, {}},
                   {11, V(0, 8.485281f, -8.485281f), {}, 1, S_OK, {}},
                   {12, V(0, 8.485281f, -8.485281f), {}, 0, S_OK, {}}}},
        // Down at pitch -75, 4 a step, to the ground.
        ClassCase{"diving_blade",
                  1305,
                  [](AttackParams& p) { p.duration = 20; },
                  V(0, 10, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 10, 0), {}, 1, {}, Effects{1302, 160}},
                   {2, V(0, 2.2725934f, -2.0705524f), {}, 1, S_OK, Effects{}},
                   {3, V(0, 0, -3.1058286f), {}, 0, S_OK, Effects{140}}}},
        // The volley of 200 gathers with sound 141 on every tenth frame
        // below 100.
        ClassCase{"volley_gathers_sounding",
                  1304,
                  [](AttackParams& p) { p.duration = 400; },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, {}, {}, 0, {}, {}, Sounds{}},
                   {1, {}, 10.0f, 0, S_OK, {}, Sounds{}},
                   {9, {}, {}, 0, S_OK, {}, Sounds{}},
                   {10, {}, {}, 0, S_OK, {}, Sounds{141}},
                   {11, {}, {}, 0, S_OK, {}, Sounds{}},
                   {90, {}, {}, 0, S_OK, {}, Sounds{141}},
                   {99, {}, {}, 0, S_OK, {}, Sounds{}},
                   {100, {}, {}, 0, S_OK, {}, Sounds{}}}},
        // The ring of 16 sounds 141 at frames 10, 20 and 30 only.
        ClassCase{"ring_gathers_sounding",
                  1307,
                  [](AttackParams& p) { p.duration = 300; },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, {}, {}, 0, {}, {}, Sounds{}},
                   {9, {}, {}, 0, S_OK, {}, Sounds{}},
                   {10, {}, {}, 0, S_OK, {}, Sounds{141}},
                   {20, {}, {}, 0, S_OK, {}, Sounds{141}},
                   {30, {}, {}, 0, S_OK, {}, Sounds{141}},
                   {31, {}, {}, 0, S_OK, {}, Sounds{}},
                   {40, {}, {}, 0, S_OK, {}, Sounds{}}}}),
    [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

using Set13 = SetsFixture;

// Flags 0 give picture 1302 at size 1, flags 3 and 32 picture 1302 at size 2, and flags 7 picture
// 1304 at size 3; decorations add the glow 1306. Picture and glow ride on the blade's position by
// pointer and carry the fighter's angles, duration 24, the size and key 1.
TEST_F(Set13, TheThrownBladesPictureGlowAndTrail) {
  struct FormCase {
    int reactionFlags;
    int picture;
    int size;
    float top, bottom;
  };
  const V hand(1, 10, 2), angles(0, 30, 0);
  for (const FormCase& c : {FormCase{0, 1302, 1, 0.5f, -0.5f}, FormCase{3, 1302, 2, 2.0f, -1.0f},
                            FormCase{32, 1302, 2, 2.0f, -1.0f}, FormCase{7, 1304, 3, 0.5f, -1.0f}}) {
    SetEffects().clear();
    AttackParams block = ScriptBlock(24, 1.0f);
    block.reactionFlags = c.reactionFlags;
    AttackRun run(effects_, 1301, std::move(block), hand, V(0, 0, 0), angles, 1);
    ASSERT_EQ(run.Result(), S_OK);
    auto& blade = run.As<CAttack1301>();
    ASSERT_EQ(NumbersOf(SetEffects()), (Effects{c.picture, 1306, 160})) << c.reactionFlags;
    for (int i : {0, 1}) {
      const SetEffect& e = SetEffects()[static_cast<std::size_t>(i)];
      EXPECT_EQ(e.positionPointer, static_cast<const float*>(blade.position));
      EXPECT_EQ(e.vector, angles);
      EXPECT_EQ(e.param1, 24);
      EXPECT_EQ(e.param2, c.size);
      EXPECT_EQ(e.key, 1);
    }
    // The trail 160 runs between two points stored in the blade, set at the form's top and bottom
    // offsets from the hand, with duration 24, param2 12 and a grey colour.
    const SetEffect& trail = SetEffects()[2];
    EXPECT_EQ(trail.positionPointer, static_cast<const float*>(blade.trailTop));
    EXPECT_EQ(trail.vectorPointer, static_cast<const float*>(blade.trailBottom));
    EXPECT_EQ(trail.position, hand + V(0, c.top, 0));
    EXPECT_EQ(*trail.vector, hand + V(0, c.bottom, 0));
    EXPECT_EQ(trail.param1, 24);
    EXPECT_EQ(trail.param2, 12);
    EXPECT_EQ(trail.colour, D3DXVECTOR4(0.75f, 0.75f, 0.75f, 1.0f));
    // The trail's points fly with the blade.
    ASSERT_EQ(run.Step(), S_OK);
    ExpectNear(blade.trailTop - blade.position, V(0, c.top, 0));
    ExpectNear(blade.trailBottom - blade.position, V(0, c.bottom, 0));
  }
}

// Only the small form (flags 0) clears its knock angle and knock vertical to 0; flags 3 and 9 keep
// 20 and 10.
TEST_F(Set13, TheSmallBladeDropsItsKnockWordsTheOthersKeepThem) {
  for (auto [reactionFlags, kept] : {std::pair{0, false}, {3, true}, {9, true}}) {
    AttackParams block = ScriptBlock(10, 1.0f);
    block.reactionFlags = reactionFlags;
    block.knockAngle = 20.0f;
    block.knockVertical = 10.0f;
    AttackRun run(effects_, 1301, std::move(block), nullptr, V(0, 5, 0), nullptr, 0);
    ASSERT_EQ(run.Result(), S_OK);
    EXPECT_FLOAT_EQ(run->params.knockAngle, kept ? 20.0f : 0.0f) << reactionFlags;
    EXPECT_FLOAT_EQ(run->params.knockVertical, kept ? 10.0f : 0.0f) << reactionFlags;
  }
}

// Duration 4 and five updates leave the blade inactive. The small and large forms then delete
// every effect under their key, while the spinning form (7) leaves them.
TEST_F(Set13, TheBladesEndDeletingTheirKeysEffectsExceptTheSpinningOne) {
  for (auto [reactionFlags, kept] : {std::pair{0, false}, {3, false}, {7, true}}) {
    AttackParams block = ScriptBlock(4, 1.0f);
    block.reactionFlags = reactionFlags;
    ASSERT_EQ(attacks_.Add(1, 1301, &block, nullptr, V(0, 50, 0), nullptr), S_OK);
    // The blade's effects carry the manager's running key read just after Add, so counting that
    // key in the effect list finds them.
    const int key = attacks_.GetRunningKey();
    auto keyed = [&] {
      int n = 0;
      for (CEffect* e = effects_.GetHead(); e; e = e->next) n += e->key == key;
      return n;
    };
    // The picture and the trail (and the glow once the decorations' flags
    // are the current ones).
    const int made = keyed();
    EXPECT_GE(made, 2);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(attacks_.Update(), S_OK);
    EXPECT_EQ(attacks_.GetHead()->active, 0);
    EXPECT_EQ(keyed(), kept ? made : 0) << reactionFlags;
    // Clearing the manager between rounds keeps only this round's blade at the head.
    attacks_.DeleteAll();
  }
}

// The picture follows effectPoint, which starts at -4 x velocity, four steps behind the start; its
// vector holds pitch 80 and its param2 the level, 3. The second effect, 140, sits at the start
// with params 16 and 30.
TEST_F(Set13, TheRisingBladesPictureStartsFourStepsBelow) {
  const V angles(0, 0, 0);
  AttackParams block = ScriptBlock(30, 1.0f);
  block.level = 3;
  AttackRun run(effects_, 1302, std::move(block), nullptr, V(0, 0, 0), angles, 0);
  auto& blade = run.As<CAttack1302>();
  ASSERT_EQ(SetEffects().size(), 2u);
  const SetEffect& picture = SetEffects()[0];
  EXPECT_EQ(picture.positionPointer, static_cast<const float*>(blade.effectPoint));
  EXPECT_EQ(picture.position, -4.0f * blade.velocity);
  EXPECT_EQ(picture.vector, V(80, 0, 0));
  EXPECT_EQ(picture.param2, 3) << "the level";
  EXPECT_EQ(SetEffects()[1].position, V(0, 0, 0));
  EXPECT_EQ(SetEffects()[1].param1, 16);
  EXPECT_EQ(SetEffects()[1].param2, 30);
  ASSERT_EQ(run.Step(), S_OK);
  // After a step, effectPoint is still exactly four velocities behind the blade.
  EXPECT_EQ(blade.position - blade.effectPoint, 4.0f * blade.velocity);
}

TEST_F(Set13, TheRadiusFirstDecimalTurnsTheSlantedBlade) {
  // 2.0 keeps the yaw, 2.5 turns it by 600 degrees: the same distance away,
  // another way.
  AttackParams a = ScriptBlock(30, 2.0f), b = ScriptBlock(30, 2.5f);
  AttackRun straight(effects_, 1303, std::move(a), nullptr, V(0, 0, 0), nullptr, 0);
  AttackRun turned(effects_, 1303, std::move(b), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_NEAR(straight->position.x, 0.0f, 1e-4f);
  // reach is the horizontal distance from the centre. 600 mod 360 is 240, so the turned x is
  // 14.849 x sin 240, about -12.86.
  const float reach = std::hypot(straight->position.x, straight->position.z);
  EXPECT_NEAR(std::hypot(turned->position.x, turned->position.z), reach, 1e-4f);
  // Yaw 240: (0, 0, 1) × 14.85 turned by 240 degrees.
  EXPECT_NEAR(turned->position.x, 14.849242f * std::sin(240.0f * 3.14159265f / 180.0f), 1e-3f);
  // Only the yaw changes, so the height is the same for both.
  EXPECT_EQ(turned->position.y, straight->position.y);
}

// The fixture's table holds 2000 values, value k being 37k^2 + 11k + 5 cut to 16 bits, which gives
// the volleys enough varied draws. Tests that need exact draws build a local RandomTable.
class Set13Random : public SetsFixture {
 protected:
  // A table of varied values: 37 k + 11 (mod 65536) at index k.
  static std::vector<WORD> Values() {
    std::vector<WORD> v;
    for (int k = 0; k < 2000; ++k) v.push_back(static_cast<WORD>((37 * k * k + 11 * k + 5) & 0xFFFF));
    return v;
  }
  vq::test::RandomTable table_{Values()};
};

TEST_F(Set13Random, TheMeteorFallsOnItsScatteredSpot) {
  // x 9 → +2, z 3 → -4, yaw 90, tilt 10.
  vq::test::RandomTable table({0, 9, 3, 90, 10});
  // The offset (10, -1, 10) plus the scatter (+2, -4) puts the meteor at (12, -1, 6); creation
  // takes four draws and leaves it inactive.
  AttackRun run(effects_, 1306, ScriptBlock(30, 1.0f), nullptr, V(10, -1, 10), nullptr, 1);
  ASSERT_EQ(run.Result(), S_OK);
  EXPECT_EQ(table.Position(), 4u);
  auto& meteor = run.As<CAttack1306>();
  EXPECT_EQ(meteor.position, V(12, -1, 6));
  EXPECT_EQ(meteor.rotation, V(-70, 90, 0));
  EXPECT_EQ(meteor.active, 0);
  // The falling point starts 75 up the slant of pitch -70, so y = -1 + 75 x sin 70, about 69.48.
  EXPECT_NEAR(meteor.fallingPoint.y, -1.0f + 75.0f * std::sin(70.0f * 3.14159265f / 180.0f), 1e-3f);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{1302, 1306}));
  for (const SetEffect& e : SetEffects()) {
    EXPECT_EQ(e.positionPointer, static_cast<const float*>(meteor.fallingPoint));
    EXPECT_EQ(e.vector, meteor.rotation);
    EXPECT_EQ(e.param1, 30);
    EXPECT_EQ(e.param2, 2);
  }
  SetEffects().clear();
  // For 14 steps it falls, inactive and adding nothing.
  for (int step = 1; step <= 14; ++step) {
    ASSERT_EQ(run.Step(), S_OK);
    EXPECT_EQ(meteor.active, 0) << step;
  }
  EXPECT_TRUE(SetEffects().empty());
  // Step 15 lands it: active with radius 12, the falling point on the ground at the scattered
  // spot, and dust 140 there.
  ASSERT_EQ(run.Step(), S_OK);
  EXPECT_EQ(meteor.active, 1);
  EXPECT_FLOAT_EQ(meteor.params.radius, 12.0f);
  EXPECT_EQ(meteor.fallingPoint.y, 0.0f);
  EXPECT_NEAR(meteor.fallingPoint.x, 12.0f, 1e-3f);
  EXPECT_NEAR(meteor.fallingPoint.z, 6.0f, 1e-3f);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{140}));
  EXPECT_EQ(SetEffects()[0].position, meteor.fallingPoint);
  // It stays on the ground, live, until its time is over.
  ASSERT_EQ(run.Step(), S_OK);
  EXPECT_EQ(meteor.fallingPoint.y, 0.0f);
  EXPECT_EQ(meteor.active, 1);
}

// Every blade of one volley, as numbers.
template <std::size_t N>
std::vector<float> Blades(const std::array<VolleyBlade, N>& blades) {
  // Nine numbers per blade in a fixed order, so blade b's position sits at indices 9b + 1 to 9b +
  // 3, which the launch test relies on.
  std::vector<float> all;
  for (const VolleyBlade& b : blades)
    for (float f : {b.pitch, b.position.x, b.position.y, b.position.z, b.rotation.x, b.rotation.y, b.direction.x,
                    b.direction.y, b.direction.z})
      all.push_back(f);
  return all;
}

TEST_F(Set13Random, TheSameTableIndexPlacesTheSameBlades) {
  const V angles(0, 30, 0), offset(4, 0, -6);
  struct Made {
    std::vector<float> v1304, v1304Launched, v1306, v1307;
  };
  // Seeds the fixture's table at index, then makes the volley, launches it with SetDuration(0),
  // and makes the meteor and the ring from the draws that follow.
  auto make = [&](DWORD index) {
    table_.table().Seed(index);
    Made m;
    AttackRun volley(effects_, 1304, ScriptBlock(200, 1.0f), nullptr, offset, angles, 0);
    m.v1304 = Blades(volley.As<CAttack1304>().blades);
    EXPECT_EQ(volley->SetDuration(0), S_OK);
    m.v1304Launched = Blades(volley.As<CAttack1304>().blades);
    AttackRun meteor(effects_, 1306, ScriptBlock(30, 1.0f), nullptr, offset, angles, 0);
    const auto& c = meteor.As<CAttack1306>();
    m.v1306 = {c.position.x, c.position.z, c.rotation.x, c.rotation.y, c.fallingPoint.x, c.fallingPoint.y,
               c.fallingPoint.z};
    AttackRun ring(effects_, 1307, ScriptBlock(200, 1.0f), nullptr, offset, angles, 0);
    m.v1307 = Blades(ring.As<CAttack1307>().blades);
    return m;
  };
  // Two runs from index 17 must agree number for number, and index 18 must change the layout of
  // each attack.
  const Made a = make(17), b = make(17), c = make(18);
  EXPECT_EQ(a.v1304, b.v1304);
  EXPECT_EQ(a.v1304Launched, b.v1304Launched);
  EXPECT_EQ(a.v1306, b.v1306);
  EXPECT_EQ(a.v1307, b.v1307);
  EXPECT_NE(a.v1304, c.v1304);
  EXPECT_NE(a.v1306, c.v1306);
  EXPECT_NE(a.v1307, c.v1307);
  EXPECT_NE(a.v1304, a.v1304Launched) << "the launch shuffles the blades";
}

// Blade 0 draws 20, 5 and 7, and blade 1 draws 38, 1 and 14: three draws a blade, the pitch draw
// taken mod 39 minus 19.
TEST_F(Set13Random, TheVolleysBladesAreDrawnInOrder) {
  vq::test::RandomTable table({0, 20, 5, 7, 38, 1, 14});
  const V offset(0, 0, 0), angles(0, 10, 0);
  AttackRun volley(effects_, 1304, ScriptBlock(200, 1.0f), nullptr, offset, angles, 0);
  ASSERT_EQ(volley.Result(), S_OK);
  const auto& blades = volley.As<CAttack1304>().blades;
  // Blade 0: pitch 20 mod 39 - 19 = 1, yaw 5 mod 3 + 0 + 10 = 12, speed
  // -4 - 0.7; blade 1: pitch 38 - 19 = 19, yaw 1 + 1.8 + 10, speed -4 - 1.4.
  EXPECT_FLOAT_EQ(blades[0].pitch, 1.0f);
  // While gathering, the blade points straight down (rotation x -90) with yaw 12.
  EXPECT_EQ(blades[0].rotation, V(-90, 12, 0));
  // The direction is (0, 0, -4.7) turned by the blade's pitch 1 and yaw 12, where 4.7 = 4 + 0.1 x
  // 7.
  const V d0 = attack::Turned(V(0, 0, -4.0f - 0.1f * 7.0f), V(1, 12, 0));
  EXPECT_EQ(blades[0].direction, d0);
  // The blade starts 16 directions back and 0.25 lower.
  EXPECT_EQ(blades[0].position, -16.0f * d0 - V(0, 0.25f, 0));
  EXPECT_FLOAT_EQ(blades[1].pitch, 19.0f);
  EXPECT_FLOAT_EQ(blades[1].rotation.y, 12.8f);
  EXPECT_NEAR(D3DXVec3Length(&blades[1].direction), 5.4f, 1e-4f);
  // At creation the volley is neither active nor launched.
  EXPECT_EQ(volley->active, 0);
  EXPECT_EQ(volley.As<CAttack1304>().launched, 0);
}

// Never launched, it stays inactive for its 30 frames plus 5, with the radius forced to 10 over
// the block's 3, and answers 1 on step 36.
TEST_F(Set13Random, AVolleyNeverLaunchedNeverHitsAndGoes) {
  AttackRun volley(effects_, 1304, ScriptBlock(30, 3.0f), nullptr, V(0, 0, 0), nullptr, 0);
  for (int step = 1; step <= 35; ++step) {
    ASSERT_EQ(volley.Step(), S_OK) << step;
    EXPECT_EQ(volley->active, 0) << step;
    EXPECT_FLOAT_EQ(volley->params.radius, 10.0f);
  }
  EXPECT_EQ(volley.Step(), 1);
}

// Pair k shows (1303 on both blades) at step k and takes its place (1309 on both) at step k + 5.
// With 100 pairs for 200 blades, showing stops after step 99 and placing after step 104.
TEST_F(Set13Random, TheVolleyGathersInPairs) {
  AttackRun volley(effects_, 1304, ScriptBlock(400, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  auto& blades = volley.As<CAttack1304>().blades;
  std::vector<Effects> byStep(1);
  std::vector<SetEffect> at5;
  for (int step = 1; step <= 131; ++step) {
    const std::size_t before = SetEffects().size();
    ASSERT_EQ(volley.Step(), S_OK);
    // Slices out only the effects this step added.
    byStep.push_back(NumbersOf(std::vector<SetEffect>(SetEffects().begin() + static_cast<long>(before),
                                                      SetEffects().end())));
    if (step == 5) at5.assign(SetEffects().begin() + static_cast<long>(before), SetEffects().end());
  }
  EXPECT_EQ(byStep[1], (Effects{1303, 1303})) << "pair 1 shows";
  EXPECT_EQ(byStep[4], (Effects{1303, 1303}));
  EXPECT_EQ(byStep[5], (Effects{1309, 1309, 1303, 1303})) << "pair 0 takes its place, pair 5 shows";
  EXPECT_EQ(byStep[99], (Effects{1309, 1309, 1303, 1303}));
  EXPECT_EQ(byStep[100], (Effects{1309, 1309})) << "there is no pair 100";
  EXPECT_EQ(byStep[105], (Effects{})) << "pair 100 would take its place";
  ASSERT_EQ(at5.size(), 4u);
  EXPECT_EQ(at5[0].positionPointer, static_cast<const float*>(blades[0].position));
  EXPECT_EQ(at5[0].vectorPointer, static_cast<const float*>(blades[0].rotation));
  EXPECT_EQ(at5[1].positionPointer, static_cast<const float*>(blades[1].position));
  // The placed pictures carry the time left, 400 - 5, and 1. The showing pair 5 carries 10 and 20
  // at blade 10's position.
  EXPECT_EQ(at5[0].param1, 400 - 5);
  EXPECT_EQ(at5[0].param2, 1);
  EXPECT_EQ(at5[2].param1, 10);
  EXPECT_EQ(at5[2].param2, 20);
  EXPECT_EQ(at5[2].position, blades[10].position);
  // At frame 131 pair 0 starts turning up from -90 towards its start pitch.
  EXPECT_FLOAT_EQ(blades[0].rotation.x, (blades[0].pitch + 90.0f) * 0.05f - 90.0f);
  EXPECT_FLOAT_EQ(blades[2].rotation.x, -90.0f) << "pair 1 turns from frame 132";
  EXPECT_EQ(volley->active, 0);
}

TEST_F(Set13Random, TheLaunchedVolleyFliesAndHitsFiftyTimes) {
  AttackParams block = ScriptBlock(400, 1.0f);
  // A rehit interval of 0 lets every step hit.
  block.rehitInterval = 0;
  AttackRun volley(effects_, 1304, std::move(block), nullptr, V(0, 0, 0), nullptr, 0);
  for (int step = 1; step <= 3; ++step) ASSERT_EQ(volley.Step(), S_OK);
  const DWORD drawn = table_.Position();
  // SetDuration launches whatever the value, here -5: it makes one draw per blade, 200 in all,
  // sets launched, restarts the frame at 0 and sets the duration to 160.
  ASSERT_EQ(volley->SetDuration(-5), S_OK);
  EXPECT_EQ(table_.Position(), drawn + 200) << "one draw a blade";
  auto& v = volley.As<CAttack1304>();
  EXPECT_EQ(v.launched, 1);
  EXPECT_EQ(v.frame, 0u);
  EXPECT_EQ(v.params.duration, 160);
  const std::vector<float> before = Blades(v.blades);
  // The first 9 launch steps leave the volley inactive while the pairs set off one a step.
  for (int step = 1; step <= 9; ++step) {
    ASSERT_EQ(volley.Step(), S_OK);
    EXPECT_EQ(v.active, 0) << step;
  }
  // Pair 0 has moved 9 times, pair 9 once, pair 10 not at all.
  ExpectNear(v.blades[0].position, V(before[1], before[2], before[3]) + 9.0f * v.blades[0].direction);
  ExpectNear(v.blades[18].position,
             V(before[18 * 9 + 1], before[18 * 9 + 2], before[18 * 9 + 3]) + v.blades[18].direction);
  EXPECT_EQ(v.blades[21].position, V(before[21 * 9 + 1], before[21 * 9 + 2], before[21 * 9 + 3]));
  // The 10th launch step makes the volley active.
  ASSERT_EQ(volley.Step(), S_OK);
  EXPECT_EQ(v.active, 1) << "the 10th launch step";
  int hits = 0;
  // A hit on every step from then on; after 50 hits the volley is no longer active, well before
  // its 160 frames.
  for (int step = 11; step <= 160 && v.active; ++step) {
    v.OnHit(1);
    ++hits;
    ASSERT_EQ(volley.Step(), S_OK);
  }
  EXPECT_EQ(hits, 50);
  EXPECT_EQ(v.active, 0);
}

TEST_F(Set13Random, TheRingGathersAndLaunchesItselfAfterAHundredFrames) {
  // 100 gives a pitch amplitude of 100 mod 140 - 70 = 30, and 50 gives the yaw base; the blades
  // start 8 x 3 = 24 from the centre.
  vq::test::RandomTable table({0, 100, 50});
  AttackParams block = ScriptBlock(300, 1.0f);
  block.rehitInterval = 1;
  AttackRun ring(effects_, 1307, std::move(block), nullptr, V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(ring.Result(), S_OK);
  auto& r = ring.As<CAttack1307>();
  // Blade i: pitch sin(22.5 i) × (100 mod 140 - 70), yaw 22.5 i + 50, 8 steps
  // of (0, 0, -3) turned back from the centre.
  for (int i : {0, 4, 7}) {
    const float d = 22.5f * static_cast<float>(i);
    EXPECT_NEAR(r.blades[static_cast<std::size_t>(i)].pitch, std::sin(d * 3.14159265f / 180.0f) * 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.blades[static_cast<std::size_t>(i)].rotation.y, d + 50.0f);
    EXPECT_NEAR(D3DXVec3Length(&r.blades[static_cast<std::size_t>(i)].position), 24.0f, 1e-4f);
  }
  std::vector<Effects> byStep(1);
  // The ring gathers for 100 frames, inactive throughout. Blade i shows at step 2i + 1 and takes
  // its place 4 steps later, so the 16 blades finish with blade 15 at step 35.
  for (int step = 1; step <= 100; ++step) {
    const std::size_t before = SetEffects().size();
    ASSERT_EQ(ring.Step(), S_OK);
    byStep.push_back(NumbersOf(std::vector<SetEffect>(SetEffects().begin() + static_cast<long>(before),
                                                      SetEffects().end())));
    EXPECT_EQ(r.active, 0) << step;
  }
  EXPECT_EQ(byStep[1], (Effects{1303})) << "blade 0";
  EXPECT_EQ(byStep[3], (Effects{1303})) << "blade 1";
  EXPECT_EQ(byStep[5], (Effects{1309, 1303})) << "blade 0 takes its place, blade 2 shows";
  EXPECT_EQ(byStep[31], (Effects{1309, 1303})) << "blade 13 takes its place, blade 15 shows";
  EXPECT_EQ(byStep[35], (Effects{1309})) << "blade 15 takes its place";
  EXPECT_EQ(byStep[36], (Effects{}));
  // At frame 100 the ring launches itself: the frame restarts and the duration becomes 100.
  EXPECT_EQ(r.launched, 1) << "at frame 100";
  EXPECT_EQ(r.frame, 0u);
  EXPECT_EQ(r.params.duration, 100);
  const V start0 = r.blades[0].position, start15 = r.blades[15].position;
  for (int step = 1; step <= 5; ++step) ASSERT_EQ(ring.Step(), S_OK);
  EXPECT_EQ(r.active, 1) << "from the 5th launch step";
  ExpectNear(r.blades[0].position, start0 + 5.0f * r.blades[0].direction);
  EXPECT_EQ(r.blades[15].position, start15) << "blade 15 starts at frame 15";
  // Fifteen hits; the step right after the 15th arms the last one.
  int hits = 0;
  // With a rehit interval of 1, a hit lands only once rehitWait has run out. The step after the
  // 15th hit changes the knock to vertical 30 with reaction flags 8 for the last hit, and after
  // the 16th the ring is inactive.
  while (hits < 16 && r.active) {
    if (r.rehitWait <= 0) {
      r.OnHit(1);
      ++hits;
      if (hits == 15) {
        ASSERT_EQ(ring.Step(), S_OK);
        EXPECT_FLOAT_EQ(r.params.knockVertical, 30.0f);
        EXPECT_EQ(r.params.reactionFlags, 8);
        continue;
      }
    }
    ASSERT_EQ(ring.Step(), S_OK);
  }
  EXPECT_EQ(hits, 16);
  EXPECT_EQ(r.active, 0);
}

// A SetDuration(0) from the script after 20 gathering steps launches the ring early, with duration
// 160 and frame 0; it answers S_OK for 165 steps, then 1.
TEST_F(Set13Random, TheScriptMayLaunchTheRingEarly) {
  AttackRun ring(effects_, 1307, ScriptBlock(300, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  for (int step = 1; step <= 20; ++step) ASSERT_EQ(ring.Step(), S_OK);
  ASSERT_EQ(ring->SetDuration(0), S_OK);
  EXPECT_EQ(ring->params.duration, 160);
  EXPECT_EQ(ring->frame, 0u);
  for (int step = 1; step <= 165; ++step) ASSERT_EQ(ring.Step(), S_OK) << step;
  EXPECT_EQ(ring.Step(), 1) << "6 steps after its 160";
}

TEST_F(Set13Random, TheGatheredBladesOutliveTheirVolley) {
  // The gathered blades' pictures follow the blades inside the attack and,
  // made under the key of a later attack, outlive the volley's deletion by
  // key: the manager keeps the deleted volley until they are gone.
  AttackParams block = ScriptBlock(100, 1.0f);
  // Both attacks use key 1. The 1302 blade is the later attack, and its running key, 2, is the key
  // the gathered pictures carry. Eight rounds pass step 5, where pair 0's 1309 pictures appear.
  ASSERT_EQ(attacks_.Add(1, 1304, &block, nullptr, V(0, 0, 0), nullptr), S_OK);
  block = ScriptBlock(100, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 1302, &block, nullptr, V(0, 50, 0), nullptr), S_OK);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(attacks_.Update(), S_OK);
    ASSERT_EQ(effects_.Update(), S_OK);
  }
  const std::vector<SetEffect> gathered = EffectsNumbered(1309);
  ASSERT_FALSE(gathered.empty());
  EXPECT_EQ(gathered[0].key, 2) << "the running key of the later attack";
  // Deleting key 1 retires the volley rather than freeing it, so RetiredCount is 1 until its
  // pictures are gone, within the following 100 rounds.
  ASSERT_EQ(attacks_.DeleteByKey(1), S_OK);
  EXPECT_EQ(attacks_.RetiredCount(), 1);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(attacks_.Update(), S_OK);
    ASSERT_EQ(effects_.Update(), S_OK);
  }
  EXPECT_EQ(attacks_.RetiredCount(), 0) << "let go once its loan has run out";
}

}  // namespace
