#pragma once
// The staff roll's entries and their pacing, apart from the pictures: the
// section of "dat/system.dat" that lists them (checked against the file),
// and the advance that ends one pause and starts the next.
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq3 {

enum RollState { kRollHidden = 0, kRollComingIn = 1, kRollShown = 2, kRollLeaving = 3 };

struct RollEntry {
  float position[3];  // centre on the 800 x 600 screen
  float size[2];
  float uv[4];        // u0, v0, u1, v1 of the 512 x 512 roll picture
  int delay;          // pauses left before the entry leaves
  int state;
};

enum class StaffRollRead {
  kOk,
  kNoMagic,      // not a system file
  kOutOfRange,   // the section or its entries lie beyond the file
};

// The entries of the section whose offset the word at file offset 4 gives:
// an entry count, then seven words per entry, converted from the 640 x 480
// layout. The section and every entry must lie inside the file. Values the
// pacing counts with are held in range: a delay below 0 reads as 0 (it leaves
// after one pause all the same) and a marker's pause lies between 0 and the
// largest step count an int and a float both hold.
StaffRollRead ReadStaffRoll(const BYTE* data, std::size_t size, std::vector<RollEntry>* entries);

// A pause marker: an entry whose centre x is exactly 0; its pause lasts the
// integer part of its centre y in steps.
inline bool IsPauseMarker(const RollEntry& e) { return e.position[0] == 0.0f; }

// The roll through its entries: entry 0 is never used, the roll begins
// with entry 1.
class StaffRollPlan {
 public:
  explicit StaffRollPlan(std::vector<RollEntry> entries) : entries_(std::move(entries)) {}

  // Ends the current pause: entries coming in or shown count their delay
  // down and start leaving when it has run out, leaving ones are hidden;
  // then the entries up to the next pause marker come in. True with the
  // marker's pause length in *pause, false when the roll has ended.
  bool Advance(int* pause);

  std::vector<RollEntry>& Entries() { return entries_; }
  const std::vector<RollEntry>& Entries() const { return entries_; }
  std::size_t Index() const { return index_; }
  // The entries drawn now (state not hidden), in order.
  std::vector<std::size_t> Visible() const;

 private:
  std::vector<RollEntry> entries_;
  std::size_t index_ = 0;
};

// How an entry is drawn at a pause's counter: whether it is drawn at all,
// its alpha, and how far it moves on this drawn frame (2 pixels, 8 with the
// fast flag, while it comes in during the first 30 steps or leaves).
struct RollLook {
  bool drawn;
  float alpha;
  float move;
};
RollLook LookOf(const RollEntry& entry, unsigned counter, bool fast);

}  // namespace vq3
