#include "virelquand/game/story/files/story_data.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/le_bytes.h"

namespace vq3 {

namespace {

// Reads forward through a buffer; every read checks what is left first.
class Cursor {
 public:
  Cursor(const BYTE* data, std::size_t size) : data_(data), left_(size) {}
  bool I32(std::int32_t& value) {
    if (left_ < 4) return false;
    value = platform::ReadLeI32(data_);
    Skip(4);
    return true;
  }
  // A count of items of `itemBytes` each that the rest of the data can hold.
  bool Count(std::int32_t& count, std::size_t itemBytes) {
    return I32(count) && count >= 0 && static_cast<std::size_t>(count) <= left_ / itemBytes;
  }
  bool Words(std::vector<WORD>& out, std::int32_t count) {
    out.resize(static_cast<std::size_t>(count));
    for (WORD& w : out) {
      w = platform::ReadLe16(data_);
      Skip(2);
    }
    return true;
  }
  // `length` bytes into a field of kNovelTextBytes, each inverted back; the
  // field always ends in a zero.
  bool Text(std::int32_t length, char (&field)[kNovelTextBytes]) {
    if (length < 0 || length > kNovelTextBytes || static_cast<std::size_t>(length) > left_) return false;
    // The text up to its terminator; what follows a zero is no text.
    std::fill(std::begin(field), std::end(field), '\0');
    for (std::int32_t i = 0; i < length && i < kNovelTextBytes - 1; ++i) {
      const BYTE b = static_cast<BYTE>(~data_[i]);
      if (b == 0) break;
      field[i] = static_cast<char>(b);
    }
    Skip(static_cast<std::size_t>(length));
    return true;
  }
  bool SkipBytes(std::int32_t length) {
    if (length < 0 || static_cast<std::size_t>(length) > left_) return false;
    Skip(static_cast<std::size_t>(length));
    return true;
  }

 private:
  void Skip(std::size_t n) {
    data_ += n;
    left_ -= n;
  }
  const BYTE* data_;
  std::size_t left_;
};

}  // namespace

bool NovelDefinitions::Has(int list, WORD word) const {
  if (list < 0 || list >= kNovelMarkLists) return false;
  return std::find(marks[list].begin(), marks[list].end(), word) != marks[list].end();
}

bool NovelMagicIs(const BYTE* data, std::size_t size, const char* magic) {
  return data && size >= 4 && strncasecmp(reinterpret_cast<const char*>(data), magic, 4) == 0;
}

NovelFileCheck ReadNovelDefinitions(const BYTE* data, std::size_t size, NovelDefinitions& out) {
  for (std::vector<WORD>& list : out.marks) list.clear();
  if (!NovelMagicIs(data, size, "ndef")) return NovelFileCheck::kBadMagic;
  Cursor in(data + 4, size - 4);
  NovelDefinitions read;
  for (std::vector<WORD>& list : read.marks) {
    std::int32_t count = 0;
    if (!in.Count(count, 2) || !in.Words(list, count)) return NovelFileCheck::kDamaged;
  }
  for (int i = 0; i < kNovelMarkLists; ++i) out.marks[i].swap(read.marks[i]);
  return NovelFileCheck::kRead;
}

NovelFileCheck ReadNovelScenario(const BYTE* data, std::size_t size, NovelScenario& out) {
  out = NovelScenario{};
  if (!NovelMagicIs(data, size, "ndat")) return NovelFileCheck::kBadMagic;
  Cursor in(data + 4, size - 4);
  NovelScenario read;
  std::int32_t titleLength = 0;
  if (!in.I32(titleLength) || !in.Text(titleLength, read.title)) return NovelFileCheck::kDamaged;
  std::int32_t labelCount = 0;
  // A label takes at least its position and its length.
  if (!in.Count(labelCount, 8)) return NovelFileCheck::kDamaged;
  read.labels.resize(static_cast<std::size_t>(labelCount));
  for (NovelLabel& label : read.labels) {
    std::int32_t length = 0;
    if (!in.I32(label.position) || !in.I32(length)) return NovelFileCheck::kDamaged;
    if (length < 2) {
      // Only the terminator, or nothing: a label without text.
      if (!in.SkipBytes(length)) return NovelFileCheck::kDamaged;
      continue;
    }
    if (!in.Text(length, label.text)) return NovelFileCheck::kDamaged;
    label.hasText = true;
  }
  std::int32_t wordCount = 0;
  if (!in.Count(wordCount, 2) || !in.Words(read.words, wordCount)) return NovelFileCheck::kDamaged;
  out = std::move(read);
  return NovelFileCheck::kRead;
}

void NovelScenarioFileName(int scenario, char (&name)[32]) {
  if (scenario == 0)
    std::snprintf(name, sizeof name, "dat/event.dat");
  else
    std::snprintf(name, sizeof name, "dat/nv_scr%03d.dat", scenario);
}

}  // namespace vq3
