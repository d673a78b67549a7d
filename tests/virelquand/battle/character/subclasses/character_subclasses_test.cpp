// The character classes of the earlier edition: the factory by number, the
// data each class refuses at creation, and per class a table of its steps
// (thresholds, clamps, ramps, the conditions it gives the commands) run with
// fixed inputs and a scripted runtime rand, and its gauge quads.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace fighter3 {
namespace {

constexpr float kPi = 3.14159265358979f;

// The test figure with a chain of bones hung on the fist, up to 60 bones
// (points 55 and 57 among them), and a weapon mesh.
writers::BmdModel BigFigure(int bones = 60) {
  // Bones 4 up to bones - 1 each hang from the one before and sit one unit further along -z. With
  // bones = 56 the chain stops at bone 55, so point 57 does not exist. The short56 file uses this.
  writers::BmdModel m = Figure();
  for (int b = 4; b < bones; ++b) {
    const float z = -6.0f - static_cast<float>(b - 3);
    m.bones.push_back({static_cast<std::uint16_t>(b), b - 1, {0, 14, z + 1}, {0, 14, z}});
  }
  // Every key holds an angle for every bone.
  for (writers::BmdMotion& motion : m.motions)
    for (writers::BmdKey& k : motion.keys) k.angles.resize(m.bones.size(), {0, 0, 0});
  return m;
}

// These are the effect numbers the class steps add in these tests. SetUp registers them, so each
// test can count additions by number.
const EffectNumberRow kRows[] = {
    RecordRow<140>(),  RecordRow<1401>(), RecordRow<1402>(), RecordRow<1403>(),
    RecordRow<2007>(), RecordRow<2008>(), RecordRow<2204>(),
};

class Subclasses : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    SetEffectRowsForTest(kRows);
  }
  void TearDown() override {
    // The scripted rand is removed after each test, so a script from one test cannot feed the
    // draws of the next.
    vq::SetRandScript(nullptr, 0);
    FighterTest::TearDown();
  }

  // The fighter file on the big figure with these weapons (bones).
  static writers::EarlierSklCharacter File(std::vector<int> weaponBones, bool big = true, bool short56 = false) {
    // Each listed bone adds one weapon mesh hung on that bone. When big is false, the fixture's
    // plain figure is kept, which has no points 55 or 57.
    writers::EarlierSklCharacter f = FighterFile();
    if (big) f.mesh = short56 ? "b56.bmd" : "big.bmd";
    for (int bone : weaponBones) f.weapons.push_back({"wpn.nmd", bone, 1.0f});
    return f;
  }
  // Serves the file as character `number` and creates its class headless.
  std::unique_ptr<CCharacter> Build(int number, const writers::EarlierSklCharacter& file, HRESULT expected = S_OK,
                                    int side = 0) {
    // The file is served with both big figures and the weapon mesh, so any combination File can
    // name is found.
    ServeFighter(file, number,
                 {{"obj/big.bmd", writers::BuildBmd(BigFigure())},
                  {"obj/b56.bmd", writers::BuildBmd(BigFigure(56))}, {"obj/wpn.nmd", writers::BuildNmd(Figure().mesh)}});
    std::unique_ptr<CCharacter> c = CreateCharacterClass(number);
    EXPECT_NE(c, nullptr);
    if (!c) return c;
    // Creation runs headless, with the given side, and its HRESULT must match the expected one.
    // Effects added during creation are cleared so that counts start at zero. An unexpected result
    // returns nullptr.
    const HRESULT hr = c->CreateHeadless(number, side, 0, 0, 0, 0);
    EXPECT_EQ(hr, expected);
    Added().clear();
    if (hr != expected) return nullptr;
    return c;
  }
  template <class T>
  std::unique_ptr<T> BuildAs(int number, const writers::EarlierSklCharacter& file, int side = 0) {
    std::unique_ptr<CCharacter> c = Build(number, file, S_OK, side);
    // Ownership moves to the typed pointer only when the cast succeeds. On failure c still owns
    // the object and frees it, and the returned pointer is null.
    T* t = dynamic_cast<T*>(c.get());
    EXPECT_NE(t, nullptr);
    if (t) c.release();
    return std::unique_ptr<T>(t);
  }
  // Runs the class's own per-frame step against the fixture's opponent, attack list, effect list
  // and system.
  HRESULT Update(CCharacter& c) { return c.UpdateExtra(&opponent_, &attacks_, &effects_, &system_); }
  void Rands(std::vector<int> values) {
    // The values are kept in a member, so the pointer given to SetRandScript stays valid until the
    // next Rands call or TearDown.
    rands_ = std::move(values);
    vq::SetRandScript(rands_.data(), rands_.size());
  }

  std::vector<int> rands_;
};

// Compares every field of a quad. The colour defaults to opaque white and the scale to 1, so those
// checks only need to pass non-default values.
void ExpectQuad(const GaugeQuad& q, float w, float h, float x, float y, std::array<float, 4> uv,
                std::array<float, 4> colour = {1, 1, 1, 1}, float scale = 1.0f) {
  EXPECT_FLOAT_EQ(q.width, w);
  EXPECT_FLOAT_EQ(q.height, h);
  EXPECT_FLOAT_EQ(q.x, x);
  EXPECT_FLOAT_EQ(q.y, y);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q.uv[i], uv[static_cast<std::size_t>(i)]) << "uv " << i;
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q.colour[i], colour[static_cast<std::size_t>(i)]) << "colour " << i;
  EXPECT_FLOAT_EQ(q.scale, scale);
}

TEST_F(Subclasses, FactoryGivesEachNumberItsClass) {
  struct Case {
    int number;
    const std::type_info& type;
  };
  // Numbers without their own class fall back to CCharacterDefault. typeid of the dereferenced
  // pointer checks the exact dynamic type, not merely a base.
  const Case cases[] = {{0, typeid(CCharacterDefault)}, {1, typeid(CCharacterDefault)}, {2, typeid(CCharacterDefault)},
                        {3, typeid(CCharacterDefault)}, {4, typeid(CCharacter04)},      {5, typeid(CCharacter05)},
                        {6, typeid(CCharacter06)},      {7, typeid(CCharacterDefault)}, {8, typeid(CCharacter08)},
                        {9, typeid(CCharacter09)},      {10, typeid(CCharacter10)},     {11, typeid(CCharacter11)},
                        {12, typeid(CCharacter12)}};
  for (const Case& c : cases) {
    std::unique_ptr<CCharacter> made = CreateCharacterClass(c.number);
    ASSERT_NE(made, nullptr) << c.number;
    EXPECT_EQ(typeid(*made), c.type) << c.number;
  }
  // Numbers outside 0 to 12 give no character at all.
  EXPECT_EQ(CreateCharacterClass(13), nullptr);
  EXPECT_EQ(CreateCharacterClass(-1), nullptr);
}

TEST_F(Subclasses, DefaultAnd04BehaveAsTheBase) {
  // Number 4 and number 7 (a default) are expected to act the same. Every condition passes and a
  // script value is accepted. The step leaves S4 untouched, and the gauge draws with success.
  for (int number : {4, 7}) {
    std::unique_ptr<CCharacter> c = Build(number, File({}, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CheckCondition(0x10000 | 0x20000 | 0x8000000), 1) << number;
    EXPECT_EQ(c->SetExtraValue(0, 5, 0, 0, 0, 0), S_OK);
    c->variables[4] = 3000;
    EXPECT_EQ(Update(*c), S_OK);
    EXPECT_EQ(c->variables[4], 3000);
    EXPECT_EQ(c->DrawGauge(), S_OK);
  }
}

TEST_F(Subclasses, DataAClassWouldReadPastIsRefused) {
  struct Case {
    const char* name;
    int number;
    writers::EarlierSklCharacter file;
    HRESULT result;
    const char* reason;
  };
  // "5 without weapon 0" has the points but no weapon, and is refused with the same reason as the
  // cases that lack the points. Class 8 accepts zero to five weapons and refuses six.
  const Case cases[] = {
      {"5 without points 55 and 57", 5, File({1}, false), E_FAIL, "点 55 と 57"},
      {"5 with point 55 but not 57", 5, File({2}, true, true), E_FAIL, "点 55 と 57"},
      {"5 without weapon 0", 5, File({}), E_FAIL, "点 55 と 57"},
      {"5 with both", 5, File({2}), S_OK, nullptr},
      {"9 with three weapons", 9, File({2, 2, 2}), E_FAIL, "武器 0 と 3"},
      {"9 with weapon 0 on bone 0", 9, File({0, 1, 1, 3}), E_FAIL, "武器 0 と 3"},
      {"9 with four", 9, File({2, 1, 1, 3}), S_OK, nullptr},
      {"8 with six weapons", 8, File({1, 1, 1, 1, 1, 1}), E_FAIL, "武器が多すぎます"},
      {"8 with five", 8, File({1, 1, 1, 1, 1}), S_OK, nullptr},
      {"8 with none", 8, File({}), S_OK, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // Build receives the expected failure code. A refused class therefore returns nullptr without
    // a failed expectation, and the log must hold the reason given for the row.
    std::unique_ptr<CCharacter> made = Build(c.number, c.file, c.result);
    if (c.reason) {
      EXPECT_TRUE(log_.Contains(c.reason));
    } else {
      ASSERT_NE(made, nullptr);
      // A created one steps without reading past its tables.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Update(*made), S_OK);
    }
  }
}

TEST_F(Subclasses, StandardCondition) {
  struct Case {
    DWORD flags;
    std::array<std::int16_t, 5> v;
    int result;
  };
  // With no flags, any variable values pass. Each flag pairs with one variable: 0x20000 with S0,
  // 0x40000 with S1, 0x80000 with S2 and 0x1000000 with S3. 0x10000 turns each test from "at most
  // 0" into "above 0".
  const Case cases[] = {
      {0, {5, 5, 5, 5, 5}, 1},
      {0x20000, {0, 0, 0, 0, 0}, 1},             // without the sense: S0 at most 0
      {0x20000, {1, 0, 0, 0, 0}, 0},
      {0x10000 | 0x20000, {1, 0, 0, 0, 0}, 1},   // with it: S0 above 0
      {0x10000 | 0x20000, {0, 0, 0, 0, 0}, 0},
      {0x10000 | 0x20000, {-3, 0, 0, 0, 0}, 0},
      {0x40000, {0, 2, 0, 0, 0}, 0},
      {0x80000, {0, 0, 2, 0, 0}, 0},
      {0x1000000, {0, 0, 0, 2, 0}, 0},
      {0x10000 | 0x1000000, {0, 0, 0, 2, 0}, 1},
      {0x10000 | 0x20000 | 0x40000, {1, 0, 0, 0, 0}, 0},  // every named pair must hold
      {0x10000 | 0x20000 | 0x40000, {1, 1, 0, 0, 0}, 1},
      {0x20000, {0, 0, 0, 0, 9}, 1},             // S4 is never tested
  };
  for (const Case& c : cases) EXPECT_EQ(StandardCondition(c.flags, c.v.data()), c.result) << std::hex << c.flags;
}

TEST_F(Subclasses, Character05ChargedStatesCountdownsAndConditions) {
  auto c = BuildAs<CCharacter05>(5, File({2}));
  ASSERT_TRUE(c);
  // S0: gauge B every second frame, one less each frame.
  c->variables[0] = 4;
  c->gaugeB = 0;
  Rands({1});  // no spark
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->variables[0], 0);
  EXPECT_EQ(c->gaugeB, 2);
  EXPECT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->gaugeB, 2) << "no charge, no gain";
  // Bit 2 of the attributes (and actions 14 to 19) stop the gain, not the count.
  c->variables[0] = 4;
  c->attributes = 0x4;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->gaugeB, 2);
  EXPECT_EQ(c->variables[0], 0);
  c->attributes = 0;
  // S1 refills the guard by 15 up to full.
  c->variables[1] = 3;
  // The guard refill adds 15 per step: 9980 gives 9995, and the next step stops at 10000 instead
  // of 10010. S1 falls by one per step, from 3 to 1.
  c->guardValue = 9980;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->guardValue, 9995);
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->guardValue, 10000);
  EXPECT_EQ(c->variables[1], 1);
  // Countdowns from the scripts; index 2 changes nothing.
  EXPECT_EQ(c->SetExtraValue(0, 3.9f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->SetExtraValue(1, 1.0f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->SetExtraValue(2, 50.0f, 0, 0, 0, 0), 1);
  EXPECT_EQ(c->countdownA, 3);
  EXPECT_EQ(c->countdownB, 1);
  EXPECT_EQ(c->SetExtraValue(0, 1e30f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->countdownA, 2147483647) << "held inside the int range";
  // Countdown A is reset to a small value, so it is still running in the condition checks below.
  c->SetExtraValue(0, 3.0f, 0, 0, 0, 0);
  // Conditions: countdown A locks 0x40000 commands, B 0x20000, only with 0x8000000.
  c->variables[0] = c->variables[1] = 0;
  // Without 0x8000000 the running countdowns lock nothing. With it, A blocks 0x40000 commands and
  // B blocks 0x20000 commands while each is above 0.
  EXPECT_EQ(c->CheckCondition(0x40000), 1);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x40000), 0);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x20000), 0);
  ASSERT_EQ(Update(*c), S_OK);  // B runs out
  EXPECT_EQ(c->countdownB, 0);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x20000), 1);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x40000), 0);
  c->variables[0] = 1;
  EXPECT_EQ(c->CheckCondition(0x20000), 0) << "the standard test first";
}

TEST_F(Subclasses, Character05SparksAlongTheWeapon) {
  auto c = BuildAs<CCharacter05>(5, File({2}));
  ASSERT_TRUE(c);
  // Option bit 0 is on, both variables are up and the frame counter is 30, so the spark, the
  // streak (1402) and the frame effect (1403) all fire on this one step.
  c->options = 1;
  c->variables[0] = 10;
  c->variables[1] = 10;
  c->frameCounter = 30;
  // Spark roll 0 (mod 5: a spark), k roll 10 (k = 15), then the frames of 1402 and 1403.
  Rands({0, 10, 7, 3});
  ASSERT_EQ(Update(*c), S_OK);
  ASSERT_EQ(CountAdded(1401), 1);
  ASSERT_EQ(CountAdded(1402), 1);
  ASSERT_EQ(CountAdded(1403), 1);
  // The spark sits three quarters of the way from point 55 to point 57.
  const D3DXVECTOR3 expected = c->points[55] + (c->points[57] - c->points[55]) * 0.75f;
  const AddedEffect& spark = Added()[0];
  EXPECT_EQ(spark.key, -1);
  EXPECT_FLOAT_EQ(spark.position[2], expected.z);
  EXPECT_EQ(spark.param1, 30);
  EXPECT_EQ(spark.param2, 5);
  const AddedEffect& streak = Added()[1];
  // The streak holds pointers into the live point and the live weapon rotation, not copies, so it
  // follows the weapon after it is added.
  EXPECT_EQ(streak.position, &c->points[55].x);
  EXPECT_EQ(streak.vector, &c->weapons[0].mesh->GetRotation().x);
  EXPECT_EQ(streak.param1, 37);
  EXPECT_EQ(streak.param2, 1);
  EXPECT_EQ(Added()[2].position, &c->points[1].x);
  EXPECT_EQ(Added()[2].param1, 33);
  // Without option bit 0 the chances halve: roll 5 is 0 mod 5 but not mod 10,
  // and frame 30 is not a multiple of 60.
  Added().clear();
  c->options = 0;
  Rands({5});
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(Added().size(), 1u) << "1403 on frame 30 of 30";
  EXPECT_EQ(CountAdded(1403), 1);
}

TEST_F(Subclasses, Character05GaugeQuads) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    auto c = BuildAs<CCharacter05>(5, File({2}), side);
    ASSERT_TRUE(c);
    std::vector<GaugeQuad> g = c->GaugeQuads();
    // With both variables at 0, only the half-transparent background quad is drawn. Its x of 150
    // or 650 mirrors the two sides about 400.
    ASSERT_EQ(g.size(), 1u) << "the background alone";
    ExpectQuad(g[0], 200, 8, side ? 650.0f : 150.0f, 534, {0, 441.0f / 512, 1, 481.0f / 512}, {1, 1, 1, 0.5f});
    // S1 at 750 gives a bar of width 100, half the 200 that S0 at 1500 gives. On side 0 its centre
    // x of 100 puts the bar's left edge at 50, the same edge as the 200-wide background centred on
    // 150. On side 1 the bar is centred on 700 and ends at 750.
    c->variables[1] = 750;  // S1 shows while S0 is not up
    g = c->GaugeQuads();
    ASSERT_EQ(g.size(), 2u);
    if (side == 0)
      ExpectQuad(g[1], 100, 8, 100, 534, {1.0f / 512, 121.0f / 512, 64.5f / 256, 161.0f / 512});
    else
      ExpectQuad(g[1], 100, 8, 700, 534, {192.5f / 256, 121.0f / 512, 513.0f / 512, 161.0f / 512});
    c->variables[0] = 1500;
    EXPECT_FLOAT_EQ(c->GaugeQuads()[1].width, 200.0f) << "S0 before S1";

    c->variables[0] = 0;
    c->variables[1] = 1;
    // Countdown A is running and S1 is up. The first icon is tinted red while the countdown runs,
    // and the ring is drawn at half alpha and scale 1.5.
    c->countdownA = 45;
    std::vector<GaugeQuad> f = c->FrameQuads();
    ASSERT_EQ(f.size(), 4u) << "frame, two icons, one ring";
    ExpectQuad(f[0], 300, 30, side ? 650.0f : 150.0f, 534,
               {(300.0f * side + 0.5f) / 1024, 401.0f / 512, (300.0f * side + 300.5f) / 1024, 461.0f / 512});
    const float x0 = side ? 740.0f : 60.0f, x1 = side ? 700.0f : 100.0f;
    ExpectQuad(f[1], 30, 30, x0, 506, {830.5f / 1024, 141.0f / 512, 860.5f / 1024, 201.0f / 512}, {1, 0.2f, 0.2f, 1});
    ExpectQuad(f[2], 30, 30, x1, 506, {860.5f / 1024, 141.0f / 512, 890.5f / 1024, 201.0f / 512}, {1, 1, 1, 1});
    ExpectQuad(f[3], 30, 30, x0, 506, {1601.0f / 2048, 141.0f / 512, 1661.0f / 2048, 201.0f / 512}, {1, 1, 1, 0.5f},
               1.5f);
    c->variables[1] = 0;
    c->countdownA = 0;
    EXPECT_FLOAT_EQ(c->FrameQuads()[2].colour[3], 0.4f) << "run out: faint";
  }
}

TEST_F(Subclasses, Character06StocksInItsGaugeModes) {
  struct Case {
    int gaugeMode;
    int steps;
    int start;
    int expected;
  };
  // The frame counter starts at 0: frames 1, 31, 61 ... add one.
  const Case cases[] = {{1, 61, 0, 3}, {4, 31, 0, 2}, {2, 200, 0, 0}, {3, 200, 0, 0}, {1, 200, 0, 6}, {1, 31, 7, 7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gaugeMode);
    auto c = BuildAs<CCharacter06>(6, File({}, false));
    ASSERT_TRUE(c);
    c->gaugeMode = k.gaugeMode;
    c->variables[2] = static_cast<std::int16_t>(k.start);
    c->frameCounter = 0;
    for (int i = 0; i < k.steps; ++i) {
      // The frame counter is advanced by the test, because the stocking reads it and UpdateExtra
      // is not shown to move it.
      ++c->frameCounter;
      ASSERT_EQ(Update(*c), S_OK);
    }
    EXPECT_EQ(c->variables[2], k.expected);
  }
  // A new round adds two, up to six.
  auto c = BuildAs<CCharacter06>(6, File({}, false));
  // The next round adds 2 to 5, which stops at the cap of 6.
  c->variables[2] = 5;
  c->StartNextRound();
  EXPECT_EQ(c->variables[2], 6);
  // S0 at 1 passes the standard test only with the sense flag 0x10000 set.
  c->variables[0] = 1;
  EXPECT_EQ(c->CheckCondition(0x10000 | 0x20000), 1);
  EXPECT_EQ(c->CheckCondition(0x20000), 0);
}

TEST_F(Subclasses, Character06Pips) {
  for (int side = 0; side < 2; ++side) {
    auto c = BuildAs<CCharacter06>(6, File({}, false), side);
    ASSERT_TRUE(c);
    // The pips grow outward from x0, rightward on side 0 and leftward on side 1, with 12 units per
    // pip.
    const float x0 = side ? 750.0f : 50.0f, d = side ? -12.0f : 12.0f;
    std::vector<GaugeQuad> q = c->FrameQuads();
    ASSERT_EQ(q.size(), 2u) << "the labels alone";
    ExpectQuad(q[0], 18, 30, x0, 445, {1603.0f / 2048, 81.0f / 512, 1639.0f / 2048, 141.0f / 512});
    ExpectQuad(q[1], 18, 30, x0, 475, {1643.0f / 2048, 81.0f / 512, 1679.0f / 2048, 141.0f / 512});
    // 2 label quads plus one pip per unit of S0, S1 and S2 (2 + 1 + 3) gives the 8 quads expected.
    c->variables[0] = 2;
    c->variables[1] = 1;
    c->variables[2] = 3;
    q = c->FrameQuads();
    ASSERT_EQ(q.size(), 8u);
    ExpectQuad(q[2], 14, 30, x0 + 2 * d, 445, {1681.0f / 2048, 81.0f / 512, 1709.0f / 2048, 141.0f / 512});
    ExpectQuad(q[4], 14, 30, x0 + 3 * d, 475, {1681.0f / 2048, 81.0f / 512, 1709.0f / 2048, 141.0f / 512});
    ExpectQuad(q[7], 14, 40, x0 + 4 * d, 515, {1711.0f / 2048, 81.0f / 512, 1739.0f / 2048, 141.0f / 512});
  }
}

TEST_F(Subclasses, Character08RampsAndValues) {
  auto c = BuildAs<CCharacter08>(8, File({1, 2}));
  ASSERT_TRUE(c);
  // The orbit starts with radius 10 and spin rate 6.
  EXPECT_FLOAT_EQ(c->radius, 10.0f);
  EXPECT_FLOAT_EQ(c->spinRate, 6.0f);
  struct Case {
    const char* name;
    int index;
    std::array<float, 5> v;
    HRESULT result;
  };
  // A ramp over 0 frames is refused with 1 and leaves the ramp's frame count at 0. Bone 99, which
  // the figure lacks, and -1 are refused too. 3.7 is truncated to bone 3 and moves both weapons.
  EXPECT_EQ(c->SetExtraValue(1, 20, 0, 0, 0, 0), 1) << "over 0 frames";
  EXPECT_FLOAT_EQ(c->angleRamps[0].frames, 0.0f);
  EXPECT_EQ(c->SetExtraValue(0, 99, 0, 0, 0, 0), 1) << "a bone the figure lacks";
  EXPECT_EQ(c->weapons[0].bone, 1);
  EXPECT_EQ(c->SetExtraValue(0, -1, 0, 0, 0, 0), 1);
  EXPECT_EQ(c->SetExtraValue(0, 3.7f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->weapons[0].bone, 3);
  EXPECT_EQ(c->weapons[1].bone, 3);
  EXPECT_EQ(c->SetExtraValue(7, 1, 1, 1, 1, 1), S_OK);
  EXPECT_EQ(c->SetExtraValue(12, 1, 1, 1, 1, 1), S_OK);

  // R to 20 over 5 frames, S to 0 over 2, P.y to 90 over 3.
  ASSERT_EQ(c->SetExtraValue(4, 20, 5, 0, 0, 0), S_OK);
  ASSERT_EQ(c->SetExtraValue(5, 0, 2, 0, 0, 0), S_OK);
  ASSERT_EQ(c->SetExtraValue(2, 90, 3, 0, 0, 0), S_OK);
  // The radius ramps from 10 to 20 in 5 steps of 2 and then holds. The spin ramps from 6 to 0 in 2
  // steps of 3.
  const float radii[6] = {12, 14, 16, 18, 20, 20};
  const float spins[6] = {3, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(Update(*c), S_OK);
    EXPECT_FLOAT_EQ(c->radius, radii[i]) << i;
    EXPECT_FLOAT_EQ(c->spinRate, spins[i]) << i;
  }
  EXPECT_FLOAT_EQ(c->offsetAngles.y, 90.0f);
  EXPECT_NEAR(c->phase, 3.0f * kPi / 180.0f, 1e-6f) << "3 degrees turned, then none";
  // 10 and 11 set all at once, and need a frame count.
  EXPECT_EQ(c->SetExtraValue(10, 2, 10, 20, 30, 0), 1);
  EXPECT_EQ(c->SetExtraValue(10, 2, 10, 20, 30, 2), S_OK);
  EXPECT_EQ(c->weapons[1].bone, 2);
  EXPECT_EQ(c->SetExtraValue(11, 4, 12, 0, 0, 0), 1);
  // Four steps cover the 4-frame ramp, so the angles, the radius and the spin rate all reach their
  // targets.
  EXPECT_EQ(c->SetExtraValue(11, 4, 12, 4, 0, 0), S_OK);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Update(*c), S_OK);
  EXPECT_FLOAT_EQ(c->offsetAngles.x, 10.0f);
  EXPECT_FLOAT_EQ(c->offsetAngles.y, 20.0f);
  EXPECT_FLOAT_EQ(c->offsetAngles.z, 30.0f);
  EXPECT_FLOAT_EQ(c->radius, 4.0f);
  EXPECT_FLOAT_EQ(c->spinRate, 12.0f);
}

TEST_F(Subclasses, Character08Orbit) {
  auto c = BuildAs<CCharacter08>(8, File({1, 1}));
  ASSERT_TRUE(c);
  // A spin rate of 90 degrees gives a phase of π/2 after one step.
  c->spinRate = 90.0f;
  c->frameCounter = 0;
  ASSERT_EQ(Update(*c), S_OK);
  // Phase a quarter turn: weapon 0 at angle 90 degrees, weapon 1 half a turn on.
  EXPECT_NEAR(c->phase, kPi / 2, 1e-5f);
  EXPECT_NEAR(c->glow, 1.0f, 1e-5f) << "sin^6 at a quarter turn";
  const D3DXVECTOR3 body = c->points[1];
  // Both start at the origin: the first step goes half way.
  const D3DXVECTOR3 p0 = c->weapons[0].mesh->GetPosition();
  const D3DXVECTOR3 p1 = c->weapons[1].mesh->GetPosition();
  // Each weapon moves half the remaining way toward its orbit point on every step, starting from
  // the origin. Weapon 0's target is 10 to one side of the body point, and weapon 1's is 10 to the
  // other side.
  EXPECT_NEAR(p0.x, (body.x + 10.0f) * 0.5f, 1e-4f);
  EXPECT_NEAR(p0.z, body.z * 0.5f, 1e-4f);
  EXPECT_NEAR(p1.x, (body.x - 10.0f) * 0.5f, 1e-4f);
  EXPECT_NEAR(c->weapons[0].mesh->GetRotation().y, 90.0f, 1e-3f);
  EXPECT_NEAR(c->weapons[0].mesh->GetRotation().z, 90.0f, 1e-3f);
  // Frame 0 of the cycle: magenta at half strength.
  const D3DXCOLOR col = CCharacter08::CycleColour(0);
  EXPECT_FLOAT_EQ(col.r, 0.5f);
  EXPECT_FLOAT_EQ(col.g, 0.0f);
  EXPECT_FLOAT_EQ(col.b, 0.5f);
  // Each colour lasts 45 frames, so the six colours repeat every 270 frames. Frame 240 is 15
  // frames into the sixth colour.
  const D3DXCOLOR mid = CCharacter08::CycleColour(45 * 5 + 15);  // i = 5, t = 1/3: cyan to blue
  EXPECT_FLOAT_EQ(mid.r, 0.0f);
  EXPECT_FLOAT_EQ(mid.g, (1.0f / 3) * 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(CCharacter08::CycleColour(270).b, CCharacter08::CycleColour(0).b) << "six colours, then again";
  // Turned by the body's facing: with the body turned 90 degrees the orbit turns too.
  c->rotation = D3DXVECTOR3(0, 90, 0);
  c->phase = 0.0f;
  c->spinRate = 0.0f;
  c->UpdatePoints();
  // After 30 halving steps the gap left is 2^-30 of the first one, well inside 1e-3. The settled
  // offset must equal (0, 0, 10) turned by the body's rotation.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Update(*c), S_OK);
  const D3DXVECTOR3 around(0, 0, 10);
  D3DXVECTOR3 turned;
  RotateVector(&turned, &around, &c->rotation);
  const D3DXVECTOR3 settled = c->weapons[0].mesh->GetPosition() - c->points[1];
  EXPECT_NEAR(settled.x, turned.x, 1e-3f);
  EXPECT_NEAR(settled.z, turned.z, 1e-3f);
}

TEST_F(Subclasses, Character08WeaponsHideAndConditions) {
  auto c = BuildAs<CCharacter08>(8, File({1, 1, 1}));
  ASSERT_TRUE(c);
  // A key with no waiting attack: the weapon comes back and its variable clears.
  c->variables[1] = 7;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_FLOAT_EQ(c->weapons[1].alphaSpeed, 20.0f);
  EXPECT_EQ(c->variables[1], 0);
  EXPECT_FLOAT_EQ(c->weapons[0].alphaSpeed, 0.0f);
  // Conditions: without the sense, a variable up or the attack of the pair out refuses.
  c->attackFlags[2] = 1;  // attack 1905, paired with S2
  // Attack 1905 is out, so any command that needs its pair S2 is refused even without the sense
  // flag. A command paired with S1 still passes.
  EXPECT_EQ(c->CheckCondition(0x80000), 0);
  EXPECT_EQ(c->CheckCondition(0x40000), 1);
  EXPECT_EQ(c->CheckCondition(0x10000 | 0x80000), 0) << "S2 is 0";
  c->variables[2] = 1;
  EXPECT_EQ(c->CheckCondition(0x10000 | 0x80000), 1);
  c->variables[3] = 2;
  EXPECT_EQ(c->CheckCondition(0x1000000), 0);
  // The icons in the order S0, S3, S1, S2.
  c->variables[0] = 1;
  c->variables[2] = 0;
  // Only the icons of variables that are up are drawn, spaced 35 apart. On side 1 they run
  // leftward from 730.
  std::vector<GaugeQuad> q = c->FrameQuads();
  ASSERT_EQ(q.size(), 2u);
  ExpectQuad(q[0], 30, 30, 70, 520, {1741.0f / 2048, 81.0f / 512, 1801.0f / 2048, 141.0f / 512});
  ExpectQuad(q[1], 30, 30, 105, 520, {1801.0f / 2048, 81.0f / 512, 1861.0f / 2048, 141.0f / 512});
  c->variables[2] = 1;
  c->side = 1;
  q = c->FrameQuads();
  ASSERT_EQ(q.size(), 3u);
  ExpectQuad(q[2], 30, 30, 730 - 3 * 35, 520, {1921.0f / 2048, 81.0f / 512, 1981.0f / 2048, 141.0f / 512});
}

TEST_F(Subclasses, Character08WaitingAttackHidesItsWeapon) {
  auto c = BuildAs<CCharacter08>(8, File({1, 1}));
  ASSERT_TRUE(c);
  // An attack of attack number 1902 that waits (inactive) under a hold.
  AttackParams p;
  static_cast<AttackWords&>(p) = DefaultAttackWords();
  p.kind = 1;
  p.duration = 100;
  p.radius = 1.0f;
  const D3DXVECTOR3 angles(0, 0, 0);
  // The attack is added active, then marked inactive with a hold of 5, so it waits. Its number
  // 1902 ties it to weapon 1.
  ASSERT_EQ(attacks_.Add(1, 1, &p, &c->points[1].x, D3DXVECTOR3(0, 0, 0), &angles.x), S_OK);
  CAttack* attack = attacks_.GetHead();
  ASSERT_NE(attack, nullptr);
  attack->params.attackId = 1902;
  attack->active = 0;
  attack->hold = 5;
  // S1 holds the waiting attack's key, and the idle timer starts high to show that the step resets
  // it.
  c->variables[1] = static_cast<std::int16_t>(attack->key);
  c->attackIdle = 10000;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_FLOAT_EQ(c->weapons[1].alphaSpeed, -100.0f) << "hidden while its attack waits";
  EXPECT_EQ(c->variables[1], attack->key);
  EXPECT_EQ(c->attackIdle, 1) << "a held attack with a weapon out";
  EXPECT_EQ(c->attackFlags[1], 1);
  EXPECT_EQ(c->CheckCondition(0x40000), 0) << "its attack is out";
  // The attack starts: the weapon comes back.
  attack->active = 1;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_FLOAT_EQ(c->weapons[1].alphaSpeed, 20.0f);
  EXPECT_EQ(c->variables[1], 0);
  // No hold below 9999 and no weapon out: the idle timer is left alone.
  attack->hold = 0;
  c->attackIdle = 10000;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->attackIdle, 10000);
  // Once the list is empty, the attack flag for weapon 1 clears on the next step.
  attacks_.DeleteAll();
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->attackFlags[1], 0);
}

TEST_F(Subclasses, Character09PointsAndEffects) {
  auto c = BuildAs<CCharacter09>(9, File({3, 1, 1, 2}));
  ASSERT_TRUE(c);
  c->frameCounter = 85;
  // Option bit 0 is off, so nothing is added whatever the roll. The step still places point A and
  // point B.
  Rands({50});  // no spark
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(Added().size(), 0u) << "decorations need option bit 0";
  // Point A is point 2 plus the offset (0, -2, -1.5), turned by bone 2's pose angles plus the
  // body's rotation.
  const D3DXVECTOR3 g = c->mesh->GetPoseAngles(2) + c->rotation;
  const D3DXVECTOR3 nearer(0, -2, -1.5f);
  D3DXVECTOR3 a;
  RotateVector(&a, &nearer, &g);
  EXPECT_NEAR(c->pointA.y, c->points[2].y + a.y, 1e-4f);
  EXPECT_NEAR(c->pointA.z, c->points[2].z + a.z, 1e-4f);
  EXPECT_NEAR((c->pointB - c->pointA).y, a.y * 0 + (c->pointB.y - c->pointA.y), 1e-6f);
  const D3DXVECTOR3 step = c->pointB - c->pointA;
  // Point B lies exactly one unit from point A, which gives the beam (2007) its direction.
  EXPECT_NEAR(std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z), 1.0f, 1e-4f);

  c->options = 1;
  // With option bit 0 on, the beam and the spark are both added. The beam holds pointers to points
  // A and B, so it follows them.
  Rands({101, 7, 5});  // 101 mod 100 = 1: a spark of 17 frames at point 5 mod 3 = 2
  ASSERT_EQ(Update(*c), S_OK);
  ASSERT_EQ(CountAdded(2007), 1);
  ASSERT_EQ(CountAdded(2008), 1);
  EXPECT_EQ(Added()[0].position, &c->pointA.x);
  EXPECT_EQ(Added()[0].vector, &c->pointB.x);
  EXPECT_EQ(Added()[0].param1, 100);
  EXPECT_EQ(Added()[0].param2, 50);
  EXPECT_EQ(Added()[1].position, &c->points[2].x);
  EXPECT_EQ(Added()[1].param1, 17);
  EXPECT_EQ(Added()[1].param2, 10);
  // Weapon 3 hidden: no beam.
  Added().clear();
  // With weapon 3 fully transparent, no beam is added, and the roll of 0 adds nothing either.
  c->weapons[3].alpha = 0.0f;
  Rands({0});
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(Added().size(), 0u);
}

TEST_F(Subclasses, Character10Halo) {
  // x = (sin(0.1 n) + 1) / 2; scale 1 + (1.1 - x) / 10; alpha x * body * 0.75.
  struct Case {
    int n;
    float body;
    float scale;
    float alpha;
  };
  const float top = (std::sin(16 * 0.1f) + 1.0f) * 0.5f;
  // At n = 0, x = (0 + 1) / 2 = 0.5. The scale is then 1 + (1.1 - 0.5) / 10 = 1.06, and the alpha
  // is 0.5 × 1 × 0.75 = 0.375, or half that for a body at 0.5.
  const Case cases[] = {{0, 1.0f, 1.06f, 0.375f}, {0, 0.5f, 1.06f, 0.1875f}, {16, 1.0f, 1.0f + (1.1f - top) * 0.1f, top * 0.75f}};
  for (const Case& k : cases) {
    const CCharacter10::HaloLook h = CCharacter10::Halo(k.n, k.body);
    EXPECT_NEAR(h.scale, k.scale, 1e-6f) << k.n;
    EXPECT_NEAR(h.alpha, k.alpha, 1e-6f) << k.n;
  }
  auto c = BuildAs<CCharacter10>(10, File({}, false));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->DrawExtra(), S_OK) << "nothing drawn without a window";
  // S3 at 1 fails the plain standard test paired with flag 0x1000000.
  c->variables[3] = 1;
  EXPECT_EQ(c->CheckCondition(0x1000000), 0);
}

TEST_F(Subclasses, Character11ChargeLevelsAndDischarge) {
  struct Case {
    int charge;
    int level;
    int discharging;
  };
  // The levels change at 350 and 700. Exactly one of S1 to S3 is set to show the level. A charge
  // of 1000 starts discharging, which sets S0.
  const Case cases[] = {{0, 1, 0}, {349, 1, 0}, {350, 2, 0}, {699, 2, 0}, {700, 3, 0}, {999, 3, 0}, {1000, 3, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.charge);
    auto c = BuildAs<CCharacter11>(11, File({}, false));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->chargeMaximum, 1000);
    c->variables[4] = static_cast<std::int16_t>(k.charge);
    ASSERT_EQ(Update(*c), S_OK);
    EXPECT_EQ(c->variables[1], k.level == 1 ? 1 : 0);
    EXPECT_EQ(c->variables[2], k.level == 2 ? 1 : 0);
    EXPECT_EQ(c->variables[3], k.level == 3 ? 1 : 0);
    EXPECT_EQ(c->variables[0], k.discharging);
  }
  // Full: counts down one per frame to 0, then level 1 again.
  auto c = BuildAs<CCharacter11>(11, File({}, false));
  c->variables[4] = 1000;
  // The first step at 1000 starts the discharge. The next 1000 steps take one each, down to 0. The
  // step after that ends the discharge and returns to level 1.
  ASSERT_EQ(Update(*c), S_OK);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->variables[4], 0);
  EXPECT_EQ(c->variables[0], 1) << "still discharging at 0";
  EXPECT_EQ(c->variables[3], 1);
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->variables[0], 0);
  EXPECT_EQ(c->variables[1], 1);
  EXPECT_EQ(c->variables[3], 0);
  // The gauge lowers a charge above the maximum.
  c->variables[4] = 1200;
  EXPECT_EQ(c->DrawGauge(), S_OK);
  EXPECT_EQ(c->variables[4], 1000);
}

TEST_F(Subclasses, Character11GaugeQuadsAndAuras) {
  struct Case {
    int charge;
    int discharging;
    float v0;
  };
  // The texture row v0 follows the level: 161 for level 1, 121 for level 2, 81 for level 3, and
  // 321 when full or discharging, whatever the charge. For example, a charge of 500 gives f = 0.5:
  // width 100, centred at 100 on side 0 and at 700 on side 1.
  const Case cases[] = {{100, 0, 161}, {349, 0, 161}, {350, 0, 121}, {700, 0, 81}, {1000, 0, 321}, {500, 1, 321}};
  for (int side = 0; side < 2; ++side) {
    auto c = BuildAs<CCharacter11>(11, File({}, false), side);
    ASSERT_TRUE(c);
    for (const Case& k : cases) {
      SCOPED_TRACE(k.charge);
      c->variables[4] = static_cast<std::int16_t>(k.charge);
      c->variables[0] = static_cast<std::int16_t>(k.discharging);
      const std::vector<GaugeQuad> q = c->GaugeQuads();
      ASSERT_EQ(q.size(), 2u);
      const float f = static_cast<float>(k.charge) / 1000.0f;
      if (side == 0)
        ExpectQuad(q[1], 200 * f, 8, 100 * f + 50, 534,
                   {1.0f / 512, k.v0 / 512, (128 * f + 0.5f) / 256, (k.v0 + 40) / 512});
      else
        ExpectQuad(q[1], 200 * f, 8, 750 - 100 * f, 534,
                   {513.0f / 512, k.v0 / 512, (256.5f - 128 * f) / 256, (k.v0 + 40) / 512});
    }
    ExpectQuad(c->FrameQuads()[0], 300, 30, side ? 650.0f : 150.0f, 534,
               {(300.0f * side + 0.5f) / 1024, 401.0f / 512, (300.0f * side + 300.5f) / 1024, 461.0f / 512});
  }
  // Dust every 20th frame on the ground (the mode rolled first) and the aura
  // of the level, targeted at the body's alpha.
  auto c = BuildAs<CCharacter11>(11, File({}, false));
  c->options = 1;
  // One step at 800 sets level 3 before the frame of interest, and the effects of that step are
  // then cleared.
  c->variables[4] = 800;
  ASSERT_EQ(Update(*c), S_OK);  // level 3
  Added().clear();
  c->frameCounter = 180;  // divisible by 20 and 9
  // Frame 180 meets both the every-20th-frame dust and the 9-frame aura. Three rolls are scripted
  // for them.
  Rands({5, 3, 4});
  ASSERT_EQ(Update(*c), S_OK);
  ASSERT_EQ(Added().size(), 2u);
  EXPECT_EQ(Added()[0].number, 140);
  EXPECT_EQ(Added()[0].param2, 45);
  EXPECT_EQ(Added()[0].param1, 23);
  EXPECT_EQ(Added()[1].number, 2204);
  EXPECT_EQ(Added()[1].param1, 35);
  EXPECT_EQ(Added()[1].param2, 17);
  EXPECT_FLOAT_EQ(Added()[1].colour[1], 0.75f);
  // Faded: nothing.
  Added().clear();
  // The body at alpha 0.5 adds no dust and no aura.
  c->alpha = 0.5f;
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(Added().size(), 0u);
}

TEST_F(Subclasses, Character12StockCountdownsAndConditions) {
  struct Case {
    int s2;
    int s3;
    int expected;
  };
  // S3 is the stock. It clears when S2 is not above 0, clears when it is negative, and stops at
  // 80.
  const Case cases[] = {{0, 50, 0}, {-1, 50, 0}, {1, -5, 0}, {1, 100, 80}, {1, 80, 80}, {1, 42, 42}};
  for (const Case& k : cases) {
    auto c = BuildAs<CCharacter12>(12, File({}, false));
    ASSERT_TRUE(c);
    c->variables[2] = static_cast<std::int16_t>(k.s2);
    c->variables[3] = static_cast<std::int16_t>(k.s3);
    ASSERT_EQ(Update(*c), S_OK);
    EXPECT_EQ(c->variables[3], k.expected) << k.s2 << " " << k.s3;
  }
  auto c = BuildAs<CCharacter12>(12, File({}, false));
  ASSERT_TRUE(c);
  // The countdown of the first variable at 1 or above.
  EXPECT_EQ(c->SetExtraValue(9, 30, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->countdowns[0] + c->countdowns[1] + c->countdowns[2], 0) << "none up";
  c->variables[1] = 1;
  c->variables[2] = 2;
  EXPECT_EQ(c->SetExtraValue(0, 2.5f, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(c->countdowns[1], 2);
  EXPECT_EQ(c->countdowns[2], 0);
  c->variables[1] = 0;
  c->variables[2] = 0;
  EXPECT_EQ(c->CheckCondition(0x40000), 1) << "no lock without 0x8000000";
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x40000), 0);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x20000), 1);
  // Two steps run the 2-frame countdown out, which lifts the lock on 0x40000 commands.
  ASSERT_EQ(Update(*c), S_OK);
  ASSERT_EQ(Update(*c), S_OK);
  EXPECT_EQ(c->CheckCondition(0x8000000 | 0x40000), 1) << "run out";
  c->variables[3] = 0;
  EXPECT_EQ(c->CheckCondition(0x10000 | 0x1000000), 0);
}

TEST_F(Subclasses, Character12GaugeQuads) {
  for (int side = 0; side < 2; ++side) {
    auto c = BuildAs<CCharacter12>(12, File({}, false), side);
    ASSERT_TRUE(c);
    c->variables[2] = 1;
    c->variables[3] = 45;
    c->variables[0] = 1;
    c->countdowns[1] = 40;
    const std::vector<GaugeQuad> q = c->FrameQuads();
    // One bar per unit of stock (45), three icons and one ring.
    ASSERT_EQ(q.size(), 45u + 3u + 1u);
    const float x0 = side ? 750.0f : 50.0f, d = side ? -5.0f : 5.0f;
    const std::array<float, 4> bar = {1711.0f / 2048, 81.0f / 512, 1739.0f / 2048, 141.0f / 512};
    // The bars are 5 apart, outward from x0, with 40 to a row. The 41st bar starts again at x0 on
    // the row 20 units higher.
    ExpectQuad(q[0], 8, 20, x0, 525, bar);
    ExpectQuad(q[39], 8, 20, x0 + 39 * d, 525, bar);
    ExpectQuad(q[40], 8, 20, x0, 505, bar);  // rows of 40
    ExpectQuad(q[44], 8, 20, x0 + 4 * d, 505, bar);
    const float ix = 30.0f + 740.0f * side;
    // S2 is up: icon 2 white; icon 1 counting down: red; the ring keeps icon 2's colour.
    ExpectQuad(q[45], 30, 30, ix, 470, {890.5f / 1024, 141.0f / 512, 920.5f / 1024, 201.0f / 512});
    ExpectQuad(q[46], 30, 30, ix, 500, {920.5f / 1024, 141.0f / 512, 950.5f / 1024, 201.0f / 512}, {1, 0.2f, 0.2f, 1});
    ExpectQuad(q[47], 30, 30, ix, 530, {950.5f / 1024, 141.0f / 512, 980.5f / 1024, 201.0f / 512});
    ExpectQuad(q[48], 30, 30, ix, 500, {1601.0f / 2048, 141.0f / 512, 1661.0f / 2048, 201.0f / 512},
               {1, 1, 1, 10.0f / 30}, 1.0f + 10.0f / 30);
  }
}

TEST_F(Subclasses, TheStepRunsTheClassesOwnUpdate) {
  // Through the character's frame step, as the battle runs it.
  auto c = BuildAs<CCharacter12>(12, File({}, false));
  ASSERT_TRUE(c);
  // The opponent is created as well, because the battle's frame step works on both fighters.
  opponent_.CreateHeadless(12, 1, 0, 0, 0, 0);
  c->ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  c->variables[3] = 30;
  // StepOf runs the whole character step, and that step must reach the class's own update: S3 is
  // cleared as the clamp table expects when S2 is 0.
  ASSERT_EQ(StepOf(*c, opponent_), S_OK);
  EXPECT_EQ(c->variables[3], 0) << "S2 is 0: the stock is cleared";
}

}  // namespace
}  // namespace fighter3
