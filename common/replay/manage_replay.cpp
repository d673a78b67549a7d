/*
 * Holds a replay as three per-frame streams of equal length (capacity_) plus a header, and walks a
 * frame index through them. Recording runs StartRecording, then SetInput and SetSettings for each
 * frame, NextFrame (which doubles the streams when they are full) and finally Save, which encodes
 * the streams into a new file. Playback runs Load, then PreparePlayback, then GetInput and
 * GetSettings for each frame until NextFrame returns 1. frameCount_ is how many of the capacity_
 * frames count.
 */
#include "common/replay/manage_replay.h"

#include <cstring>

#include "common/core/log.h"
#include "platform/core/files.h"

namespace {

bool RuntimeLocalTime(std::tm& out) {
  const std::time_t now = std::time(nullptr);
  return now != static_cast<std::time_t>(-1) && ::localtime_r(&now, &out) != nullptr;
}

// Names tried for one save before giving up: the first free one is taken.
constexpr int kMaxSerials = 1000;

const char* const kNoReplayToPlay = "再生するリプレイデータが指定されていません。\n";
const char* const kNothingToSave = "保存するリプレイデータがありません。\n";
const char* const kSaveFailed = "リプレイデータの保存に失敗しました。\n";
const char* const kBadFileName = "読み込むファイル名が不正です。\n";
const char* const kNotAReplay = "Virelquand用リプレイファイルではありません。\n";
const char* const kDamaged = "リプレイ管理クラス：読み込み：リプレイデータが壊れています。\n";

}  // namespace

// Until a battle or Load fills it, the header says computer level 1 for both players, 2 in
// battleSettings[0] and seed 1.
CManageReplay::CManageReplay(const ReplayFormat& format) : format_(format), localTime_(RuntimeLocalTime) {
  std::memset(&header_, 0, sizeof header_);
  header_.setup[kReplayComputerLevel][0] = 1;
  header_.setup[kReplayComputerLevel][1] = 1;
  header_.battleSettings[0] = 2;
  header_.randomSeed = 1;
}

CManageReplay::~CManageReplay() { FreeStreams(); }

// Swapping with an empty vector frees the storage, not just the size; capacity_ 0 then makes every
// accessor read 0 and ignore writes.
void CManageReplay::FreeStreams() {
  for (auto& s : input_) std::vector<WORD>().swap(s);
  std::vector<std::int32_t>().swap(settings_);
  capacity_ = 0;
}

void CManageReplay::AllocateStreams(UINT capacity) {
  for (auto& s : input_) s.assign(capacity, 0);
  settings_.assign(capacity, 0);
  capacity_ = capacity;
}

// Enabling gives zeroed streams of the format's initial capacity but leaves frameCount_ for Save
// to set; disabling drops both the streams and the count. The index restarts at 0 either way.
HRESULT CManageReplay::StartRecording(int enable) {
  recording_ = enable;
  FreeStreams();
  if (enable) {
    AllocateStreams(format_.initialCapacity);
  } else {
    frameCount_ = 0;
  }
  frameIndex_ = 0;
  return S_OK;
}

HRESULT CManageReplay::PreparePlayback() {
  if (capacity_ == 0 || frameCount_ == 0) {
    WriteLog(1, 1, kNoReplayToPlay);
    return E_FAIL;
  }
  frameIndex_ = 0;
  return S_OK;
}

HRESULT CManageReplay::NextFrame() {
  ++frameIndex_;
  if (frameIndex_ < capacity_) return S_OK;
  // Playback pins the index to the last counted frame on this call and every later one: a loaded
  // replay of F = 3 frames has count and capacity 4, so the index runs 1, 2, 3, then stays at 3
  // and 1 is returned.
  if (!recording_) {
    // With no frames at all the index stays 0 rather than wrapping below it.
    frameIndex_ = frameCount_ > 0 ? frameCount_ - 1 : 0;
    return 1;
  }
  // Recording grows all three streams together, zero-filled, e.g. from 1800 to 3600 frames.
  const UINT doubled = capacity_ > 0 ? capacity_ * 2 : format_.initialCapacity;
  for (auto& s : input_) s.resize(doubled, 0);
  settings_.resize(doubled, 0);
  capacity_ = doubled;
  return S_OK;
}

HRESULT CManageReplay::Save() {
  if (!HasStreams()) {
    WriteLog(1, 1, kNothingToSave);
    return E_FAIL;
  }
  // One more frame keeps the frame in which the battle ended.
  NextFrame();
  // Frames 0 to frameIndex_ - 1 are saved, and the count is set even if a later step fails. A
  // loaded replay played to its end (index F) stays pinned at F by the step, so its appended zero
  // frame is left out and its F frames are saved.
  frameCount_ = frameIndex_;

  std::tm local{};
  if (!localTime_(local) || !platform::MakeDirectory("replay")) {
    WriteLog(1, 1, kSaveFailed);
    return E_FAIL;
  }
  const ReplayDate date = ReplayDateFromTime(local);
  const std::vector<BYTE> file = EncodeReplayFile(format_, date, header_, input_[0].data(), input_[1].data(),
                                                  settings_.data(), frameCount_);

  // A second save in the same second gets its own name instead of replacing the first.
  std::string name;
  // Serial 0 is the plain name; if it and serials 1 to 999 all exist, the save fails.
  for (int serial = 0; serial < kMaxSerials && name.empty(); ++serial) {
    std::string candidate = ReplayFileName(format_, header_.gameType, date, serial);
    if (!platform::FileExists(candidate)) name = candidate;
  }
  if (name.empty() || !platform::WriteFileReplacing(name, file.data(), file.size())) {
    WriteLog(1, 1, kSaveFailed);
    return E_FAIL;
  }
  savedName_ = name;
  return S_OK;
}

HRESULT CManageReplay::Load(const char* path) {
  if (!path) {
    WriteLog(1, 1, kBadFileName);
    return E_FAIL;
  }
  // Whatever happens below, no stale frame counts stay beside freed streams.
  FreeStreams();
  // From here no replay is held until decoding succeeds; any failure below leaves the object
  // empty, with header_ unchanged.
  frameCount_ = 0;
  frameIndex_ = 0;
  recording_ = 0;

  platform::File file;
  if (!file.Open(path, platform::File::kRead)) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：ポインタファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  long long size = file.Size();
  if (size < 0) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：ポインタファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  // A file over the largest valid size is refused, or is read only up to that size when the format
  // tolerates trailing bytes.
  if (size > MaxReplayFileSize()) {
    if (!format_.trailingBytesAllowed) {
      WriteLog(1, 1, kDamaged);
      return E_FAIL;
    }
    size = MaxReplayFileSize();
  }
  std::vector<BYTE> data(static_cast<std::size_t>(size));
  if (!file.Read(data.data(), data.size())) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：ポインタファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  file.Close();

  ReplayHeader header;
  ReplayStreams streams;
  switch (DecodeReplayFile(format_, data.data(), data.size(), header, streams)) {
    case ReplayParse::kOk:
    case ReplayParse::kOtherEdition:
      break;
    case ReplayParse::kNotReplay:
      WriteLog(1, 1, kNotAReplay);
      return E_FAIL;
    case ReplayParse::kDamaged:
      WriteLog(1, 1, kDamaged);
      return E_FAIL;
  }

  // F frames and one zero frame after them, where playback comes to rest.
  const UINT frames = static_cast<UINT>(streams.settings.size());
  // One zero frame is appended to each stream: F = 3 gives a count and capacity of 4, and playback
  // ends on that frame.
  for (int p = 0; p < 2; ++p) {
    input_[p] = std::move(streams.input[p]);
    input_[p].push_back(0);
  }
  settings_ = std::move(streams.settings);
  settings_.push_back(0);
  header_ = header;
  frameCount_ = frames + 1;
  capacity_ = frames + 1;
  return S_OK;
}

HRESULT CManageReplay::ReadHeader(ReplaySummary* summary, const char* path) {
  if (!summary) {
    WriteLog(1, 1, "リプレイ管理クラス：ヘッダ読み込み：ポインタが無効です。\n");
    return E_FAIL;
  }
  if (!path) {
    WriteLog(1, 1, kBadFileName);
    return E_FAIL;
  }
  platform::File file;
  const long long size = file.Open(path, platform::File::kRead) ? file.Size() : -1;
  if (size < 0) {
    WriteLog(1, 1, "リプレイ管理クラス：ヘッダ読み込み：ポインタファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  // The header is all the list needs; a shorter file is read only as far as it goes.
  BYTE head[kReplayHeaderSize];
  // At most 67 bytes are read; a shorter file that has the magic parses as damaged, and one
  // shorter than the magic as not a replay.
  const std::size_t n = size < static_cast<long long>(sizeof head) ? static_cast<std::size_t>(size) : sizeof head;
  if (!file.Read(head, n)) {
    WriteLog(1, 1, "リプレイ管理クラス：ヘッダ読み込み：ポインタファイルの読込に失敗しました。\n");
    return E_POINTER;
  }

  ReplayDate date;
  ReplayHeader header;
  // Any result but kOk yields the foreign summary and 1; only not-a-replay and damaged files are
  // logged, at level 0.
  switch (ParseReplayHeader(format_, head, n, date, header)) {
    case ReplayParse::kOk:
      *summary = MakeReplaySummary(date, header);
      return S_OK;
    case ReplayParse::kNotReplay:
    case ReplayParse::kDamaged:
      WriteLog(0, 1, kNotAReplay);
      break;
    case ReplayParse::kOtherEdition:
      break;
  }
  *summary = ForeignReplaySummary();
  return 1;
}

WORD CManageReplay::GetInput(int player) const { return InputAt(player, frameIndex_); }

void CManageReplay::SetInput(int player, WORD word) {
  if ((player == 0 || player == 1) && frameIndex_ < capacity_) input_[player][frameIndex_] = word;
}

std::int32_t CManageReplay::GetSettings() const { return SettingsAt(frameIndex_); }

void CManageReplay::SetSettings(std::int32_t word) {
  if (frameIndex_ < capacity_) settings_[frameIndex_] = word;
}

WORD CManageReplay::InputAt(int player, UINT frame) const {
  return (player == 0 || player == 1) && frame < capacity_ ? input_[player][frame] : 0;
}

std::int32_t CManageReplay::SettingsAt(UINT frame) const { return frame < capacity_ ? settings_[frame] : 0; }

void CManageReplay::SetLocalTimeSource(ReplayLocalTime source) {
  localTime_ = source ? source : RuntimeLocalTime;
}
