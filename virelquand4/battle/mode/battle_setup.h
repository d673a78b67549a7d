#pragma once
// The battle's rules as plain arithmetic, apart from any device: game types,
// round time and speed settings, the battle-settings word that replays keep
// per frame, the input word made relative to the facing, the range checks of
// a replay header, and the character classes by number.
#include "platform/core/win32_types.h"
#include "common/replay/replay_file.h"
#include "common/core/screen_facing.h"

namespace vq4 {

class CCharacter;
class CManageSystem;
struct BattleRules;

enum BattleGameType {
  kBattleArcade = 0,
  kBattleVersusComputer = 1,
  kBattleVersusHuman = 2,
  kBattleNetwork = 3,
  kBattleTraining = 4,
  kBattleWatch = 5,
};

// The system manager's replayState.
constexpr int kReplayStateRecording = 1;
constexpr int kReplayStatePlayback = 2;

// The stages "dat/field.dat" holds for the game.
constexpr int kStageCount = 3;

// The high bit of a replay's music byte: the battle drew its music from the
// random table, and its playback takes that draw too (and drops it: the byte
// names the music), so that the table stands where it stood in the battle.
constexpr BYTE kReplayMusicDrawn = 0x80;
constexpr BYTE kReplayMusicIndex = 0x7F;

// (setting + 1) x 1800 frames; below 3600 there is no time limit (-1).
int RoundTimeFrames(int setting);
// 100, 114 or 125 percent for settings 0, 1, 2; 100 for anything else.
int SpeedPercent(int setting);

// The eight training settings of the pause menu (battleOptions 1 to 8).
struct TrainingSettings {
  int behaviour;  // 0 to 7
  int guard;      // 0 to 3
  int counter;    // 0 to 3
  int recovery;   // 0 to 3
  int flagE, flagF, flagG, flagH;
};
// bits 0-3 behaviour, 4-7 guard, 8-11 counter, 12-15 recovery, 16-19 flags E to H.
int EncodeBattleSettings(const TrainingSettings& t);
// Every field kept in the range the menu can set (the word may come from a replay).
TrainingSettings DecodeBattleSettings(int word);
// The same from and into the system manager's battleOptions.
int PackBattleSettings(const int* battleOptions);
void UnpackBattleSettings(int word, int* battleOptions);

// The player's input word as the fighter sees it (both editions' rule).
using vq::RelativeInputWord;

int ClampGameType(int gameType);
int ClampStage(int stage);
// The roster's size (1 to 10).
int CharacterCount(const BattleRules& rules);
// A replay header is outside input: each value is moved into the range the
// menus can set (characters and colours of the roster, variants 0 and 1,
// computer levels 0 to 3, control 0 or 1, wins needed 1 to 3, round-time
// setting 0 to 3, the stages and the music of the roster; the music's
// drawn mark is kept).
void ClampReplayHeader(ReplayHeader* header, const BattleRules& rules);

// The character class of a character number (0, 3 and 5 have their own).
CCharacter* MakeCharacter(int number);
// The hurt judgement and the hit processing of one character against the
// other, the one place the battle reaches them.
HRESULT JudgeHurt(CCharacter* character, CManageSystem* context, CCharacter* opponent);
HRESULT ProcessHit(CCharacter* character, CManageSystem* context, CCharacter* opponent);

}  // namespace vq4
