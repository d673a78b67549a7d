/*
 * Rebuilds the music manager and then the sound bank, deleting each old object first, and
 * publishes the new bank in g_pSoundBank only once its Create succeeds.
 */
#include "virelquand/engine/sound/create_sound.h"

#include <new>

#include "common/core/log.h"
#include "common/sound/sound_bank.h"
#include "virelquand/engine/sound/manage_music.h"

namespace vq3 {

CSoundBank* g_pSoundBank = nullptr;

HRESULT CreateSound(HWND window, int musicWord, int soundWord, CManageMusic** music, CSoundBank** bank) {
  WriteLog(0, 0, "・音管理クラスを初期化\n");
  // The old manager is deleted before the new one is made, so on failure *music holds the new,
  // partly set-up object.
  delete *music;
  *music = new (std::nothrow) CManageMusic;
  if (!*music || FAILED((*music)->Create(window, musicWord == 1 ? 1 : 0, 96, DMUS_APATH_DYNAMIC_STEREO))) {
    WriteLog(0, 1, "メイン：初期化：音管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  // The process-wide pointer never outlives the bank it names.
  if (g_pSoundBank == *bank) g_pSoundBank = nullptr;
  delete *bank;
  *bank = new (std::nothrow) CSoundBank;
  if (!*bank || FAILED((*bank)->Create(window, soundWord == 1 ? 1 : 0, 0))) {
    WriteLog(0, 1, "メイン：初期化：サウンド管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  g_pSoundBank = *bank;
  return S_OK;
}

}  // namespace vq3
