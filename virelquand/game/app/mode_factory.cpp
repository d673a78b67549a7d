/*
 * Maps each mode number to the maker that builds its mode and to three log texts: building,
 * stepping and drawing failures. The constructor fills the ten standard rows. CMainApp looks rows
 * up by number to build a mode and to pick the text when its step or draw fails. SetRow lets a
 * caller replace a standard row or add one for a new number.
 */
#include "virelquand/game/app/mode_factory.h"

#include "virelquand/battle/mode/battle_maker.h"
#include "virelquand/game/modes/mode_makers.h"
#include "virelquand/game/story/modes/story_modes.h"

namespace vq3 {

// Each maker builds its mode with new (std::nothrow) and calls its Init with
// the context's arguments.
CModeFactory::CModeFactory()
    : rows_{
          {kModeTitleMenu, &MakeTitleMenu, "メイン：モード移行：タイトルメニュークラスの初期化に失敗\n",
           "メイン：フレームシフト：タイトルメニューのフレームシフトに失敗しました。\n",
           "メイン：描画：タイトルメニューの描画に失敗しました。\n"},
          {kModeCharacterSelect, &MakeCharacterSelect, "メイン：モード移行：キャラクターセレクトクラスの初期化に失敗\n",
           "メイン：フレームシフト：キャラクターセレクトのフレームシフトに失敗しました。\n",
           "メイン：描画：キャラクターセレクトの描画に失敗しました。\n"},
          {kModeBattleReady, &MakeBattleReady, "メイン：モード移行：バトル準備クラスの初期化に失敗\n",
           "メイン：フレームシフト：バトル準備のフレームシフトに失敗しました。\n",
           "メイン：描画：バトル準備の描画に失敗しました。\n"},
          {kModeBattle, &MakeBattle, "メイン：モード移行：バトルクラスの初期化に失敗\n",
           "メイン：フレームシフト：バトルのフレームシフトに失敗しました。\n",
           "メイン：描画：バトルの描画に失敗しました。\n"},
          {kModeBattleEnd, &MakeBattleEnd, "メイン：モード移行：バトル終了クラスの初期化に失敗\n",
           "メイン：フレームシフト：バトル終了のフレームシフトに失敗しました。\n",
           "メイン：描画：バトル終了の描画に失敗しました。\n"},
          {kModeRecord, &MakeRecordViewer, "メイン：モード移行：レコード閲覧クラスの初期化に失敗\n",
           "メイン：フレームシフト：レコード閲覧のフレームシフトに失敗しました。\n",
           "メイン：描画：レコード閲覧の描画に失敗しました。\n"},
          {kModeStaffRoll, &MakeStaffRoll, "メイン：モード移行：スタッフロールクラスの初期化に失敗\n",
           "メイン：フレームシフト：スタッフロールのフレームシフトに失敗しました。\n",
           "メイン：描画：スタッフロールの描画に失敗しました。\n"},
          {kModeTitleLogo, &MakeTitleLogo, "メイン：モード移行：タイトルロゴの初期化に失敗\n",
           "メイン：フレームシフト：サークルロゴのフレームシフトに失敗しました。\n",
           "メイン：描画：サークルロゴの描画に失敗しました。\n"},
          {kModeStory, MakeStoryMode, "メイン：モード移行：ノベルクラスの初期化に失敗\n",
           "メイン：フレームシフト：ノベルモードのフレームシフトに失敗しました。\n",
           "メイン：描画：ノベルモードの描画に失敗しました。\n"},
          {kModeStoryDefeat, MakeStoryDefeatMode, "メイン：モード移行：ノベルバトル敗北クラスの初期化に失敗\n",
           "メイン：フレームシフト：ノベルバトル敗北のフレームシフトに失敗しました。\n",
           "メイン：描画：ノベルバトル敗北の描画に失敗しました。\n"},
      } {}

// Linear search that returns the first row with the number. When the number has no row it returns
// nullptr, and Update and Draw then fall back to their general texts.
const ModeFactoryRow* CModeFactory::Find(int number) const {
  for (const ModeFactoryRow& row : rows_)
    if (row.number == number) return &row;
  return nullptr;
}

// A row with the same number is overwritten whole, maker and texts together. Only an unknown
// number is appended, so repeated calls for one number never add rows.
void CModeFactory::SetRow(const ModeFactoryRow& row) {
  for (ModeFactoryRow& r : rows_)
    if (r.number == row.number) {
      r = row;
      return;
    }
  rows_.push_back(row);
}

}  // namespace vq3
