#pragma once
// The music manager ("音管理クラス"): every piece of music is a wave file
// played as a DirectMusic segment, either as the primary segment (one at a
// time; a new one waits until the current one has ended) or as a secondary
// segment laid over it. Every segment it starts stays in its list until Stop
// (the primary pair) or the destructor removes it.
#include "platform/dmusic/dmusic.h"

namespace vq3 {

struct MusicSegmentNode {
  IDirectMusicSegment8* segment = nullptr;  // none when the file failed to load
  IDirectMusicAudioPath8* audioPath = nullptr;  // never set: the performance plays it
  int downloaded = 0;
  MusicSegmentNode* next = nullptr;
};

class CManageMusic {
 public:
  CManageMusic() = default;
  ~CManageMusic();
  CManageMusic(const CManageMusic&) = delete;
  CManageMusic& operator=(const CManageMusic&) = delete;

  HRESULT Create(HWND window, int enable, DWORD channels, DWORD pathType);
  // loopStart 0 keeps the segment's own loop; repeats DMUS_SEG_REPEAT_INFINITE
  // plays for ever. The two unnamed words are not read.
  HRESULT Play(const WCHAR* file, int primary, DWORD repeats, int, MUSIC_TIME loopStart, MUSIC_TIME loopEnd, int);
  // Removes the current and the queued primary segment.
  HRESULT Stop();
  // Hundredths of a decibel.
  HRESULT SetVolume(LONG volume);
  HRESULT RemoveNode(MusicSegmentNode* node);
  HRESULT FreeNode(MusicSegmentNode* node);

  // The list, for its owner's checks.
  const MusicSegmentNode* GetHead() const { return head; }
  const MusicSegmentNode* GetPrimary() const { return primary; }
  const MusicSegmentNode* GetQueued() const { return queued; }
  int GetNodeCount() const { return nodeCount; }

 private:
  IDirectMusicLoader8* loader = nullptr;
  IDirectMusicPerformance8* performance = nullptr;
  int enable = 0;
  MusicSegmentNode* head = nullptr;
  MusicSegmentNode* primary = nullptr;
  MusicSegmentNode* queued = nullptr;
  DWORD channels = 0;
  int nodeCount = 0;
  bool comStarted = false;
};

}  // namespace vq3
