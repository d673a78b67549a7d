// Every number of the table, added once with detail and once without, runs
// headless to its end: each update and draw succeeds, and the effect is gone
// within the lifetime it had when it was made.
#include <gtest/gtest.h>

#include <string>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/core/effect_numbers.h"

using namespace vq4;

namespace {

using vq::test::AddCall;

class SpawnTest : public vq::test::EffectTest {};

TEST_F(SpawnTest, EveryNumberRunsToItsEnd) {
  int numbers = 0;
  for (const EffectNumberRow& row : EffectNumberTable()) {
    for (bool detail : {true, false}) {
      SCOPED_TRACE(std::to_string(row.number) + (detail ? " with detail" : " without detail"));
      UseFlags((detail ? kEffectFlagDetail : 0) | kEffectFlagCutIn | kEffectFlagBlood);
      AddCall a;
      a.key = 9;
      a.position = {1, 10, 2};
      a.vector = {10, 20, 30};
      // n is a lifetime for most numbers; the cut-in's fighter and the round
      // call's round for the others.
      a.n = row.number == 510 ? 0 : row.number == 101 ? 1 : 30;
      a.x = 2;
      a.p = {0.5f, 0.5f, 1, 1};
      ASSERT_EQ(Add(row.number, a), S_OK);
      CEffect* effect = manager_.GetHead();
      ASSERT_NE(effect, nullptr);
      // The overlay ages only while its value source is set; 0 ends it.
      int source = 0;
      if (row.number == 520) manager_.SetTarget(9, &source, 0);
      // Some finish a step inside their Create.
      const int limit = effect->lifetime - effect->frame;
      int updates = 0;
      while (manager_.GetHead() && updates <= limit) {
        ASSERT_EQ(manager_.Update(), S_OK);
        ++updates;
        if (manager_.GetHead()) {
          DrawTrace();
          ASSERT_EQ(lastDraw_, S_OK);
        }
      }
      EXPECT_EQ(manager_.GetHead(), nullptr) << "still alive after " << updates << " updates";
      ++numbers;
    }
  }
  EXPECT_EQ(numbers, 2 * static_cast<int>(EffectNumberTable().size()));
}

}  // namespace
