#include "virelquand/game/modes/rules/staff_roll.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/le_bytes.h"

namespace vq3 {

namespace {

constexpr std::size_t kEntryBytes = 28;
constexpr float kPicture = 512.0f;
// The longest pause a marker can ask for: the largest float below 2^31, so
// that the pause's integer part fits an int whatever the file says.
constexpr float kLongestPause = 2147483520.0f;

}  // namespace

StaffRollRead ReadStaffRoll(const BYTE* data, std::size_t size, std::vector<RollEntry>* entries) {
  if (!data || size < 8 || strncasecmp(reinterpret_cast<const char*>(data), "sys0", 4) != 0)
    return StaffRollRead::kNoMagic;
  const std::int32_t offset = platform::ReadLeI32(data + 4);
  if (offset < 0 || static_cast<std::size_t>(offset) > size || size - static_cast<std::size_t>(offset) < 4)
    return StaffRollRead::kOutOfRange;
  const BYTE* section = data + offset;
  const std::uint32_t count = platform::ReadLe32(section);
  const std::size_t room = size - static_cast<std::size_t>(offset) - 4;
  if (count > room / kEntryBytes) return StaffRollRead::kOutOfRange;
  std::vector<RollEntry> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const BYTE* e = section + 4 + kEntryBytes * i;
    std::int32_t w[7];
    for (int k = 0; k < 7; ++k) w[k] = platform::ReadLeI32(e + 4 * k);
    const float x = static_cast<float>(w[0]), y = static_cast<float>(w[1]);
    const float u0 = static_cast<float>(w[3]), v0 = static_cast<float>(w[4]);
    const float width = static_cast<float>(w[5]), height = static_cast<float>(w[6]);
    RollEntry r{};
    r.size[0] = width * 1.25f;
    r.size[1] = height * 1.25f;
    r.position[0] = x * 1.25f + width * 0.625f;
    r.position[1] = y * 1.25f + height * 0.625f;
    r.position[2] = 0.0f;
    r.uv[0] = (u0 + 0.5f) / kPicture;
    r.uv[1] = (v0 + 0.5f) / kPicture;
    r.uv[2] = (u0 + width + 0.5f) / kPicture;
    r.uv[3] = (v0 + height + 0.5f) / kPicture;
    // Each advance counts the delay down once; a delay of 0 or less already
    // leaves at the first count, so nothing below 0 changes the roll, and
    // held at 0 the count cannot run below the int's range.
    r.delay = std::max(w[2], 0);
    r.state = kRollHidden;
    // A marker is never drawn: its centre y is only the pause's length,
    // which is never negative and must fit the step counter.
    if (IsPauseMarker(r)) r.position[1] = std::clamp(r.position[1], 0.0f, kLongestPause);
    out.push_back(r);
  }
  *entries = std::move(out);
  return StaffRollRead::kOk;
}

bool StaffRollPlan::Advance(int* pause) {
  for (RollEntry& e : entries_) {
    if (e.state == kRollComingIn || e.state == kRollShown) {
      e.delay -= 1;
      e.state = e.delay <= 0 ? kRollLeaving : kRollShown;
    } else if (e.state == kRollLeaving) {
      e.state = kRollHidden;
    }
  }
  while (++index_ < entries_.size()) {
    RollEntry& e = entries_[index_];
    if (e.position[0] > 0.0f) {
      e.state = kRollComingIn;
    } else if (IsPauseMarker(e)) {
      *pause = static_cast<int>(e.position[1]);
      return true;
    }
  }
  index_ = entries_.size();
  return false;
}

std::vector<std::size_t> StaffRollPlan::Visible() const {
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].state != kRollHidden) shown.push_back(i);
  return shown;
}

RollLook LookOf(const RollEntry& entry, unsigned counter, bool fast) {
  const float step = fast ? 8.0f : 2.0f;
  switch (entry.state) {
    case kRollComingIn:
      if (counter < 30) return {true, static_cast<float>(counter) / 30.0f, step};
      return {true, 1.0f, 0.0f};
    case kRollLeaving:
      if (counter >= 30) return {false, 0.0f, 0.0f};
      return {true, 1.0f - static_cast<float>(counter) / 30.0f, step};
    case kRollShown:
      return {true, 1.0f, 0.0f};
    default:
      return {false, 0.0f, 0.0f};
  }
}

}  // namespace vq3
