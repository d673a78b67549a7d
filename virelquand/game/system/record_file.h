#pragma once
// The records of this edition: "record2.dat" (the magic "rcd_" and 700
// little-endian words: battles, 20 character rows of 33 words, the last
// selections and the play time), the take-over of the older "record.dat",
// the story record's share in what can be selected, and the counting of a
// finished battle.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"

namespace vq3 {

struct BattleInfo;
struct CodePointHooks;

constexpr int kRecordWords = 700;
constexpr std::size_t kRecordFileSize = 4 + kRecordWords * 4;  // 2804 bytes
constexpr std::size_t kOldRecordFileSize = 1888;                 // what the take-over reads of "record.dat"
constexpr std::size_t kNovelRecordSize = 4 + 200 * 4;            // the story record's magic and words
constexpr int kRecordCharacters = 20;
constexpr int kRecordRowWords = 33;
constexpr int kCharacterCount = 13;  // characters of the cast
constexpr const char* kRecordFileName = "record2.dat";
constexpr const char* kOldRecordFileName = "record.dat";
constexpr const char* kNovelRecordFileName = "savedata/nvrecord.dat";

// Word numbers of the records block.
enum RecordWord {
  kRecordVersion = 0,
  kRecordBattles = 1,
  kRecordFirstRow = 2,
  kRecordLastCharacter = 662,  // 662 player 0, 663 player 1
  kRecordLastStage = 664,
  kRecordPlayTime = 665,
  kRecordLastVariant = 676,  // 676, 677
  kRecordLastColour = 678,   // 678, 679
};

// Words of a character row.
enum RecordRowWord {
  kRowPlayed = 0,
  kRowWinsAgainst = 1,  // 20 words: versus-human wins against character 0..19
  kRowComboHits = 21,
  kRowComboDamage = 22,
  kRowExtraBeaten = 23,  // 5 words: beaten as the arcade extra opponent at level 0..4
  kRowExtraWon = 28,     // 5 words: the arcade extra battle won at level 0..4
};

struct RecordFile {
  std::int32_t word[kRecordWords];
  std::int32_t& Row(int character, int rowWord) { return word[kRecordFirstRow + character * kRecordRowWords + rowWord]; }
  std::int32_t Row(int character, int rowWord) const {
    return word[kRecordFirstRow + character * kRecordRowWords + rowWord];
  }
};

// How many characters can be chosen and the highest colour index of each
// (derived from the records and the story record; shared by the modes).
struct RosterLimits {
  int selectableCount = 11;
  int highestColour[kCharacterCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
};
// The process-wide values.
RosterLimits& Roster();

// One more of a count; a count already at the largest value stays there.
inline void CountUp(std::int32_t& count) {
  if (count < INT32_MAX) ++count;
}

// The values of a new file: version 200, player 1's last character 1, all else 0.
void SetDefaultRecords(RecordFile& records);

void BuildRecordImage(const RecordFile& records, BYTE (&image)[kRecordFileSize]);
// False (records untouched) for an image shorter than the file or without the
// magic "rcd_" (letter case ignored).
bool ReadRecordImage(const BYTE* data, std::size_t size, RecordFile& records);
// Takes the battle count, the 20 play counts and the play time of an older
// "record.dat" image; false (records untouched) for a short or foreign one.
bool TakeOverOldRecords(const BYTE* data, std::size_t size, RecordFile& records);

// What loading found.
enum RecordLoad {
  kRecordLoaded = 0,      // read, made new or taken over (and saved)
  kRecordShortFile = 1,   // refused with the box: the records are the new ones, the file is kept as it is
};

struct RecordPaths {
  const char* records = kRecordFileName;
  const char* oldRecords = kOldRecordFileName;
  const char* novelRecord = kNovelRecordFileName;
};

// Reads "record2.dat", takes over "record.dat" when only that exists, makes a
// new file when neither does, then derives the roster limits. 0 or 1
// (RecordLoad), or E_FAIL after a shown box (a foreign file, a failed save).
HRESULT LoadRecordFile(RecordFile& records, RosterLimits& roster, const RecordPaths& paths = {},
                       const CodePointHooks* hooks = nullptr);
// Replaces "record2.dat" whole or not at all; 0, or E_FAIL after a shown box.
HRESULT SaveRecordFile(const RecordFile& records, const char* path = kRecordFileName);

// The roster limits from the story record and the records: 13 characters when
// the story record's word 7 is -1, else 11; a highest colour of 3 for the
// characters that won the extra battle at level 1 to 3. E_FAIL after a shown
// box for a foreign or short story record (the colours are then left alone).
HRESULT LoadNovelRecord(const RecordFile& records, RosterLimits& roster, const char* path = kNovelRecordFileName);
void DeriveHighestColours(const RecordFile& records, RosterLimits& roster);

// The largest combo each side received in a battle, in hits and in damage.
struct BattleComboStats {
  std::int32_t hits[2] = {0, 0};
  std::int32_t damage[2] = {0, 0};
};

// Counts a finished battle: 1 when it is not counted (no winner, a game type
// other than arcade and the two versus kinds, a character outside the rows),
// else 0 with the records changed; the caller saves them.
int CountBattle(RecordFile& records, const BattleInfo& info, const BattleComboStats& stats);

// The selections of a side (character, colour, variant) kept as the last ones.
void KeepLastSelection(RecordFile& records, int side, int character, int colour, int variant);

// The last chosen stage for the select screen's stage list: 0..8 as chosen
// and 9 for "random"; a value the game never stores is brought into 0..9.
inline std::int32_t RememberedStage(const RecordFile& records) {
  const std::int32_t stage = records.word[kRecordLastStage];
  return stage < 0 ? 0 : stage > 9 ? 9 : stage;
}

}  // namespace vq3
