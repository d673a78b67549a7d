// The battle mode on the demo data: its set-up and refusals, the round
// states with their timings, knock-out, double knock-out and the match's
// end, a match of two rounds with its time and combos, pause, freeze and hit
// stop skipping the step, leaving by Escape, the demo's end, playback speed,
// and two demo fighters actually fighting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/virelquand/battle/mode/battle_fixture.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/battle/replay/replay_setup.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/game/modes/mode_outcome.h"

namespace battle3 {
namespace {

TEST_F(BattleTest, NullArgumentsAreRefusedInOrder) {
  BattleInfo info = test::Vq3BattleRunner::InfoOf({}, 0);
  TrainingState training{};
  struct Case {
    const char* name;
    bool environment, system, info, replay;
    const char* text;
  };
  const Case cases[] = {
      {"environment", false, false, false, false,
       "バトル：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n"},
      {"system", true, false, false, false,
       "バトル：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n"},
      {"info", true, true, false, false, "バトル：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n"},
      {"replay", true, true, true, false,
       "バトル：デバイス依存オブジェクトの初期化：リプレイ管理クラスに NULL を指定しました。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    CModeBattle battle;
    EXPECT_EQ(battle.Init(c.environment ? &runner_.environment() : nullptr,
                          c.system ? &runner_.gameSystem() : nullptr, c.info ? &info : nullptr, &training,
                          c.replay ? &runner_.replay() : nullptr),
              E_POINTER);
    EXPECT_EQ(log_.Shown(), std::vector<std::string>{c.text});
  }
}

TEST_F(BattleTest, SetUpPlacesTheFightersAndRecordsTheHeader) {
  test::Vq3BattleSetup s;
  s.characters[0] = 1;
  s.characters[1] = 1;
  s.colours[0] = 0;
  s.colours[1] = 0;
  s.life = 1;
  s.field = 2;
  s.rounds = 3;
  ASSERT_EQ(runner_.Start(s), S_OK);
  CModeBattle& b = runner_.battle();
  EXPECT_EQ(b.GetPhase(), CModeBattle::kOpening);
  EXPECT_EQ(b.GetRoundNumber(), 1);
  EXPECT_EQ(b.GetRoundsToWin(), 3);
  EXPECT_EQ(b.GetFieldNumber(), 2);
  EXPECT_EQ(b.GetField()->GetFieldNumber(), 2);
  EXPECT_FLOAT_EQ(Side(0).position.x, -20.0f);
  EXPECT_FLOAT_EQ(Side(1).position.x, 20.0f);
  // Three quarters of the data file's life.
  EXPECT_EQ(Side(0).maxLife, static_cast<int>(Side(0).fileMaxLife * 0.75f));
  EXPECT_EQ(Side(0).life, Side(0).maxLife);
  // Same character and colour: the other side takes the next colour.
  EXPECT_EQ(Side(0).colour, 0);
  EXPECT_EQ(Side(1).colour, 1);
  // The opening fade of 120 steps.
  ASSERT_NE(LastAdded(10), nullptr);
  EXPECT_EQ(LastAdded(10)->param1, 120);
  // The header as recorded.
  EXPECT_TRUE(b.IsRecording());
  const ReplaySetup r = ReplaySetupOf(runner_.replay().Header());
  EXPECT_EQ(r.character[1], 1);
  EXPECT_EQ(r.colour[1], 1);
  EXPECT_EQ(r.lifeSetting, 1);
  EXPECT_EQ(r.roundsToWin, 3);
  EXPECT_EQ(r.field, 2);
  EXPECT_EQ(r.seed, b.GetSeed());
  EXPECT_EQ(g_pManageRandom->position, static_cast<DWORD>(b.GetSeed()) % g_pManageRandom->count);
}

TEST_F(BattleTest, ACharacterOutsideTheCastFailsTheSetUpWithoutEndingTheProgram) {
  for (int character : {13, -1, 200}) {
    SCOPED_TRACE(character);
    log_.Clear();
    test::Vq3BattleSetup s;
    s.characters[1] = character;
    EXPECT_EQ(runner_.Start(s), E_FAIL);
    EXPECT_TRUE(log_.Contains("バトル：デバイス依存オブジェクトの初期化：キャラクターの生成に失敗しました。\n"));
  }
}

TEST_F(BattleTest, RoundStatesFollowTheirTimings) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  CModeBattle& b = runner_.battle();
  // Opening: 120 steps, the 121st leaves.
  for (int i = 0; i < 120; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kOpening);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kEntrance);
  // Entrance: at least 61 steps and a fighter out of its entrance.
  int entrance = 0;
  while (b.GetPhase() == CModeBattle::kEntrance && entrance < 1000) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ++entrance;
  }
  EXPECT_GE(entrance, 61);
  EXPECT_TRUE(Side(0).action < 61 || Side(1).action < 61);
  ASSERT_EQ(b.GetPhase(), CModeBattle::kRoundCall);
  // Round call: the call effect on its 61st step, with the round number.
  Added().clear();
  for (int i = 0; i < 60; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(CountAdded(101), 0);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(CountAdded(101), 1);
  EXPECT_EQ(LastAdded(101)->param1, 1);
  for (int i = 0; i < 219; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kRoundCall);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kFight);
  EXPECT_EQ(Side(0).gaugePPassive, 1);
  EXPECT_EQ(Side(1).gaugePPassive, 1);
  EXPECT_EQ(Side(0).life, Side(0).maxLife) << "refilled during the call";
  // The fight counts its steps in word 101.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetInfo().word[kInfoRoundFrames], 10);
}

TEST_F(BattleTest, TrainingGoesStraightToTheFightAndNobodyIsKnockedOut) {
  test::Vq3BattleSetup s;
  s.gameType = kGameTraining;
  ASSERT_EQ(runner_.Start(s), S_OK);
  for (int i = 0; i < 121; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(runner_.battle().GetPhase(), CModeBattle::kFight);
  EXPECT_EQ(Side(0).gaugePPassive, 1);
  Side(1).life = 0;
  Side(0).hitReactionEnable = 1;
  for (int i = 0; i < 30; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(runner_.battle().GetPhase(), CModeBattle::kFight);
  EXPECT_EQ(runner_.battle().GetInfo().word[kInfoWinner], 0);
}

struct KnockOutCase {
  const char* name;
  int life0, life1;
  int enable0, enable1;  // hit-reaction enables
  int roundsWon0;        // rounds side 0 had won before
  int secondWinLimit;
  int state;             // after the step
  int winner;
  int banner;            // effect added to the system effects (0: none)
  bool records;          // words 92..100 written
};

class KnockOutTest : public BattleTest, public ::testing::WithParamInterface<KnockOutCase> {};

TEST_P(KnockOutTest, DecidesTheRound) {
  const KnockOutCase& c = GetParam();
  test::Vq3BattleSetup s;
  s.secondWinLimit = c.secondWinLimit;
  ASSERT_EQ(runner_.Start(s), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  CModeBattle& b = runner_.battle();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  Added().clear();
  Side(0).stats.roundsWon = c.roundsWon0;
  Side(1).stats.comboCount = 7;
  Side(1).stats.bestComboDamage = 900;
  Side(0).life = c.life0;
  Side(1).life = c.life1;
  Side(0).hitReactionEnable = c.enable0;
  Side(1).hitReactionEnable = c.enable1;
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), c.state);
  EXPECT_EQ(b.GetInfo().word[kInfoWinner], c.winner);
  if (c.banner) {
    EXPECT_EQ(CountAdded(c.banner), 1);
    EXPECT_EQ(CountAdded(503), 1) << "the red flash";
    EXPECT_EQ(LastAdded(503)->colour, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(b.GetInfo().word[kInfoBattleFrames], 6);
    EXPECT_EQ(Side(0).gaugePPassive, 0);
  } else {
    EXPECT_EQ(CountAdded(102) + CountAdded(103) + CountAdded(11), 0);
  }
  if (c.banner == 11) {
    EXPECT_EQ(LastAdded(11)->param1, 120);
  }
  EXPECT_EQ(b.GetInfo().word[kInfoWinnerLifeMax] != 0, c.records);
  if (c.records) {
    EXPECT_EQ(b.GetInfo().word[kInfoWinnerLifeMax], Side(0).stats.summedMaxVitality);
    EXPECT_EQ(b.GetInfo().word[kInfoComboHitsRound], 7);
    EXPECT_EQ(b.GetInfo().word[kInfoComboDamageBattle], 900);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnockOutTest,
    ::testing::Values(
        KnockOutCase{"side1_down", 5000, 0, 1, 1, 0, 0, CModeBattle::kKnockOut, 0, 102, true},
        KnockOutCase{"waits_for_the_enable", 5000, 0, 0, 1, 0, 0, CModeBattle::kFight, 0, 0, false},
        KnockOutCase{"double", 0, 0, 1, 1, 0, 0, CModeBattle::kKnockOut, 1, 103, false},
        KnockOutCase{"match_won", 5000, 0, 1, 1, 1, 0, CModeBattle::kEnding, 0, 11, true},
        KnockOutCase{"second_win_limit", 5000, 0, 1, 1, 0, 1, CModeBattle::kEnding, 0, 11, true}),
    [](const ::testing::TestParamInfo<KnockOutCase>& i) { return std::string(i.param.name); });

TEST_F(BattleTest, AKnockOutSlowsTheStepsThenTheNextRoundIsCalled) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  CModeBattle& b = runner_.battle();
  Side(1).life = 0;
  Side(0).hitReactionEnable = 1;
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(b.GetPhase(), CModeBattle::kKnockOut);
  EXPECT_EQ(Side(0).stats.roundsWon, 1);
  // The downed fighter's regeneration pause holds the knock-out.
  Side(1).regenPause = 1000;
  // Every second step of the knock-out is held (half speed): the fighters
  // act in three of six steps.
  const int before = Side(0).frameCounter;
  for (int i = 0; i < 6; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(b.GetPhase(), CModeBattle::kKnockOut);
  EXPECT_EQ(b.GetFrameCounter(), 6u);
  EXPECT_EQ(Side(0).frameCounter - before, 3);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kKnockOut);
  // Lying in its knock-out action (the demo fighter's script goes there when
  // its life is out) with the pause over: the interval, then round 2.
  EXPECT_TRUE(Side(1).action == 29 || Side(1).action == 30) << Side(1).action;
  Side(1).regenPause = 0;
  ASSERT_TRUE(StepUntil(CModeBattle::kInterval, 3));
  for (int i = 0; i < 120; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kInterval);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kRoundCall);
  EXPECT_EQ(b.GetRoundNumber(), 2);
  EXPECT_EQ(b.GetInfo().word[kInfoRoundFrames], 0);
}

// A match of two rounds won by side 0: 12 fight steps, then 25. The round
// words follow the last round's loser; the replay takes both rounds' time
// and each side's largest combo received over the battle.
TEST_F(BattleTest, TwoRoundsCountTheirTimeAndEachSidesCombosAcrossRounds) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  CModeBattle& b = runner_.battle();
  const auto knockOutSide1 = [&](int fightSteps) {
    ASSERT_TRUE(StepUntil(CModeBattle::kFight));
    for (int i = 0; i < fightSteps - 1; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(b.GetPhase(), CModeBattle::kFight);
    Side(1).life = 0;
    Side(0).hitReactionEnable = 1;
    ASSERT_EQ(runner_.Step(0, 0), S_OK);  // the knock-out is this round's last fight step
  };
  // Round 1: side 1 received a combo of 5 hits and 700, side 0 one of 300.
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  Side(1).stats.comboCount = 5;
  Side(1).stats.comboDamage = 700;
  Side(0).stats.comboDamage = 300;
  ASSERT_NO_FATAL_FAILURE(knockOutSide1(12));
  ASSERT_EQ(b.GetPhase(), CModeBattle::kKnockOut);
  const std::int32_t* w = b.GetInfo().word;
  EXPECT_EQ(w[kInfoBattleFrames], 12);
  EXPECT_EQ(w[kInfoComboHitsRound], 5);
  EXPECT_EQ(w[kInfoComboHitsBattle], 5);
  EXPECT_EQ(w[kInfoComboDamageRound], 700);
  EXPECT_EQ(w[kInfoComboDamageBattle], 700);
  // On to round 2, where the round's figures start again.
  Side(1).regenPause = 0;
  ASSERT_TRUE(StepUntil(CModeBattle::kRoundCall, 600));
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  EXPECT_EQ(Side(1).stats.comboCount, 0);
  EXPECT_EQ(Side(1).stats.comboDamage, 0);
  // Round 2: side 1 received only single hits of 250, side 0 a combo of 420.
  Side(1).stats.comboDamage = 250;
  Side(0).stats.comboDamage = 420;
  ASSERT_NO_FATAL_FAILURE(knockOutSide1(25));
  ASSERT_EQ(b.GetPhase(), CModeBattle::kEnding);
  EXPECT_EQ(w[kInfoWinner], 0);
  EXPECT_EQ(w[kInfoRoundFrames], 25);
  EXPECT_EQ(w[kInfoBattleFrames], 12 + 25);
  EXPECT_EQ(w[kInfoComboHitsRound], 0) << "side 1's longest combo of the last round";
  EXPECT_EQ(w[kInfoComboHitsBattle], 5) << "side 1's longest combo of the battle";
  EXPECT_EQ(w[kInfoComboDamageRound], 250);
  EXPECT_EQ(w[kInfoComboDamageBattle], 700);
  HRESULT hr = S_OK;
  for (int i = 0; i < 200 && hr == S_OK; ++i) hr = runner_.Step(0, 0);
  ASSERT_EQ(hr, 1);
  const ReplayHeader& h = runner_.replay().Header();
  EXPECT_EQ(h.winner, 0);
  EXPECT_EQ(h.battleTime, 12 + 25) << "both rounds' fight steps";
  EXPECT_EQ(h.bestComboOfPlayer2, 700) << "side 1's largest combo received";
  EXPECT_EQ(h.bestComboOfPlayer1, 420) << "side 0's, in the last round";
}

TEST_F(BattleTest, TheEndingLastsLongerWithAWinner) {
  struct Case {
    const char* name;
    bool winner;
    int steps;
  };
  // Counted after the step that starts it: Escape starts it at the step's
  // beginning (that step is its first of 59), a knock-out at its end.
  for (const Case c : {Case{"no_winner", false, 58}, Case{"winner", true, 119}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(runner_.Start({}), S_OK);
    ASSERT_TRUE(StepUntil(CModeBattle::kFight));
    if (c.winner) {
      Side(0).stats.roundsWon = 1;
      Side(1).life = 0;
      Side(0).hitReactionEnable = 1;
    } else {
      runner_.SetEscapeKey([] { return true; });
    }
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    runner_.SetEscapeKey([] { return false; });
    ASSERT_EQ(runner_.battle().GetPhase(), CModeBattle::kEnding);
    int steps = 0;
    HRESULT hr = S_OK;
    while (hr == S_OK && steps < 500) {
      hr = runner_.Step(0, 0);
      ++steps;
    }
    EXPECT_EQ(hr, 1);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(runner_.battle().GetInfo().word[kInfoWinner], c.winner ? 0 : -1);
    ModeOutcome outcome;
    runner_.battle().TellOutcome(&outcome);
    EXPECT_EQ(outcome.battleInfo.word[kInfoWinner], c.winner ? 0 : -1);
  }
}

TEST_F(BattleTest, EscapeLeavesInEveryStateButTheEnding) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  Added().clear();
  runner_.SetEscapeKey([] { return true; });
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(runner_.battle().GetPhase(), CModeBattle::kEnding);
  EXPECT_EQ(runner_.battle().GetInfo().word[kInfoWinner], -1);
  ASSERT_EQ(CountAdded(11), 1);
  EXPECT_EQ(LastAdded(11)->param1, 60);
  // Held on, it does not start the ending again.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(CountAdded(11), 1);
  EXPECT_EQ(runner_.battle().GetFrameCounter(), 11u);
}

TEST_F(BattleTest, ThePauseMenuStopsTheBattleUntilItCloses) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  CModeBattle& b = runner_.battle();
  ASSERT_EQ(runner_.Step(0x4000, 0), S_OK);
  ASSERT_NE(b.GetMenu(), nullptr);
  const std::uint64_t paused = BattleDigest(b);
  const int frames = b.GetInfo().word[kInfoRoundFrames];
  // Opening: 20 steps, whatever is pressed.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0x1, 0x4), S_OK);
  EXPECT_EQ(BattleDigest(b), paused);
  EXPECT_EQ(b.GetInfo().word[kInfoRoundFrames], frames);
  // The pause button again selects "back to the battle", on which the menu
  // opens; it closes 21 steps later and the battle steps on.
  ASSERT_EQ(runner_.Step(0, 0x4000), S_OK);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_NE(b.GetMenu(), nullptr) << i;
  }
  EXPECT_EQ(BattleDigest(b), paused);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetMenu(), nullptr);
  EXPECT_EQ(b.GetTraining().word[kTrainingRestart], 0);
  EXPECT_EQ(b.GetInfo().word[kInfoRoundFrames], frames + 1);
}

TEST_F(BattleTest, HitStopAndFreezeSkipTheActions) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  // A step in which a fighter's action script runs counts its frame.
  auto moved = [&](int side) {
    const int before = Side(side).frameCounter;
    EXPECT_EQ(runner_.Step(0, 0), S_OK);
    return Side(side).frameCounter != before;
  };
  ASSERT_TRUE(moved(0));
  // A counter of 3 skips the next three steps' actions.
  runner_.battle().SetHitStop(3);
  EXPECT_FALSE(moved(0));
  EXPECT_FALSE(moved(1));
  EXPECT_FALSE(moved(0));
  EXPECT_TRUE(moved(0));
  // A request is taken as the counter after the fighter's own step counted it
  // down: a request of 3 becomes a counter of 2 that holds the next step.
  Side(1).hitStopRequest = 3;
  ASSERT_TRUE(moved(0));
  EXPECT_EQ(runner_.battle().GetHitStop(), 1u);
  EXPECT_FALSE(moved(0));
  EXPECT_TRUE(moved(0));
  // A request of 1 holds nothing.
  Side(0).hitStopRequest = 1;
  ASSERT_TRUE(moved(0));
  EXPECT_TRUE(moved(0));
  // Side 0's super freeze stops side 1, not side 0.
  Side(0).superFreeze = 100;
  EXPECT_TRUE(moved(0));
  EXPECT_EQ(runner_.battle().GetFreezes(0), 1);
  EXPECT_FALSE(moved(1));
  Side(0).superFreeze = 0;
}

TEST_F(BattleTest, TheDemoEndsByAButtonOrAfterItsLength) {
  test::Vq3BattleSetup s;
  s.gameType = kGameWatch;
  s.kinds[0] = s.kinds[1] = kKindComputer;
  s.demo = 1;
  ASSERT_EQ(runner_.Start(s), S_OK);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(runner_.battle().GetDemoCounter(), 100u);
  ASSERT_EQ(runner_.Step(0x20, 0), S_OK);  // button 2
  EXPECT_EQ(runner_.battle().GetPhase(), CModeBattle::kEnding);
  EXPECT_EQ(runner_.battle().GetDemoCounter(), CModeBattle::kDemoEnded);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0x20, 0x20), S_OK);
  EXPECT_EQ(runner_.battle().GetDemoCounter(), CModeBattle::kDemoEnded);

  ASSERT_EQ(runner_.Start(s), S_OK);
  HRESULT hr = S_OK;
  int steps = 0;
  while (hr == S_OK && steps < 6000) {
    hr = runner_.Step(0, 0);
    ++steps;
    if (steps == CModeBattle::kDemoLength - 1) {
      EXPECT_NE(runner_.battle().GetPhase(), CModeBattle::kEnding);
    }
  }
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(steps, CModeBattle::kDemoLength + 58) << "the last demo step is the ending's first";
  EXPECT_EQ(runner_.battle().GetInfo().word[kInfoWinner], -1);
}

TEST_F(BattleTest, TheClashSparksAndConsumesTheWeakerAttack) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  CModeBattle& b = runner_.battle();
  auto add = [&](int side, int level, float x) {
    AttackParams p;
    p.kind = 1;
    p.duration = 30;
    p.radius = 3.0f;
    p.level = level;
    p.maxHits = 1;
    p.rehitInterval = -1;
    const float at[3] = {x, 10.0f, 0.0f};
    EXPECT_EQ(b.GetAttackManager(side)->Add(1, 1, &p, at, {0, 0, 0}, nullptr), S_OK);
    CAttack* last = b.GetAttackManager(side)->GetHead();
    while (last->next) last = last->next;
    last->position = D3DXVECTOR3(x, 10.0f, 0.0f);
    return last;
  };
  CAttack* weak = add(0, 2, 0.0f);
  CAttack* strong = add(1, 4, 5.0f);
  Added().clear();
  ASSERT_EQ(b.JudgeAttackClash(), S_OK);
  ASSERT_EQ(CountAdded(131), 1);
  EXPECT_EQ(LastAdded(131)->param1, 20);
  EXPECT_EQ(LastAdded(131)->param2, 2);
  EXPECT_TRUE(LastAdded(131)->hasPosition);
  EXPECT_EQ(weak->hitFlag, 6);
  EXPECT_EQ(strong->hitFlag, 0);
  // Consumed, it takes no part again.
  Added().clear();
  ASSERT_EQ(b.JudgeAttackClash(), S_OK);
  EXPECT_EQ(CountAdded(131), 0);
}

TEST_F(BattleTest, TwoDemoFightersFight) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  HRESULT hr = S_OK;
  const std::vector<std::uint64_t> digests = runner_.Run(runner_.Sparring(), 3000, &hr);
  EXPECT_TRUE(hr == S_OK || hr == 1) << std::hex << hr;
  EXPECT_TRUE(Side(0).life < Side(0).maxLife || Side(1).life < Side(1).maxLife ||
              runner_.battle().GetInfo().word[kInfoBattleFrames] > 0)
      << "somebody was hit";
  EXPECT_GT(runner_.battle().GetInfo().word[kInfoRoundFrames] + runner_.battle().GetInfo().word[kInfoBattleFrames],
            0);
  EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
  // The fighters never stand further apart than the pull allows.
  const D3DXVECTOR3 d = Side(0).position - Side(1).position;
  EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), 112.0f);
}

TEST_F(BattleTest, TheMusicNumberFollowsTheChoice) {
  struct Case {
    const char* name;
    int gameType, music, demo, strength1;
    int characters[2];
    int expected;
  };
  const Case cases[] = {
      {"side1_theme", kGameVersusHuman, 0, 0, 0, {0, 1}, 1},
      {"side0_theme", kGameVersusHuman, 1, 0, 0, {1, 0}, 1},
      {"fixed_theme", kGameVersusHuman, 5, 0, 0, {0, 1}, 2},
      {"beyond_the_themes", kGameVersusHuman, 40, 0, 0, {0, 1}, 0},
      {"demo_takes_side1", kGameWatch, 1, 1, 0, {1, 0}, 0},
      {"arcade_opponent", kGameArcade, 1, 0, 0, {0, 1}, 1},
      {"arcade_final_opponents", kGameArcade, 0, 0, 3, {0, 1}, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Vq3BattleSetup s;
    s.gameType = c.gameType;
    s.music = c.music;
    s.demo = c.demo;
    s.strengths[1] = c.strength1;
    s.characters[0] = c.characters[0];
    s.characters[1] = c.characters[1];
    ASSERT_EQ(runner_.Start(s), S_OK);
    EXPECT_EQ(runner_.battle().GetMusicNumber(), c.expected);
    EXPECT_EQ(ReplaySetupOf(runner_.replay().Header()).music, c.expected);
  }
}

TEST_F(BattleTest, TheSuperMoveBackdropTurnsAndFadesWithTheDarkening) {
  struct Case {
    const char* name;
    int darkening0, darkening1;
    float z;
    int facing;
    float width, height, angle, alpha;
  };
  const Case cases[] = {
      {"level", 0, 400, 0.0f, 0, 800, 600, 0, 400 * 0.00075f * 0.5f},
      {"upright", 0, 1000, 90.0f, 0, 600, 800, 90, 0.75f * 0.5f},
      {"facing_right", 0, 1000, -90.0f, 1, 600, 800, 270, 0.75f * 0.5f},
      {"slanted_fading", 0, 1500, 30.0f, 0, 1000, 1000, 30, 500 * 0.00075f * 0.5f},
      // The longer darkening wins; side 1 on a tie.
      {"side0_longer", 600, 100, 0.0f, 0, 800, 600, 0, 600 * 0.00075f * 0.5f},
      // A darkening past 2000 leaves the backdrop clear, never below.
      {"past_its_end", 0, 2400, 0.0f, 0, 800, 600, 0, 0.0f},
  };
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int side = 0; side < 2; ++side) {
      CCharacter& ch = Side(side);
      ch.darkening = side == 0 ? c.darkening0 : c.darkening1;
      ch.darkeningVector = D3DXVECTOR3(0, 0, c.z);
      ch.screenFacing = c.facing;
      const float colour[4] = {0.2f, 0.4f, 0.6f, 0.5f};
      for (int i = 0; i < 4; ++i) ch.darkeningColour[i] = colour[i];
    }
    IDirect3DDevice8* device = runner_.environment().GetDevice();
    device->BeginScene();
    EXPECT_EQ(runner_.battle().Draw(), S_OK);
    device->EndScene();
    const CD3DSquare* backdrop = runner_.battle().GetBackdropPlane();
    EXPECT_FLOAT_EQ(backdrop->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(backdrop->GetHeight(), c.height);
    EXPECT_FLOAT_EQ(backdrop->GetAngle(), c.angle);
    EXPECT_NEAR(backdrop->GetDiffuse()[3], c.alpha, 1e-5f);
    EXPECT_FLOAT_EQ(backdrop->GetDiffuse()[1], 0.4f);
  }
}

TEST_F(BattleTest, TheCamerasWidenForFarFightersAndTheFixedOneCanBeTaken) {
  ASSERT_EQ(runner_.Start({}), S_OK);
  ASSERT_TRUE(StepUntil(CModeBattle::kFight));
  CModeBattle& b = runner_.battle();
  EXPECT_EQ(b.GetActiveCamera(), 0);
  auto place = [&](float apart) {
    const D3DXVECTOR3 p0(-apart / 2, 0, 0), p1(apart / 2, 0, 0);
    Side(0).SetPosition(&p0);
    Side(1).SetPosition(&p1);
  };
  // 100 apart: the view widens toward (100 - 60) x 0.2 + 30 = 38 degrees.
  for (int i = 0; i < 30; ++i) {
    place(100.0f);
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
  }
  EXPECT_NEAR(b.GetCamera(0).fov, 38.0f, 0.5f);
  EXPECT_NEAR(b.GetCamera(1).fov, 38.0f, 0.5f);
  // Both aim at the midpoint raised by (100 - 45) x 0.25 + 10 = 23.75, a
  // move of 50 ms renewed every step: long arrived.
  for (int camera : {0, 1}) {
    SCOPED_TRACE(camera);
    const D3DXVECTOR3 aim = b.GetCamera(camera).target;
    EXPECT_NEAR(aim.x, 0.0f, 0.01f);
    EXPECT_NEAR(aim.y, 23.75f, 0.01f);
    EXPECT_NEAR(aim.z, 0.0f, 0.01f);
  }
  // Close again: it is never narrowed by the rig.
  for (int i = 0; i < 30; ++i) {
    place(10.0f);
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
  }
  EXPECT_NEAR(b.GetCamera(0).fov, 38.0f, 0.5f);
  // A script that takes the fixed camera: it becomes the active one and the
  // rig leaves it where it is.
  b.GetCamera(1).followFlag = 1;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetActiveCamera(), 1);
  const D3DXVECTOR3 eye = b.GetCamera(1).eye;
  const D3DXVECTOR3 mainEye = b.GetCamera(0).eye;
  for (int i = 0; i < 20; ++i) {
    place(90.0f);
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
  }
  EXPECT_EQ(b.GetCamera(1).eye, eye);
  EXPECT_NE(b.GetCamera(0).eye, mainEye) << "the main camera still follows";
  b.GetCamera(1).followFlag = 0;
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetActiveCamera(), 0);
}

}  // namespace
}  // namespace battle3
