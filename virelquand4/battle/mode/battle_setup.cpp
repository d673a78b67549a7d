/*
 * Holds the battle's rules as pure functions with no state of their own. They turn menu settings
 * into frame counts and percentages, pack the eight training settings into one int word and back,
 * and move each replay-header byte into its menu range. Each decoding step clamps every field, so
 * a word or header read from a replay can carry no value the menus could not set. The thin
 * wrappers at the end create characters by number and reach their hurt and hit routines.
 */
#include "virelquand4/battle/mode/battle_setup.h"

#include <new>

#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

// low is tested first, so if low were above high the result would be low.
int Limit(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int RoundTimeFrames(int setting) {
  // Computed in 64 bits so that a large setting cannot overflow. Setting 0 gives 1800, which is
  // below 3600, so -1 (no limit). Setting 1 gives 3600 and setting 3 gives 7200. A negative
  // setting gives 0 or less and so also -1.
  const long long frames = (static_cast<long long>(setting) + 1) * 1800;
  return frames < 3600 || frames > 0x7FFFFFFF ? -1 : static_cast<int>(frames);
}

int SpeedPercent(int setting) {
  switch (setting) {
    case 1:
      return 114;
    case 2:
      return 125;
    default:
      return 100;
  }
}

int EncodeBattleSettings(const TrainingSettings& t) {
  // Each field is masked to its width before it is shifted. Behaviour 5, guard 2 and flag F alone
  // give 5 | 0x20 | 0x20000 = 0x20025.
  return (t.behaviour & 0xF) | (t.guard & 0xF) << 4 | (t.counter & 0xF) << 8 | (t.recovery & 0xF) << 12 |
         (t.flagE ? 1 : 0) << 16 | (t.flagF ? 1 : 0) << 17 | (t.flagG ? 1 : 0) << 18 | (t.flagH ? 1 : 0) << 19;
}

TrainingSettings DecodeBattleSettings(int word) {
  TrainingSettings t;
  // Four bits can hold up to 15, so values of 8 to 15 become 7, and guard, counter and recovery
  // values of 4 to 15 become 3.
  t.behaviour = Limit(word & 0xF, 0, 7);
  t.guard = Limit(word >> 4 & 0xF, 0, 3);
  t.counter = Limit(word >> 8 & 0xF, 0, 3);
  t.recovery = Limit(word >> 12 & 0xF, 0, 3);
  t.flagE = word >> 16 & 1;
  t.flagF = word >> 17 & 1;
  t.flagG = word >> 18 & 1;
  t.flagH = word >> 19 & 1;
  return t;
}

// battleOptions: 1 dummy behaviour, 2 guard, 3 recovery, 4 counter, 5 to 8 flags E to H.
int PackBattleSettings(const int* o) {
  // The battleOptions order differs from the word's: option 3 is recovery and option 4 is counter,
  // while the word keeps counter in bits 8-11 and recovery in 12-15. Matching them by field name
  // keeps the two apart.
  TrainingSettings t;
  t.behaviour = Limit(o[1], 0, 7);
  t.guard = Limit(o[2], 0, 3);
  t.recovery = Limit(o[3], 0, 3);
  t.counter = Limit(o[4], 0, 3);
  t.flagE = o[5] ? 1 : 0;
  t.flagF = o[6] ? 1 : 0;
  t.flagG = o[7] ? 1 : 0;
  t.flagH = o[8] ? 1 : 0;
  return EncodeBattleSettings(t);
}

// Only options 1 to 8 are written, and they hold decoded, clamped values. Index 0 and any index
// above 8 are left as they were.
void UnpackBattleSettings(int word, int* o) {
  const TrainingSettings t = DecodeBattleSettings(word);
  o[1] = t.behaviour;
  o[2] = t.guard;
  o[3] = t.recovery;
  o[4] = t.counter;
  o[5] = t.flagE;
  o[6] = t.flagF;
  o[7] = t.flagG;
  o[8] = t.flagH;
}

int ClampGameType(int gameType) { return Limit(gameType, kBattleArcade, kBattleWatch); }
int ClampStage(int stage) { return Limit(stage, 0, kStageCount - 1); }

int CharacterCount(const BattleRules& rules) {
  return rules.characterCount > 0 && rules.characterCount <= kCharacterCount ? rules.characterCount : kCharacterCount;
}

void ClampReplayHeader(ReplayHeader* h, const BattleRules& rules) {
  const int characters = CharacterCount(rules);
  h->gameType = static_cast<BYTE>(ClampGameType(h->gameType));
  for (int p = 0; p < 2; ++p) {
    // The character is clamped first because the colour range is read for that clamped character.
    const int c = Limit(h->setup[kReplayCharacter][p], 0, characters - 1);
    h->setup[kReplayCharacter][p] = static_cast<BYTE>(c);
    h->setup[kReplayVariant][p] = static_cast<BYTE>(Limit(h->setup[kReplayVariant][p], 0, 1));
    // A roster entry with no colour count still allows colour 0.
    const int colours = rules.colourCount[c] > 0 ? rules.colourCount[c] : 1;
    h->setup[kReplayColour][p] = static_cast<BYTE>(Limit(h->setup[kReplayColour][p], 0, colours - 1));
    h->setup[kReplayComputerLevel][p] = static_cast<BYTE>(Limit(h->setup[kReplayComputerLevel][p], 0, 3));
    h->setup[kReplayControl][p] = static_cast<BYTE>(Limit(h->setup[kReplayControl][p], 0, 1));
  }
  h->battleSettings[0] = static_cast<BYTE>(Limit(h->battleSettings[0], 1, 3));
  h->battleSettings[1] = static_cast<BYTE>(Limit(h->battleSettings[1], 0, 3));
  h->stage = static_cast<BYTE>(ClampStage(h->stage));
  // The drawn bit is kept and the low seven bits are clamped to the roster. With 10 characters,
  // 0x8C becomes 0x80 | 9 = 0x89.
  h->music = static_cast<BYTE>((h->music & kReplayMusicDrawn) | Limit(h->music & kReplayMusicIndex, 0, characters - 1));
}

// The caller takes ownership of the returned object and must delete it.
CCharacter* MakeCharacter(int number) { return CreateCharacterObject(number).release(); }

HRESULT JudgeHurt(CCharacter* character, CManageSystem* context, CCharacter* opponent) {
  return character->JudgeHurt(context, opponent);
}

HRESULT ProcessHit(CCharacter* character, CManageSystem* context, CCharacter* opponent) {
  return character->ProcessHit(context, opponent);
}

}  // namespace vq4
