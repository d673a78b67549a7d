/*
 * Creates this edition's replay manager with its default header, and loads replay files for
 * playback. A file whose header names another edition code is refused before the shared manager
 * reads it, and a loaded header is clamped into the menus' ranges.
 */
#include "virelquand/battle/replay/replay_manager.h"

#include <new>

#include "common/core/log.h"
#include "common/replay/manage_replay.h"
#include "platform/core/files.h"
#include "virelquand/battle/replay/replay_format.h"
#include "virelquand/battle/replay/replay_setup.h"

namespace vq3 {

namespace {

const char* const kNotAReplay = "Virelquand用リプレイファイルではありません。\n";

// True when the file opens and its header names another edition code.
bool IsOtherEdition(const char* path) {
  platform::File file;
  BYTE head[kReplayHeaderSize];
  if (!file.Open(path, platform::File::kRead) || file.Size() < static_cast<long long>(sizeof head) ||
      !file.Read(head, sizeof head))
    return false;
  ReplayDate date;
  ReplayHeader header;
  return ParseReplayHeader(kReplayFormat3, head, sizeof head, date, header) == ReplayParse::kOtherEdition;
}

}  // namespace

CManageReplay* NewReplayManager() {
  CManageReplay* replay = new (std::nothrow) CManageReplay(kReplayFormat3);
  if (replay) SetDefaultReplayHeader(&replay->Header());
  return replay;
}

HRESULT LoadReplay(CManageReplay* replay, const char* path, int* outside) {
  if (!replay) return E_POINTER;
  // A null path skips the edition check and goes straight to the shared Load.
  if (path && IsOtherEdition(path)) {
    // What a failed load leaves: no streams and no counts.
    replay->StartRecording(0);
    WriteLog(1, 1, kNotAReplay);
    return E_FAIL;
  }
  const HRESULT hr = replay->Load(path);
  if (FAILED(hr)) return hr;
  // Clamping runs only after a successful load, so `outside` is left untouched on every failure.
  const int n = ClampReplayHeader(&replay->Header());
  if (outside) *outside = n;
  return S_OK;
}

}  // namespace vq3
