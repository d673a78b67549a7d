/*
 * Holds the table from a mode number to a maker of that mode, an optional step that wires the new
 * mode up, and the log line for a failed initialisation. The constructor fills one row for each
 * mode the program has. Find looks a number up by linear search, and SetRow replaces the row with
 * the same number or appends a new one.
 */
#include "virelquand4/game/app/mode_factory.h"

#include <new>

#include "virelquand4/battle/mode/mode_battle.h"
#include "virelquand4/game/app/main_app.h"
#include "virelquand4/game/modes/mode_battle_end.h"
#include "virelquand4/game/modes/mode_battle_ready.h"
#include "virelquand4/game/modes/mode_character_select.h"
#include "virelquand4/game/modes/mode_net_battle.h"
#include "virelquand4/game/modes/mode_option.h"
#include "virelquand4/game/modes/mode_record.h"
#include "virelquand4/game/modes/mode_title_menu.h"

namespace vq4 {

namespace {

template <typename Mode>
CModeBase* Make() {
  // A failed allocation gives null instead of throwing.
  return new (std::nothrow) Mode;
}

// The battle shows the frame loop's measured frames per second.
void GiveBattleFrameRate(CModeBase* mode, const unsigned* framesPerSecond) {
  // In the rows built here only the battle's row carries this step, so the mode passed in is the
  // battle mode.
  static_cast<CModeBattle*>(mode)->SetFrameRateSource(framesPerSecond);
}

}  // namespace

CModeFactory::CModeFactory()
    : rows_{
          {kModeTitleMenu, Make<CModeTitleMenu>, nullptr, "メイン：モード移行：タイトルメニュークラスの初期化に失敗\n"},
          {kModeCharacterSelect, Make<CModeCharacterSelect>, nullptr,
           "メイン：モード移行：キャラクターセレクトクラスの初期化に失敗\n"},
          {kModeBattleReady, Make<CModeBattleReady>, nullptr, "メイン：モード移行：バトル準備クラスの初期化に失敗\n"},
          {kModeBattle, Make<CModeBattle>, GiveBattleFrameRate, "メイン：モード移行：バトルクラスの初期化に失敗\n"},
          {kModeBattleEnd, Make<CModeBattleEnd>, nullptr, "メイン：モード移行：バトル終了クラスの初期化に失敗\n"},
          {kModeOption, Make<CModeOption>, nullptr, "メイン：モード移行：オプションクラスの初期化に失敗\n"},
          {kModeRecord, Make<CModeRecord>, nullptr, "メイン：モード移行：レコード閲覧クラスの初期化に失敗\n"},
          {kModeNetBattle, Make<CModeNetBattle>, nullptr, "メイン：モード移行：ネット対戦クラスの初期化に失敗\n"},
      } {}

const ModeFactoryRow* CModeFactory::Find(int number) const {
  for (const ModeFactoryRow& row : rows_)
    if (row.number == number) return &row;
  // Any number without a row gives null.
  return nullptr;
}

void CModeFactory::SetRow(const ModeFactoryRow& row) {
  for (ModeFactoryRow& r : rows_)
    if (r.number == row.number) {
      // Replacing the row in place keeps one row per number for the rows SetRow adds.
      r = row;
      return;
    }
  rows_.push_back(row);
}

}  // namespace vq4
