#include "common/modes/win_message.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/le_bytes.h"

namespace vq {

namespace {

// Reads the file front to back; nothing is ever read past its end.
class Reader {
 public:
  Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

  bool Int(std::int32_t* value) {
    if (size_ - at_ < 4) return false;
    *value = platform::ReadLeI32(data_ + at_);
    at_ += 4;
    return true;
  }
  // A line of the given length: its bytes, cut to the buffer's length and to
  // what the file holds. False when the file ends inside it.
  bool Line(std::int32_t length, std::string* text) {
    if (length < 0) return false;
    const std::size_t wanted = static_cast<std::size_t>(length);
    const std::size_t present = std::min(wanted, size_ - at_);
    if (text) text->assign(reinterpret_cast<const char*>(data_ + at_), std::min(present, kWinMessageLineMax));
    at_ += present;
    return present == wanted;
  }
  // A length-prefixed line.
  bool Read(std::string* text) {
    std::int32_t length = 0;
    return Int(&length) && Line(length, text);
  }

 private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

int Percentage(int part, int whole) {
  if (whole == 0) return 0;
  return static_cast<int>(100LL * part / whole);
}

int WinGrade(int summedMaxVitality, int summedRemainingVitality) {
  if (summedMaxVitality == 0) return 3;
  const int p = Percentage(summedRemainingVitality, summedMaxVitality);
  if (p > 75) return 0;
  if (p > 50) return 1;
  if (p > 25) return 2;
  return 3;
}

WinMessageResult ChooseWinMessage(const BYTE* data, std::size_t size, int grade, int opponent, unsigned pick,
                                  WinMessage* out) {
  if (!data || size < 4 || strncasecmp(reinterpret_cast<const char*>(data), "msg_", 4) != 0)
    return WinMessageResult::kBadMagic;
  Reader reader(data + 4, size - 4);
  std::int32_t count = 0;
  if (!reader.Int(&count)) return WinMessageResult::kNone;
  for (std::int32_t entry = 0; entry < count; ++entry) {
    std::int32_t who = 0, entryGrade = 0, pairs = 0;
    if (!reader.Int(&who) || !reader.Int(&entryGrade) || !reader.Int(&pairs)) break;
    const bool chosen = entryGrade == grade && (who == opponent || who == kAnyOpponent) && pairs > 0;
    if (chosen) {
      const std::int32_t wanted = static_cast<std::int32_t>(pick % static_cast<unsigned>(pairs));
      for (std::int32_t i = 0; i < wanted; ++i)
        if (!reader.Read(nullptr) || !reader.Read(nullptr)) return WinMessageResult::kNone;
      WinMessage message;
      // A pair cut short by the end of the file keeps what is there.
      if (reader.Read(&message.first)) reader.Read(&message.second);
      if (out) *out = message;
      return WinMessageResult::kFound;
    }
    for (std::int32_t i = 0; i < pairs; ++i)
      if (!reader.Read(nullptr) || !reader.Read(nullptr)) return WinMessageResult::kNone;
  }
  return WinMessageResult::kNone;
}

}  // namespace vq
