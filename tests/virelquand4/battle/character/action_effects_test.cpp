// The effect and gauge opcodes: what each effect opcode hands the effect
// manager it names (seen through recording effects), the trail and its
// eight bone references, and what the gauge opcodes change.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"
#include "virelquand4/battle/field/manage_field.h"

namespace fighter_test {
namespace {

// One Add that reached a recording row, with everything it was handed.
struct Call {
  // One recorded Add: the pointers as handed over, plus copies of the values behind them taken
  // when the effect was added.
  int number;
  const CManageD3D* manager;
  int key;
  const D3DVECTOR* position;
  // The position's value is copied at once, because the point it refers to can move later.
  D3DXVECTOR3 at;  // the position's value when added
  const D3DVECTOR* vector;
  int n;
  float x;
  bool hasColour;
  std::array<float, 4> colour;
  bool hasSecond;
  D3DXVECTOR3 second;
  int m;
};

// Shared by every recording row. RunTable clears it before each case.
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// SetParam calls seen by recording effects: (key, value, index).
struct Param {
  int key;
  std::intptr_t value;
  int index;
};
// Filled by Recorded::SetParam, in the order the calls arrive.
std::vector<Param>& Params() {
  static std::vector<Param> params;
  return params;
}

// A recording effect that draws nothing and logs each SetParam under its own key.
class Recorded : public CEffect {
 public:
  HRESULT Draw() override { return 0; }
  HRESULT SetParam(std::intptr_t value, int index) override {
    Params().push_back({key, value, index});
    return 0;
  }
};

// Copies the Add arguments into a Call: p is read as four RGBA floats and q as a vector, each only
// when present.
template <int Number>
HRESULT RecordCall(const EffectAddArgs& a, CEffect** made) {
  Call c{Number, a.environment, a.key, a.position, {0, 0, 0}, a.vector, a.n, a.x, a.p != nullptr, {0, 0, 0, 0},
         a.q != nullptr, {0, 0, 0}, a.m};
  if (a.position) c.at = D3DXVECTOR3(*a.position);
  if (a.p) {
    const float* rgba = static_cast<const float*>(a.p);
    c.colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  if (a.q) c.second = D3DXVECTOR3(*static_cast<const D3DVECTOR*>(a.q));
  Calls().push_back(c);
  auto* effect = new Recorded;
  effect->key = a.key;
  // A lifetime of 1000 keeps the recording effect alive for the whole case.
  effect->lifetime = 1000;
  *made = effect;
  return 0;
}

template <int Number>
constexpr EffectNumberRow Row() {
  return {Number, 0, &RecordCall<Number>, "Recorded", &effect_arg::DescribeArgs<>};
}

// The recorded numbers. A number outside this table is not an effect, which the case on unlisted
// numbers relies on.
const EffectNumberRow kRows[] = {Row<137>(), Row<140>(), Row<145>(), Row<160>(), Row<174>(), Row<178>(),
                                 Row<184>(), Row<190>(), Row<200>(), Row<500>(), Row<1103>()};

// The stand-in environment that marks the trail manager.
CManageD3D* TrailEnv() {
  static int anchor;
  return reinterpret_cast<CManageD3D*>(&anchor);
}

// A character with a trail manager although it has no window.
class TrailedCharacter : public CCharacter {
 public:
  // Creates the character's trail manager on the given environment and fails the test if Create
  // fails.
  void GiveTrails(CManageD3D* environment) {
    trailEffects = std::make_unique<CManageEffect>();
    ASSERT_EQ(trailEffects->Create(environment, 0), S_OK);
  }
};

struct World {
  TrailedCharacter& self;
  CCharacter& other;
  vq::test::LogCapture& log;
};

struct EffectCase {
  const char* name;
  const char* script;  // action 50's; "Mark 0; Repeat" is added after it
  std::function<void(World&)> setup;
  std::function<void(World&)> check;
};

class EffectOpcodeTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // Installed after the base SetUp, so every case adds through the recording rows.
    vq4::SetEffectRowsForTest(kRows);
  }
  void RunTable(const EffectCase* cases, std::size_t count) {
    ServeFighter(FighterFile());
    for (std::size_t i = 0; i < count; ++i) {
      const EffectCase& c = cases[i];
      SCOPED_TRACE(c.name);
      TrailedCharacter self;
      CCharacter other;
      MakePairOf(self, other);
      // Every character gets a trail manager whose environment is TrailEnv().
      self.GiveTrails(TrailEnv());
      Calls().clear();
      Params().clear();
      CountingTable table;
      StartOn(self, 50, std::string(c.script) + "; Mark 0; Repeat");
      World world{self, other, log_};
      if (c.setup) c.setup(world);
      ASSERT_EQ(self.ProcessAction(&context_, &other), S_OK);
      c.check(world);
      EXPECT_EQ(Unknown().count, 0);
    }
  }
};

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

void ExpectColour(const Call& c, float r, float g, float b, float a) {
  ASSERT_TRUE(c.hasColour);
  EXPECT_FLOAT_EQ(c.colour[0], r);
  EXPECT_FLOAT_EQ(c.colour[1], g);
  EXPECT_FLOAT_EQ(c.colour[2], b);
  EXPECT_FLOAT_EQ(c.colour[3], a);
}

// Expects exactly one call of the number and returns the last one found, or an all-zero Call so
// the checks can still run.
const Call& Only(int number) {
  static const Call none{};
  int found = 0;
  const Call* last = &none;
  for (const Call& c : Calls()) {
    if (c.number == number) {
      ++found;
      last = &c;
    }
  }
  EXPECT_EQ(found, 1) << number;
  return *last;
}

// Body at (5, 3, 0), turned 90 degrees, on screen side 0.
void Place(World& w) {
  w.self.position = D3DXVECTOR3(5, 3, 0);
  w.self.rotation = D3DXVECTOR3(0, 90, 0);
  w.self.screenSide = 0;
}

const EffectCase kEffectCases[] = {
    {"AheadAtAnAbsoluteHeightOnTheOwnManager", "Effect 1 140 90 10 7 16 40", Place,
     [](World& w) {
       // The words give key 1, number 140, angle 90, distance 10 and height 7. The body's 90
       // degrees plus the 90 in the words gives 180, so 10 ahead is z = -10, and y is the absolute
       // 7, not 3 + 7.
       const Call& c = Only(140);
       EXPECT_EQ(c.manager, Env(0));
       EXPECT_EQ(c.key, 1);
       ExpectNear(c.at, 5, 7, -10);  // 10 ahead, turned 90 + 90 degrees
       EXPECT_EQ(c.vector, &w.self.rotation);
       EXPECT_EQ(c.n, 16);
       EXPECT_FLOAT_EQ(c.x, 40.0f);
       ExpectColour(c, 1, 1, 1, 1);
       ASSERT_TRUE(c.hasSecond);
       ExpectNear(c.second, 0, 0, 0);
       EXPECT_EQ(c.m, 0);  // the screen side
     }},
    {"ColourAndSecondVector", "EffectColour 0 145 0 0 0 1 2 3 4 5 50 25 100", Place,
     [](World& w) {
       const Call& c = Only(145);
       EXPECT_EQ(c.key, 0);
       ExpectNear(c.at, 5, 0, 0);
       ExpectNear(c.second, 3, 4, 5);
       // Colour words are divided by 100: 50 25 100 gives (0.5, 0.25, 1) with alpha 1. The three
       // words before them give the second vector (3, 4, 5).
       ExpectColour(c, 0.5f, 0.25f, 1.0f, 1.0f);
       EXPECT_EQ(c.vector, &w.self.rotation);
     }},
    {"AtAPointWhichItFollows", "EffectAtPoint 7 178 2 20 3", Place,
     [](World& w) {
       const Call& c = Only(178);
       EXPECT_EQ(c.manager, Env(0));
       EXPECT_EQ(c.key, 1);
       // The effect follows the address of point 2's world position rather than a copy of it.
       EXPECT_EQ(c.position, &w.self.points[2].world);
       ExpectColour(c, 1, 1, 1, 1);
     }},
    {"PointsPastTheTableAreThePointOne", "EffectAtPoint 0 178 250 20 3; EffectAtPoint 0 1103 -4 20 3", nullptr,
     [](World& w) {
       // Points 250 and -4 are past the table, and both fall back to point 1.
       EXPECT_EQ(Only(178).position, &w.self.points[1].world);
       EXPECT_EQ(Only(1103).position, &w.self.points[1].world);
     }},
    {"PointsOneHundredAndOne", "EffectAtPoint 0 178 100 20 3; EffectAtPoint 0 1103 101 20 3", nullptr,
     [](World& w) {
       EXPECT_EQ(Only(178).position, &w.self.points[1].world);  // point 100 is point 1 here
       EXPECT_EQ(Only(1103).position, &w.self.points[3].world);
     }},
    {"AtAPointWithColour", "EffectAtPointColour 0 178 2 20 3 1 2 3 10 20 30", nullptr,
     [](World&) {
       const Call& c = Only(178);
       ExpectNear(c.second, 1, 2, 3);
       // The colour words 10 20 30 give 0.1, 0.2 and 0.3, with alpha 1.
       ExpectColour(c, 0.1f, 0.2f, 0.3f, 1.0f);
     }},
    {"SystemManager", "SystemEffect 0 140 0 0 0 1 2; SystemEffectAtPoint 0 178 1 3 4; SystemEffectAtPointColour 1 1103 1 5 6 100 0 50",
     nullptr,
     [](World& w) {
       // All three System forms go to Env(2). The last one's colour words 100 0 50 give (1, 0,
       // 0.5).
       EXPECT_EQ(Only(140).manager, Env(2));
       EXPECT_EQ(Only(178).manager, Env(2));
       const Call& c = Only(1103);
       EXPECT_EQ(c.manager, Env(2));
       EXPECT_EQ(c.position, &w.self.points[1].world);
       ExpectColour(c, 1.0f, 0.0f, 0.5f, 1.0f);
       ExpectNear(c.second, 0, 0, 0);
     }},
    {"BackgroundFollowsTheBodyWithoutVectors", "BackEffect 1 500 30 2", Place,
     [](World& w) {
       // Background effects go to Env(3), follow the body's position and get no vector and no
       // second value.
       const Call& c = Only(500);
       EXPECT_EQ(c.manager, Env(3));
       EXPECT_EQ(c.key, 1);
       EXPECT_EQ(c.position, &w.self.position);
       EXPECT_EQ(c.vector, nullptr);
       EXPECT_FALSE(c.hasSecond);
       ExpectColour(c, 1, 1, 1, 1);
       EXPECT_EQ(c.n, 30);
     }},
    {"BackgroundColourWithAlpha", "BackEffectColour 0 500 30 2 100 50 0 25", nullptr,
     [](World&) { ExpectColour(Only(500), 1.0f, 0.5f, 0.0f, 0.25f); }},
    {"BackgroundAtAnOffset", "BackEffectAt 0 184 0 20 4 180 4 0 100 0 80", Place,
     [](World&) {
       const Call& c = Only(184);
       EXPECT_EQ(c.manager, Env(3));
       // 20 ahead of a body turned 90 degrees moves x from 5 to 25, and height 4 gives y = 4. The
       // colour is (0, 1, 0) with alpha 0.8.
       ExpectNear(c.at, 25, 4, 0);  // 20 ahead of a body turned 90 degrees
       EXPECT_EQ(c.vector, nullptr);
       ExpectColour(c, 0.0f, 1.0f, 0.0f, 0.8f);
     }},
    {"BackgroundAtAPoint", "BackEffectAtPoint 0 184 2 180 4 0 0 100 100", nullptr,
     [](World& w) {
       const Call& c = Only(184);
       EXPECT_EQ(c.position, &w.self.points[2].world);
       ExpectColour(c, 0.0f, 0.0f, 1.0f, 1.0f);
     }},
    {"UnlistedNumbersGoOnQuietly", "Effect 0 999 0 0 0 1 1; BackEffect 0 9999 1 1; SetOpenness 5", nullptr,
     [](World& w) {
       // Numbers without a row add nothing and log nothing, and the script carries on to
       // SetOpenness.
       EXPECT_TRUE(Calls().empty());
       EXPECT_EQ(w.self.openness, 5);
       EXPECT_TRUE(w.log.Lines().empty());
     }},
};

TEST_F(EffectOpcodeTest, EffectFamily) { RunTable(kEffectCases, std::size(kEffectCases)); }

const EffectCase kTrailCases[] = {
    {"TrailUnderANewKeyWithItsBones", "Trail 0 160 2 0 12 6 100 50 0",
     [](World& w) { w.self.trailKey = 4; },
     [](World& w) {
       // The trail takes a new key, one past the character's trailKey of 4.
       EXPECT_EQ(w.self.trailKey, 5);
       const Call& c = Only(160);
       EXPECT_EQ(c.manager, TrailEnv());  // the character's own trail manager
       EXPECT_EQ(c.key, 5);
       EXPECT_EQ(c.position, nullptr);
       EXPECT_EQ(c.vector, nullptr);
       EXPECT_EQ(c.n, 12);
       EXPECT_FLOAT_EQ(c.x, 6.0f);
       // The colour words 100 50 0 give (1, 0.5, 0), with alpha 1.
       ExpectColour(c, 1.0f, 0.5f, 0.0f, 1.0f);
       // Four samples of the hand's bone, then four of the head's (point 0's).
       ASSERT_EQ(Params().size(), 8u);
       CD3DSkinModel* skin = w.self.GetSkinModel();
       for (int i = 0; i < 8; ++i) {
         const int bone = i < 4 ? w.self.points[2].bone : w.self.points[0].bone;
         EXPECT_EQ(Params()[static_cast<std::size_t>(i)].key, 5);
         EXPECT_EQ(Params()[static_cast<std::size_t>(i)].index, i);
         // Parameter i carries the address of sample i % 4 of its bone, as returned by the skin
         // model.
         const float* sample = skin->GetBonePosition(static_cast<DWORD>(i % 4), static_cast<DWORD>(bone));
         ASSERT_NE(sample, nullptr);
         EXPECT_EQ(Params()[static_cast<std::size_t>(i)].value, reinterpret_cast<std::intptr_t>(sample)) << i;
       }
     }},
    {"TrailPointsPastTheTable", "Trail 0 174 9 -1 12 6 100 100 100", nullptr,
     [](World& w) {
       ASSERT_EQ(Params().size(), 8u);
       CD3DSkinModel* skin = w.self.GetSkinModel();
       // The first point word, 9, falls back to point 0, and the second, -1, falls back to point
       // 1.
       EXPECT_EQ(Params()[0].value,
                 reinterpret_cast<std::intptr_t>(skin->GetBonePosition(0, static_cast<DWORD>(w.self.points[0].bone))));
       EXPECT_EQ(Params()[4].value,
                 reinterpret_cast<std::intptr_t>(skin->GetBonePosition(0, static_cast<DWORD>(w.self.points[1].bone))));
     }},
};

TEST_F(EffectOpcodeTest, Trails) { RunTable(kTrailCases, std::size(kTrailCases)); }

// ---- gauges ----

// Action a's script marks its start and then waits.
void Hold(World& w, int a) {
  // SetOpenness 7 runs first, so an openness of 7 shows that action a's script has run.
  const std::vector<std::int16_t> words = Words("SetOpenness 7; Mark 0; Repeat");
  w.self.scripts[static_cast<std::size_t>(a)].assign(words.begin(), words.end());
}

const EffectCase kGaugeCases[] = {
    {"HeatBurstAtTheMaximum", "AddHeat 3000; HeatBurst",
     [](World& w) { w.self.velocity = D3DXVECTOR3(4, 6, 8); },
     [](World& w) {
       // AddHeat 3000 brings the heat to 5000, where HeatBurst fires. It halves x and z of the
       // velocity and keeps y.
       EXPECT_FLOAT_EQ(w.self.heat, 5000.0f);
       EXPECT_FLOAT_EQ(w.self.velocity.x, 2.0f);
       EXPECT_FLOAT_EQ(w.self.velocity.y, 6.0f);
       EXPECT_FLOAT_EQ(w.self.velocity.z, 4.0f);
       // The burst adds two 190 effects at the centre point, with n = 20 and then 30, and starts a
       // 20-step heat timer.
       ASSERT_EQ(Calls().size(), 2u);
       for (int i = 0; i < 2; ++i) {
         const Call& c = Calls()[static_cast<std::size_t>(i)];
         EXPECT_EQ(c.number, 190);
         EXPECT_EQ(c.manager, Env(2));
         EXPECT_EQ(c.position, &w.self.points[1].world);  // the centre
         EXPECT_EQ(c.vector, &w.self.rotation);
         EXPECT_EQ(c.n, i == 0 ? 20 : 30);
         EXPECT_FLOAT_EQ(c.x, 4.0f);
       }
       EXPECT_EQ(w.self.heatEffectTimer, 20);
     }},
    {"HeatBurstWhileItsTimerRuns", "AddHeat 3000; HeatBurst", [](World& w) { w.self.heatEffectTimer = 5; },
     [](World&) { EXPECT_TRUE(Calls().empty()); }},
    {"HeatBurstBelowTheMaximum", "HeatBurst", [](World& w) { w.self.velocity = D3DXVECTOR3(4, 0, 8); },
     [](World& w) {
       EXPECT_FLOAT_EQ(w.self.velocity.x, 4.0f);
       EXPECT_TRUE(Calls().empty());
     }},
    {"PowerSpendsAndTheirTimers",
     "SpendPower2000; SpendPower4000; SpendPower6000; SpendPower4000Quiet; SpendPower4000Quiet2; SpendPower4000Shown",
     nullptr,
     [](World& w) {
       // The six spends total 24000, and power starts at 5000, so it goes down to -19000. Nothing
       // stops it at zero.
       EXPECT_FLOAT_EQ(w.self.power, 5000.0f - 24000.0f);
       const int* t = &w.self.stepTimers[CCharacter::kTimerPowerSpend1];
       EXPECT_EQ(t[0], 80);
       EXPECT_EQ(t[1], 80);
       EXPECT_EQ(t[2], 80);
       EXPECT_EQ(t[3], 80);
       EXPECT_EQ(t[4], 0);
       EXPECT_EQ(t[5], 0);
     }},
    {"FinishAgainstAReelingOpponent", "SpendPowerFinish",
     [](World& w) {
       w.self.power = 9000;
       w.other.actionFlags = 0x10;
     },
     [](World& w) {
       // Against a reeling opponent (actionFlags 0x10) the finish spends 8000 and starts timer
       // slot 4. It sets finishLock instead of finish, and slows the opponent to 0.75.
       EXPECT_FLOAT_EQ(w.self.power, 1000.0f);
       EXPECT_EQ(w.self.stepTimers[CCharacter::kTimerPowerSpend1 + 4], 80);
       EXPECT_EQ(w.self.finish, 0);
       EXPECT_EQ(w.self.finishLock, 1);
       EXPECT_FLOAT_EQ(w.other.slowdown, 0.75f);
     }},
    {"FinishAgainstAStandingOpponent", "SpendPowerFinish", nullptr,
     [](World& w) { EXPECT_EQ(w.self.finish, 1); }},
    {"TheGreatSpendClearsTheRecoveries", "SpendPower12000",
     [](World& w) {
       w.self.recovery1 = 9;
       w.self.recovery2 = 9;
     },
     [](World& w) {
       // SpendPower12000 starts timer slot 5 and zeroes both recoveries.
       EXPECT_EQ(w.self.stepTimers[CCharacter::kTimerPowerSpend1 + 5], 80);
       EXPECT_EQ(w.self.recovery1, 0);
       EXPECT_EQ(w.self.recovery2, 0);
     }},
    {"FrictionScaleGatesTheScale", "ScaleVelocityIfFriction 50; SetFrictionScale 1; ScaleVelocityIfFriction 50",
     [](World& w) { w.self.velocity = D3DXVECTOR3(8, 8, 8); },
     [](World& w) { ExpectNear(w.self.velocity, 4, 8, 4); }},
    {"SlowOpponentByCapsAtOne", "SlowOpponentBy 80", nullptr,
     [](World& w) { EXPECT_FLOAT_EQ(w.other.slowdown, 1.0f); }},
    {"Permissions", "SetPermission1 12; SetPermission2 7", nullptr,
     [](World& w) {
       EXPECT_EQ(w.self.permission1, 12);
       EXPECT_EQ(w.self.permission2, 7);
     }},
    {"StopStraightensTheBody", "Stop",
     [](World& w) {
       w.self.velocity = D3DXVECTOR3(1, 2, 3);
       w.self.velocityTimer = 4;
       w.self.angularVelocity = D3DXVECTOR3(1, 1, 1);
       w.self.rotationTimer = 5;
       w.self.rotation = D3DXVECTOR3(10, 20, 30);
     },
     [](World& w) {
       ExpectNear(w.self.velocity, 0, 0, 0);
       EXPECT_EQ(w.self.velocityTimer, 0);
       ExpectNear(w.self.angularVelocity, 0, 0, 0);
       EXPECT_EQ(w.self.rotationTimer, 0);
       // Stop zeroes x and z of the rotation and keeps y.
       ExpectNear(w.self.rotation, 0, 20, 0);
     }},
    {"RiseOnlyWhenLaunched", "RiseIfLaunched 30 1; SetOpenness 4", [](World& w) { w.self.frictionScale = 1; },
     [](World& w) {
       // The character is not launched, so both operand words are skipped: the velocity and
       // friction scale stay as they were, and the script goes on.
       EXPECT_FLOAT_EQ(w.self.velocity.y, 0.0f);
       EXPECT_EQ(w.self.frictionScale, 1);
       EXPECT_EQ(w.self.openness, 4);  // both words were skipped
     }},
    {"RiseWhenLaunched", "RiseIfLaunched 12 0",
     [](World& w) {
       w.self.hitState = 0x20;
       w.self.frictionScale = 1;
       w.self.velocity.y = 9;
       w.self.followed = &w.other.position;
       w.self.followTimer = 3;
     },
     [](World& w) {
       // Launched (hitState 0x20): the body rises to y = 12, vertical speed and friction scale are
       // zeroed, and any follow is dropped.
       EXPECT_FLOAT_EQ(w.self.position.y, 12.0f);
       EXPECT_FLOAT_EQ(w.self.velocity.y, 0.0f);
       EXPECT_EQ(w.self.frictionScale, 0);
       EXPECT_EQ(w.self.followed, nullptr);
       EXPECT_EQ(w.self.followTimer, 0);
     }},
    {"GoToIfOpenTakesTheActionAndGoesOn", "GoToIfOpen 7", [](World& w) { Hold(w, 7); },
     [](World& w) {
       EXPECT_EQ(w.self.currentAction, 7);
       EXPECT_EQ(w.self.openness, 7);  // the new script ran in the same step
     }},
    {"GoToIfOpenNotAgainstAReelingOpponent", "GoToIfOpen 7; SetOpenness 8",
     [](World& w) {
       Hold(w, 7);
       w.other.actionFlags = 0x10;
     },
     [](World& w) {
       // Against a reeling opponent the jump is not taken, and the script goes on to SetOpenness
       // 8.
       EXPECT_EQ(w.self.currentAction, 50);
       EXPECT_EQ(w.self.openness, 8);
     }},
    {"GoToIfOpenOrRecoveringTakesARecoveringOne", "GoToIfOpenOrRecovering 7",
     [](World& w) {
       Hold(w, 7);
       w.other.actionFlags = 0x10;
       // recoveryReady lets the OrRecovering form jump even against a reeling opponent.
       w.other.recoveryReady = 1;
     },
     [](World& w) { EXPECT_EQ(w.self.currentAction, 7); }},
    {"GoToIfOpenKeepsTheMotionSpeed", "GoToIfOpen 7",
     [](World& w) {
       Hold(w, 7);
       w.self.motionSpeed = 0.5f;
     },
     [](World& w) { EXPECT_FLOAT_EQ(w.self.motionSpeed, 0.5f); }},
};

TEST_F(EffectOpcodeTest, GaugeFamily) { RunTable(kGaugeCases, std::size(kGaugeCases)); }

// Opcode 201 switches the stage's ambience: the battle draws the field
// effects only while the stage manager's flag is set.
TEST_F(EffectOpcodeTest, FieldEffectsSwitchTheStagesFlag) {
  MakePair();
  CManageField field;
  // Starting from 1, the loop below checks that it is cleared and set.
  field.fieldEffectFlag = 1;  // as Create leaves it
  context_.SetFieldManager(&field);
  // 0 clears the flag. Any non-zero word, 7 or -1, sets it to 1.
  for (const auto& [script, flag] : {std::pair{"FieldEffects 0", 0}, std::pair{"FieldEffects 7", 1},
                                     std::pair{"FieldEffects -1", 1}, std::pair{"FieldEffects 0", 0}}) {
    SCOPED_TRACE(script);
    Start(50, std::string(script) + "; Mark 0; Repeat");
    ASSERT_EQ(Steps(1), S_OK);
    EXPECT_EQ(field.fieldEffectFlag, flag);
  }
  // Without a stage the script goes on.
  context_.SetFieldManager(nullptr);
  Start(50, "FieldEffects 1; SetOpenness 4; Mark 0; Repeat");
  ASSERT_EQ(Steps(1), S_OK);
  EXPECT_EQ(fighter_.openness, 4);
  // The flag keeps the 0 left by the loop's last case.
  EXPECT_EQ(field.fieldEffectFlag, 0);
}

// Every opcode of the attack, gauge and effect families has its row.
TEST(ActionOpcodeTable, HasTheAttackGaugeAndEffectOpcodes) {
  for (int op : {110, 120, 140, 160, 161, 162, 163, 164, 165, 171, 172, 175, 176, 180, 181, 184, 185, 186, 187, 188,
                 189, 191, 192, 193, 194, 195, 197, 198, 199, 201, 230, 231, 250, 251, 260, 261, 262, 263, 264, 266,
                 267, 268, 269, 270, 271, 274, 275, 276, 280, 281, 290, 291, 300, 301, 310, 311, 320, 400, 410, 411,
                 500, 501, 502, 511, 9998})
    EXPECT_NE(FindActionOpcode(op), nullptr) << op;
  // 140, the opcode that opens the word list in the runaway test above, takes a variable number of
  // operands.
  EXPECT_EQ(FindActionOpcode(140)->operands, kVariableOperands);
}

}  // namespace
}  // namespace fighter_test
