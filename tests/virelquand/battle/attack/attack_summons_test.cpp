// The summons on column figures (bone k stands at height k, so bone n in
// the world is easy to tell): each class's timeline as rows of frame →
// motion, live flag, hit sphere, hit data and the effects it adds; the
// fade; the figure placed beyond its target; the follow-up blow that frees
// the throw's words once; creation that fails on a missing mesh and leaves
// nothing behind; drawing.
#include "virelquand/battle/attack/classes/summon/attack_summons.h"

#include <gtest/gtest.h>

#include "tests/virelquand/battle/attack/attack_sets_late_support.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Check = std::function<void(const CAttack&)>;

const CSummonAttack& Summon(const CAttack& a) { return dynamic_cast<const CSummonAttack&>(a); }

// The motion the figure was last told to play.
Check MotionIs(const char* name, bool set21 = false) {
  return [name, set21](const CAttack& a) {
    ASSERT_NE(Summon(a).Figure(), nullptr);
    EXPECT_EQ(Summon(a).Figure()->GetNextMotion(), MotionIndex(set21 ? Motions21() : Motions18(), name)) << name;
  };
}
Check AlphaIs(float alpha) {
  return [alpha](const CAttack& a) { EXPECT_NEAR(Summon(a).FigureAlpha(), alpha, 1e-5f); };
}
Check FigureAt(V where) {
  return [where](const CAttack& a) { ExpectNear(Summon(a).FigurePosition(), where, "figure"); };
}
Check All(std::vector<Check> checks) {
  return [checks](const CAttack& a) {
    for (const Check& c : checks) c(a);
  };
}
// The weapon's burst: the explosion's hit data.
void Burst(const CAttack& a) {
  EXPECT_EQ(a.params.kind, 1);
  EXPECT_FLOAT_EQ(a.params.radius, 5.0f);
  EXPECT_EQ(a.params.damage, 580);
  EXPECT_EQ(a.params.chipDamage, 70);
  EXPECT_FLOAT_EQ(a.params.knockVertical, 40.0f);
  EXPECT_EQ(a.params.hitSound, 27);
}
void NoBurst(const CAttack& a) {
  EXPECT_EQ(a.params.damage, 0);
  EXPECT_TRUE(LateSetsFixture::EffectsOf(140).empty());
}

const V kFacing(0, 0, 0);
const std::vector<int> kBurstEffects = {140, 1401, 1401, 1401};

const SetsCase kCases[] = {
    // 1808: the weapon in the hand (bone 41) to frame 35, then flying
    // (0, -1.5, -2) a step; 26 steps bring it from 41 to 2, where it bursts.
    {.name = "Throw1808",
     .number = 1808, .duration = 80, .radius = 2.0f, .angles = kFacing,
     .seen = {{.step = 1, .position = V(0, 41, 0), .active = 0, .more = All({MotionIs("act01"), AlphaIs(0.075f)})},
              {.step = 10, .more = AlphaIs(0.75f)},
              {.step = 28, .more = MotionIs("act01"), .sounds = std::vector<int>{}},
              {.step = 29, .more = MotionIs("act02"), .sounds = std::vector<int>{36}},
              {.step = 30, .sounds = std::vector<int>{}},
              {.step = 35, .position = V(0, 41, 0), .active = 0},
              {.step = 36, .position = V(0, 39.5f, -2), .active = 1, .effects = std::vector<int>{}},
              {.step = 37, .effects = std::vector<int>{1401}},
              {.step = 60, .position = V(0, 3.5f, -50), .more = NoBurst, .sounds = std::vector<int>{}},
              {.step = 61, .position = V(0, 2, -52), .active = 1,
               .effects = std::vector<int>{140, 1401, 1401, 1401, 1401}, .more = Burst, .sounds = std::vector<int>{40}},
              {.step = 62, .position = V(0, 2, -52), .effects = std::vector<int>{}, .sounds = std::vector<int>{}},
              {.step = 75, .more = AlphaIs(0.375f)},
              {.step = 80, .answer = 0},
              {.step = 81, .answer = 1}}},
    {.name = "Throw1808EndsBeforeTheWeaponLands",
     .number = 1808, .duration = 40, .radius = 2.0f, .angles = kFacing,
     .seen = {{.step = 40, .answer = 0, .more = NoBurst}, {.step = 41, .answer = 1, .more = NoBurst}},
     .block = [](AttackParams& p) { p.damage = 0; }},
    // A short life fades in for 10 frames and straight out again.
    {.name = "Figure1815ShortLifeFades",
     .number = 1815, .duration = 20, .radius = 2.0f, .offset = V(5, 0, 5), .angles = kFacing,
     .seen = {{.step = 5, .more = AlphaIs(0.375f)},
              {.step = 10, .more = AlphaIs(0.75f)},
              {.step = 11, .more = AlphaIs(0.675f)},
              {.step = 19, .position = V(5, 0, 5), .active = 0, .more = AlphaIs(0.075f)},
              {.step = 21, .answer = 1}}},
    {.name = "Figure1815",
     .number = 1815, .duration = 60, .radius = 2.0f, .offset = V(5, 0, 5), .angles = kFacing,
     .seen = {{.step = 29, .position = V(5, 0, 5), .active = 0, .more = MotionIs("act01"),
               .sounds = std::vector<int>{}},
              {.step = 30, .position = V(5, 0, 5), .active = 0, .more = MotionIs("act02"),
               .sounds = std::vector<int>{36}},
              {.step = 31, .sounds = std::vector<int>{}}}},
    {.name = "Figure1816",
     .number = 1816, .duration = 60, .radius = 2.0f, .offset = V(5, 0, 5), .angles = kFacing,
     .seen = {{.step = 1, .more = MotionIs("act03")},
              {.step = 19, .sounds = std::vector<int>{}},
              {.step = 20, .sounds = std::vector<int>{36}},
              {.step = 21, .sounds = std::vector<int>{}},
              {.step = 39, .active = 0, .more = MotionIs("act03")},
              {.step = 40, .position = V(5, 0, 5), .active = 0, .more = MotionIs("act07"),
               .sounds = std::vector<int>{}}}},
    // 1813 walks 1.5 a step; its hit sphere is bone 42, its trail from 43 to 41.
    {.name = "Strike1813",
     .number = 1813, .duration = 40, .radius = 2.0f, .angles = kFacing,
     .seen = {{.step = 1, .position = V(0, 42, -1.5f), .active = 0, .effects = std::vector<int>{1401},
               .more = FigureAt(V(0, 0, -1.5f))},
              {.step = 10, .effects = std::vector<int>{160, 1401},
               .more = [](const CAttack& a) {
                 const AddedEffect trail = LateSetsFixture::EffectsOf(160).at(0);
                 ExpectNear(trail.position, V(0, 43, -15), "trail from the tip");
                 ExpectNear(*trail.vector, V(0, 41, -15), "to the hand");
                 EXPECT_EQ(trail.param1, 20);
                 EXPECT_EQ(trail.param2, 10);
                 EXPECT_FLOAT_EQ(trail.colour->y, 0.5f);
                 ExpectNear(Summon(a).TrailTip(), V(0, 41, -15), "hand");
               }},
              {.step = 21, .active = 0, .sounds = std::vector<int>{}},
              {.step = 22, .position = V(0, 42, -33), .active = 1, .sounds = std::vector<int>{36}},
              {.step = 23, .sounds = std::vector<int>{}},
              {.step = 26, .active = 1},
              {.step = 27, .active = 0, .sounds = std::vector<int>{}},
              {.step = 41, .answer = 1}}},
    {.name = "Strike1814",
     .number = 1814, .duration = 40, .radius = 2.0f, .angles = kFacing,
     .seen = {{.step = 1, .more = All({MotionIs("act04"), FigureAt(V(0, 0, -1))})},
              {.step = 10, .effects = std::vector<int>{160, 1401}},
              {.step = 14, .more = FigureAt(V(0, 0, -14))},
              {.step = 16, .active = 0, .more = FigureAt(V(0, 1, -14.5f)), .sounds = std::vector<int>{}},
              {.step = 17, .active = 1, .sounds = std::vector<int>{36}},
              {.step = 18, .sounds = std::vector<int>{}},
              {.step = 22, .active = 0}}},
    // 1809 without a hit: first motion to 62, then act05; no rising blow.
    {.name = "Strike1809WithoutAHit",
     .number = 1809, .duration = 150, .radius = 2.0f, .angles = kFacing,
     .seen = {{.step = 2, .position = V(0, 42, -1), .more = FigureAt(V(0, 0, -1))},
              {.step = 10, .effects = std::vector<int>{160, 1401}},
              {.step = 21, .sounds = std::vector<int>{}},
              {.step = 22, .active = 1, .sounds = std::vector<int>{36}},
              {.step = 23, .sounds = std::vector<int>{}},
              {.step = 27, .active = 0},
              {.step = 30, .more = MotionIs("act03")},
              {.step = 40, .active = 0, .sounds = std::vector<int>{}},
              {.step = 48, .more = FigureAt(V(0, 0.5f, -23.75f))},
              {.step = 61, .active = 0, .more = MotionIs("act03")},
              {.step = 62, .more = All({MotionIs("act05"), [](const CAttack& a) {
                 EXPECT_EQ(a.params.duration, 120);
                 EXPECT_EQ(a.params.level, 1);
                 EXPECT_FLOAT_EQ(a.params.knockVertical, 35.0f);
               }})},
              {.step = 66, .sounds = std::vector<int>{}},
              {.step = 67, .active = 1, .sounds = std::vector<int>{36}},
              {.step = 68, .sounds = std::vector<int>{}},
              {.step = 79, .active = 0}}},
    // A hit in the first swing: at 30 the rising blow (act04, height 1.1,
    // new hit data), live again from 40 to 52.
    {.name = "Strike1809AfterAHitRises",
     .number = 1809, .duration = 150, .radius = 2.0f, .angles = kFacing,
     .setters = {{.step = 25, .call = Call::kHit}},
     .seen = {{.step = 30, .more = All({MotionIs("act04"), FigureAt(V(0, 1.1f, -15)), [](const CAttack& a) {
                 EXPECT_EQ(dynamic_cast<const CAttack1809&>(a).HitLatch(), 1);
                 EXPECT_EQ(a.params.duration, 75);
                 EXPECT_FLOAT_EQ(a.params.hitProration, 0.03f);
                 EXPECT_FLOAT_EQ(a.params.knockVertical, 70.0f);
                 EXPECT_EQ(a.rehitWait, 0);
               }})},
              {.step = 39, .active = 0, .sounds = std::vector<int>{}},
              {.step = 40, .active = 1, .effects = std::vector<int>{160, 1401}, .sounds = std::vector<int>{36}},
              {.step = 52, .active = 0},
              {.step = 62, .more = MotionIs("act05")}},
     .block = [](AttackParams& p) { p.rehitInterval = 20; }},
    // The summoner's state word with bit 2: the hit leaves the blow harmless.
    {.name = "Strike1809HarmlessWithLinkBit2",
     .number = 1809, .duration = 150, .radius = 2.0f, .angles = kFacing,
     .setters = {{.step = 2, .call = Call::kLink, .n = 4}, {.step = 25, .call = Call::kHit}},
     .seen = {{.step = 30, .more = All({MotionIs("act03"), [](const CAttack& a) { EXPECT_EQ(a.params.kind, 0); }})},
              {.step = 40, .active = 0}},
     .block = [](AttackParams& p) { p.rehitInterval = 20; }},
    {.name = "Charge1810WithoutTargetStays",
     .number = 1810, .duration = 100, .radius = 2.0f, .offset = V(3, 0, 4),
     .seen = {{.step = 1, .more = MotionIs("act06")},
              {.step = 24, .sounds = std::vector<int>{}},
              {.step = 25, .active = 1, .more = FigureAt(V(3, 0, 4)), .sounds = std::vector<int>{36}},
              {.step = 26, .sounds = std::vector<int>{}},
              {.step = 33, .active = 0},
              {.step = 60, .active = 0, .more = All({MotionIs("act07"), FigureAt(V(3, 0, 4))}),
               .sounds = std::vector<int>{}},
              {.step = 80, .more = FigureAt(V(3, 0, 4))}}},
};

class SummonTable : public LateSetsFixture, public testing::WithParamInterface<SetsCase> {
 protected:
  SummonMeshes meshes_;
};

TEST_P(SummonTable, TimelineAsListed) {
  ASSERT_NE(Run(GetParam()), nullptr);
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

INSTANTIATE_TEST_SUITE_P(Summons, SummonTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SetsCase>& i) { return i.param.name; });

class Summons : public LateSetsFixture {
 protected:
  // A block carrying a throw's word list.
  static void WithWords(AttackParams& p) {
    p.rehitInterval = 100;  // still waiting to hit again at the blow at 60
    p.wordList = std::make_unique<AttackWordList>(AttackWordList{2, 7, 9});
  }
};

// Placed 25 beyond its target, facing back, after a 10-step hold; charging
// back 0.525, 0.7 and 0.35 a step; a hit in its blow at 25 to 33 turns the
// blow at 60 into the follow-up, whose words are freed once.
TEST_F(Summons, Charge1810PlacedBeyondItsTargetAndItsFollowUp) {
  SummonMeshes meshes;
  const SetsCase c{
      .name = "1810", .number = 1810, .duration = 100, .radius = 2.0f,
      .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, -30)}, {.step = 38, .call = Call::kHit}},
      .seen = {{.step = 2, .effects = std::vector<int>{1810},
                .more = [](const CAttack& a) {
                  ExpectNear(Summon(a).FigurePosition(), V(0, 0, -55), "beyond the target");
                  EXPECT_NEAR(Summon(a).FigureAngles().y, 180.0f, 1e-3f);
                  ExpectNear(LateSetsFixture::EffectsOf(1810).at(0).position, V(0, 7, -55), "flash above");
                  EXPECT_EQ(a.hold, 9u);
                }},
               {.step = 11, .more = FigureAt(V(0, 0, -55))},
               {.step = 25, .more = FigureAt(V(0, 0, -55 + 14 * 0.525f))},
               {.step = 34, .sounds = std::vector<int>{}},
               {.step = 35, .active = 1, .sounds = std::vector<int>{36}},
               {.step = 43, .active = 0, .effects = std::vector<int>{1404}},
               {.step = 50, .more = FigureAt(V(0, 0, -55 + 14 * 0.525f + 15 * 0.7f + 10 * 0.35f))},
               {.step = 69, .more = [](const CAttack& a) { EXPECT_NE(a.params.wordList, nullptr); }},
               {.step = 70, .active = 1,
                .more = All({MotionIs("act07"), [](const CAttack& a) {
                  EXPECT_EQ(a.params.wordList, nullptr) << "freed, the pointer cleared";
                  EXPECT_FLOAT_EQ(a.params.knockVertical, 40.0f);
                  EXPECT_FLOAT_EQ(a.params.knockHorizontal, -50.0f);
                  EXPECT_EQ(a.params.victimFlags, 32);
                  EXPECT_EQ(a.params.hitEffectId, 118);
                  EXPECT_EQ(a.params.hitSound, 41);
                  EXPECT_EQ(a.params.duration, 85);
                  EXPECT_FLOAT_EQ(a.params.radius, 5.0f);
                  EXPECT_EQ(a.params.level, 2);
                }})},
               {.step = 76, .more = FigureAt(V(0, 1, -55 + 14 * 0.525f + 15 * 0.7f + 10 * 0.35f - 0.7f))}},
      .block = WithWords};
  CAttack* a = Run(c);
  ASSERT_NE(a, nullptr);
  // The same blow at 60 again (a counter put back): the follow-up is taken once.
  a->frame = 59;
  ASSERT_EQ(a->Update(), 0);
  EXPECT_EQ(a->params.wordList, nullptr);
  attacks_.DeleteAll();  // the destructor frees no list a second time (the sanitizer watches)
  EXPECT_TRUE(log_.Shown().empty());
}

// Without a hit the blow at 60 changes nothing and the words stay with it.
TEST_F(Summons, Charge1810WithoutAHitKeepsItsBlow) {
  SummonMeshes meshes;
  const SetsCase c{.name = "1810", .number = 1810, .duration = 100, .radius = 2.0f,
                   .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, -30)}},
                   .seen = {{.step = 70, .active = 0,
                             .more = [](const CAttack& a) {
                               EXPECT_NE(a.params.wordList, nullptr);
                               EXPECT_FLOAT_EQ(a.params.radius, 2.0f);
                             }}},
                   .block = WithWords};
  ASSERT_NE(Run(c), nullptr);
}

// 2104: slow fade over 50 frames, its motions, the weapon at bone 50 to 145,
// then thrown (0, -3, -4) a step to burst at 2.
TEST_F(Summons, Throw2104) {
  SummonMeshes meshes;
  const SetsCase c{
      .name = "2104", .number = 2104, .duration = 200, .radius = 2.0f, .angles = kFacing,
      .seen = {{.step = 1, .position = V(0, 50, 0), .active = 0,
                .more = All({MotionIs("act49", true), AlphaIs(0.02f),
                             [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockHorizontal, 5.0f); }})},
               {.step = 25, .more = AlphaIs(0.5f)},
               {.step = 60, .more = MotionIs("lu", true)},
               {.step = 120, .more = MotionIs("act50", true)},
               {.step = 145, .position = V(0, 50, 0), .active = 0},
               {.step = 146, .position = V(0, 47, -4), .active = 1},
               {.step = 160, .position = V(0, 5, -60), .more = MotionIs("lu", true), .sounds = std::vector<int>{}},
               {.step = 161, .position = V(0, 2, -64), .effects = kBurstEffects, .more = Burst,
                .sounds = std::vector<int>{40}}}};
  ASSERT_NE(Run(c), nullptr);
}

// A figure mesh that cannot be read fails the creation with its shown log;
// a missing weapon likewise, and the figure already made goes with it.
TEST_F(Summons, AMissingMeshFailsTheCreationAndLeavesNothing) {
  struct Missing {
    const char* file;
    int number;
    const char* log;
  };
  for (const Missing& m : {Missing{"obj/mod_eff142.bmd", 1808, "御使いのメッシュの読み込みに失敗しました"},
                           Missing{"obj/mod_eff142.bmd", 1815, "御使いのメッシュの読み込みに失敗しました"},
                           Missing{"obj/mod_eff143.nmd", 1809, "武器オブジェクトの生成に失敗しました"},
                           Missing{"obj/mod_eff201.nmd", 2104, "武器オブジェクトの生成に失敗しました"}}) {
    SummonMeshes meshes({m.file});
    log_.Clear();
    AttackParams block = Block(40);
    block.wordList = std::make_unique<AttackWordList>(AttackWordList{1, 5});
    EXPECT_EQ(attacks_.Add(1, m.number, &block, nullptr, V(0, 0, 0), kFacing), E_FAIL) << m.number;
    EXPECT_EQ(attacks_.GetHead(), nullptr) << m.number;
    EXPECT_EQ(block.wordList, nullptr) << "the words went with the attack";
    bool logged = false;
    for (const std::string& text : log_.Shown()) logged = logged || text.find(m.log) != std::string::npos;
    EXPECT_TRUE(logged) << m.number;
    EXPECT_TRUE(log_.Contains("（ID = " + std::to_string(m.number) + "）")) << "the manager names the number";
  }
}

// A figure with too few bones puts everything on bone 0.
TEST_F(Summons, TooFewBonesGiveBoneZero) {
  SummonMeshes meshes({}, 10);
  const SetsCase c{.name = "few", .number = 1813, .duration = 40, .radius = 2.0f, .angles = kFacing,
                   .seen = {{.step = 1, .position = V(0, 0, -1.5f)}}};
  ASSERT_NE(Run(c), nullptr);
}

// Drawn: figure and weapon with blend mode 2, depth on, the figure's alpha.
TEST_F(Summons, DrawsFigureAndWeaponTranslucent) {
  SummonMeshes meshes;
  const SetsCase c{.name = "draw", .number = 1813, .duration = 40, .radius = 2.0f, .angles = kFacing,
                   .seen = {{.step = 5}}};
  CAttack* a = Run(c);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(attacks_.Draw(), S_OK);
  EXPECT_EQ(environment_->GetBlendMode(), 2);
  const CSummonAttack& s = Summon(*a);
  EXPECT_NEAR(s.FigureAlpha(), 0.375f, 1e-5f);
  EXPECT_EQ(s.Figure()->GetTranslucent(), 2);
  EXPECT_EQ(s.Weapon()->GetTranslucent(), 2);
}

}  // namespace
