// Whole battles on the demo data, headless: the round flow and its timings,
// the speeds and the single-step rule, the frozen frames of a round's end,
// time-up, draws, KO and double KO, the pull between the fighters, the pause
// menu, and determinism: two runs of a battle, and a recorded battle saved,
// loaded and played back, give the same digest after every step.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "demo/writers/byte_io.h"
#include "tests/support/battle_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/effect/trail/effect_trail.h"
#include "virelquand4/battle/status/battle_menu.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/effect/screen/effect_round_call.h"
#include "virelquand4/effect/spark/effect_hit_spark.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"

using namespace vq4;

namespace {

using vq::test::BattleRunner;
using vq::test::BattleSetup;

constexpr int kIntroFrames = 121;       // phase 1 leaves when its counter passes 120
constexpr int kRoundCallFrames = 281;   // phase 3 leaves when its counter passes 280

int CountEffects(const CManageEffect* m, int type = -1) {
  int n = 0;
  for (const CEffect* e = m->GetHead(); e; e = e->next) ++n;
  (void)type;
  return n;
}

// Steps with no input until the phase is reached; false after `limit` steps.
bool StepUntilPhase(BattleRunner& r, int phase, int limit = 2000) {
  for (int i = 0; i < limit; ++i) {
    if (r.battle().GetPhase() == phase) return true;
    if (r.Step(0, 0) != S_OK) return false;
  }
  return r.battle().GetPhase() == phase;
}

class BattleRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runner_.ok()); }
  BattleRunner runner_;
  vq::test::LogCapture log_;
};

TEST_F(BattleRun, IntroRoundCallAndFightFollowTheirTimings) {
  BattleSetup setup;
  setup.roundTime = 1;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseIntro);
  EXPECT_EQ(b.GetRoundTime(), 3600);
  EXPECT_EQ(b.GetTimeLeft(), 3600);
  EXPECT_EQ(b.GetRoundNumber(), 1);
  EXPECT_EQ(b.GetCharacter(0)->currentAction, 177);
  for (int i = 0; i < kIntroFrames - 1; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseIntro);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseIntroWait);
  // The intro wait lasts 61 frames when the fighters stand by then.
  for (int i = 0; i < 61; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundCall);
  const int before = CountEffects(b.GetSystemEffects());
  for (int i = 0; i < 60; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(CountEffects(b.GetSystemEffects()), before + 1);  // the round call at frame 60
  for (int i = 60; i < kRoundCallFrames - 1; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundCall);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseFight);
  EXPECT_EQ(b.GetCharacter(0)->powerGainEnabled, 1);
  EXPECT_EQ(b.GetCharacter(1)->powerGainEnabled, 1);
  // The clock runs in the fight only.
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetTimeLeft(), 3598);
  EXPECT_EQ(runner_.system().battleResult.roundFrames, 2);
  EXPECT_TRUE(log_.Lines().empty());
}

// Character 0's blade swing in a battle leaves a trail between grip and tip
// in the fighter's own trail manager, which the battle draws.
TEST_F(BattleRun, TheBladeSwingLeavesATrail) {
  BattleSetup setup;
  setup.characters[0] = 0;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
  CCharacter* blade = runner_.battle().GetCharacter(0);
  ASSERT_NE(blade->GetTrailEffects(), nullptr);
  EXPECT_EQ(blade->GetTrailEffects()->GetHead(), nullptr);
  ASSERT_EQ(blade->SetAction(71, 1), S_OK);
  // The swing's pose comes first, then the trail with the attack.
  for (int step = 0; step < 8 && blade->GetTrailEffects()->GetHead() == nullptr; ++step)
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
  const auto* trail = dynamic_cast<const CEffectTrail*>(blade->GetTrailEffects()->GetHead());
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->History(), 3);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(BattleRun, TrainingFightsAfterTheIntroWithoutAClock) {
  BattleSetup setup;
  setup.gameType = kBattleTraining;
  setup.roundTime = 3;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  EXPECT_EQ(b.GetTimeLeft(), -1);
  EXPECT_EQ(b.GetCharacter(0)->currentAction, 178);
  EXPECT_EQ(b.GetCharacter(0)->regeneration, 1);
  EXPECT_EQ(runner_.system().battleOptions[battle_menu::kOptionTraining], 1);
  for (int i = 0; i < kIntroFrames; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseFight);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetTimeLeft(), -1);
}

// Game speeds run more battle frames per logic step; the battle's own scenes
// (actions from 170 on, such as the intro) run one frame per step.
TEST_F(BattleRun, SpeedsAndTheSingleStepRule) {
  struct Case {
    int setting, framesPer100;
  };
  for (const Case& c : {Case{0, 100}, Case{1, 114}, Case{2, 125}}) {
    SCOPED_TRACE(c.setting);
    BattleSetup setup;
    setup.gameSpeed = c.setting;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    CModeBattle& b = runner_.battle();
    // The intro's action 177 holds the battle to one frame a step.
    int total = 0;
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
      EXPECT_EQ(b.GetLastStepCount(), 1);
      total += b.GetLastStepCount();
    }
    while (b.GetPhase() != CModeBattle::kPhaseRoundCall && runner_.steps() < 1000) {
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
      total += b.GetLastStepCount();
    }
    int frames = 0;
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
      frames += b.GetLastStepCount();
    }
    EXPECT_EQ(frames, c.framesPer100);
    total += frames;
    // One settings word and one input word per battle frame are recorded.
    EXPECT_EQ(runner_.system().replay->GetFrameIndex(), static_cast<UINT>(total));
  }
}

// Round end by KO: the loser is the fighter at 0 vitality whose opponent's
// launch flag is set; a double KO and a time-up with equal vitality are draws.
TEST_F(BattleRun, RoundEndsByKoTimeUpAndDraws) {
  struct Case {
    const char* what;
    int vitality[2];
    int launch[2];
    int timeLeft;  // set just before the step; 1 runs out in it
    int banner;
    int winner;
    int wins[2];
  };
  // What each banner shows of its sheet (512 x 512, rows of 100 texels:
  // K.O., time up, draw): the top texel row and the height. 105 shows time
  // up and draw together.
  struct Look {
    float top;
    float height;
  };
  auto lookOf = [](int banner) {
    switch (banner) {
      case 102: return Look{0.5f, 100.0f};
      case 103: return Look{200.5f, 100.0f};
      case 104: return Look{100.5f, 100.0f};
      default: return Look{100.5f, 200.0f};
    }
  };
  const Case cases[] = {
      {"KO of player 1", {5000, 0}, {1, 0}, 1000, 102, 0, {1, 0}},
      {"KO of player 0", {0, 5000}, {0, 1}, 1000, 102, 1, {0, 1}},
      {"no launch, no KO", {5000, 0}, {0, 0}, 1000, 0, 0, {0, 0}},
      {"double KO", {0, 0}, {1, 1}, 1000, 103, 0, {0, 0}},
      {"time up", {4000, 6000}, {0, 0}, 1, 104, 1, {0, 1}},
      {"time-up draw", {6000, 6000}, {0, 0}, 1, 105, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSetup setup;
    setup.roundTime = 1;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    CModeBattle& b = runner_.battle();
    ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
    for (int p = 0; p < 2; ++p) {
      b.GetCharacter(p)->vitality = c.vitality[p];
      b.GetCharacter(p)->launch = c.launch[p];
    }
    b.SetTimeLeft(c.timeLeft);
    const int banners = CountEffects(b.GetSystemEffects());
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    if (c.banner == 0) {
      EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseFight);
      continue;
    }
    EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundOver);
    EXPECT_EQ(CountEffects(b.GetSystemEffects()), banners + 1);
    const CEffect* last = b.GetSystemEffects()->GetHead();
    while (last && last->next) last = last->next;
    ASSERT_NE(last, nullptr);
    const auto* banner = dynamic_cast<const CEffect0102*>(last);
    ASSERT_NE(banner, nullptr);
    const CD3DSquare* plane = banner->FindPlane("banner");
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->Corner(0).v * 512.0f, lookOf(c.banner).top, 1e-3f) << c.banner;
    EXPECT_FLOAT_EQ(plane->GetHeight(), lookOf(c.banner).height) << c.banner;
    EXPECT_EQ(runner_.system().battleResult.winner, c.winner);
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(b.GetCharacter(p)->stats.roundsWon, c.wins[p]) << p;
      EXPECT_EQ(b.GetCharacter(p)->powerGainEnabled, 0);
    }
    EXPECT_EQ(CountEffects(b.GetBackgroundEffects()) > 0, true);  // the red flash
  }
}

// After a KO the even frames below 120 are frozen: the fighters do not act
// in them while the clock of the phase runs on. Once the loser lies down and
// out, the round ends and 121 frames later the next one is called.
TEST_F(BattleRun, RoundOverPlaysAtHalfSpeedThenTheNextRoundStarts) {
  BattleSetup setup;
  setup.roundTime = 1;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
  b.GetCharacter(1)->vitality = 0;
  b.GetCharacter(0)->launch = 1;
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundOver);
  std::vector<int> acted;
  for (int frame = 1; frame <= 10; ++frame) {
    const int before = b.GetCharacter(0)->stepCounter;
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    EXPECT_EQ(b.GetFrameCounter(), static_cast<unsigned>(frame));
    acted.push_back(b.GetCharacter(0)->stepCounter != before ? 1 : 0);
  }
  EXPECT_EQ(acted, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  // The phase waits for the loser to lie down and out (action 43 or 44).
  for (int i = 0; i < 30; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundOver);
  b.GetCharacter(1)->SetAction(43, 0);
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseBetweenRounds, 20));
  for (int i = 0; i < 121; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundCall);
  EXPECT_EQ(b.GetRoundNumber(), 2);
  EXPECT_EQ(b.GetTimeLeft(), 3600);
  EXPECT_EQ(runner_.system().battleResult.roundFrames, 0);
  EXPECT_EQ(b.GetCharacter(0)->stats.roundsWon, 1);
}

// A time-up ends the round over once both fighters stand again.
TEST_F(BattleRun, TimeUpMovesOnWhenBothFightersStand) {
  BattleSetup setup;
  setup.roundTime = 1;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
  b.GetCharacter(0)->vitality = 3000;
  b.GetCharacter(1)->SetAction(29, 0);  // still reeling from a hit
  b.SetTimeLeft(1);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(b.GetPhase(), CModeBattle::kPhaseRoundOver);
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseBetweenRounds, 400));
  EXPECT_LT(b.GetCharacter(1)->currentAction, 22);
  EXPECT_EQ(b.GetCharacter(1)->stats.roundsWon, 1);
}

// The last round won ends the match: the battle-over phase fades out and
// finishes 119 frames later with the result left in the system manager.
TEST_F(BattleRun, TheMatchEndsWhenTheWinsAreReached) {
  BattleSetup setup;
  setup.roundTime = 1;
  setup.winsNeeded = 1;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
  for (int i = 0; i < 30; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  b.GetCharacter(1)->vitality = 0;
  b.GetCharacter(0)->launch = 1;
  // The combos the winner landed are kept on the loser: the last and the best.
  RoundStats& landed = b.GetCharacter(1)->stats;
  landed.comboCount = 2;
  landed.bestComboCount = 4;
  landed.comboDamage = 700;
  landed.bestComboDamage = 1500;
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseBattleOver);
  const CManageSystem& s = runner_.system();
  EXPECT_EQ(s.battleResult.winner, 0);
  EXPECT_EQ(s.battleResult.battleFrames, 31);
  EXPECT_EQ(s.battleStats[kStatWinnerLastVitality], b.GetCharacter(0)->stats.lastRemainingVitality);
  EXPECT_EQ(s.battleStats[kStatLoserComboCount], 2);
  EXPECT_EQ(s.battleStats[kStatLoserBestComboCount], 4);
  EXPECT_EQ(s.battleStats[kStatLoserComboDamage], 700);
  EXPECT_EQ(s.battleStats[kStatLoserBestComboDamage], 1500);
  // The battle-over scene plays at half speed: the even frames are frozen.
  std::vector<int> acted;
  int finishedAfter = 0;
  HRESULT hr = S_OK;
  while (hr == S_OK && finishedAfter < 200) {
    const int before = b.GetCharacter(0)->stepCounter;
    hr = runner_.Step(0, 0);
    ++finishedAfter;
    if (acted.size() < 10) acted.push_back(b.GetCharacter(0)->stepCounter != before ? 1 : 0);
  }
  EXPECT_EQ(acted, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(finishedAfter, 119);
  ModeOutcome outcome;
  b.TellOutcome(&outcome);
  EXPECT_EQ(outcome.battleStats[0], &b.GetCharacter(0)->stats);
  EXPECT_EQ(runner_.system().replay->Header().winner, 0);
  EXPECT_EQ(runner_.system().replay->Header().battleTime, 31);
}

// Body collision: how near the bodies are is measured between their centre
// points, and they move along the line between their positions (here the x
// axis; a centre point that lies aside shows whose line is taken). Bodies
// that overlap are pushed apart by half the overlap each, unless one stands
// on the other; bodies farther apart than 110 are pulled together by the
// excess.
TEST_F(BattleRun, BodiesArePushedAndPulledAlongTheLineOfTheirPositions) {
  struct Case {
    const char* what;
    float x[2];
    float y[2];
    bool centreAside;  // character 1's centre point is a blade point ahead of it (7.5 aside)
    int expected;      // 1 pushed apart, -1 pulled together, 0 left alone
  };
  const Case cases[] = {
      {"overlapping on the floor", {-4, 4}, {0, 0}, false, 1},
      {"overlapping, centre aside", {-3, 3}, {0, 0}, true, 1},
      {"one a little above the other", {-4, 4}, {0, 10}, false, 1},
      {"one a little below the other", {-4, 4}, {10, 0}, false, 1},
      {"standing on the other", {-4, 4}, {0, 24}, false, 0},
      {"the other standing on it", {-4, 4}, {22, 0}, false, 0},
      {"far apart", {-65, 65}, {0, 0}, false, -1},
      {"far apart, centre aside", {-65, 65}, {0, 0}, true, -1},
      {"at the pull's distance", {-50, 50}, {0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
    CModeBattle& b = runner_.battle();
    CCharacter* f[2] = {b.GetCharacter(0), b.GetCharacter(1)};
    // The table's heights suit the demo figure: 10 above lies within its
    // reach (its height less 5), 22 and 24 beyond it.
    const float height = f[0]->motions[static_cast<std::size_t>(f[0]->currentMotion)].height;
    ASSERT_GT(height - 5.0f, 10.0f);
    ASSERT_LT(height - 5.0f, 22.0f);
    for (int p = 0; p < 2; ++p) {
      const D3DXVECTOR3 at(c.x[p], c.y[p], 0.0f);
      // Character 1 turned toward the camera: its blade points lie off the line.
      const D3DXVECTOR3 turn(0.0f, p == 0 ? -90.0f : (c.centreAside ? 0.0f : 90.0f), 0.0f);
      f[p]->SetPosition(&at);
      f[p]->SetRotation(&turn);
      if (p == 1 && c.centreAside) f[p]->centrePoint = 16;
      ASSERT_EQ(f[p]->AdjustCoordinates(), S_OK);
    }
    const D3DXVECTOR3 a = f[0]->points[static_cast<std::size_t>(f[0]->centrePoint)].world;
    const D3DXVECTOR3 z = f[1]->points[static_cast<std::size_t>(f[1]->centrePoint)].world;
    const float d = std::hypot(z.x - a.x, z.z - a.z);
    if (c.centreAside) {
      ASSERT_GT(std::fabs(z.z - a.z), 5.0f) << "the centre point lies aside";
    }
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    const float moved[2] = {f[0]->position.x - c.x[0], f[1]->position.x - c.x[1]};
    float each = 0.0f;  // how far each moves away from the other
    if (c.expected > 0) each = (f[0]->bodyRadius + f[1]->bodyRadius - d) * 0.5f;
    if (c.expected < 0) each = -(d - CModeBattle::kPullDistance);
    if (c.expected != 0) {
      ASSERT_GT(std::fabs(each), 1.0f) << "the case moves the bodies";
    }
    // Each by the same amount; a blade point moves with the step's pose, so
    // there only the direction is known.
    EXPECT_NEAR(moved[0], -moved[1], 1e-4f);
    if (c.centreAside) {
      EXPECT_GT(moved[1] * static_cast<float>(c.expected), 1.0f);
    } else {
      EXPECT_NEAR(moved[1], each, 0.1f);
    }
    // Along the line of the positions: nothing across it.
    EXPECT_NEAR(f[0]->position.z, 0.0f, 1e-4f);
    EXPECT_NEAR(f[1]->position.z, 0.0f, 1e-4f);
  }
}

// Input 8 opens the pause menu; while it is open no battle frame runs. In the
// battle-over phase it does not open.
TEST_F(BattleRun, PauseMenuHoldsTheBattle) {
  ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
  CModeBattle& b = runner_.battle();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0x4000, 0), S_OK);
  ASSERT_NE(b.GetMenu(), nullptr);
  EXPECT_EQ(b.GetLastStepCount(), 0);
  const unsigned counter = b.GetFrameCounter();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetFrameCounter(), counter);
}

bool EscapeHeld() { return true; }

// Escape abandons the battle (nobody wins) and a second press in the
// battle-over phase changes nothing; in a network battle the key is ignored,
// so that one side never leaves the lock-step alone. A network battle plays
// by the agreed settings and the seed 0.
TEST_F(BattleRun, EscapeAbandonsExceptInANetworkBattle) {
  ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
  CModeBattle& b = runner_.battle();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  b.SetEscapeKeySource(&EscapeHeld);
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseBattleOver);
  EXPECT_EQ(runner_.system().battleResult.winner, -1);
  int steps = 1;
  HRESULT hr = S_OK;
  int frozen = 0;
  while (hr == S_OK && steps < 200) {
    const int before = b.GetCharacter(0)->stepCounter;
    hr = runner_.Step(0, 0);
    ++steps;
    if (hr == S_OK && b.GetCharacter(0)->stepCounter == before) ++frozen;
  }
  EXPECT_EQ(frozen, 0) << "an abandoned battle ends without slow motion";
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(steps, 59);  // the fade is not restarted by the held key

  BattleSetup network;
  network.network = true;
  network.agreed[1] = 2;
  network.agreed[2] = 3;
  network.agreed[3] = 2;
  network.runtimeSeed = 12345;
  ASSERT_EQ(runner_.Start(network), S_OK);
  CModeBattle& n = runner_.battle();
  EXPECT_EQ(n.GetWinsNeeded(), 3);
  EXPECT_EQ(n.GetSpeedPercent(), 125);
  EXPECT_EQ(n.GetRoundTime(), 5400);
  EXPECT_EQ(n.GetSeed(), 0);
  n.SetEscapeKeySource(&EscapeHeld);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  EXPECT_EQ(n.GetPhase(), CModeBattle::kPhaseIntro);
}

// The random music setting draws from the random table, right after the
// seed (a network peer with the same seed hears the same music); the replay
// marks the draw, and its playback takes the same draw and drops it (the
// header names the music), so the table stands where it stood. A fixed
// setting draws nothing, recording or playing back.
TEST_F(BattleRun, RandomMusicComesFromTheRandomTableAndPlaybackTakesTheSameDraw) {
  fixtures::ScratchDir here;
  for (const int setting : {2, 1}) {
    for (const std::uint32_t runtimeSeed : {3u, 4u}) {
      SCOPED_TRACE(testing::Message() << "music setting " << setting << ", seed " << runtimeSeed);
      BattleSetup setup;
      setup.musicSetting = setting;
      setup.runtimeSeed = runtimeSeed;
      ASSERT_EQ(runner_.Start(setup), S_OK);
      ASSERT_NE(g_pManageRandom, nullptr);
      const CManageRandom& table = *g_pManageRandom;
      const DWORD seeded = static_cast<DWORD>(runner_.battle().GetSeed()) % table.count;
      const int music = runner_.battle().GetMusicIndex();
      if (setting == 2) {
        const DWORD drawn = (seeded + 1) % table.count;
        EXPECT_EQ(table.position, drawn);
        EXPECT_EQ(music, (table.values[drawn] & 0xFFFF) % kCharacterCount);
        EXPECT_EQ(runner_.system().replay->Header().music, kReplayMusicDrawn | music);
      } else {
        EXPECT_EQ(table.position, seeded);
        EXPECT_EQ(music, 1);  // player 0's character
        EXPECT_EQ(runner_.system().replay->Header().music, music);
      }
      const DWORD afterInit = table.position;
      const std::vector<std::uint64_t> recorded = runner_.Run(vq::test::SparringInputs, 300);
      ASSERT_EQ(runner_.system().replay->Save(), S_OK);
      std::unique_ptr<CManageReplay> replay(new CManageReplay);
      ASSERT_EQ(replay->Load(runner_.system().replay->GetSavedName().c_str()), S_OK);
      BattleSetup other;
      other.musicSetting = 3 - setting;  // the playback's own setting does not count
      ASSERT_EQ(runner_.Start(other, std::move(replay), true), S_OK);
      EXPECT_EQ(g_pManageRandom->position, afterInit);
      EXPECT_EQ(runner_.battle().GetMusicIndex(), music);
      const std::vector<std::uint64_t> played = runner_.Run(nullptr, 300);
      ASSERT_EQ(played.size(), recorded.size());
      for (std::size_t i = 0; i + 1 < recorded.size(); ++i) ASSERT_EQ(played[i], recorded[i]) << "step " << i;
    }
  }
}

// A demonstration battle ends by itself after 90 seconds, or at any button.
TEST_F(BattleRun, DemonstrationEndsAfterItsTimeOrAtAButton) {
  BattleSetup demo;
  demo.demo = 1;
  demo.gameType = kBattleWatch;
  demo.controllers[0] = demo.controllers[1] = 2;
  ASSERT_EQ(runner_.Start(demo), S_OK);
  CModeBattle& b = runner_.battle();
  EXPECT_EQ(b.GetFreeCamera(), 1);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0, 0x20), S_OK);  // input 5
  EXPECT_EQ(b.GetPhase(), CModeBattle::kPhaseBattleOver);
  EXPECT_EQ(b.GetDemoCounter(), 9999);
  EXPECT_EQ(runner_.system().battleResult.winner, -1);
}

// The whole battle follows from its inputs and its seed.
TEST_F(BattleRun, TwoRunsOfABattleAgreeStepByStep) {
  struct Case {
    const char* what;
    BattleSetup setup;
    vq::test::InputScript script;
  };
  BattleSetup computers;
  computers.gameType = kBattleWatch;
  computers.controllers[0] = computers.controllers[1] = 2;
  BattleSetup players;
  players.gameSpeed = 2;
  const Case cases[] = {{"two players sparring", players, vq::test::SparringInputs},
                        {"two computers", computers, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<std::uint64_t>> runs;
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(runner_.Start(c.setup), S_OK);
      HRESULT hr = S_OK;
      runs.push_back(runner_.Run(c.script, 1500, &hr));
      ASSERT_EQ(hr, S_OK);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "step " << i;
    // The fighters moved: the state is not the same all along.
    EXPECT_NE(runs[0][600], runs[0][1400]);
  }
}

// The battle's own effects reach its effect lists and draw: the round call
// before the fight, and a hit spark where each hit lands (the player walks
// into the computer punching; the computer hits back).
TEST_F(BattleRun, TheRoundCallAndEachHitsSparkAppearAndDraw) {
  BattleSetup setup;
  setup.controllers[1] = 2;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  CModeBattle& b = runner_.battle();
  // Whether an effect of this class is in any of the battle's lists.
  auto holds = [&](const std::type_info& type) {
    for (CManageEffect* list : {runner_.system().GetSystemEffectManager(), b.GetPlayerEffects(0),
                                b.GetPlayerEffects(1), b.GetBackgroundEffects(), b.GetFieldEffects()})
      for (const CEffect* e = list ? list->GetHead() : nullptr; e; e = e->next)
        if (typeid(*e) == type) return true;
    return false;
  };
  bool roundCallBeforeTheFight = false;
  int hits = 0, sparked = 0;
  int vitality[2] = {b.GetCharacter(0)->vitality, b.GetCharacter(1)->vitality};
  for (int step = 0; step < 900; ++step) {
    ASSERT_EQ(runner_.Step(step % 15 == 0 ? 0x10 : 0x1, 0), S_OK);
    if (b.GetPhase() == CModeBattle::kPhaseRoundCall && holds(typeid(CEffect0101))) roundCallBeforeTheFight = true;
    bool hit = false;
    for (int p = 0; p < 2; ++p) {
      hit = hit || b.GetCharacter(p)->vitality < vitality[p];
      vitality[p] = b.GetCharacter(p)->vitality;
    }
    if (!hit) continue;
    ++hits;
    if (holds(typeid(CEffect0111))) ++sparked;
    ASSERT_EQ(b.Draw(), S_OK) << "step " << step;
  }
  EXPECT_TRUE(roundCallBeforeTheFight);
  EXPECT_GT(hits, 0);
  EXPECT_EQ(sparked, hits);
  EXPECT_TRUE(log_.Lines().empty());
}

// Which way a fighter faces on screen turns its input: that judgement goes
// through the camera alone, so a battle steps the same on any screen (a
// network peer or a replay may run in another window size, full screen or
// headless).
TEST(BattleScreens, ABattleStepsTheSameWhateverTheScreenSize) {
  std::vector<std::vector<std::uint64_t>> runs;
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{320, 400}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    BattleRunner runner(width, height);
    ASSERT_TRUE(runner.ok());
    ASSERT_EQ(runner.Start(BattleSetup{}), S_OK);
    HRESULT hr = S_OK;
    runs.push_back(runner.Run(vq::test::SparringInputs, 900, &hr));
    ASSERT_EQ(hr, S_OK);
  }
  for (std::size_t r = 1; r < runs.size(); ++r) {
    ASSERT_EQ(runs[r].size(), runs[0].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[r][i], runs[0][i]) << "run " << r << " step " << i;
  }
}

// A recorded battle, saved and loaded again, plays back to the same digest
// after every battle frame and to the same winner, at every game speed and in
// training. (Playback drops the rule that holds the battle's own scenes to
// one frame a step, so the frames may group into logic steps differently; at
// speed 100 the steps agree as well.)
TEST_F(BattleRun, ReplaysPlayBackFrameForFrame) {
  fixtures::ScratchDir here;
  struct Case {
    const char* what;
    int gameType;
    int speed;
  };
  for (const Case& c : {Case{"speed 100", kBattleVersusHuman, 0}, Case{"speed 114", kBattleVersusHuman, 1},
                        Case{"speed 125", kBattleVersusComputer, 2}, Case{"training", kBattleTraining, 0}}) {
    SCOPED_TRACE(c.what);
    BattleSetup setup;
    setup.gameType = c.gameType;
    setup.gameSpeed = c.speed;
    setup.roundTime = 1;
    setup.winsNeeded = 1;
    setup.controllers[1] = c.gameType == kBattleVersusComputer ? 1 : 0;
    setup.runtimeSeed = 7 + static_cast<std::uint32_t>(c.speed);
    // Both runs shorten the round after frame 700 and leave player 1
    // behind, so that the round ends in a win (unless a KO came first).
    auto shorten = [this](int frames) {
      if (frames == 700 && runner_.battle().GetPhase() == CModeBattle::kPhaseFight) {
        runner_.battle().SetTimeLeft(30);
        runner_.battle().GetCharacter(1)->vitality = runner_.battle().GetCharacter(0)->vitality - 100;
      }
    };
    const int steps = c.gameType == kBattleTraining ? 900 : 5000;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    runner_.SetFrameHook(shorten);
    HRESULT hr = S_OK;
    const std::vector<std::uint64_t> recordedSteps = runner_.Run(vq::test::SparringInputs, steps, &hr);
    // The recorded frames; from the frame that ends the battle on the
    // fighters take the live input again (the battle-over phase records none).
    std::vector<std::uint64_t> recorded = runner_.FrameDigests();
    recorded.resize(std::min<std::size_t>(recorded.size(), runner_.system().replay->GetFrameIndex()));
    const int winner = runner_.system().battleResult.winner;
    if (c.gameType != kBattleTraining) {
      ASSERT_EQ(hr, 1);
      EXPECT_TRUE(winner == 0 || winner == 1) << winner;
    } else {
      ASSERT_EQ(hr, S_OK);
    }
    ASSERT_EQ(runner_.system().replay->Save(), S_OK);
    const std::string file = runner_.system().replay->GetSavedName();

    std::unique_ptr<CManageReplay> loaded(new CManageReplay);
    ASSERT_EQ(loaded->Load(file.c_str()), S_OK);
    BattleSetup other;  // playback takes the set-up from the replay
    other.gameSpeed = c.speed;
    other.runtimeSeed = 99;
    ASSERT_EQ(runner_.Start(other, std::move(loaded), true), S_OK);
    runner_.SetFrameHook(shorten);
    EXPECT_EQ(runner_.battle().GetGameType(), c.gameType);
    EXPECT_EQ(runner_.battle().IsPlayback(), 1);
    // The player's own directions do nothing to a playback: it plays the
    // recorded words (buttons would change the playback speed).
    std::vector<std::uint64_t> playedSteps;
    for (int i = 0; i < steps && hr != E_FAIL; ++i) {
      hr = runner_.Step(static_cast<WORD>(i % 7 == 0 ? 0x1 : 0x4), 0x2);
      playedSteps.push_back(BattleDigest(runner_.battle()));
      if (runner_.FrameDigests().size() >= recorded.size()) break;
    }
    const std::vector<std::uint64_t>& played = runner_.FrameDigests();
    ASSERT_GE(played.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(played[i], recorded[i]) << "frame " << i;
    if (c.speed == 0) {
      for (std::size_t i = 0; i + 1 < playedSteps.size() && i < recorded.size(); ++i) ASSERT_EQ(playedSteps[i], recordedSteps[i]) << "step " << i;
    }
    // The playback runs on to its end through the battle-over phase.
    while (hr == S_OK) hr = runner_.Step(0, 0);
    if (c.gameType != kBattleTraining) {
      EXPECT_EQ(hr, 1);
      EXPECT_EQ(runner_.system().battleResult.winner, winner);
    }
  }
}

// Playback whose replay holds no frames (a damaged file was refused) stops
// the battle's set-up with its line; the sides stay as they were.
TEST_F(BattleRun, PlaybackWithoutReplayDataIsRefused) {
  fixtures::TempDir dir{"vq_battle_damaged"};
  const std::string path = dir.File("bad.rep");
  std::vector<std::uint8_t> bytes = {'r', 'e', 'p', '_', 0x40, 0x0F, 0, 0};
  bytes.resize(80, 0xFF);
  writers::WriteBytes(path, bytes);
  std::unique_ptr<CManageReplay> replay(new CManageReplay);
  EXPECT_EQ(replay->Load(path.c_str()), E_FAIL);
  EXPECT_TRUE(log_.Has("リプレイ管理クラス：読み込み：リプレイデータが壊れています。\n", 1));
  BattleSetup setup;
  EXPECT_EQ(runner_.Start(setup, std::move(replay), true), E_FAIL);
  EXPECT_TRUE(log_.Has("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス再生準備に失敗しました。\n", 0));
  EXPECT_EQ(runner_.system().sides[0].character, 1);
  EXPECT_EQ(runner_.system().sides[1].character, 4);
  EXPECT_EQ(runner_.battle().GetCharacter(0), nullptr);
}

// Playback runs at 100, 150, 200 and 250 percent as input 4 raises it and
// input 5 lowers it: at 150 the steps alternate 1 and 2 frames, at 250 2 and 3.
TEST_F(BattleRun, PlaybackSpeedPattern) {
  fixtures::ScratchDir here;
  ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
  runner_.Run(vq::test::SparringInputs, 300);
  ASSERT_EQ(runner_.system().replay->Save(), S_OK);
  std::unique_ptr<CManageReplay> replay(new CManageReplay);
  ASSERT_EQ(replay->Load(runner_.system().replay->GetSavedName().c_str()), S_OK);
  ASSERT_EQ(runner_.Start(BattleSetup{}, std::move(replay), true), S_OK);
  CModeBattle& b = runner_.battle();
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0x10, 0), S_OK);  // input 4: faster
  EXPECT_EQ(b.GetSpeedPercent(), 150);
  std::vector<int> pattern;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    pattern.push_back(b.GetLastStepCount());
  }
  EXPECT_EQ(pattern, (std::vector<int>{2, 1, 2, 1}));  // the step of the press ran 1 and kept 50
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(runner_.Step(0, 0x10), S_OK);
  }
  EXPECT_EQ(b.GetSpeedPercent(), 250);
  pattern.clear();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    pattern.push_back(b.GetLastStepCount());
  }
  EXPECT_TRUE(pattern == (std::vector<int>{2, 3, 2, 3}) || pattern == (std::vector<int>{3, 2, 3, 2}));
  ASSERT_EQ(runner_.Step(0, 0), S_OK);
  ASSERT_EQ(runner_.Step(0x20, 0), S_OK);  // input 5: slower
  EXPECT_EQ(b.GetSpeedPercent(), 200);
}

// At the end of the recorded frames a playback ends as abandoned, after
// following the recording up to there.
TEST_F(BattleRun, PlaybackEndsAsAbandonedAtTheEndOfItsData) {
  fixtures::ScratchDir here;
  ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
  const std::vector<std::uint64_t> recorded = runner_.Run(vq::test::SparringInputs, 200);
  ASSERT_EQ(runner_.system().replay->Save(), S_OK);
  std::unique_ptr<CManageReplay> replay(new CManageReplay);
  ASSERT_EQ(replay->Load(runner_.system().replay->GetSavedName().c_str()), S_OK);
  ASSERT_EQ(runner_.Start(BattleSetup{}, std::move(replay), true), S_OK);
  HRESULT hr = S_OK;
  const std::vector<std::uint64_t> played = runner_.Run(nullptr, 400, &hr);
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(runner_.system().battleResult.winner, -1);
  ASSERT_GT(played.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(played[i], recorded[i]) << "step " << i;
  // The abandoned battle-over phase lasts 59 frames after the data ran out.
  EXPECT_LE(played.size(), recorded.size() + 62);
}

// The developer switch that shows the hit spheres shows the hurt ranges too:
// each fighter's spheres follow its points, coloured by what they are.
TEST_F(BattleRun, TheHitSphereSwitchShowsTheHurtRanges) {
  struct SwitchAgain {
    ~SwitchAgain() { ::unsetenv("VQ_HIT_SPHERES"); }
  } switchAgain;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switched on" : "off");
    if (on)
      ::setenv("VQ_HIT_SPHERES", "1", 1);
    else
      ::unsetenv("VQ_HIT_SPHERES");
    ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
    CModeBattle& b = runner_.battle();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
    for (int p = 0; p < 2; ++p) {
      const CCharacter& c = *b.GetCharacter(p);
      EXPECT_EQ(b.GetAttackManager(p)->GetSphereDisplay(), on ? 1 : 0);
      EXPECT_EQ(c.showHurtRange, on ? 1 : 0);
      // The body (point 1) on a standing fighter: a blue sphere where the point is.
      const CharacterPoint& body = c.points[1];
      ASSERT_NE(body.plane, nullptr);
      if (!on) continue;
      EXPECT_EQ(body.plane->GetVisible(), 1);
      EXPECT_NEAR(body.plane->GetPosition().x, body.world.x, 1e-4f);
      EXPECT_NEAR(body.plane->GetPosition().y, body.world.y, 1e-4f);
      EXPECT_NEAR(body.plane->GetPosition().z, body.world.z, 1e-4f);
      const float* colour = body.plane->GetDiffuse();
      EXPECT_EQ((std::vector<float>{colour[0], colour[1], colour[2]}), (std::vector<float>{0, 0, 1}));
    }
    EXPECT_EQ(b.Draw(), S_OK);
  }
}

// Where a point of the world lies on camera 0's 640 x 480 screen.
float ScreenX(const CManageCamera& camera, const D3DXVECTOR3& at) {
  D3DXMATRIX view, projection, both;
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &camera.eye, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(camera.fov), 640.0f / 480.0f, camera.nearPlane,
                             camera.farPlane);
  D3DXMatrixMultiply(&both, &view, &projection);
  D3DXVECTOR2 screen;
  ProjectToScreen(&screen, &at, &both, 640.0f, 480.0f);
  return screen.x;
}

// Each player's fighter stands on the side of its name and status bars
// (player 1 on the left) from the first frame of the fight, in every game
// type; and holding the direction away from the opponent walks each
// fighter away from it.
TEST_F(BattleRun, EachFighterStandsOnItsStatusSideAndWalksAwayWhenHeldAway) {
  for (const int gameType : {kBattleVersusHuman, kBattleTraining, kBattleArcade}) {
    SCOPED_TRACE(gameType);
    BattleSetup setup;
    setup.gameType = gameType;
    if (gameType == kBattleArcade) setup.controllers[1] = 2;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    CModeBattle& b = runner_.battle();
    ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
    const CManageCamera& camera = b.GetCamera(0);
    const float x0 = ScreenX(camera, b.GetCharacter(0)->position);
    const float x1 = ScreenX(camera, b.GetCharacter(1)->position);
    EXPECT_LT(x0, 320.0f);
    EXPECT_GT(x1, 320.0f);
    if (gameType == kBattleArcade) continue;  // the computer walks as it likes
    const D3DXVECTOR3 from[2] = {b.GetCharacter(0)->position, b.GetCharacter(1)->position};
    // Player 1 holds left, player 2 right: both away.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(runner_.Step(0x4, 0x1), S_OK);
    for (int p = 0; p < 2; ++p) {
      const D3DXVECTOR3 away = from[p] - from[1 - p];
      const D3DXVECTOR3 went = b.GetCharacter(p)->position - from[p];
      EXPECT_GT(D3DXVec3Dot(&went, &away) / D3DXVec3Length(&away), 10.0f) << "player " << p + 1;
    }
    EXPECT_LT(ScreenX(camera, b.GetCharacter(0)->position), ScreenX(camera, b.GetCharacter(1)->position));
  }
}

// The field of view widens with the fighters' distance beyond 60: by 0.2
// degrees a unit (the camera eases toward it by 16 hundredths a frame).
TEST_F(BattleRun, TheFieldOfViewWidensWithTheDistance) {
  for (const float apart : {100.0f, 80.0f}) {
    SCOPED_TRACE(apart);
    ASSERT_EQ(runner_.Start(BattleSetup{}), S_OK);
    CModeBattle& b = runner_.battle();
    for (int p = 0; p < 2; ++p) {
      const D3DXVECTOR3 at(p == 0 ? -apart / 2 : apart / 2, 0.0f, 0.0f);
      b.GetCharacter(p)->SetPosition(&at);
    }
    for (int i = 0; i < 10; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);  // the start's own change is over
    const float before = b.GetCamera(0).fov;
    ASSERT_EQ(runner_.Step(0, 0), S_OK);
    const D3DXVECTOR3 between = b.GetCharacter(1)->position - b.GetCharacter(0)->position;
    const float want = 30.0f + (D3DXVec3Length(&between) - 60.0f) * 0.2f;
    const float aimed = before + (b.GetCamera(0).fov - before) / 0.16f;
    EXPECT_NEAR(aimed, want, 0.01f);
    EXPECT_GT(want, 33.0f);
  }
}

// The training settings word applied to the fighters: with player 1 the
// local side, player 2's fighter is the dummy (and the other way round).
TEST_F(BattleRun, TrainingSettingsGoToTheDummyAndTheLocalFighter) {
  struct Case {
    const char* what;
    TrainingSettings t;
    int chooser;
    // The dummy: control type, computer level, stand, down, up, guard, counter, recovery, rule, bonus.
    int dummy[10];
    // The local fighter: rule, bonus, damage multiplier.
    int localRule, localBonus;
    float localDamage;
  };
  const Case cases[] = {
      {"stands still", {0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"takes its controller's input", {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"crouches", {2, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"jumps", {3, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"computer of level 0", {4, 0, 0, 0, 0, 0, 0, 0}, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"computer of level 2", {6, 0, 0, 0, 0, 0, 0, 0}, 0, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1.0f},
      {"computer of level 3 takes 1.5 times the damage", {7, 0, 0, 0, 0, 0, 0, 0}, 0,
       {1, 3, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1.5f},
      {"guard, counter and recovery", {1, 1, 2, 3, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 1, 2, 3, 0, 0}, 0, 0, 1.0f},
      {"flag E: the local rule", {1, 0, 0, 0, 1, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 1.0f},
      {"flag G: the dummy's rule", {1, 0, 0, 0, 0, 0, 1, 0}, 0, {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 0, 1.0f},
      {"flags E and G: both rule 4", {1, 0, 0, 0, 1, 0, 1, 0}, 0, {0, 1, 0, 0, 0, 0, 0, 0, 4, 0}, 4, 0, 1.0f},
      {"flags F and H: the bonuses", {1, 0, 0, 0, 0, 1, 0, 1}, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 1, 1.0f},
      {"player 2 local: player 1's fighter is the dummy", {7, 3, 1, 2, 0, 1, 0, 0}, 1,
       {1, 3, 0, 0, 0, 3, 1, 2, 0, 0}, 0, 1, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSetup setup;
    setup.gameType = kBattleTraining;
    setup.chooserSide = c.chooser;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    CModeBattle& b = runner_.battle();
    const int word = EncodeBattleSettings(c.t);
    ASSERT_EQ(b.PackSettings(word), S_OK);
    EXPECT_EQ(b.GetLastSettingsWord(), word);
    const int* o = runner_.system().battleOptions;
    EXPECT_EQ((std::vector<int>(o + 1, o + 9)),
              (std::vector<int>{c.t.behaviour, c.t.guard, c.t.recovery, c.t.counter, c.t.flagE, c.t.flagF, c.t.flagG,
                                c.t.flagH}));
    const CCharacter& d = *b.GetCharacter(1 - c.chooser);
    const CCharacter& l = *b.GetCharacter(c.chooser);
    const int got[10] = {d.controlType,   d.computerLevel,  d.standSetting,   d.forcedDown, d.forcedUp,
                         d.guardSetting,  d.counterSetting, d.recoveryChoice, d.ruleMode,   d.powerBonus};
    EXPECT_EQ((std::vector<int>(got, got + 10)), (std::vector<int>(c.dummy, c.dummy + 10)));
    EXPECT_EQ(l.ruleMode, c.localRule);
    EXPECT_EQ(l.powerBonus, c.localBonus);
    EXPECT_FLOAT_EQ(l.damageMultiplier, c.localDamage);
    EXPECT_FLOAT_EQ(d.damageMultiplier, 1.0f);
  }
}

// A training dummy keeps doing what the pause menu shows from the start of
// a battle, and after "fight again" as well: set to jump it jumps again and
// again; set to stand still it stays on the floor.
TEST_F(BattleRun, TheTrainingDummyDoesWhatTheMenuShowsAfterFightAgain) {
  BattleSetup setup;
  setup.gameType = kBattleTraining;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  for (const int behaviour : {3, 0, 3}) {
    SCOPED_TRACE(behaviour);
    // The menu's settings as the menu leaves them when it asks to fight again.
    runner_.system().battleOptions[battle_menu::kOptionDummy] = behaviour;
    runner_.system().battleOptions[battle_menu::kOptionFightAgain] = 1;
    ASSERT_EQ(runner_.Again(), S_OK);
    CModeBattle& b = runner_.battle();
    EXPECT_EQ(runner_.system().battleOptions[battle_menu::kOptionFightAgain], 0);
    ASSERT_TRUE(StepUntilPhase(runner_, CModeBattle::kPhaseFight));
    const CCharacter& dummy = *b.GetCharacter(1);
    int takeOffs = 0;
    bool up = false;
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
      const bool now = dummy.position.y > 0.0f;
      if (now && !up) ++takeOffs;
      up = now;
    }
    if (behaviour == 3)
      EXPECT_GE(takeOffs, 5);
    else
      EXPECT_EQ(takeOffs, 0);
  }
}

// A short scripted battle ends in this digest. A change of the battle's
// order or of any fighter's step shows here first; when the change is
// meant, the new value is the one the test prints.
TEST_F(BattleRun, GoldenDigestOfAShortBattle) {
  BattleSetup setup;
  setup.runtimeSeed = 20261214;
  ASSERT_EQ(runner_.Start(setup), S_OK);
  HRESULT hr = S_OK;
  const std::vector<std::uint64_t> digests = runner_.Run(vq::test::SparringInputs, 900, &hr);
  ASSERT_EQ(hr, S_OK);
  std::printf("golden digest: 0x%016llx\n", static_cast<unsigned long long>(digests.back()));
  EXPECT_EQ(digests.back(), 0xcfa7566bbbf624bcull);
}

}  // namespace
