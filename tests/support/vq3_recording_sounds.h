#pragma once
// A sound bank of the earlier edition that is never mixed (DirectSound's
// manual mixing), so that a sound the game starts stays playing until the
// test stops it, and what started can be read back by number: the sound
// effects and voices asked for are served as short tones, and a game system
// is made over the bank from them. The hurt judgement's tests and the attack
// classes' tests hear through it.
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/sound_writers.h"
#include "platform/dsound/dsound.h"
#include "tests/support/test_archive.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/sound/manage_music.h"

namespace vq3::test {

// A mono 16-bit tone of `frames` samples at 22050 Hz as a wave file.
inline std::vector<std::uint8_t> ToneWave(int frames = 2000) {
  return writers::BuildWave(1, 22050, 16, writers::PcmBytes(writers::ToneSamples(1, 22050, frames, 440.0)));
}

class RecordingSoundBank {
 public:
  // The sound effect numbers and voice numbers it serves and listens for;
  // each is a tone of `toneFrames` samples.
  explicit RecordingSoundBank(std::vector<int> sounds, std::vector<int> voices = {}, int toneFrames = 2000)
      : sounds_(std::move(sounds)), voices_(std::move(voices)), toneFrames_(toneFrames) {}
  ~RecordingSoundBank() {
    if (open_) platform::SetDirectSoundManualMixing(false);
  }
  RecordingSoundBank(const RecordingSoundBank&) = delete;
  RecordingSoundBank& operator=(const RecordingSoundBank&) = delete;

  // Manual mixing on (before the bank's device is made), then the bank and
  // the music manager.
  HRESULT Open() {
    platform::SetDirectSoundManualMixing(true);
    open_ = true;
    if (FAILED(bank_.Create(Window(), 1, 0))) return E_FAIL;
    return music_.Create(Window(), 0, 96, DMUS_APATH_DYNAMIC_STEREO);
  }

  // The files to serve: a tone per sound effect and voice, and
  // "dat/system.dat" listing the given voice lengths.
  std::vector<writers::Dat1File> Files(const std::vector<writers::SystemDatEntry>& voiceLengths = {}) const {
    std::vector<writers::Dat1File> files;
    const std::vector<std::uint8_t> tone = ToneWave(toneFrames_);
    char name[32];
    for (int n : sounds_) {
      std::snprintf(name, sizeof name, CManageGameSystem::kSeFormat, n);
      files.push_back({name, tone});
    }
    for (int n : voices_) {
      std::snprintf(name, sizeof name, CManageGameSystem::kVoiceFormat, n);
      files.push_back({name, tone});
    }
    files.push_back({CManageGameSystem::kSystemFileName, writers::BuildEarlierSystemDat(voiceLengths)});
    return files;
  }

  // Makes `system` over the bank from the files being served (sound on) and
  // loads the voices, as a battle's start does.
  HRESULT Attach(CManageGameSystem& system) {
    if (FAILED(system.Create(&music_, &bank_, 1, 1))) return E_FAIL;
    for (int n : voices_)
      if (FAILED(system.AddVoice(n))) return E_FAIL;
    // The bank keeps its sound effects for its life (only voices are
    // removed), so they are looked up once.
    heard_.clear();
    for (int n : sounds_)
      if (CSoundBuffer* s = bank_.FindSound(n)) heard_.emplace_back(n, s);
    return S_OK;
  }
  // The same, serving its own files only while `system` loads them.
  HRESULT AttachServed(CManageGameSystem& system, const std::vector<writers::SystemDatEntry>& voiceLengths = {}) {
    vq::test::TestArchive served(Files(voiceLengths));
    return Attach(system);
  }

  // The sound effects (numbers) that started and were not stopped since.
  std::set<int> SoundsPlaying() const {
    std::set<int> playing;
    for (const auto& [n, s] : heard_)
      if (s->IsPlaying()) playing.insert(n);
    return playing;
  }
  // The voices (numbers) likewise.
  std::set<int> VoicesPlaying() const {
    std::set<int> playing;
    for (int n : voices_)
      if (Playing(CManageGameSystem::kVoiceIdBase + n)) playing.insert(n);
    return playing;
  }
  // Stops every sound and voice, so that the next reading sees only what
  // starts after it.
  void Stop() {
    for (const auto& [n, s] : heard_) s->Stop();
    for (int n : voices_)
      if (CSoundBuffer* s = bank_.FindSound(CManageGameSystem::kVoiceIdBase + n)) s->Stop();
  }
  // The sound effects that started since the last Stop, in ascending order;
  // they are stopped.
  std::vector<int> TakeSounds() {
    const std::set<int> playing = SoundsPlaying();
    Stop();
    return {playing.begin(), playing.end()};
  }

  CSoundBank& bank() { return bank_; }
  CManageMusic& music() { return music_; }

 private:
  static HWND Window() { return reinterpret_cast<HWND>(1); }
  bool Playing(int id) const {
    CSoundBuffer* s = bank_.FindSound(id);
    return s && s->IsPlaying();
  }

  std::vector<int> sounds_;
  std::vector<int> voices_;
  int toneFrames_;
  bool open_ = false;
  std::vector<std::pair<int, CSoundBuffer*>> heard_;
  CSoundBank bank_;
  CManageMusic music_;
};

}  // namespace vq3::test
