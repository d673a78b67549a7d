#pragma once
// The replay file: a 67-byte header and three run-length coded streams (two
// input-word streams and the battle-settings stream). Both editions of the game
// share the header offsets; what differs between them is a ReplayFormat.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

constexpr std::size_t kReplayHeaderSize = 67;
constexpr std::size_t kReplayInputRunSize = 6;     // uint16 word, repeat count
constexpr std::size_t kReplaySettingsRunSize = 8;  // int32 word, repeat count
// A day of logic frames at 60 per second. No battle is longer; a file that
// claims more is damaged, and its streams are never allocated.
constexpr UINT kReplayMaxFrames = 60u * 60u * 60u * 24u;

struct ReplayFormat {
  std::int32_t editionCode;
  const char* const* tags;  // file-name tag by game type; "xxx" beyond the table
  int tagCount;
  UINT initialCapacity;  // frames allocated when recording starts
  // File offset of setup byte k of player p: 15 + k * setupByteStride + p * setupPlayerStride.
  int setupByteStride;
  int setupPlayerStride;
  // Whether bytes after the settings runs are tolerated.
  bool trailingBytesAllowed;
};

// The later edition: code 3904, setup bytes stored per player.
extern const ReplayFormat kReplayFormat4;

// The battle's set-up and result as a replay keeps them.
struct ReplayHeader {
  BYTE gameType;
  // [k][player]: 0 character, 1 variant, 2 colour, 3 computer level,
  // 4 control flag, 5 spare.
  BYTE setup[6][2];
  BYTE battleSettings[2];  // 0 wins needed, 1 round-time setting
  BYTE stage;
  BYTE music;
  std::int32_t winner;
  std::int32_t battleTime;
  std::int32_t randomSeed;
  std::int32_t bestComboOfPlayer2;
  std::int32_t bestComboOfPlayer1;
};

enum ReplaySetupByte {
  kReplayCharacter = 0,
  kReplayVariant = 1,
  kReplayColour = 2,
  kReplayComputerLevel = 3,
  kReplayControl = 4,
  kReplaySpare = 5,
};

// Local time of saving as stored: year - 2000, month, day, hour, minute, second.
struct ReplayDate {
  BYTE year;
  BYTE month;
  BYTE day;
  BYTE hour;
  BYTE minute;
  BYTE second;
};

ReplayDate ReplayDateFromTime(const std::tm& local);

// What the record viewer lists for one file; game type 255 marks a file that
// is not a replay of this edition (every other field 0 then).
struct ReplaySummary {
  BYTE gameType;
  BYTE character[2];
  BYTE computerLevel[2];
  std::int32_t winner;
  std::int32_t battleTime;
  BYTE date[6];
  std::int32_t bestComboOfPlayer2;
  std::int32_t bestComboOfPlayer1;
};

constexpr BYTE kReplayForeignGameType = 255;

ReplaySummary ForeignReplaySummary();
ReplaySummary MakeReplaySummary(const ReplayDate& date, const ReplayHeader& header);

// "replay/<tag>_YYMMDD_hhmmss.rep"; serial 1 and up add "_<serial>" so that
// two saves in the same second keep both files.
std::string ReplayFileName(const ReplayFormat& format, BYTE gameType, const ReplayDate& date, int serial);

// The file of `frames` frames of the three streams, run-length coded.
std::vector<BYTE> EncodeReplayFile(const ReplayFormat& format, const ReplayDate& date, const ReplayHeader& header,
                                   const WORD* input1, const WORD* input2, const std::int32_t* settings, UINT frames);

enum class ReplayParse {
  kOk,
  kNotReplay,     // too short for the magic, or another magic
  kOtherEdition,  // a replay, but of another edition code
  kDamaged,       // header or runs do not fit the file
};

// The largest file a valid replay can be (one run per frame in every stream).
long long MaxReplayFileSize();

// Header only; kOtherEdition only when the edition code differs.
ReplayParse ParseReplayHeader(const ReplayFormat& format, const BYTE* data, std::size_t size, ReplayDate& date,
                              ReplayHeader& header);

// Decoded streams of exactly the file's frame count F.
struct ReplayStreams {
  std::vector<WORD> input[2];
  std::vector<std::int32_t> settings;
};

// The whole file. The edition code is not checked (a replay of another
// edition code still plays). Every count is checked against the file: the
// runs must fill it exactly (unless the format tolerates trailing bytes) and
// each stream's repeat counts must add up to F. Nothing is written to the
// outputs unless the result is kOk.
ReplayParse DecodeReplayFile(const ReplayFormat& format, const BYTE* data, std::size_t size, ReplayHeader& header,
                             ReplayStreams& streams);
