/*
 * Runs the game's sound through one sound bank and one music stream. Create builds both, adds the
 * effect files that g_pExtFile reports to the bank, records which voice files exist, and then
 * loads the voice table from system.dat. Effects sit in the bank under their own number and voices
 * under kVoiceIdBase plus theirs. Music is a single Ogg source at a time, handed to the stream by
 * PlayBgm and freed by StopBgm. The two volume setters also turn music or effects on and off,
 * which the play and add methods check.
 */
#include "virelquand4/game/system/manage_sound.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/core/le_bytes.h"
#include "common/sound/dsound_device.h"
#include "common/files/ext_file.h"
#include "common/files/voice_table.h"
#include "common/core/log.h"
#include "virelquand4/engine/sound/ogg_mem_source.h"
#include "common/sound/sound_bank.h"
#include "virelquand4/engine/sound/stream_buffer.h"

namespace vq4 {

CManageSound::CManageSound() = default;

// Voices leave the bank before the bank is deleted, and StopBgm detaches and frees the music
// before the stream is deleted.
CManageSound::~CManageSound() {
  RemoveVoices();
  StopBgm();
  delete stream;
  delete bank;
}

HRESULT CManageSound::Create(HWND window, int musicOn, int effectsOn) {
  if (!g_pExtFile) {
    WriteLog(1, 1, "サウンド管理クラス：クラス生成：拡張ファイルクラスが無効です。\n");
    return E_POINTER;
  }
  delete bank;
  bank = new (std::nothrow) CSoundBank;
  if (!bank || FAILED(bank->Create(window, 1))) {
    WriteLog(0, 1, "サウンド管理クラス：DirectSound管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  delete stream;
  // When the bank has no device the stream gets nullptr; a failed allocation leaves stream null,
  // which PlayBgm, StopBgm and SetBgmVolume check.
  stream = new (std::nothrow) CStreamBuffer(bank->GetDevice() ? bank->GetDevice()->GetDirectSound() : nullptr);

  // Effects are forced on while LoadAllSe runs, so the found effect files are added even when the
  // player turned effects off; the caller's choices apply only afterwards.
  bgmEnabled = 1;
  seEnabled = 1;
  LoadAllSe();
  bgmEnabled = musicOn;
  seEnabled = effectsOn;

  char name[32];
  // Voices are not loaded here; only their presence is noted, so AddVoice and PlayVoice can refuse
  // numbers that have no file.
  for (int n = 0; n < kVoiceCount; ++n) {
    std::snprintf(name, sizeof(name), kVoiceFormat, n);
    voicePresent[n] = g_pExtFile->Exists(name) ? 1 : 0;
  }
  return LoadSystemDat();
}

HRESULT CManageSound::LoadSystemDat() {
  // Cleared first, so a missing or bad system.dat leaves every voice length at 0.
  std::memset(voiceTable, 0, sizeof(voiceTable));
  ExtFileData system;
  if (!system.Load(kSystemFileName)) {
    WriteLog(1, 1, "システム管理ファイル「system.dat」がありません。\n");
    return E_FAIL;
  }
  if (!ReadVoiceTable(system.data, system.size, voiceTable)) {
    WriteLog(1, 1, "システム管理ファイルが不正です。\n");
    return E_FAIL;
  }
  return S_OK;
}

bool CManageSound::ReadVoiceTable(const BYTE* data, std::size_t size, int (&table)[kVoiceCount]) {
  // The 8-byte header is the magic "sys0", compared without case, followed by a little-endian
  // count; a stored 0xFFFFFFFF reads as -1 and is passed on as 0.
  if (!data || size < 8 || strncasecmp(reinterpret_cast<const char*>(data), "sys0", 4) != 0) return false;
  // This edition's count is signed: a negative one lists nothing.
  const std::int32_t count = static_cast<std::int32_t>(platform::ReadLe32(data + 4));
  vq::ReadVoiceEntries(data + 8, size - 8, count < 0 ? 0u : static_cast<std::uint64_t>(count), table);
  return true;
}

HRESULT CManageSound::LoadAllSe() {
  std::memset(seLoaded, 0, sizeof(seLoaded));
  char name[32];
  for (int n = 0; n < kSeCount; ++n) {
    std::snprintf(name, sizeof(name), kSeFormat, n);
    if (g_pExtFile && g_pExtFile->Exists(name)) {
      seLoaded[n] = 1;
      AddSe(n);
    }
  }
  return S_OK;
}

HRESULT CManageSound::AddSe(int n) {
  // Effect 0 is never added; every refused number returns S_OK, so callers treat it as a no-op.
  if (!seEnabled || n < 1 || n >= kSeCount || !seLoaded[n] || !bank) return S_OK;
  char name[32];
  std::snprintf(name, sizeof(name), kSeFormat, n);
  if (FAILED(bank->Add(name, n, seVolume))) {
    char text[160];
    std::snprintf(text, sizeof(text), "サウンド管理クラス：ＳＥの追加：追加に失敗しました。\n SoundID = %d\n", n);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageSound::PlaySe(int n) {
  // Negative numbers are refused like numbers past the range.
  if (n < 0 || n >= kSeCount || !seLoaded[n] || !bank) return S_OK;
  return FAILED(bank->Play(n)) ? E_FAIL : S_OK;
}

HRESULT CManageSound::AddVoice(int n) {
  if (!seEnabled || n < 1 || n >= kVoiceCount || !voicePresent[n] || !bank) return S_OK;
  char name[32];
  std::snprintf(name, sizeof(name), kVoiceFormat, n);
  // The offset keeps voice ids clear of effect ids 0..999 in the shared bank, so voice 5 becomes
  // id 1005.
  if (FAILED(bank->Add(name, kVoiceIdBase + n, voiceVolume))) {
    char text[160];
    std::snprintf(text, sizeof(text), "サウンド管理クラス：ボイスの追加：音の再生に失敗しました。\n SoundID = %d\n", n);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageSound::PlayVoice(int n) {
  if (n < 0 || n >= kVoiceCount || !voicePresent[n] || !bank) return S_OK;
  return FAILED(bank->Play(kVoiceIdBase + n)) ? E_FAIL : S_OK;
}

HRESULT CManageSound::RemoveVoices() {
  if (!bank) return S_OK;
  for (int n = 0; n < kVoiceCount; ++n)
    if (voicePresent[n]) bank->Remove(kVoiceIdBase + n);
  return S_OK;
}

int CManageSound::GetVoiceLength(int n) const { return n >= 0 && n < kVoiceCount ? voiceTable[n] : 0; }

HRESULT CManageSound::PlayBgm(int track, int loopKind) {
  if (!bgmEnabled) return S_OK;
  // Asking again for the track already remembered under the same kind does nothing; for example, a
  // second PlayBgm(20, -1) returns at once without restarting the music.
  int& remembered = loopKind == -1 ? loopTrack : otherTrack;
  if (track == remembered) return S_OK;
  StopBgm();
  remembered = track;

  char path[32];
  std::snprintf(path, sizeof(path), kBgmFormat, track);
  music = new (std::nothrow) COggMemSource(path);
  if (stream && music) stream->Open(music);
  // Any nonzero loopKind, -1 included, plays looped.
  if (!stream || !music || !stream->Play(loopKind != 0)) {
    WriteLog(1, 1, "サウンド管理クラス：ＢＧＭ再生：音の再生に失敗しました。\n");
    return E_FAIL;
  }
  // Reapplying the stored volume also recomputes bgmEnabled, so a stored 0 switches music off
  // after this track starts.
  return SetBgmVolume(bgmVolume);
}

HRESULT CManageSound::StopBgm() {
  loopTrack = 0;
  otherTrack = 0;
  if (stream) {
    stream->Stop();
    stream->Reset();
  }
  delete music;
  music = nullptr;
  return S_OK;
}

HRESULT CManageSound::SetBgmVolume(int volume) {
  bgmVolume = volume;
  // While the volume is 0, PlayBgm returns at once until a nonzero volume is set.
  bgmEnabled = volume != 0;
  if (stream) stream->SetVolume(VolumeToAttenuation(volume));
  return S_OK;
}

HRESULT CManageSound::SetSeVolume(int volume) {
  seVolume = volume;
  // Volume 0 also stops AddSe and AddVoice from adding anything.
  seEnabled = volume != 0;
  if (bank) bank->SetPlayVolume(VolumeToAttenuation(volume));
  return S_OK;
}

}  // namespace vq4
