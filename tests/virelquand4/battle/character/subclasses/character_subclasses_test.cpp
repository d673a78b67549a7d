// The fighters with behaviour of their own: the class each character number
// gets, the command conditions of characters 3 and 5 as tables, character
// 5's charged states step by step, character 0's weapon sparks, the weapon
// each needs to load, and character 5's gauge drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/scripted_rand.h"
#include "tests/support/shared_environment.h"
#include "tests/virelquand4/battle/character/character_fixture.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/engine/draw/d3d_square.h"

using namespace vq4;

namespace fighter_test {
namespace {

const EffectNumberRow kSubclassRows[] = {
    RecordRow<178>(), RecordRow<1103>(), RecordRow<1402>(), RecordRow<1403>(), RecordRow<1411>(),
};

// The test fighter with a stick on point 0; the segment runs to point 3.
writers::SklCharacter ArmedFile() {
  writers::SklCharacter c = FighterFile();
  c.weapons = {{"stick.nmd", 0, {0, 0, 0}, 1.0f}};
  return c;
}

class SubclassTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    vq4::SetEffectRowsForTest(kSubclassRows);
    context_.rules.effectFlags = 0;
  }

  template <class T>
  std::unique_ptr<T> MakeAs(int number, int side = 0, const writers::SklCharacter& file = ArmedFile()) {
    ServeFighter(file, number);
    std::unique_ptr<CCharacter> c = CreateCharacterObject(number);
    SideSelection s{side, 0, number, 0, 0, 0};
    EXPECT_EQ(c->CreateHeadless(side, &s, 0, &context_), S_OK);
    Added().clear();
    Targets().clear();
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
  }
};

TEST_F(SubclassTest, ClassByCharacterNumber) {
  EXPECT_EQ(typeid(*CreateCharacterObject(0)), typeid(CCharacter00));
  EXPECT_EQ(typeid(*CreateCharacterObject(3)), typeid(CCharacter03));
  EXPECT_EQ(typeid(*CreateCharacterObject(5)), typeid(CCharacter05));
  for (int n : {1, 2, 4, 6, 9, -1, 10}) EXPECT_EQ(typeid(*CreateCharacterObject(n)), typeid(CCharacter)) << n;
}

TEST_F(SubclassTest, Character3Conditions) {
  auto c = MakeAs<CCharacter03>(3);
  struct Row {
    int counter;
    DWORD flagsA;
    int allowed;
  };
  const Row rows[] = {
      {0, 0x0, 1},      {5, 0x0, 1},      {0, 0x10000, 1},  // 0x10000 alone asks nothing
      {0, 0x30000, 0}, {1, 0x30000, 1}, {0, 0x20000, 1}, {3, 0x20000, 0}, {-2, 0x20000, 1},
  };
  for (const Row& r : rows) {
    c->scriptCounter[0] = r.counter;
    EXPECT_EQ(c->CheckCondition(r.flagsA, 0xFFFFFFFFu), r.allowed) << r.counter << " " << r.flagsA;
  }
  // Counter 0 runs down to 0 and stays.
  c->scriptCounter[0] = 2;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->scriptCounter[0], 0);
  EXPECT_EQ(c->scriptCounter[1], 0);
}

TEST_F(SubclassTest, Character5Conditions) {
  auto c = MakeAs<CCharacter05>(5);
  struct Row {
    int c0, c1, c4, e0, e1;
    DWORD flagsA;
    int allowed;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0x0, 1},
      {0, 0, 0, 0, 0, 0x20000, 1},   // state 0 may start
      {4, 0, 0, 0, 0, 0x20000, 0},   // not while it runs
      {0, 0, 0, 9, 0, 0x20000, 0},   // nor while it cools down
      {4, 0, 0, 0, 0, 0x30000, 1},   // needs it running
      {0, 0, 0, 0, 0, 0x30000, 0},
      {0, 0, 0, 0, 0, 0x40000, 1},   // state 1 likewise
      {0, 4, 0, 0, 0, 0x40000, 0},
      {0, 0, 0, 0, 9, 0x40000, 0},
      {0, 4, 0, 0, 0, 0x50000, 1},
      {0, 0, 0, 0, 0, 0x50000, 0},
      {0, 0, 0, 0, 0, 0x80000, 1},   // both cooled down
      {0, 0, 0, 1, 0, 0x80000, 0},
      {0, 0, 0, 0, 1, 0x80000, 0},
      {0, 0, 0, 0, 5, 0x120000, 0},  // state 0 while the other cools down
      {0, 0, 0, 5, 0, 0x140000, 0},
      {0, 0, 0, 0, 0, 0x120000, 1},
      {0, 0, 0, 0, 0, 0x100000, 1},
      {0, 0, 0, 0, 0, 0x200000, 0},  // needs counter 4
      {0, 0, 3, 0, 0, 0x200000, 1},
  };
  for (const Row& r : rows) {
    c->scriptCounter[0] = r.c0;
    c->scriptCounter[1] = r.c1;
    c->scriptCounter[4] = r.c4;
    c->extraValue[0] = r.e0;
    c->extraValue[1] = r.e1;
    EXPECT_EQ(c->CheckCondition(r.flagsA, 0), r.allowed) << std::hex << r.flagsA << std::dec << " c0 " << r.c0
                                                          << " c1 " << r.c1 << " e0 " << r.e0 << " e1 " << r.e1;
  }
}

TEST_F(SubclassTest, Character5ExtraValues) {
  auto c = MakeAs<CCharacter05>(5);
  EXPECT_EQ(c->SetExtraValue(0, 7.9f, 1, 2, 3, 4), S_OK);
  EXPECT_EQ(c->SetExtraValue(1, 300.0f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->SetExtraValue(2, 5.0f, 0, 0, 0, 0), 1);
  EXPECT_EQ(c->SetExtraValue(-1, 5.0f, 0, 0, 0, 0), 1);
  EXPECT_EQ(c->extraValue[0], 7);
  EXPECT_EQ(c->extraValue[1], 300);
  // Both count down every step, not below 0.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->extraValue[0], 0);
  EXPECT_EQ(c->extraValue[1], 292);
  // A plain character ignores the values.
  CCharacter plain;
  EXPECT_EQ(plain.SetExtraValue(2, 5.0f, 0, 0, 0, 0), S_OK);
}

TEST_F(SubclassTest, Character5StateZeroSparksAlongTheWeapon) {
  auto c = MakeAs<CCharacter05>(5);
  c->actionFlags = 0x1;
  c->scriptCounter[0] = 5;
  c->updateEnabled = 0;  // no orbit in this test
  c->stepCounter = 40;   // every 10 and every 40 steps (no detail flag)
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(CountAdded(178, kOwn0), 1);
  ASSERT_EQ(CountAdded(1402, kOwn0), 1);
  const AddedEffect* aura = FindAdded(1402);
  EXPECT_EQ(aura->key, -2);
  EXPECT_EQ(aura->position, &c->points[0].world);
  ASSERT_EQ(Targets().size(), 1u);
  EXPECT_EQ(Targets()[0].second, static_cast<void*>(&c->weapons[0].world));
  EXPECT_FLOAT_EQ(c->spirit, 1.0f);  // the toggle turned on
  EXPECT_EQ(c->scriptCounter[0], 4);

  Added().clear();
  c->stepCounter = 41;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_TRUE(Added().empty());
  EXPECT_FLOAT_EQ(c->spirit, 1.0f);  // every second step only
  EXPECT_EQ(c->scriptCounter[0], 3);

  // With the detail flag the sparks come twice as often.
  context_.rules.effectFlags = 1;
  c->stepCounter = 45;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(CountAdded(178), 1);
  EXPECT_EQ(CountAdded(1402), 0);

  // Reeling: nothing shows and no spirit comes, but the state runs down;
  // counter 4 is used up first.
  Added().clear();
  c->actionFlags = 0x11;
  c->scriptCounter[4] = 1;
  c->stepCounter = 40;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(c->scriptCounter[4], 0);
  EXPECT_EQ(c->scriptCounter[0], 2);
}

TEST_F(SubclassTest, Character5StateOneRefillsTheGuard) {
  auto c = MakeAs<CCharacter05>(5);
  c->scriptCounter[1] = 2;
  c->guard = 9990.0f;
  c->updateEnabled = 0;
  c->stepCounter = 30;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_FLOAT_EQ(c->guard, 10000.0f);
  ASSERT_EQ(CountAdded(1403, kOwn0), 1);
  const AddedEffect* column = FindAdded(1403);
  EXPECT_EQ(column->position, &c->points[1].world);
  EXPECT_FLOAT_EQ(column->x, 10.0f);
  EXPECT_GE(column->n, 30);
  EXPECT_LT(column->n, 45);
  EXPECT_EQ(c->scriptCounter[1], 1);
}

TEST_F(SubclassTest, Character5CounterTwoTiesTheStates) {
  auto c = MakeAs<CCharacter05>(5);
  c->updateEnabled = 0;
  c->stepCounter = 1;
  c->scriptCounter[0] = 5;
  c->scriptCounter[1] = 3;
  c->scriptCounter[2] = 1;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->scriptCounter[0], 2);  // 4 and 2 after the step, then the shorter
  EXPECT_EQ(c->scriptCounter[1], 2);
  EXPECT_EQ(c->scriptCounter[2], 1);
  c->scriptCounter[0] = 0;
  c->scriptCounter[1] = 3;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->scriptCounter[0], 0);
  EXPECT_EQ(c->scriptCounter[1], 0);
  EXPECT_EQ(c->scriptCounter[2], 0);
}

TEST_F(SubclassTest, Character5OrbitAndItsLights) {
  auto c = MakeAs<CCharacter05>(5, 1);
  c->position = D3DXVECTOR3(10, 0, 5);
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->orbitCounter, 1);
  const float a = 4.0f * 0.017453292f;
  const float b = 3.0f * 0.017453292f;
  EXPECT_NEAR(c->orbit.x, 10.0f + 7.0f * std::sin(a), 1e-4);
  EXPECT_NEAR(c->orbit.y, 14.0f + 4.0f * std::sin(b), 1e-4);
  EXPECT_NEAR(c->orbit.z, 5.0f + 7.0f * std::cos(a), 1e-4);
  EXPECT_TRUE(Added().empty());

  // Counter 4 shows a light on the orbit: 1411 on every fifth step, 178 on each.
  c->scriptCounter[4] = 4;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(c->UpdateExtra(), S_OK);  // k = 2..5
  EXPECT_EQ(CountAdded(1411, kOwn1), 1);  // the side's own manager
  EXPECT_EQ(CountAdded(178, kOwn1), 4);
  EXPECT_EQ(FindAdded(1411)->position, &c->orbit);
  EXPECT_EQ(c->scriptCounter[4], 0);

  // No orbit while paused.
  c->pauseCounter = 3;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_EQ(c->orbitCounter, 5);
}

TEST_F(SubclassTest, Character0SparksAlongItsWeaponAndScrollsIt) {
  auto c = MakeAs<CCharacter00>(0);
  c->points[0].world = D3DXVECTOR3(0, 10, 0);
  c->points[3].world = D3DXVECTOR3(0, 10, -20);
  vq::test::ScriptedRand rand({0, 50, 100});
  c->stepCounter = 5;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  ASSERT_EQ(CountAdded(1103, kOwn0), 1);
  const AddedEffect* spark = FindAdded(1103);
  EXPECT_EQ(spark->key, -1);
  EXPECT_EQ(spark->n, 22);
  EXPECT_FLOAT_EQ(spark->x, 4.0f);
  EXPECT_FLOAT_EQ(spark->position->z, -5.0f);  // a quarter of the way
  EXPECT_EQ(rand.draws(), 3u);

  const MeshData* mesh = c->weapons[0].mesh->GetMesh(0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_FLOAT_EQ(mesh->vertices[0].u, mesh->vertices[0].baseU - 0.05f);
  EXPECT_FLOAT_EQ(mesh->vertices[0].v, mesh->vertices[0].baseV - 0.1f);

  // Not on other steps, nor with the weapon fading; the scroll goes on while it shows.
  Added().clear();
  c->stepCounter = 6;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  c->weapons[0].alpha = 0.5f;
  c->stepCounter = 10;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_TRUE(Added().empty());
  EXPECT_FLOAT_EQ(mesh->vertices[0].u, mesh->vertices[0].baseU - 0.1f);
  c->weapons[0].alpha = 0.0f;
  c->stepCounter = 20;
  ASSERT_EQ(c->UpdateExtra(), S_OK);
  EXPECT_FLOAT_EQ(mesh->vertices[0].u, mesh->vertices[0].baseU - 0.1f);
}

TEST_F(SubclassTest, WeaponReadEveryStepMustExist) {
  for (int number : {0, 5}) {
    SCOPED_TRACE(number);
    writers::SklCharacter unarmed = FighterFile();
    ServeFighter(unarmed, number);
    std::unique_ptr<CCharacter> c = CreateCharacterObject(number);
    SideSelection s{0, 0, number, 0, 0, 0};
    log_.Clear();
    EXPECT_EQ(c->CreateHeadless(0, &s, 0, &context_), E_FAIL);
    EXPECT_TRUE(log_.Contains("武器 0 とその先の点がありません"));

    writers::SklCharacter shortSegment = ArmedFile();
    shortSegment.weapons[0].point = 1;  // point 4 does not exist
    ServeFighter(shortSegment, number);
    std::unique_ptr<CCharacter> d = CreateCharacterObject(number);
    EXPECT_EQ(d->CreateHeadless(0, &s, 0, &context_), E_FAIL);
  }
  // Character 3 reads no weapon.
  ServeFighter(FighterFile(), 3);
  std::unique_ptr<CCharacter> c = CreateCharacterObject(3);
  SideSelection s{0, 0, 3, 0, 0, 0};
  EXPECT_EQ(c->CreateHeadless(0, &s, 0, &context_), S_OK);
}

TEST_F(SubclassTest, Character5Gauge) {
  CManageD3D* env = vq::test::SharedDevice::Environment();
  ASSERT_NE(env, nullptr);
  auto c = MakeAs<CCharacter05>(5);
  // Planes without their pictures: the drawing is what is looked at.
  c->environment = env;
  for (std::unique_ptr<CD3DSquare>* plane : {&c->gaugePlane, &c->framePlane}) {
    *plane = std::make_unique<CD3DSquare>();
    ASSERT_EQ((*plane)->Create(env, VERTEXTYPE_TLV_T, nullptr, nullptr, nullptr, nullptr, BLEND_ALPHA, nullptr, 0),
              S_OK);
  }
  auto draws = [] {
    int n = 0;
    for (const platform::d3d9::RecordedCall& call : platform::d3d9::RecordedCalls())
      if (call.call == platform::d3d9::Call::DrawPrimitive) ++n;
    platform::d3d9::ClearRecordedCalls();
    return n;
  };
  platform::d3d9::StartRecording();
  platform::d3d9::ClearRecordedCalls();

  // Neither value running: only the background bar.
  ASSERT_EQ(c->DrawGauge(), S_OK);
  EXPECT_EQ(draws(), 1);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetWidth(), 200.0f);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetPosition().x, 150.0f);

  // Half of the longest cool-down: a bar of 100 from the left end.
  c->extraValue[1] = 750;
  ASSERT_EQ(c->DrawGauge(), S_OK);
  EXPECT_EQ(draws(), 2);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetPosition().y, 534.0f);
  // Extra value 0 speaks first once it runs; side 1 fills from the right.
  c->extraValue[0] = 300;
  c->descriptor.index = 1;
  ASSERT_EQ(c->DrawGauge(), S_OK);
  EXPECT_EQ(draws(), 2);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetWidth(), 40.0f);
  EXPECT_FLOAT_EQ(c->gaugePlane->GetPosition().x, 730.0f);

  // The frame, two icons, and one pulse per running value.
  ASSERT_EQ(c->DrawGaugeFrame(), S_OK);
  EXPECT_EQ(draws(), 5);
  c->extraValue[0] = 0;
  c->scriptCounter[1] = 10;
  ASSERT_EQ(c->DrawGaugeFrame(), S_OK);
  EXPECT_EQ(draws(), 4);
  platform::d3d9::StopRecording();
  platform::d3d9::ResetTestSurface();
}

}  // namespace
}  // namespace fighter_test
