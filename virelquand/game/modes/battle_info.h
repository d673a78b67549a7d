#pragma once
// What the application hands from mode to mode: the 115 words of BattleInfo
// (game type, the two sides, the arcade course, the rules, the last battle's
// result) and the 13 words of TrainingState kept between training battles.
#include <cstdint>

namespace vq3 {

constexpr int kBattleInfoWords = 115;
constexpr int kTrainingStateWords = 13;

// Word numbers of BattleInfo.
enum BattleInfoWord {
  kInfoGameType = 0,
  kInfoCharacter = 51,  // 51 player 0, 52 player 1
  kInfoKind = 53,       // control kind: 53, 54
  kInfoVariant = 55,    // 55, 56
  kInfoColour = 57,     // 57, 58
  kInfoOpponentOrder = 59,  // 13 words: the arcade opponents of course steps 0..12
  kInfoStageOrder = 72,     // 13 words: their stages (9: random)
  kInfoHumanSide = 85,
  kInfoCourseStep = 86,  // arcade course step; battle counter in versus human
  kInfoRounds = 87,
  kInfoSecondWinLimit = 88,
  kInfoStage = 89,
  kInfoMusic = 90,
  kInfoWinner = 91,
  kInfoWinnerLifeMax = 92,
  kInfoWinnerLifeLeft = 93,
  kInfoLastRoundLifeMax = 94,
  kInfoLastRoundLifeLeft = 95,
  kInfoComboHitsRound = 97,
  kInfoComboHitsBattle = 98,
  kInfoComboDamageRound = 99,
  kInfoComboDamageBattle = 100,
  kInfoRoundFrames = 101,
  kInfoBattleFrames = 102,
  kInfoLevel = 103,
  kInfoEffectFlags = 104,
  kInfoLife = 105,
  kInfoSpeed = 106,
  kInfoStrength = 107,  // 107, 108
  kInfoDemo = 109,
  kInfoContinues = 110,
  kInfoCourseFrames = 111,
  kInfoReplayState = 112,
  kInfoStoryScenario = 113,
  kInfoStoryLabel = 114,
};

// Game types (word 0).
enum GameType {
  kGameArcade = 0,
  kGameVersusComputer = 1,
  kGameVersusHuman = 2,
  kGameTraining = 3,
  kGameWatch = 4,
  kGameStory = 7,
};

// Control kinds (words 53 and 54): 0 a player; 1 a player chooses, the
// computer or the training partner plays; 2 the computer, chosen by the
// course, chance or the story.
enum ControlKind { kKindPlayer = 0, kKindChosen = 1, kKindComputer = 2 };

// Strengths (words 107 and 108).
enum Strength { kStrengthOrdinary = 0, kStrengthTenth = 2, kStrengthExtra = 3 };

// Replay states (word 112).
enum ReplayState { kReplayRecord = 1, kReplayPlayBack = 2 };

// The opponent list ends here.
constexpr std::int32_t kCourseEnd = 9999;

struct BattleInfo {
  std::int32_t word[kBattleInfoWords];
};

// Words 5 and 6 start at 1; word 9 asks for the same training battle again.
enum TrainingWord { kTrainingRestart = 9 };

struct TrainingState {
  std::int32_t word[kTrainingStateWords];
};

// TrainingState as the application starts with it.
inline TrainingState InitialTrainingState() {
  TrainingState t{};
  t.word[5] = 1;
  t.word[6] = 1;
  return t;
}

}  // namespace vq3
