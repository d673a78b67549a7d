/*
 * Create checks the music manager, the sound bank and the archive reader, stores them with their
 * switches, registers every sound effect file the archives hold with the bank, marks which voice
 * files exist and then fills the voice lengths from "dat/system.dat". Sound effects enter the bank
 * while loading, but voices are only flagged: AddVoice must register one before PlayVoice can play
 * it, and RemoveVoices, also run by the destructor, drops every flagged voice id from the bank.
 * PlayBgm remembers the looping and the non-looping track separately, so asking again for the
 * track already playing does nothing until StopBgm clears both.
 */
#include "virelquand/battle/system/manage_game_system.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "common/sound/sound_bank.h"
#include "platform/core/le_bytes.h"
#include "virelquand/engine/sound/manage_music.h"

namespace vq3 {

CManageGameSystem::~CManageGameSystem() { RemoveVoices(); }

HRESULT CManageGameSystem::Create(CManageMusic* musicManager, CSoundBank* soundBank, int musicOn, int soundOn) {
  if (!musicManager) {
    WriteLog(1, 1, "ゲームシステム管理クラス：クラス生成：音管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!soundBank) {
    WriteLog(1, 1, "ゲームシステム管理クラス：クラス生成：サウンド管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!g_pExtFile) {
    WriteLog(1, 1, "ゲームシステム管理クラス：クラス生成：拡張ファイルクラスが無効です。\n");
    return E_POINTER;
  }
  music = musicManager;
  bank = soundBank;
  musicSwitch = musicOn;
  soundSwitch = soundOn;
  state = 1;
  // This runs after the bank and the sound switch are stored, because AddSe registers nothing
  // unless both are set.
  LoadAllSe();

  char name[32];
  for (int n = 0; n < kVoiceCount; ++n) {
    std::snprintf(name, sizeof name, kVoiceFormat, n);
    // Only the flag is set here; the voice's sound is loaded later, one at a time, by AddVoice.
    voiceFlag[n] = g_pExtFile->Exists(name) ? 1 : 0;
  }

  ExtFileData system;
  if (!system.Load(kSystemFileName)) {
    WriteLog(1, 1, "システム管理ファイル「system.dat」がありません。\n");
    return E_FAIL;
  }
  // A failure here still leaves the sound effects registered and the voice flags set.
  if (!ReadVoiceLengths(system.data, system.size, voiceLength)) {
    WriteLog(1, 1, "システム管理ファイルが不正です。\n");
    return E_FAIL;
  }
  return S_OK;
}

bool CManageGameSystem::ReadVoiceLengths(const BYTE* data, std::size_t size, int (&lengths)[kVoiceCount]) {
  // Magic, the staff roll's offset (not read here), the count, the entries.
  if (!data || size < 12 || strncasecmp(reinterpret_cast<const char*>(data), "sys0", 4) != 0) return false;
  // The entry count is the little-endian word in bytes 8 to 11, and the entries start at byte 12.
  vq::ReadVoiceEntries(data + 12, size - 12, platform::ReadLe32(data + 8), lengths);
  return true;
}

HRESULT CManageGameSystem::LoadAllSe() {
  // The flags are cleared first, so a second run after SetSoundBank keeps only the files the
  // archives hold now.
  std::memset(seFlag, 0, sizeof seFlag);
  char name[32];
  for (int n = 0; n < kSeCount; ++n) {
    std::snprintf(name, sizeof name, kSeFormat, n);
    // The archive reader is checked again because this can be called outside Create.
    if (g_pExtFile && g_pExtFile->Exists(name)) {
      seFlag[n] = 1;
      AddSe(n);
    }
  }
  return S_OK;
}

HRESULT CManageGameSystem::AddSe(int n) {
  // A skipped effect returns S_OK, so sound being off or a missing file is not treated as an
  // error.
  if (!SoundOn() || n < 1 || n >= kSeCount || !seFlag[n]) return S_OK;
  char name[32];
  std::snprintf(name, sizeof name, kSeFormat, n);
  if (FAILED(bank->Add(name, n, seVolume))) {
    char text[160];
    std::snprintf(text, sizeof text, "ゲームシステム管理クラス：ＳＥの追加：追加に失敗しました。\n SoundID = %d\n", n);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageGameSystem::PlaySe(int n) {
  // A negative number plays nothing, like one past the range.
  if (n < 0 || n >= kSeCount || !seFlag[n] || !bank) return S_OK;
  return FAILED(bank->Play(n)) ? E_FAIL : S_OK;
}

HRESULT CManageGameSystem::AddVoice(int n) {
  if (!SoundOn() || n < 1 || n >= kVoiceCount || !voiceFlag[n]) return S_OK;
  char name[32];
  std::snprintf(name, sizeof name, kVoiceFormat, n);
  // Voice n is registered under n + 1000, for example voice 25 as 1025, above every effect number
  // (at most 999).
  if (FAILED(bank->Add(name, kVoiceIdBase + n, voiceVolume))) {
    char text[160];
    std::snprintf(text, sizeof text, "ゲームシステム管理クラス：ボイスの追加：音の再生に失敗しました。\n SoundID = %d\n",
                  n);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageGameSystem::PlayVoice(int n) {
  if (n < 0 || n >= kVoiceCount || !voiceFlag[n] || !bank) return S_OK;
  return FAILED(bank->Play(kVoiceIdBase + n)) ? E_FAIL : S_OK;
}

HRESULT CManageGameSystem::RemoveVoices() {
  if (!bank) return S_OK;
  for (int n = 0; n < kVoiceCount; ++n)
    if (voiceFlag[n]) bank->Remove(kVoiceIdBase + n);
  return S_OK;
}

HRESULT CManageGameSystem::PlayBgm(int track, int repeats) {
  if (musicSwitch != 1 || !music) return S_OK;
  // repeats of -1 selects the loop track and any other value the intro track; for example,
  // PlayBgm(5, -1) twice starts the music only once.
  int& playing = repeats == -1 ? loopTrack : introTrack;
  if (track == playing) return S_OK;
  playing = track;
  wchar_t name[40];
  // A plain file beside the archives, named by the track.
  std::swprintf(name, sizeof name / sizeof name[0], L"wav/bgm_%03d.wav", track);
  // A repeats of -1 becomes 0xFFFFFFFF as a DWORD.
  if (FAILED(music->Play(name, 1, static_cast<DWORD>(repeats), 0, 0, 0, musicWord))) {
    WriteLog(1, 1, "ゲームシステム管理クラス：ＢＧＭ再生：音の再生に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageGameSystem::StopBgm() {
  // Zeroing both lets the next PlayBgm of the same track start it again.
  introTrack = 0;
  loopTrack = 0;
  return music ? music->Stop() : S_OK;
}

// Nothing is registered with the new bank here, so LoadAllSe has to follow before effects play.
void CManageGameSystem::SetSoundBank(CSoundBank* soundBank, int soundOn) {
  bank = soundBank;
  soundSwitch = soundOn;
}

void CManageGameSystem::SetMusic(CManageMusic* musicManager, int musicOn) {
  music = musicManager;
  musicSwitch = musicOn;
}

}  // namespace vq3
