// The demo fighter of sets 11, 13, 14, 16 and 17 in a headless battle on the
// demo data: stepped in the battle's order (input, action scripts, motion
// and points, the attack objects, the effects, then the effects drawn) with
// the game's own effects, it throws every attack number of those sets from
// its five moves, each runs to its end with nothing logged, and two battles
// from the same random-table index see every attack at the same places.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "common/files/manage_random.h"
#include "demo/earlier/fighter_sets11_17.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"
#include "virelquand/battle/attack/classes/set13/attack_set13.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_camera.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

using namespace vq3;

namespace {

using demo::earlier::kSetMoves;
using demo::earlier::kSetsFighter;

constexpr DWORD kEffectFlags = 0xFFFF;  // bit 0: the decorations too
constexpr int kBodyPoint = 1;

// Every attack number of the five sets.
std::set<int> SetNumbers() {
  std::set<int> numbers;
  for (auto [first, last] : {std::pair{1101, 1107}, {1301, 1307}, {1401, 1404}, {1601, 1605}, {1701, 1706}})
    for (int n = first; n <= last; ++n) numbers.insert(n);
  return numbers;
}

// Where the attacks stood after one step: (number, key) → position, radius,
// active flag, and for the volleys where their blades are.
struct Seen {
  int number;
  int key;
  D3DXVECTOR3 position;
  float radius;
  int active;
  std::vector<D3DXVECTOR3> blades;
  bool operator==(const Seen&) const = default;
};

template <std::size_t N>
std::vector<D3DXVECTOR3> BladesOf(const std::array<VolleyBlade, N>& blades) {
  std::vector<D3DXVECTOR3> places;
  for (const VolleyBlade& b : blades) places.push_back(b.position);
  return places;
}

// Two fighters, side 0 the sets' fighter and side 1 a plain one standing
// ahead of it, with their attack and effect managers on the shared device
// and the demo data's random table from a given index.
class SetsBattle {
 public:
  explicit SetsBattle(DWORD tableIndex) {
    environment_ = test::SharedDevice8::Environment();
    if (!environment_ || !archives_.missing().empty() || FAILED(random_.Load())) return;
    random_.Seed(tableIndex);
    previousRandom_ = g_pManageRandom;
    g_pManageRandom = &random_;
    for (int side = 0; side < 2; ++side) {
      if (FAILED(effects_[side].Create(environment_, &gameSystem_, kEffectFlags))) return;
      if (FAILED(attacks_[side].Create(environment_, &effects_[side], kEffectFlags, 2))) return;
    }
    if (FAILED(background_.Create(environment_, &gameSystem_, kEffectFlags)) ||
        FAILED(system_.Create(environment_, &gameSystem_, kEffectFlags)))
      return;
    const int numbers[2] = {kSetsFighter, 0};
    for (int side = 0; side < 2; ++side) {
      if (FAILED(fighters_[side].CreateHeadless(numbers[side], side, 0, 0, 0, 0))) return;
      fighters_[side].position = D3DXVECTOR3(side == 0 ? -30.0f : 30.0f, 0, 0);
    }
    for (int side = 0; side < 2; ++side) fighters_[side].TurnToward(&fighters_[1 - side].position, 180.0f);
    ok_ = true;
  }
  ~SetsBattle() {
    // The attacks read the fighters' points: they go first.
    for (CManageAttack& a : attacks_) a.DeleteAll();
    if (ok_) g_pManageRandom = previousRandom_;
  }

  bool ok() const { return ok_; }
  CCharacter& fighter(int side) { return fighters_[side]; }
  CManageAttack& attacks(int side) { return attacks_[side]; }
  CManageEffect& effects(int side) { return effects_[side]; }

  // One battle step with this input word for the sets' fighter.
  void Step(int word) {
    const int words[2] = {word, 0};
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].TakeInput(words[side], 0, &fixedCamera_, &system_, &background_, &gameSystem_,
                                          &fighters_[1 - side]),
                S_OK);
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].ProcessAction(&gameSystem_, &fighters_[1 - side], &attacks_[side], &effects_[side],
                                              &background_, &system_, &camera_, &fixedCamera_, nullptr),
                S_OK);
    for (CCharacter& c : fighters_) {
      if (c.animate) c.mesh->Advance(1);
      c.UpdatePoints();
    }
    for (CManageAttack& a : attacks_) ASSERT_EQ(a.Update(), S_OK);
    for (CManageEffect& e : effects_) ASSERT_EQ(e.Update(), S_OK);
    for (CManageEffect& e : effects_) ASSERT_EQ(e.Draw(), S_OK);
  }

  std::vector<Seen> Attacks() const {
    std::vector<Seen> seen;
    for (const CAttack* a = attacks_[0].GetHead(); a; a = a->next) {
      seen.push_back({a->params.attackId, a->key, a->position, a->params.radius, a->active, {}});
      if (a->params.attackId == 1304) seen.back().blades = BladesOf(static_cast<const CAttack1304*>(a)->blades);
      if (a->params.attackId == 1307) seen.back().blades = BladesOf(static_cast<const CAttack1307*>(a)->blades);
    }
    return seen;
  }

 private:
  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR};
  CManageD3D* environment_ = nullptr;
  CManageRandom random_;
  CManageRandom* previousRandom_ = nullptr;
  CManageGameSystem gameSystem_;
  CManageEffect effects_[2];
  CManageEffect background_;
  CManageEffect system_;
  CManageAttack attacks_[2];
  CManageCamera camera_;
  CManageCamera fixedCamera_;
  CCharacter fighters_[2];
  bool ok_ = false;
};

// What a battle showed: every step's attacks, and for each number whether it
// was ever live.
struct Watched {
  std::vector<std::vector<Seen>> steps;
  std::map<int, bool> everActive;
  bool sparkReachedTheOpponent = false;
};

// Waits out the entrance, then throws each move from standing and steps
// until its attacks are gone.
void ThrowEveryMove(SetsBattle& battle, Watched& watched) {
  auto step = [&](int word) {
    battle.Step(word);
    watched.steps.push_back(battle.Attacks());
    for (const Seen& s : watched.steps.back()) {
      watched.everActive[s.number] = watched.everActive[s.number] || s.active != 0;
      const D3DXVECTOR3 target = battle.fighter(1).points[kBodyPoint];
      if (s.number == 1604 && s.position == target) watched.sparkReachedTheOpponent = true;
    }
  };
  for (int i = 0; i < 400 && battle.fighter(0).action != 1; ++i) ASSERT_NO_FATAL_FAILURE(step(0));
  ASSERT_NO_FATAL_FAILURE(step(0));  // standing takes commands once its script has run
  ASSERT_EQ(battle.fighter(0).action, 1) << "standing after the entrance";
  for (const demo::earlier::SetMove& move : kSetMoves) {
    SCOPED_TRACE(move.set);
    ASSERT_NO_FATAL_FAILURE(step(move.input));
    EXPECT_EQ(battle.fighter(0).action, move.action);
    int steps = 0;
    while ((battle.fighter(0).action != 1 || battle.attacks(0).GetHead()) && steps < 1500) {
      ASSERT_NO_FATAL_FAILURE(step(0));
      ++steps;
    }
    EXPECT_EQ(battle.fighter(0).action, 1) << "back to standing";
    EXPECT_EQ(battle.attacks(0).GetHead(), nullptr) << "every attack ended within " << steps << " steps";
  }
}

class DemoSetsBattle : public ::testing::Test {
 protected:
  void SetUp() override { SetEffectRowsForTest({}); }
  vq::test::LogCapture log_;
};

TEST_F(DemoSetsBattle, TheMovesThrowEveryNumberOfTheSets) {
  Watched watched;
  {
    SetsBattle battle(0);
    ASSERT_TRUE(battle.ok());
    ASSERT_NO_FATAL_FAILURE(ThrowEveryMove(battle, watched));
    // The effects the attacks left run out too.
    for (int i = 0; i < 1200 && battle.effects(0).GetHead(); ++i) ASSERT_NO_FATAL_FAILURE(battle.Step(0));
    EXPECT_EQ(battle.effects(0).GetHead(), nullptr);
    EXPECT_EQ(battle.attacks(1).GetHead(), nullptr) << "the plain fighter threw nothing";
  }
  std::set<int> thrown;
  for (const auto& [number, active] : watched.everActive) thrown.insert(number);
  EXPECT_EQ(thrown, SetNumbers());
  // All hit at some time but the emitters, which never do.
  for (const auto& [number, active] : watched.everActive)
    EXPECT_EQ(active, number != 1104 && number != 1105) << number;
  EXPECT_TRUE(watched.sparkReachedTheOpponent) << "1604 flew to the opponent's body point";
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().text;
}

TEST_F(DemoSetsBattle, TheSameTableIndexPlacesEveryAttackAlike) {
  Watched first, again, other;
  for (auto [index, watched] : {std::pair{DWORD{40}, &first}, {DWORD{40}, &again}, {DWORD{41}, &other}}) {
    SetsBattle battle(index);
    ASSERT_TRUE(battle.ok());
    ASSERT_NO_FATAL_FAILURE(ThrowEveryMove(battle, *watched));
  }
  ASSERT_EQ(first.steps.size(), again.steps.size());
  EXPECT_TRUE(first.steps == again.steps);
  EXPECT_FALSE(first.steps == other.steps) << "the scatter comes from the table";
}

}  // namespace
