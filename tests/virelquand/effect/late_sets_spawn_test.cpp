// Every number of character sets 12 and 18 to 23 and of the field effects:
// made on the demo data and run to its end without a logged line (the
// summoned object, the marker and the field effects, which never end by
// themselves, until their key or their manager is cleared); the demo
// stages name every field effect; a held effect keeps its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/effect/demo_data_spawn.h"
#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/spawn_numbers.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/kit/effect_inputs.h"
#include "virelquand/effect/ribbon/ribbon_effect.h"

namespace {

const std::vector<int> kFieldNumbers = vq3::test::FieldNumbers();

std::vector<int> SetNumbers() { return vq3::test::LateSetNumbers(); }

bool NeverEnds(int number) {
  return number == 1901 || number == 1915 ||
         std::find(kFieldNumbers.begin(), kFieldNumbers.end(), number) != kFieldNumbers.end();
}

// param1 as each number reads it: a picture (1201), a cell (1915), the
// random flag (2006), else a lifetime.
int Param1(int number, int side) {
  if (number == 1201) return side ? 40 : 21;
  if (number == 1915) return 3 + side;
  if (number == 2006) return side;
  return 30 + 10 * side;
}

class LateSetsSpawnTest : public vq3::test::DemoDataSpawnTest {};

TEST_F(LateSetsSpawnTest, EveryNumberRunsOnTheDemoData) {
  vq::SRand(11);
  std::vector<int> numbers = SetNumbers();
  numbers.insert(numbers.end(), kFieldNumbers.begin(), kFieldNumbers.end());
  ASSERT_EQ(numbers.size(), 78u);
  for (int number : numbers) {
    for (int side : {0, 1}) {
      SCOPED_TRACE(std::to_string(number) + " side " + std::to_string(side));
      vq::test::LogCapture log;
      CManageEffect manager;
      vq3::test::SpawnRun run;
      run.number = number;
      run.key = 25;
      run.side = side;
      run.param1 = Param1(number, side);
      run.limit = NeverEnds(number) ? 200 : 1000;
      // Followers and ribbons follow their points; the field its centre.
      run.move = [](vq3::test::SpawnArguments& a) {
        a.position[0] += 1.0f;
        a.vector[1] += 0.5f;
      };
      ASSERT_NO_FATAL_FAILURE(Add(manager, run));
      ASSERT_NE(manager.GetHead(), nullptr);
      int frames = 0;
      ASSERT_NO_FATAL_FAILURE(RunFrames(manager, run, &frames));
      if (NeverEnds(number)) {
        ASSERT_NE(manager.GetHead(), nullptr) << "ended by itself";
        // The summoned object and the marker go with their attack's key.
        ASSERT_EQ(manager.DeleteByKey(number < 1000 ? manager.GetHead()->key : 25), S_OK);
      }
      ExpectEndedQuietly(manager, frames, log);
    }
  }
}

// The spawn tests together run every number of the table, each once.
TEST(SpawnNumbersTest, TheSpawnTestsRunEveryNumberOfTheTable) {
  std::vector<int> run;
  for (const auto& group : {vq3::test::SystemScreenNumbers(), vq3::test::EarlySetNumbers(),
                            vq3::test::LateSetNumbers(), vq3::test::FieldNumbers()})
    run.insert(run.end(), group.begin(), group.end());
  std::sort(run.begin(), run.end());
  std::vector<int> table;
  for (const EffectNumberRow& row : EffectNumberTable()) table.push_back(row.number);
  std::sort(table.begin(), table.end());
  EXPECT_EQ(run, table);
}

// The demo stages name every field effect, and each stage's effects run
// with it at the field's centre.
TEST_F(LateSetsSpawnTest, TheDemoStagesShowSnowDustAndFieldObjects) {
  std::set<int> named;
  for (int row = 0; row <= 8; ++row) {
    SCOPED_TRACE(row);
    vq::test::LogCapture log;
    CManageField field;
    ASSERT_EQ(field.Create(&environment_, row), S_OK);
    CManageEffect manager;
    ASSERT_EQ(manager.Create(&environment_, &system_, 0x2), S_OK);
    D3DXVECTOR3 centre(0, 0, 0);
    for (int slot = 0; slot < 2; ++slot) {
      const int number = field.GetAmbientEffect(slot);
      if (number == 0) continue;
      named.insert(number);
      ASSERT_EQ(manager.AddBasic(0, number, &centre.x, 0, 1), S_OK) << number;
    }
    for (int step = 0; step < 20; ++step) {
      centre.x += 3.0f;
      ASSERT_EQ(field.Update(&centre), S_OK);
      ASSERT_EQ(manager.Update(), S_OK);
      ASSERT_EQ(field.Draw(), S_OK);
      ASSERT_EQ(manager.Draw(), S_OK);
    }
    EXPECT_EQ(log.Count(), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
  }
  EXPECT_EQ(named, std::set<int>(kFieldNumbers.begin(), kFieldNumbers.end()));
}

class LateSetsHoldTest : public vq3::test::EffectTest {};

// A held effect keeps its frame and draws the same picture (a ribbon the
// same vertices) on every frame of the hold; it moves on once the hold ends.
TEST_F(LateSetsHoldTest, HeldEffectsFreezeTheirPicture) {
  for (int number : SetNumbers()) {
    SCOPED_TRACE(number);
    vq3::test::AddCall add = vq3::test::Args(Param1(number, 1), 3);
    if (number == 1201) add.param1 = 25;
    add.vector = {0, 45, 0};
    add.vector2 = {0, 30, 10};
    add.colour = {0.8f, 0.6f, 0.4f, 1};
    std::vector<vq3::test::RenderRecord> before;
    RunCase(number, true, {1}, add, 3, &before);
    vq3::test::ScriptedRand rand({1});
    // Drawn once more at the same frame: 2301's glow stands where its body
    // stood at the draw before.
    before = DrawRecords();
    CEffect* effect = NewestEffect();
    const auto* ribbon = dynamic_cast<const CRibbonEffect*>(effect);
    ASSERT_TRUE(!before.empty() || ribbon || number == 2006) << "nothing drawn at frame 3";
    // A ribbon still records on the step of the hold, then stands.
    std::vector<CRibbonEffect::Vertex> vertices;
    for (int held = 0; held < 3; ++held) {
      ASSERT_EQ(manager_.Hold(-1), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(effect->frame, 3);
      EXPECT_EQ(DrawRecords(), before) << "held step " << held;
      if (ribbon && held == 0) vertices = ribbon->Vertices();
      if (ribbon && held > 0) {
        EXPECT_EQ(std::memcmp(vertices.data(), ribbon->Vertices().data(), vertices.size() * sizeof(vertices[0])), 0);
      }
    }
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(effect->frame, 4);
  }
}

// The numbers whose callers always give a position or a turn: added with
// none, each logs it (silently) and takes the origin or no turn.
const std::set<int> kNeedArguments = [] {
  std::set<int> s = {1803, 1901, 1904, 1905, 1906, 1908, 1915, 1917, 1919, 1921, 1922,
                     2002, 2003, 2010, 2101, 2102, 2103, 2106, 2107};
  for (int n = 2201; n <= 2206; ++n) s.insert(n);
  for (int n = 2301; n <= 2305; ++n) s.insert(n);
  return s;
}();

// Every number added with no position, vectors or colour is made, runs to
// its end (or until its key is deleted) and logs only the missing argument
// of the numbers that need one; nothing is read through a null pointer.
TEST_F(LateSetsHoldTest, MissingArgumentsAreLoggedAndNeverRead) {
  std::vector<int> numbers = SetNumbers();
  numbers.insert(numbers.end(), kFieldNumbers.begin(), kFieldNumbers.end());
  for (int number : numbers) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    vq3::test::AddCall none;
    none.param1 = Param1(number, 1);
    none.param2 = 3;
    ASSERT_EQ(Add(number, none), S_OK);
    ASSERT_NE(manager_.GetHead(), nullptr);
    for (int frames = 0; manager_.GetHead() && frames < 200; ++frames) {
      ASSERT_EQ(manager_.Draw(), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
    }
    if (NeverEnds(number)) {
      ASSERT_EQ(manager_.DeleteByKey(manager_.GetHead()->key), S_OK);
    }
    EXPECT_EQ(manager_.GetHead(), nullptr);
    if (kNeedArguments.count(number)) {
      EXPECT_TRUE(log.Has(kEffectMissingVectorText, 0));
    } else {
      EXPECT_EQ(log.Count(), 0u);
    }
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text, kEffectMissingVectorText);
  }
}

}  // namespace
