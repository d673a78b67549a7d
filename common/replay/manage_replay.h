#pragma once
// Records a battle as three per-frame streams (each player's input word and
// the battle-settings word), saves them as a replay file in "replay/", and
// loads such a file back for playback. The battle itself follows from these
// streams and the set-up kept in the header.
#include <ctime>
#include <string>
#include <vector>

#include "common/replay/replay_file.h"
#include "platform/core/win32_types.h"

// Where Save takes the local time of its file name from; true on success.
using ReplayLocalTime = bool (*)(std::tm& out);

class CManageReplay {
 public:
  // The format is kept by reference: pass one with static storage.
  explicit CManageReplay(const ReplayFormat& format = kReplayFormat4);
  ~CManageReplay();
  CManageReplay(const CManageReplay&) = delete;
  CManageReplay& operator=(const CManageReplay&) = delete;

  HRESULT StartRecording(int enable);
  HRESULT PreparePlayback();
  // 0, or 1 when playback has reached its end.
  HRESULT NextFrame();
  HRESULT Save();
  HRESULT Load(const char* path);
  // 0 for a replay of this edition, 1 for any other file (game type 255).
  HRESULT ReadHeader(ReplaySummary* summary, const char* path);

  // The streams at the current frame (0 / ignored while there are none).
  WORD GetInput(int player) const;
  void SetInput(int player, WORD word);
  std::int32_t GetSettings() const;
  void SetSettings(std::int32_t word);

  // Any frame below the capacity, for checks and tools.
  WORD InputAt(int player, UINT frame) const;
  std::int32_t SettingsAt(UINT frame) const;

  // The set-up and result that the battle fills and playback takes back.
  ReplayHeader& Header() { return header_; }
  const ReplayHeader& Header() const { return header_; }

  bool HasStreams() const { return capacity_ > 0; }
  UINT GetFrameCount() const { return frameCount_; }
  UINT GetCapacity() const { return capacity_; }
  UINT GetFrameIndex() const { return frameIndex_; }
  int IsRecording() const { return recording_; }
  // The file the last successful Save wrote.
  const std::string& GetSavedName() const { return savedName_; }

  // nullptr restores the runtime's clock.
  void SetLocalTimeSource(ReplayLocalTime source);

 private:
  void FreeStreams();
  void AllocateStreams(UINT capacity);

  const ReplayFormat& format_;
  ReplayLocalTime localTime_;
  std::vector<WORD> input_[2];
  std::vector<std::int32_t> settings_;
  ReplayHeader header_;
  UINT frameCount_ = 0;
  UINT capacity_ = 0;
  UINT frameIndex_ = 0;
  int recording_ = 0;
  std::string savedName_;
};
