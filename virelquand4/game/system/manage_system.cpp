/*
 * Holds the game-wide state and its managers. Init copies the config block, creates the input,
 * sound, replay and net managers in that order, loads the record file, and then seeds the rules
 * and both sides from config words and the last saved selection. FrameShift runs once per frame:
 * it updates input and, during a net battle, swaps the local input word for the peer's.
 * UpdateRecord counts a finished battle into the record rows and saves them. SaveRecord writes by
 * replacement, and the destructor saves once more, but only when LoadRecord has succeeded.
 */
#include "virelquand4/game/system/manage_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "common/replay/manage_replay.h"
#include "common/core/log.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/roster.h"

namespace vq4 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }
void Progress(const char* text) { WriteLog(0, 0, text); }

}  // namespace

// Every member starts zeroed; the records get their defaults and recordCursor is -1.
CManageSystem::CManageSystem() {
  std::memset(&settings, 0, sizeof settings);
  std::memset(&rules, 0, sizeof rules);
  std::memset(characterSlots, 0, sizeof characterSlots);
  gameType = 0;
  std::memset(sides, 0, sizeof sides);
  stage = 0;
  musicSetting = 0;
  computerLevel = 0;
  roundTime = 0;
  courseStage = 0;
  sideCount = 0;
  chooserSide = 0;
  winsNeeded = 0;
  std::memset(&battleResult, 0, sizeof battleResult);
  std::memset(battleStats, 0, sizeof battleStats);
  continueCount = 0;
  replayState = 0;
  demo = 0;
  netBattle = 0;
  storyFlag = 0;
  std::memset(battleOptions, 0, sizeof battleOptions);
  std::memset(savedBattleOptions, 0, sizeof savedBattleOptions);
  SetDefaultRecords(records);
  recordCursor = -1;
}

void CManageSystem::ClearBattleContext() {
  // Only the pointers are dropped here; nothing is deleted.
  cameras_[0] = cameras_[1] = nullptr;
  activeCamera_ = nullptr;
  attacks_[0] = attacks_[1] = nullptr;
  effects_[0] = effects_[1] = nullptr;
  systemEffects_ = nullptr;
  backgroundEffects_ = nullptr;
  field_ = nullptr;
}

CManageSystem::~CManageSystem() {
  // recordLoaded_ is set only by a successful LoadRecord, so a record file that failed to load is
  // not overwritten with defaults at shutdown.
  if (recordLoaded_) SaveRecord();
  delete net;
  net = nullptr;
  delete replay;
  replay = nullptr;
  delete input;
  input = nullptr;
  delete sound;
  sound = nullptr;
}

HRESULT CManageSystem::Init(HWND window, HINSTANCE instance, const ConfigBlock* config) {
  if (!config) return E_POINTER;
  // w points into the member copy, not into the caller's block.
  settings = *config;
  const std::int32_t* w = settings.word;

  Progress("・入力管理クラスを初期化\n");
  input = new CManageInput;
  if (FAILED(input->Create(window, instance, FALSE, TRUE))) {
    Silent("全体管理：初期化：入力管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  // Each player's key assignment starts at its first key word in the settings.
  input->SetAssignment(0, &w[kConfigPlayer1Keys]);
  input->SetAssignment(1, &w[kConfigPlayer2Keys]);
  input->Update(0);

  Progress("・サウンド管理クラスを初期化\n");
  sound = new CManageSound;
  // A nonzero volume word means that part of the sound starts enabled.
  if (FAILED(sound->Create(window, w[kConfigBgmVolume] != 0, w[kConfigSeVolume] != 0))) {
    Silent("全体管理：初期化：サウンド管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  sound->SetSeVolume(w[kConfigSeVolume]);
  sound->SetBgmVolume(w[kConfigBgmVolume]);

  replay = new CManageReplay;

  net = new CManageNet;
  // netOptions_ must be set before Init, because it is read only here.
  net->SetNetInfoPath(netOptions_.netInfoPath);
  net->SetBindAddress(netOptions_.bindAddress);
  net->SetTiming(netOptions_.timing);
  if (FAILED(net->Init())) {
    Silent("全体管理：初期化：ネット管理クラスの生成に失敗しました。\n");
    return E_FAIL;
  }

  // An early failure leaves the managers created so far in place; the destructor deletes them.
  if (FAILED(LoadRecord())) return E_FAIL;

  rules.characterCount = kCharacterCount;
  rules.gameSpeed = w[kConfigGameSpeed];
  rules.effectFlags = w[kConfigEffectFlags];
  gameType = 0;
  stage = records.lastStage;
  musicSetting = 0;
  computerLevel = w[kConfigComputerLevel];
  roundTime = w[kConfigRoundTime];
  winsNeeded = w[kConfigWinsNeeded];
  sideCount = 2;
  chooserSide = 0;
  std::memset(&battleResult, 0, sizeof battleResult);
  continueCount = 0;
  for (int s = 0; s < 2; ++s) {
    sides[s].index = s;
    sides[s].controller = s == 0 ? 0 : 2;
    // The stage and the sides come from the records, which LoadRecord has already checked against
    // the roster.
    sides[s].character = records.lastSelection[s][0];
    sides[s].variant = records.lastSelection[s][1];
    sides[s].colour = records.lastSelection[s][2];
    sides[s].spare = 0;
  }
  demo = 0;
  netBattle = 0;
  replayState = 1;
  storyFlag = 0;
  for (int i = 0; i < kCharacterCount; ++i) characterSlots[i] = CharacterSlot{i, {0, 0, 0}};
  for (int i = 0; i <= 9; ++i) battleOptions[i] = 0;
  battleOptions[12] = 0;
  battleOptions[5] = 1;
  battleOptions[6] = 1;
  return S_OK;
}

HRESULT CManageSystem::FrameShift(int elapsedMs) {
  if (!input || !net) return E_FAIL;
  if (FAILED(input->Update(elapsedMs))) {
    Silent("全体管理：フレームシフト：入力管理クラスの更新に失敗しました。\n");
    return E_FAIL;
  }
  // Returning 1 is a success code distinct from S_OK that tells the caller the net sync was lost.
  if (!net->battleActive) {
    // The sender gave up by itself: the peer went silent while no step waited.
    if (net->TakeSyncLost()) {
      Silent("全体管理：フレームシフト：ネット対戦の同期に失敗しました。\n");
      return 1;
    }
    return S_OK;
  }
  std::int32_t own = input->GetInputWord(chooserSide);
  // The challenged machine plays side 0 and the other plays side 1; the remote word always goes to
  // the opposite side. For example, with kLinkChallenged the own word goes to side 0 and the
  // remote word to side 1.
  int ownSide = net->linkState == CManageNet::kLinkChallenged ? 0 : 1;
  std::int32_t ownWord = 0, remoteWord = 0;
  // Any result other than S_OK, including other success codes, counts as a lost sync and stops it.
  if (net->ExchangeInput(own, &ownWord, &remoteWord) != S_OK) {
    Silent("全体管理：フレームシフト：ネット対戦の同期に失敗しました。\n");
    net->StopSync();
    return 1;
  }
  if (FAILED(input->SetInputWord(ownSide, static_cast<WORD>(ownWord))) ||
      FAILED(input->SetInputWord(1 - ownSide, static_cast<WORD>(remoteWord))))
    return E_FAIL;
  return S_OK;
}

HRESULT CManageSystem::UpdateRecord(const RoundStats* const* stats) {
  if (!stats || !stats[0] || !stats[1]) {
    WriteLog(1, 1, "レコードの更新：バトル結果構造体に NULL を指定しました。\n");
    return E_POINTER;
  }
  // Returning 1 records and saves nothing: the winner must be 0 or 1 and gameType 0..2.
  if (static_cast<unsigned>(battleResult.winner) > 1u || static_cast<unsigned>(gameType) > 2u) return 1;
  // Sides and characters index the rows; a value no mode sets is not recorded.
  if (static_cast<unsigned>(chooserSide) > 1u) return 1;
  for (const SideSelection& s : sides)
    if (static_cast<unsigned>(s.character) >= static_cast<unsigned>(kRecordCharacters)) return 1;

  // Every recorded battle counts here before the mode-specific counting.
  CountUp(records.battles);
  const int c = chooserSide;
  const int o = 1 - c;
  // Rows are indexed by the character on a side; takeBest raises the best combo count and damage
  // of one row from the other side's stats.
  auto row = [this](int side) { return records.rows[sides[side].character]; };
  auto takeBest = [](std::int32_t* r, const RoundStats* s) {
    r[kRowBestComboCount] = std::max(r[kRowBestComboCount], s->bestComboCount);
    r[kRowBestComboDamage] = std::max(r[kRowBestComboDamage], s->bestComboDamage);
  };
  if (gameType == 0 || gameType == 1) {
    // An arcade course counts once, at its first battle; against the
    // computer every battle was chosen anew on character select (there the
    // course stage counts the battles ended).
    if (gameType == 1 || courseStage == 0) CountUp(row(c)[kRowPlayed]);
    takeBest(row(c), stats[o]);
  } else {
    // In gameType 2 both characters count as played, whoever chose.
    CountUp(row(0)[kRowPlayed]);
    CountUp(row(1)[kRowPlayed]);
    // The winner's row counts the win in the column of the character it beat.
    const int winner = battleResult.winner;
    // For example, when side 1 wins against character 3 on side 0, side 1's character row gains
    // one in column kRowWinsAgainst + 3.
    CountUp(row(winner)[kRowWinsAgainst + sides[1 - winner].character]);
    takeBest(row(c), stats[o]);
    takeBest(row(o), stats[c]);
  }
  // The file is saved after every battle that was counted.
  if (FAILED(SaveRecord())) {
    Silent("メイン：レコードファイルの保存に失敗\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageSystem::SaveRecord() {
  BYTE image[kRecordFileSize];
  BuildRecordImage(records, image);
  // Written beside the old file and renamed over it, so a failed write
  // never leaves a damaged record file.
  if (!platform::WriteFileReplacing(recordPath_, image, sizeof image)) {
    WriteLog(1, 1, "メイン：レコードの保存：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageSystem::LoadRecord() {
  // Defaults come first, so a missing file is created from them and a bad one is reset to them.
  SetDefaultRecords(records);
  if (!platform::FileExists(recordPath_)) {
    Progress("レコードファイルを作成します。\n");
    if (FAILED(SaveRecord())) return E_FAIL;
  } else {
    std::vector<BYTE> data;
    // A file shorter than the records is as damaged as one with a bad magic.
    if (!platform::ReadWholeFile(recordPath_, data) || !ReadRecordImage(data.data(), data.size(), records)) {
      SetDefaultRecords(records);
      WriteLog(1, 1, "メイン：レコードの読み込み：レコード情報が不正です。\n");
      return E_FAIL;
    }
  }
  // InitRoster must run before the check, because the check reads rules.selectable and
  // rules.colourCount.
  InitRoster();
  ValidateLastSelection();
  recordLoaded_ = 1;
  return S_OK;
}

HRESULT CManageSystem::InitRoster() {
  for (int i = 0; i < kCharacterCount; ++i) {
    // Every character gets kDefaultColourCount colours, whether it is selectable or not.
    rules.selectable[i] = IsDefaultRosterCharacter(i) ? 1 : 0;
    rules.colourCount[i] = kDefaultColourCount;
  }
  return S_OK;
}

void CManageSystem::ValidateLastSelection() {
  for (int s = 0; s < 2; ++s) {
    std::int32_t* sel = records.lastSelection[s];
    // Only a character the roster fields: the selection names its pictures and voices.
    if (static_cast<unsigned>(sel[0]) >= static_cast<unsigned>(kCharacterCount) || !rules.selectable[sel[0]])
      sel[0] = s == 0 ? 0 : 1;
    if (static_cast<unsigned>(sel[1]) > 1u) sel[1] = 0;
    if (static_cast<unsigned>(sel[2]) >= static_cast<unsigned>(rules.colourCount[sel[0]])) sel[2] = 0;
  }
}

}  // namespace vq4
