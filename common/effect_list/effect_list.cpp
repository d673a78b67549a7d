/*
 * Defines the four Japanese log texts of the effect list and bundles them in ListTexts order:
 * deletion from an empty list, deletion of an object not in the list, and the two update failures.
 */
#include "common/effect_list/effect_list.h"

namespace vq {

const char kEffectDeleteEmptyText[] = "エフェクト管理クラス：エフェクトの削除：連結リストが空です。\n";
const char kEffectDeleteMissingText[] =
    "エフェクト管理クラス：エフェクトの削除：削除するオブジェクトは連結リスト内にありません。\n";
const char kEffectUpdateDeleteFailedText[] = "エフェクト管理クラス：更新：オブジェクトの削除に失敗しました。\n";
const char kEffectUpdateFailedText[] = "エフェクト管理クラス：更新：オブジェクトの更新に失敗しました。\n";

const ListTexts kEffectListTexts = {kEffectDeleteEmptyText, kEffectDeleteMissingText, kEffectUpdateDeleteFailedText,
                                    kEffectUpdateFailedText};

}  // namespace vq
