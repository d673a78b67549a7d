#pragma once
// The game's sound manager ("サウンド管理クラス"): sound effects and voices by
// number through the sound bank, numbered music through the stream, the two
// volume settings, and the voice table of "dat/system.dat".
#include <cstddef>

#include "platform/dsound/dsound.h"

class CSoundBank;
class COggMemSource;
class CStreamBuffer;

namespace vq4 {

class CManageSound {
 public:
  static constexpr int kSeCount = 1000;     // effect numbers 1 to 999
  static constexpr int kVoiceCount = 3000;  // voice numbers 1 to 2999 (vq::kVoiceTableSize)
  static constexpr int kVoiceIdBase = 1000;
  // The names of the sounds and the music, by number.
  static constexpr char kSystemFileName[] = "dat/system.dat";
  static constexpr char kSeFormat[] = "wav/se_%03d.wav";
  static constexpr char kVoiceFormat[] = "wav/vo%04d.wav";
  static constexpr char kBgmFormat[] = "bgm/bgm_%03d.ogg";
  // Music: the menus, the battle end, and the battle's own piece for a
  // music index (a character number), which falls back to kBattleFallbackTrack.
  static constexpr int kMenuTrack = 10;
  static constexpr int kEndTrack = 12;
  static constexpr int kBattleFallbackTrack = 20;
  static constexpr int BattleTrack(int musicIndex) { return (musicIndex * 5 + 10) * 2; }

  CManageSound();
  ~CManageSound();
  CManageSound(const CManageSound&) = delete;
  CManageSound& operator=(const CManageSound&) = delete;

  HRESULT Create(HWND window, int musicOn, int effectsOn);
  HRESULT LoadAllSe();
  HRESULT AddSe(int n);
  HRESULT PlaySe(int n);
  HRESULT AddVoice(int n);
  HRESULT PlayVoice(int n);
  HRESULT RemoveVoices();
  // The voice table's value for a voice number (0 where there is none).
  int GetVoiceLength(int n) const;
  // loopKind -1 loops (the battle); other kinds are remembered apart.
  HRESULT PlayBgm(int track, int loopKind);
  HRESULT StopBgm();
  HRESULT SetBgmVolume(int volume);
  HRESULT SetSeVolume(int volume);

  // A volume setting 0 to 100 as DirectSound attenuation. The setting comes
  // from config.dat and may be anything: it is squared in 64 bits and the
  // result never goes below silence.
  static LONG VolumeToAttenuation(int volume) {
    const long long d = 105LL - volume;
    const long long attenuation = -(d * d / 2);
    return attenuation < DSBVOLUME_MIN ? DSBVOLUME_MIN : static_cast<LONG>(attenuation);
  }

  // Fills the voice table from the bytes of "dat/system.dat": false (table
  // untouched) for a file too short for its header or without the magic.
  // Entries are taken as far as the file holds them, whatever its count says.
  static bool ReadVoiceTable(const BYTE* data, std::size_t size, int (&table)[kVoiceCount]);

  bool IsBgmEnabled() const { return bgmEnabled != 0; }
  bool IsSeEnabled() const { return seEnabled != 0; }
  bool IsSeLoaded(int n) const { return n >= 0 && n < kSeCount && seLoaded[n] != 0; }
  bool IsVoicePresent(int n) const { return n >= 0 && n < kVoiceCount && voicePresent[n] != 0; }
  int GetLoopTrack() const { return loopTrack; }
  int GetOtherTrack() const { return otherTrack; }
  CSoundBank* GetBank() const { return bank; }
  CStreamBuffer* GetStream() const { return stream; }

 private:
  HRESULT LoadSystemDat();

  CSoundBank* bank = nullptr;
  COggMemSource* music = nullptr;
  CStreamBuffer* stream = nullptr;
  int bgmEnabled = 0;
  int seEnabled = 0;
  int seVolume = -500;
  int voiceVolume = -200;
  int bgmVolume = 0;
  int seLoaded[kSeCount] = {};
  int voicePresent[kVoiceCount] = {};
  int voiceTable[kVoiceCount] = {};
  int loopTrack = 0;
  int otherTrack = 0;
};

}  // namespace vq4
