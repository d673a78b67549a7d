/*
 * Converts between a replay header with three per-frame streams and the bytes of a replay file.
 * EncodeReplayFile collapses each stream into runs of equal values and writes the header, then
 * player 1's input runs, then player 2's, then the settings runs. DecodeReplayFile parses the
 * header with ParseReplayHeader, checks every count against the file's size, and only then expands
 * the runs back into frames. ReplayFormat supplies the edition code, the name tags and the layout
 * of the setup bytes; the remaining helpers build dates, list summaries and file names.
 */
#include "common/replay/replay_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/core/le_bytes.h"

namespace {

// Indexed by game type; kReplayFormat4 gives their count as 6, and any other game type gets the
// tag "xxx".
const char* const kTags4[] = {"Arc", "vsC", "vsH", "vsN", "Trn", "Wtc"};

// Header offsets shared by both editions.
constexpr std::size_t kOffEdition = 4;
// The fields follow each other without gaps: date 8 to 13, game type 14, twelve setup bytes 15 to
// 26, battle settings 27 and 28, stage 29, music 30, five 32-bit values from 31 to 50, the frame
// count at 51 and three run counts from 55 to 66, ending at the 67-byte header size.
constexpr std::size_t kOffDate = 8;
constexpr std::size_t kOffGameType = 14;
constexpr std::size_t kOffSetup = 15;
constexpr std::size_t kOffBattleSettings = 27;
constexpr std::size_t kOffStage = 29;
constexpr std::size_t kOffMusic = 30;
constexpr std::size_t kOffWinner = 31;
constexpr std::size_t kOffBattleTime = 35;
constexpr std::size_t kOffSeed = 39;
constexpr std::size_t kOffCombo2 = 43;
constexpr std::size_t kOffCombo1 = 47;
constexpr std::size_t kOffFrames = 51;
constexpr std::size_t kOffRunCounts = 55;

void Put16(std::vector<BYTE>& out, std::size_t at, UINT v) { platform::WriteLe16(out.data() + at, v); }

void Put32(std::vector<BYTE>& out, std::size_t at, std::int32_t value) {
  platform::WriteLeI32(out.data() + at, value);
}

// With kReplayFormat4's strides 1 and 6, each player's six bytes lie together: player 0 at 15 to
// 20, player 1 at 21 to 26; k = 3, p = 1 gives 15 + 3 + 6 = 24.
std::size_t SetupOffset(const ReplayFormat& format, int k, int player) {
  return kOffSetup + static_cast<std::size_t>(k * format.setupByteStride + player * format.setupPlayerStride);
}

// The magic is compared without regard to case, so "REP_" is accepted as well.
bool HasReplayMagic(const BYTE* data, std::size_t size) {
  return size >= 4 && strncasecmp(reinterpret_cast<const char*>(data), "rep_", 4) == 0;
}

// Collapses equal neighbours into (value, repeat) pairs: {5, 5, 5, 0, 0} gives (5, 3) and (0, 2);
// zero frames give no runs.
template <typename T>
std::vector<std::pair<T, UINT>> RunsOf(const T* stream, UINT frames) {
  std::vector<std::pair<T, UINT>> runs;
  for (UINT i = 0; i < frames; ++i) {
    if (!runs.empty() && runs.back().first == stream[i])
      ++runs.back().second;
    else
      runs.emplace_back(stream[i], 1u);
  }
  return runs;
}

// Whether the repeat counts of `count` runs starting at `p` add up to exactly
// `frames`: checked before any stream is allocated for them.
bool RunsFill(const BYTE* p, UINT count, std::size_t runSize, unsigned long long frames) {
  // The repeat count is the last four bytes of each run. Stopping as soon as the sum passes frames
  // keeps it small, even for a run count of 2^32 - 1.
  unsigned long long filled = 0;
  for (UINT r = 0; r < count; ++r, p += runSize) {
    filled += platform::ReadLe32(p + runSize - 4);
    if (filled > frames) return false;
  }
  return filled == frames;
}

// Expands `count` runs starting at `p` into `out` (F entries); false when the
// repeat counts do not add up to exactly F.
template <typename T, std::size_t kRunSize>
bool ExpandRuns(const BYTE* p, UINT count, std::vector<T>& out) {
  const unsigned long long frames = out.size();
  unsigned long long filled = 0;
  for (UINT r = 0; r < count; ++r, p += kRunSize) {
    // A 6-byte run holds a 16-bit value and an 8-byte run a 32-bit one, each before its repeat
    // count; a run with a repeat of 0 fills nothing.
    const T value = kRunSize == kReplayInputRunSize ? static_cast<T>(platform::ReadLe16(p)) : static_cast<T>(platform::ReadLe32(p));
    const unsigned long long repeat = platform::ReadLe32(p + kRunSize - 4);
    // Comparing against the frames still free, rather than adding first, keeps every write inside
    // out.
    if (repeat > frames - filled) return false;
    for (unsigned long long i = 0; i < repeat; ++i) out[filled + i] = value;
    filled += repeat;
  }
  return filled == frames;
}

}  // namespace

// Edition code 3904, six name tags, 1800 frames at the start of recording, setup strides 1 and 6,
// and no trailing bytes.
const ReplayFormat kReplayFormat4 = {3904, kTags4, 6, 1800, 1, 6, false};

ReplayDate ReplayDateFromTime(const std::tm& local) {
  ReplayDate d;
  // tm_year counts from 1900, so subtracting 100 stores years since 2000; tm_mon is 0-based, hence
  // the + 1. Each field is kept in one byte.
  d.year = static_cast<BYTE>(local.tm_year - 100);
  d.month = static_cast<BYTE>(local.tm_mon + 1);
  d.day = static_cast<BYTE>(local.tm_mday);
  d.hour = static_cast<BYTE>(local.tm_hour);
  d.minute = static_cast<BYTE>(local.tm_min);
  d.second = static_cast<BYTE>(local.tm_sec);
  return d;
}

ReplaySummary ForeignReplaySummary() {
  ReplaySummary s;
  std::memset(&s, 0, sizeof s);
  s.gameType = kReplayForeignGameType;
  return s;
}

// Only the character and computer-level setup bytes reach the summary; the date bytes keep their
// stored order, year to second.
ReplaySummary MakeReplaySummary(const ReplayDate& date, const ReplayHeader& header) {
  ReplaySummary s;
  std::memset(&s, 0, sizeof s);
  s.gameType = header.gameType;
  for (int p = 0; p < 2; ++p) {
    s.character[p] = header.setup[kReplayCharacter][p];
    s.computerLevel[p] = header.setup[kReplayComputerLevel][p];
  }
  s.winner = header.winner;
  s.battleTime = header.battleTime;
  const BYTE dateBytes[6] = {date.year, date.month, date.day, date.hour, date.minute, date.second};
  std::memcpy(s.date, dateBytes, sizeof s.date);
  s.bestComboOfPlayer2 = header.bestComboOfPlayer2;
  s.bestComboOfPlayer1 = header.bestComboOfPlayer1;
  return s;
}

std::string ReplayFileName(const ReplayFormat& format, BYTE gameType, const ReplayDate& date, int serial) {
  // Each date byte is printed with at least two digits; serial 0 adds no suffix, and serial 2 adds
  // "_2" before ".rep".
  const char* tag = gameType < format.tagCount ? format.tags[gameType] : "xxx";
  char name[96];
  std::snprintf(name, sizeof name, "replay/%s_%02d%02d%02d_%02d%02d%02d", tag, date.year, date.month, date.day,
                date.hour, date.minute, date.second);
  std::string out = name;
  if (serial > 0) {
    out += '_';
    out += std::to_string(serial);
  }
  return out + ".rep";
}

std::vector<BYTE> EncodeReplayFile(const ReplayFormat& format, const ReplayDate& date, const ReplayHeader& header,
                                   const WORD* input1, const WORD* input2, const std::int32_t* settings, UINT frames) {
  const auto runs1 = RunsOf(input1, frames);
  const auto runs2 = RunsOf(input2, frames);
  const auto runsS = RunsOf(settings, frames);

  // The size is fixed before anything is written: one run for player 1, two for player 2 and one
  // settings run give 67 + 6 * 3 + 8 = 93 bytes.
  std::vector<BYTE> out(kReplayHeaderSize + kReplayInputRunSize * (runs1.size() + runs2.size()) +
                        kReplaySettingsRunSize * runsS.size());
  std::memcpy(out.data(), "rep_", 4);
  Put32(out, kOffEdition, format.editionCode);
  const BYTE dateBytes[6] = {date.year, date.month, date.day, date.hour, date.minute, date.second};
  std::memcpy(out.data() + kOffDate, dateBytes, 6);
  out[kOffGameType] = header.gameType;
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) out[SetupOffset(format, k, p)] = header.setup[k][p];
  out[kOffBattleSettings] = header.battleSettings[0];
  out[kOffBattleSettings + 1] = header.battleSettings[1];
  out[kOffStage] = header.stage;
  out[kOffMusic] = header.music;
  Put32(out, kOffWinner, header.winner);
  Put32(out, kOffBattleTime, header.battleTime);
  Put32(out, kOffSeed, header.randomSeed);
  Put32(out, kOffCombo2, header.bestComboOfPlayer2);
  Put32(out, kOffCombo1, header.bestComboOfPlayer1);
  Put32(out, kOffFrames, static_cast<std::int32_t>(frames));
  Put32(out, kOffRunCounts, static_cast<std::int32_t>(runs1.size()));
  Put32(out, kOffRunCounts + 4, static_cast<std::int32_t>(runs2.size()));
  Put32(out, kOffRunCounts + 8, static_cast<std::int32_t>(runsS.size()));

  // The run counts written above tell the decoder where player 2's runs and the settings runs
  // begin.
  std::size_t at = kReplayHeaderSize;
  for (const auto* runs : {&runs1, &runs2}) {
    for (const auto& run : *runs) {
      Put16(out, at, run.first);
      Put32(out, at + 2, static_cast<std::int32_t>(run.second));
      at += kReplayInputRunSize;
    }
  }
  for (const auto& run : runsS) {
    Put32(out, at, run.first);
    Put32(out, at + 4, static_cast<std::int32_t>(run.second));
    at += kReplaySettingsRunSize;
  }
  return out;
}

// 67 + 5,184,000 * (2 * 6 + 8) = 103,680,067 bytes; Load reads no more than this.
long long MaxReplayFileSize() {
  return static_cast<long long>(kReplayHeaderSize) +
         static_cast<long long>(kReplayMaxFrames) * (2 * kReplayInputRunSize + kReplaySettingsRunSize);
}

ReplayParse ParseReplayHeader(const ReplayFormat& format, const BYTE* data, std::size_t size, ReplayDate& date,
                              ReplayHeader& header) {
  // A null pointer or missing magic is kNotReplay before the rest of the length is checked; a file
  // with the magic but under 67 bytes is kDamaged.
  if (!data || !HasReplayMagic(data, size)) return ReplayParse::kNotReplay;
  if (size < kReplayHeaderSize) return ReplayParse::kDamaged;

  ReplayHeader h;
  h.gameType = data[kOffGameType];
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) h.setup[k][p] = data[SetupOffset(format, k, p)];
  h.battleSettings[0] = data[kOffBattleSettings];
  h.battleSettings[1] = data[kOffBattleSettings + 1];
  h.stage = data[kOffStage];
  h.music = data[kOffMusic];
  h.winner = static_cast<std::int32_t>(platform::ReadLe32(data + kOffWinner));
  h.battleTime = static_cast<std::int32_t>(platform::ReadLe32(data + kOffBattleTime));
  h.randomSeed = static_cast<std::int32_t>(platform::ReadLe32(data + kOffSeed));
  h.bestComboOfPlayer2 = static_cast<std::int32_t>(platform::ReadLe32(data + kOffCombo2));
  h.bestComboOfPlayer1 = static_cast<std::int32_t>(platform::ReadLe32(data + kOffCombo1));
  // The header and date are written before the edition check, so a caller gets them for
  // kOtherEdition too.
  header = h;
  date = ReplayDate{data[kOffDate], data[kOffDate + 1], data[kOffDate + 2],
                    data[kOffDate + 3], data[kOffDate + 4], data[kOffDate + 5]};
  if (static_cast<std::int32_t>(platform::ReadLe32(data + kOffEdition)) != format.editionCode) return ReplayParse::kOtherEdition;
  return ReplayParse::kOk;
}

ReplayParse DecodeReplayFile(const ReplayFormat& format, const BYTE* data, std::size_t size, ReplayHeader& header,
                             ReplayStreams& streams) {
  ReplayDate date;
  ReplayHeader h;
  const ReplayParse parsed = ParseReplayHeader(format, data, size, date, h);
  // A header of another edition code is decoded further and reported as kOk at the end.
  if (parsed != ReplayParse::kOk && parsed != ReplayParse::kOtherEdition) return parsed;

  // The counts are read unsigned: a negative count is then larger than any
  // file or the frame limit and refused below, before anything is allocated.
  const UINT frames = platform::ReadLe32(data + kOffFrames);
  const UINT runs1 = platform::ReadLe32(data + kOffRunCounts);
  const UINT runs2 = platform::ReadLe32(data + kOffRunCounts + 4);
  const UINT runsS = platform::ReadLe32(data + kOffRunCounts + 8);
  if (frames > kReplayMaxFrames) return ReplayParse::kDamaged;
  // Computed in 64 bits, so run counts up to 2^32 - 1 cannot wrap; checking this against size
  // before any run is read keeps every read inside the data.
  const unsigned long long needed = kReplayHeaderSize +
                                    kReplayInputRunSize * (static_cast<unsigned long long>(runs1) + runs2) +
                                    kReplaySettingsRunSize * static_cast<unsigned long long>(runsS);
  if (needed > size) return ReplayParse::kDamaged;
  if (needed < size && !format.trailingBytesAllowed) return ReplayParse::kDamaged;

  // A file whose runs do not fill its frames is refused before its streams
  // are allocated (a small file may claim a day of frames).
  const BYTE* runs = data + kReplayHeaderSize;
  // Allocation below is bounded by frames, at most kReplayMaxFrames per stream, and happens only
  // once each stream's repeats add up to frames; ExpandRuns checks again as it writes.
  if (!RunsFill(runs, runs1, kReplayInputRunSize, frames) ||
      !RunsFill(runs + kReplayInputRunSize * runs1, runs2, kReplayInputRunSize, frames) ||
      !RunsFill(runs + kReplayInputRunSize * (static_cast<std::size_t>(runs1) + runs2), runsS, kReplaySettingsRunSize,
                frames))
    return ReplayParse::kDamaged;

  ReplayStreams s;
  s.input[0].assign(frames, 0);
  s.input[1].assign(frames, 0);
  s.settings.assign(frames, 0);
  const BYTE* p = data + kReplayHeaderSize;
  if (!ExpandRuns<WORD, kReplayInputRunSize>(p, runs1, s.input[0])) return ReplayParse::kDamaged;
  p += kReplayInputRunSize * runs1;
  if (!ExpandRuns<WORD, kReplayInputRunSize>(p, runs2, s.input[1])) return ReplayParse::kDamaged;
  p += kReplayInputRunSize * runs2;
  if (!ExpandRuns<std::int32_t, kReplaySettingsRunSize>(p, runsS, s.settings)) return ReplayParse::kDamaged;

  header = h;
  streams = std::move(s);
  return ReplayParse::kOk;
}
