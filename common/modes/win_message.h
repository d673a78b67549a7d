#pragma once
// The win messages of "dat/msg_chr%02d.dat": the magic "msg_", a count, then
// entries (opponent character or 99 for any, grade 0 to 3, a count of pairs,
// then pairs of length-prefixed Shift-JIS lines). The battle end shows one
// pair of the winner's file, chosen by the loser and by how clearly the
// battle was won. Both editions read the files alike.
#include <cstddef>
#include <string>

// The name of character c's win messages.
inline constexpr char kWinMessageFormat[] = "dat/msg_chr%02d.dat";

#include "platform/core/win32_types.h"

namespace vq {

constexpr int kAnyOpponent = 99;
// Lines longer than this are cut.
constexpr std::size_t kWinMessageLineMax = 999;

struct WinMessage {
  std::string first;
  std::string second;
};

enum class WinMessageResult {
  kFound,
  kNone,      // no entry for the grade and the opponent: the window stays empty
  kBadMagic,  // not a message file
};

// The grade of a win from the winner's vitality over the battle: the share it
// kept, 100 x remaining / maximum, is above 75 for grade 0, above 50 for 1,
// above 25 for 2, else 3. A maximum of 0 (no round counted) gives 3.
int WinGrade(int summedMaxVitality, int summedRemainingVitality);

// The share 100 x part / whole for the screens, 0 for a whole of 0.
int Percentage(int part, int whole);

// The first entry of the grade for the opponent or for any opponent that holds
// at least one pair, and its pair number (pick mod K) + 1. A file that ends
// inside an entry ends the walk; a line that runs past the file's end keeps
// the bytes that are there.
WinMessageResult ChooseWinMessage(const BYTE* data, std::size_t size, int grade, int opponent, unsigned pick,
                                  WinMessage* out);

}  // namespace vq
