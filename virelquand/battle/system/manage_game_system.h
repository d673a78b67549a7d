#pragma once
// The game system manager of this edition ("ゲームシステム管理クラス"): sound
// effects, voices and music by number. It loads every sound effect the
// archives hold, knows which voice files exist, reads the voice lengths of
// "dat/system.dat", and plays through the sound bank and the music manager.
#include <cstddef>

#include "common/files/voice_table.h"
#include "platform/core/win32_types.h"

class CSoundBank;

namespace vq3 {

class CManageMusic;

class CManageGameSystem {
 public:
  static constexpr int kSeCount = 1000;                   // effect numbers 1 to 999
  static constexpr int kVoiceCount = vq::kVoiceTableSize;  // voice numbers 1 to 2999
  static constexpr int kVoiceIdBase = 1000;               // voice n plays as sound n + 1000
  static constexpr char kSystemFileName[] = "dat/system.dat";
  static constexpr char kSeFormat[] = "wav/se_%03d.wav";
  static constexpr char kVoiceFormat[] = "wav/vo%04d.wav";

  CManageGameSystem() = default;
  ~CManageGameSystem();
  CManageGameSystem(const CManageGameSystem&) = delete;
  CManageGameSystem& operator=(const CManageGameSystem&) = delete;

  // musicSwitch and soundSwitch: the settings words 9 and 8 (1 on, anything
  // else off). E_POINTER without a manager or the archive reader, E_FAIL for
  // a missing or foreign "dat/system.dat" (each shown).
  HRESULT Create(CManageMusic* music, CSoundBank* bank, int musicSwitch, int soundSwitch);
  HRESULT LoadAllSe();
  HRESULT AddSe(int n);
  HRESULT PlaySe(int n);
  HRESULT AddVoice(int n);
  HRESULT PlayVoice(int n);
  HRESULT RemoveVoices();
  // repeats -1 loops for ever, 0 plays once.
  HRESULT PlayBgm(int track, int repeats);
  HRESULT StopBgm();

  // After the settings changed: the new bank with its switch (then LoadAllSe),
  // the new music manager with its switch.
  void SetSoundBank(CSoundBank* bank, int soundSwitch);
  void SetMusic(CManageMusic* music, int musicSwitch);

  // Fills the voice lengths from the bytes of "dat/system.dat": false (table
  // untouched) without the magic "sys0" or its 12-byte header. Entries are
  // taken as far as the file holds them, whatever its count says.
  static bool ReadVoiceLengths(const BYTE* data, std::size_t size, int (&lengths)[kVoiceCount]);

  // The length of voice n in battle steps (0 where none is listed).
  int GetVoiceLength(int n) const { return n >= 0 && n < kVoiceCount ? voiceLength[n] : 0; }
  bool HasSe(int n) const { return n >= 0 && n < kSeCount && seFlag[n] != 0; }
  bool HasVoice(int n) const { return n >= 0 && n < kVoiceCount && voiceFlag[n] != 0; }
  int GetIntroTrack() const { return introTrack; }
  int GetLoopTrack() const { return loopTrack; }
  int GetMusicSwitch() const { return musicSwitch; }
  int GetSoundSwitch() const { return soundSwitch; }
  CSoundBank* GetSoundBank() const { return bank; }
  CManageMusic* GetMusic() const { return music; }
  // The story's volume settings: the level sound effects are added at, and
  // the word handed to the music manager with every track.
  void SetSeVolume(int level) { seVolume = level; }
  int GetSeVolume() const { return seVolume; }
  void SetMusicWord(int word) { musicWord = word; }
  int GetMusicWord() const { return musicWord; }

  // Overwritten by the battle in every fight step.
  int state = 1;
  // The record viewer's place in the replay list, kept across its visits.
  int replayListPosition = -1;
  // The voice lengths, read directly by the characters.
  int voiceLength[kVoiceCount] = {};

 private:
  bool SoundOn() const { return soundSwitch == 1 && bank; }

  CManageMusic* music = nullptr;
  CSoundBank* bank = nullptr;
  int musicSwitch = 0;
  int soundSwitch = 0;
  int seVolume = -500;
  int voiceVolume = -200;
  int musicWord = 0;
  int seFlag[kSeCount] = {};
  int voiceFlag[kVoiceCount] = {};
  int introTrack = 0;
  int loopTrack = 0;
};

}  // namespace vq3
