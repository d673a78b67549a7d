// The effect opcodes of the earlier edition's scripts, run by the fighter's
// interpreter: which manager each adds to, the place, vectors, colour, side
// and step it gives, the point clamps, and the key the character adopts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace {

using namespace fighter3;

// Everything one add handed the factory.
struct Added {
  // The row's effect number, fixed by the RecordAll instantiation that made this entry.
  int number;
  const CManageD3D* manager;
  int key;
  // The place is kept twice: the pointer shows which object the effect will go on reading, and the
  // copy holds the floats it had at the moment of the add.
  const float* position;
  std::optional<D3DXVECTOR3> positionValue;
  const float* vector;
  std::optional<D3DXVECTOR3> vectorValue;
  // Only a copy of the extra vector is kept; nullopt means the opcode passed none.
  std::optional<D3DXVECTOR3> vector2;
  int param1, param2;
  // A null colour stays nullopt, so a plain add can be told from a coloured one.
  std::optional<D3DXVECTOR4> colour;
  int side;
};
// Every add in the order it came; SetUp and each looped case clear it.
std::vector<Added> g_added;

// Copies the three floats a pointer addresses, or gives nullopt for null, so a missing argument
// stays visible.
std::optional<D3DXVECTOR3> Value(const float* p) {
  return p ? std::optional<D3DXVECTOR3>(D3DXVECTOR3(p)) : std::nullopt;
}

// Factory for the row of number N: records all arguments, then hands back a RecordingEffect with
// S_OK, so every add of a known number succeeds.
template <int N>
HRESULT RecordAll(const EffectAddArgs& a, CEffect** made) {
  g_added.push_back({N, a.environment, a.key, a.position, Value(a.position), a.vector, Value(a.vector),
                     Value(a.vector2), a.param1, a.param2,
                     a.colour ? std::optional<D3DXVECTOR4>(D3DXVECTOR4(a.colour)) : std::nullopt, a.side});
  auto* effect = new RecordingEffect;
  effect->lifetime = 1000;
  *made = effect;
  return S_OK;
}

// Only number 1300 has a row; any other number, such as 4321 below, has no factory.
const EffectNumberRow kRows[] = {
    {1300, 0, kKeyRunning, &RecordAll<1300>, "Recording", nullptr},
};

class EffectOpcodes : public FighterTest {
 protected:
  // A fixed pose makes the expected places computable: position (1, 3, 2), facing 90 about y,
  // mirror 0, and key 55 so any adoption shows as a change.
  void SetUp() override {
    FighterTest::SetUp();
    MakePair();
    SetEffectRowsForTest(kRows);
    g_added.clear();
    fighter_.position = D3DXVECTOR3(1, 3, 2);
    fighter_.rotation = D3DXVECTOR3(0, 90, 0);
    fighter_.mirror = 0;
    fighter_.key = 55;
    // The point table is rebuilt from this pose; the tests compare effect places with these point
    // addresses.
    fighter_.UpdatePoints();
  }
  void Run(const std::string& script) {
    // A zero wait counter lets the script run at once; each script ends in Wait 10, so the single
    // Step runs the opcodes before it and stops there.
    fighter_.waitCounter = 0;
    Start(70, script);
    ASSERT_EQ(Step(), S_OK);
  }
  const Added& Only() {
    EXPECT_EQ(g_added.size(), 1u);
    return g_added.front();
  }
};

// Positions go through a rotation, so each axis is compared within 1e-4.
void ExpectNear(const std::optional<D3DXVECTOR3>& got, const D3DXVECTOR3& want) {
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR(got->x, want.x, 1e-4f);
  EXPECT_NEAR(got->y, want.y, 1e-4f);
  EXPECT_NEAR(got->z, want.z, 1e-4f);
}

TEST_F(EffectOpcodes, PlacedEffectsAheadOfTheCharacterAtAnAbsoluteHeight) {
  // (0, 0, 12) turned by the facing 90 plus 90 more: (0, 0, -12); height 5.
  Run("Effect 1 1300 90 12 5 20 30; SetVariable 0 1; Wait 10");
  const Added& e = Only();
  EXPECT_EQ(e.manager, Env(kEffects));
  EXPECT_EQ(e.position, static_cast<const float*>(fighter_.effectPlace)) << "a place the character keeps";
  // Height 5 replaces the character's y of 3, while x and z move by the turned distance of 12.
  ExpectNear(e.positionValue, {1, 5, 2 - 12});
  EXPECT_EQ(e.vector, static_cast<const float*>(fighter_.rotation));
  EXPECT_FALSE(e.vector2.has_value());
  EXPECT_EQ(e.param1, 20);
  EXPECT_EQ(e.param2, 30);
  EXPECT_FALSE(e.colour.has_value());
  EXPECT_EQ(e.side, 0) << "the mirror value";
  // The first word 1 moved the effect manager's running key once, and the effect was added under
  // that moved key.
  EXPECT_EQ(e.key, effects_.runningKey);
  EXPECT_EQ(fighter_.key, effects_.runningKey) << "a new key is adopted";
  EXPECT_EQ(fighter_.variables[0], 1);
}

struct KeyCase {
  std::string script;
  int step;     // the effect manager's key moved by it
  bool adopts;  // the character takes the main manager's key
};

TEST_F(EffectOpcodes, TheFirstWordIsANewKeyFlag) {
  // Any non-zero first word, even 7 or -2, moves the effect manager's key by exactly one.
  // Background opcodes add elsewhere, so that key stays, yet the character adopts it;
  // between-points and tinted opcodes move it without adoption.
  const KeyCase cases[] = {
      {"Effect 0 1300 0 0 0 1 1", 0, false},
      {"Effect 1 1300 0 0 0 1 1", 1, true},
      {"Effect 7 1300 0 0 0 1 1", 1, true},
      {"Effect -2 1300 0 0 0 1 1", 1, true},
      {"EffectAtPoint 1 1300 1 1 1", 1, true},
      {"EffectColoured 1 1300 0 0 0 1 1 0 0 0 1 1 1", 1, true},
      {"EffectAtPointColoured 1 1300 1 1 1 0 0 0 1 1 1", 1, true},
      {"BackgroundEffect 1 1300 1 1", 0, true},
      {"BackgroundEffectColoured 1 1300 1 1 1 1 1 1", 0, true},
      {"EffectBetweenPoints 1 1300 0 1 1 1 1 1 1", 1, false},
      {"EffectBetweenPointsToo 1 1300 0 1 1 1 1 1 1", 1, false},
      {"EffectAtPointTinted 1 1300 1 1 1 1 1 1", 1, false},
      {"EffectAtPointTintedTurned 1 1300 1 1 1 0 0 0 1 1 1", 1, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case starts from running key 20 and character key 55, so the expected key is 20 + step
    // or 55.
    effects_.runningKey = 20;
    fighter_.key = 55;
    g_added.clear();
    Run(c.script + "; Wait 10");
    ASSERT_EQ(g_added.size(), 1u);
    EXPECT_EQ(effects_.runningKey, 20 + c.step);
    // For example BackgroundEffect gives 20, the unmoved key adopted, and EffectBetweenPoints
    // leaves 55 though the key became 21.
    EXPECT_EQ(fighter_.key, c.adopts ? 20 + c.step : 55);
  }
}

TEST_F(EffectOpcodes, SystemEffectsTakeTheMainManagersKey) {
  // Different starting keys tell the managers apart: the system effect gets 40 + 1, the character
  // 7.
  effects_.runningKey = 7;
  system_.runningKey = 40;
  Run("SystemEffect 1 1300 0 0 0 1 1; Wait 10");
  EXPECT_EQ(Only().manager, Env(kSystem));
  EXPECT_EQ(Only().key, 41);
  EXPECT_EQ(fighter_.key, 7) << "the main manager's running key, whichever manager added";
  g_added.clear();
  // The coloured system add has first word 0, and its extra vector (1, 2, 3) gains the facing 90
  // on y.
  Run("SystemEffectAtPoint 1 1300 2 4 5; SystemEffectColoured 0 1300 0 3 0 1 1 1 2 3 50 100 0; Wait 10");
  ASSERT_EQ(g_added.size(), 2u);
  EXPECT_EQ(g_added[0].manager, Env(kSystem));
  EXPECT_EQ(g_added[0].position, static_cast<const float*>(fighter_.points[2]));
  EXPECT_EQ(g_added[1].manager, Env(kSystem));
  ExpectNear(g_added[1].vector2, {1, 2 + 90, 3});
}

TEST_F(EffectOpcodes, ColouredEffectsCarryTheExtraVectorAndColour) {
  // Words: flag 0, number 1300, angle 0, distance 4, height 6, params 10 and 11, extra vector 1 2
  // 3, colour 100 50 25.
  Run("EffectColoured 0 1300 0 4 6 10 11 1 2 3 100 50 25; Wait 10");
  const Added& e = Only();
  ExpectNear(e.vector2, {1, 2 + 90, 3});
  ASSERT_TRUE(e.colour.has_value());
  // Each colour word is divided by 100 (100, 50, 25 give 1, 0.5, 0.25); with no fourth word alpha
  // is 1.
  EXPECT_FLOAT_EQ(e.colour->x, 1.0f);
  EXPECT_FLOAT_EQ(e.colour->y, 0.5f);
  EXPECT_FLOAT_EQ(e.colour->z, 0.25f);
  EXPECT_FLOAT_EQ(e.colour->w, 1.0f);
  // Ahead of the facing 90: (0, 0, 4) turned by 90 lies at +x.
  ExpectNear(e.positionValue, {1 + 4, 6, 2});
}

struct PointCase {
  std::string script;
  int expectedPoint;  // -1: none
};

TEST_F(EffectOpcodes, PointsAndTheirClamps) {
  const int count = static_cast<int>(fighter_.points.size());
  ASSERT_EQ(count, 4);
  // EffectAtPoint gives no place at all for 4 or -1, while the tinted opcodes clamp an
  // out-of-range point, 200 or 9, to point 0.
  const PointCase cases[] = {
      {"EffectAtPoint 0 1300 3 1 1", 3},
      {"EffectAtPoint 0 1300 4 1 1", -1},
      {"EffectAtPoint 0 1300 -1 1 1", -1},
      {"EffectAtPointColoured 0 1300 2 1 1 0 0 0 1 1 1", 2},
      {"EffectAtPointTinted 0 1300 2 1 1 100 100 100", 2},
      {"EffectAtPointTinted 0 1300 200 1 1 100 100 100", 0},
      {"EffectAtPointTintedTurned 0 1300 9 1 1 0 0 0 100 100 100", 0},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.script);
    g_added.clear();
    Run(c.script + "; Wait 10");
    ASSERT_EQ(g_added.size(), 1u);
    const float* expected =
        c.expectedPoint < 0 ? nullptr : static_cast<const float*>(fighter_.points[static_cast<std::size_t>(c.expectedPoint)]);
    EXPECT_EQ(g_added[0].position, expected);
    EXPECT_EQ(g_added[0].vector, static_cast<const float*>(fighter_.rotation));
    EXPECT_EQ(g_added[0].side, 0);
  }
}

TEST_F(EffectOpcodes, BetweenTwoPoints) {
  // A beyond the count becomes point 0, B point 1.
  for (const std::string& name : std::vector<std::string>{"EffectBetweenPoints", "EffectBetweenPointsToo"}) {
    SCOPED_TRACE(name);
    g_added.clear();
    // Mirror 1 shows that these opcodes pass side 0 regardless.
    fighter_.mirror = 1;
    // After the number: point A 200, point B 77, params 15 and 16, colour 100 0 0, giving red at
    // full alpha.
    Run(name + " 0 1300 200 77 15 16 100 0 0; Wait 10");
    const Added& e = Only();
    EXPECT_EQ(e.manager, Env(kEffects));
    EXPECT_EQ(e.position, static_cast<const float*>(fighter_.points[0]));
    EXPECT_EQ(e.vector, static_cast<const float*>(fighter_.points[1]));
    EXPECT_EQ(e.param1, 15);
    EXPECT_EQ(e.param2, 16);
    ASSERT_TRUE(e.colour.has_value());
    EXPECT_FLOAT_EQ(e.colour->x, 1.0f);
    EXPECT_FLOAT_EQ(e.colour->w, 1.0f);
    EXPECT_EQ(e.side, 0) << "no side";
    g_added.clear();
    // Points 3 and 2 are in range and used as given, A as the place and B as the vector.
    Run(name + " 0 1300 3 2 1 1 0 0 0; Wait 10");
    EXPECT_EQ(Only().position, static_cast<const float*>(fighter_.points[3]));
    EXPECT_EQ(Only().vector, static_cast<const float*>(fighter_.points[2]));
  }
}

// These opcodes add to the background manager at the character's own position with no vector; the
// side follows mirror 1.
TEST_F(EffectOpcodes, BackgroundEffectsAtTheFeet) {
  fighter_.mirror = 1;
  Run("BackgroundEffect 0 1300 12 13; BackgroundEffectColoured 0 1300 1 2 10 20 30 40; Wait 10");
  ASSERT_EQ(g_added.size(), 2u);
  for (const Added& e : g_added) {
    EXPECT_EQ(e.manager, Env(kBackground));
    EXPECT_EQ(e.position, static_cast<const float*>(fighter_.position));
    EXPECT_EQ(e.vector, nullptr);
    EXPECT_FALSE(e.vector2.has_value());
    EXPECT_EQ(e.side, 1);
  }
  EXPECT_FALSE(g_added[0].colour.has_value());
  ASSERT_TRUE(g_added[1].colour.has_value());
  // The fourth colour word is alpha, divided by 100 like the rest: 40 gives 0.4, 20 gives 0.2.
  EXPECT_FLOAT_EQ(g_added[1].colour->w, 0.4f);
  EXPECT_FLOAT_EQ(g_added[1].colour->y, 0.2f);
}

TEST_F(EffectOpcodes, AFailedEffectIsLoggedAndTheScriptGoesOn) {
  // Number 4321 has no row, so the add fails; the message with the ID is logged once and
  // SetVariable still runs.
  Run("Effect 1 4321 0 0 0 1 1; SetVariable 0 6; Wait 10");
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 4321）\n", 1));
  EXPECT_EQ(fighter_.variables[0], 6);
}

}  // namespace
