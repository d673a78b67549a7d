/*
 * Keeps the records file: "rcd_" and then little-endian words. Loading starts from the defaults
 * and then does one of three things: reads the current file, carries words over from the older
 * layout and saves them, or writes a fresh file. Afterwards the novel record sets the selectable
 * count and highest colours. CountBattle and KeepLastSelection change only the records in memory.
 * SaveRecordFile writes them back.
 */
#include "virelquand/game/system/record_file.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/system/code_point_hooks.h"
#include "common/core/log.h"

namespace vq3 {

namespace {

constexpr std::int32_t kVersionWord = 200;

bool HasMagic(const BYTE* data, std::size_t size, const char* magic) {
  return data && size >= 4 && strncasecmp(reinterpret_cast<const char*>(data), magic, 4) == 0;
}

// The compare is unsigned, so a negative character wraps to a large value and is refused too.
bool IsRow(std::int32_t character) {
  return static_cast<std::uint32_t>(character) < static_cast<std::uint32_t>(kRecordCharacters);
}

void RaiseTo(std::int32_t& word, std::int32_t value) { word = std::max(word, value); }

}  // namespace

RosterLimits& Roster() {
  static RosterLimits roster;
  return roster;
}

// KeepLastSelection stores side s at kRecordLastCharacter + s, so side 1's last character starts
// as 1 and side 0's as 0.
void SetDefaultRecords(RecordFile& records) {
  std::memset(records.word, 0, sizeof records.word);
  records.word[kRecordVersion] = kVersionWord;
  records.word[kRecordLastCharacter + 1] = 1;
}

void BuildRecordImage(const RecordFile& records, BYTE (&image)[kRecordFileSize]) {
  std::memcpy(image, "rcd_", 4);
  for (int i = 0; i < kRecordWords; ++i) platform::WriteLeI32(image + 4 + i * 4, records.word[i]);
}

bool ReadRecordImage(const BYTE* data, std::size_t size, RecordFile& records) {
  if (size < kRecordFileSize || !HasMagic(data, size, "rcd_")) return false;
  for (int i = 0; i < kRecordWords; ++i) records.word[i] = platform::ReadLeI32(data + 4 + i * 4);
  return true;
}

// The old layout keeps the battle count at byte 8 and each row's plays at 32 + 92 x row (row 2 at
// byte 216). The play time is at byte 1884. Every other word keeps its default.
bool TakeOverOldRecords(const BYTE* data, std::size_t size, RecordFile& records) {
  if (size < kOldRecordFileSize || !HasMagic(data, size, "rcd_")) return false;
  records.word[kRecordBattles] = platform::ReadLeI32(data + 8);
  for (int r = 0; r < kRecordCharacters; ++r) records.Row(r, kRowPlayed) = platform::ReadLeI32(data + 32 + 92 * r);
  records.word[kRecordPlayTime] = platform::ReadLeI32(data + 1884);
  return true;
}

HRESULT SaveRecordFile(const RecordFile& records, const char* path) {
  if (!path) return E_FAIL;
  BYTE image[kRecordFileSize];
  BuildRecordImage(records, image);
  // Written beside the old file and renamed over it: a failed write never
  // leaves a damaged record file.
  if (!platform::WriteFileReplacing(path, image, sizeof image)) {
    WriteLog(1, 1, "メイン：レコードの保存：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT LoadRecordFile(RecordFile& records, RosterLimits& roster, const RecordPaths& paths, const CodePointHooks* hooks) {
  SetDefaultRecords(records);
  HRESULT result = kRecordLoaded;
  std::vector<BYTE> data;
  if (platform::FileExists(paths.records)) {
    if (!platform::ReadWholeFile(paths.records, data)) {
      WriteLog(1, 1, "メイン：レコードの読み込み：レコード情報が不正です。\n");
      return E_FAIL;
    }
    // The hook sees the raw bytes before any size or magic check. Whatever it leaves in the buffer
    // is what gets read.
    if (hooks && hooks->recordsLoaded) hooks->recordsLoaded(data.data(), data.size());
    if (data.size() < kRecordFileSize) {
      // Cut short: the game runs on new records and leaves the file alone.
      WriteLog(1, 1, "メイン：レコードの読み込み：レコード情報が不正です。\n");
      result = kRecordShortFile;
    } else if (!ReadRecordImage(data.data(), data.size(), records)) {
      SetDefaultRecords(records);
      WriteLog(1, 1, "メイン：レコードの読み込み：レコード情報が不正です。\n");
      return E_FAIL;
    }
  } else if (!platform::FileExists(paths.oldRecords)) {
    WriteLog(1, 0, "レコードファイルを作成します。\n");
    if (FAILED(SaveRecordFile(records, paths.records))) return E_FAIL;
  } else {
    if (!platform::ReadWholeFile(paths.oldRecords, data)) {
      WriteLog(1, 1, "メイン：レコードの読み込み：旧レコード情報が不正です。\n");
      return E_FAIL;
    }
    if (data.size() < kOldRecordFileSize) {
      // Nothing is taken from a cut file; the new records are made and the old
      // file stays as it is.
      WriteLog(1, 1, "メイン：レコードの読み込み：旧レコード情報が不正です。\n");
      if (FAILED(SaveRecordFile(records, paths.records))) return E_FAIL;
    } else if (!TakeOverOldRecords(data.data(), data.size(), records)) {
      WriteLog(1, 1, "メイン：レコードの読み込み：旧レコード情報が不正です。\n");
      return E_FAIL;
    } else {
      WriteLog(1, 0, "レコードファイルを引き継ぎます。\n");
      // The carried-over words are saved under the new name at once, so the next load takes the
      // current file and not the old one.
      if (FAILED(SaveRecordFile(records, paths.records))) return E_FAIL;
    }
  }
  // This runs only for a loaded or short current file, or for a new file that was saved. The novel
  // record's result is not returned.
  LoadNovelRecord(records, roster, paths.novelRecord);
  return result;
}

// A count above zero in any of the three rows after kRowExtraWon raises the character's highest
// colour from 2 to 3.
void DeriveHighestColours(const RecordFile& records, RosterLimits& roster) {
  for (int c = 0; c < kCharacterCount; ++c) {
    const bool won = records.Row(c, kRowExtraWon + 1) > 0 || records.Row(c, kRowExtraWon + 2) > 0 ||
                     records.Row(c, kRowExtraWon + 3) > 0;
    roster.highestColour[c] = won ? 3 : 2;
  }
}

// Eleven characters are selectable unless the novel record passes the size and magic checks and
// its word 7 (bytes 32 to 35) is -1. A missing path or file is not an error.
HRESULT LoadNovelRecord(const RecordFile& records, RosterLimits& roster, const char* path) {
  roster.selectableCount = 11;
  if (path && platform::FileExists(path)) {
    std::vector<BYTE> data;
    if (!platform::ReadWholeFile(path, data) || data.size() < kNovelRecordSize ||
        !HasMagic(data.data(), data.size(), "nvr_")) {
      WriteLog(1, 1, "ノベルデータファイルの読み込み：データ情報が不正です。\n");
      return E_FAIL;
    }
    if (platform::ReadLeI32(data.data() + 4 + 7 * 4) == -1) roster.selectableCount = kCharacterCount;
  }
  DeriveHighestColours(records, roster);
  return S_OK;
}

// Returns 1 and leaves the records alone for a winner other than 0 or 1, any other game type, or a
// character outside the rows. Returns 0 once the battle is counted.
int CountBattle(RecordFile& records, const BattleInfo& info, const BattleComboStats& stats) {
  const std::int32_t* w = info.word;
  const std::int32_t winner = w[kInfoWinner];
  const std::int32_t type = w[kInfoGameType];
  if ((winner != 0 && winner != 1) || (type != kGameArcade && type != kGameVersusComputer && type != kGameVersusHuman))
    return 1;
  const std::int32_t character[2] = {w[kInfoCharacter], w[kInfoCharacter + 1]};
  // The characters index the rows: a battle of characters outside them is not counted.
  if (!IsRow(character[0]) || !IsRow(character[1])) return 1;

  CountUp(records.word[kRecordBattles]);
  if (type == kGameVersusHuman) {
    CountUp(records.Row(character[0], kRowPlayed));
    CountUp(records.Row(character[1], kRowPlayed));
    // With characters {4, 7} and winner 1, row 7 counts a win in column kRowWinsAgainst + 4.
    CountUp(records.Row(character[winner], kRowWinsAgainst + character[1 - winner]));
    for (int side = 0; side < 2; ++side) {
      RaiseTo(records.Row(character[side], kRowComboHits), stats.hits[1 - side]);
      RaiseTo(records.Row(character[side], kRowComboDamage), stats.damage[1 - side]);
    }
    return 0;
  }
  // Any value other than 1 counts as side 0, and only that side's character is recorded.
  const int human = w[kInfoHumanSide] == 1 ? 1 : 0;
  const int humanCharacter = character[human];
  // A play is counted only at course step 0. Later steps only raise the combo maxima.
  if (w[kInfoCourseStep] == 0) CountUp(records.Row(humanCharacter, kRowPlayed));
  RaiseTo(records.Row(humanCharacter, kRowComboHits), stats.hits[1 - human]);
  RaiseTo(records.Row(humanCharacter, kRowComboDamage), stats.damage[1 - human]);
  return 0;
}

void KeepLastSelection(RecordFile& records, int side, int character, int colour, int variant) {
  records.word[kRecordLastCharacter + side] = character;
  records.word[kRecordLastColour + side] = colour;
  records.word[kRecordLastVariant + side] = variant;
}

}  // namespace vq3
