/*
 * Turns the in-memory descriptions of the story files into byte images. StoryScript builds the
 * 16-bit word streams that go into StoryScenario::words: glyph words from Shift-JIS text, and
 * opcodes prefixed by the marker. GlyphWords also supplies the definition lists. Each *Bytes
 * function writes the magic and then its fields in order, uses any set override in place of a
 * length or count, and trims the result to `keep` bytes with Cut.
 */
#include "demo/writers/story_writers.h"

#include <algorithm>

#include "demo/writers/byte_io.h"

namespace writers {

namespace {

void Cut(std::vector<std::uint8_t>& bytes, long long keep) {
  if (keep >= 0 && static_cast<std::size_t>(keep) < bytes.size()) bytes.resize(static_cast<std::size_t>(keep));
}

// The Shift-JIS lead-byte ranges; a byte in these ranges takes the next byte as its trail.
bool IsLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// `length` bytes, but never more than the text and its terminator (a length
// written larger than that then runs past the data): the text's bytes, then
// the zero, each inverted when `invert` is set.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::int32_t length, bool invert) {
  // For "abc", a length of 2 writes "ab", a length of 10 writes only the 4 bytes "abc\0", and a
  // length of 0 or less writes nothing.
  const std::int32_t bytes = std::min<std::int64_t>(length, static_cast<std::int64_t>(text.size()) + 1);
  for (std::int32_t i = 0; i < bytes; ++i) {
    // Any index past the text yields the terminator.
    const std::uint8_t b = static_cast<std::size_t>(i) < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    // Inverted, 'a' (0x61) becomes 0x9E and the terminator becomes 0xFF.
    out.push_back(invert ? static_cast<std::uint8_t>(~b) : b);
  }
}

// Counts the terminator, so "" gives 1.
std::int32_t LengthOf(const std::string& text) { return static_cast<std::int32_t>(text.size()) + 1; }

}  // namespace

std::vector<std::uint16_t> GlyphWords(const std::string& cp932) {
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const std::uint8_t b = static_cast<std::uint8_t>(cp932[i]);
    // Each character starts in the high byte, so 'A' (0x41) gives 0x4100 and the glyph word
    // 0xBEFF.
    std::uint16_t code = static_cast<std::uint16_t>(b << 8);
    // A lead byte with a trail combines with it: 0x82 0xA0 gives 0x82A0 and the glyph word 0x7D5F.
    // A lead byte at the very end is taken as a one-byte character.
    if (IsLead(b) && i + 1 < cp932.size()) code |= static_cast<std::uint8_t>(cp932[++i]);
    words.push_back(GlyphWord(code));
  }
  return words;
}

StoryScript& StoryScript::Text(const std::string& cp932) { return Words(GlyphWords(cp932)); }

StoryScript& StoryScript::Words(const std::vector<std::uint16_t>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return *this;
}

StoryScript& StoryScript::Op(int opcode, std::initializer_list<int> operands) {
  // The marker goes first so that a reader can tell an opcode from a glyph. For example, Op(5,
  // {-1, 3}) appends 9999, 5, 0xFFFF, 3.
  words.push_back(kStoryMarker);
  words.push_back(static_cast<std::uint16_t>(opcode));
  for (int operand : operands) words.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>(operand)));
  return *this;
}

std::vector<std::uint8_t> StoryDefinitionsBytes(const StoryDefinitions& definitions, const char* magic,
                                                long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // Each list is a count followed by its words, so an uncut file is 4 + the sum of (4 + 2 x
  // length) over the five lists.
  for (std::size_t i = 0; i < definitions.lists.size(); ++i) {
    const std::vector<std::uint16_t>& list = definitions.lists[i];
    // The override replaces only the count; all of the list's words are still written.
    PutI32(out, definitions.countOverride[i].value_or(static_cast<std::int32_t>(list.size())));
    for (std::uint16_t w : list) PutU16(out, w);
  }
  Cut(out, keep);
  return out;
}

std::vector<std::uint8_t> StoryScenarioBytes(const StoryScenario& scenario, const char* magic, long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // With T unset, the title "ab" gives T = 3 and three inverted bytes.
  const std::int32_t titleLength = scenario.titleLength.value_or(LengthOf(scenario.title));
  PutI32(out, titleLength);
  PutText(out, scenario.title, titleLength, true);
  PutI32(out, scenario.labelCount.value_or(static_cast<std::int32_t>(scenario.labels.size())));
  for (const StoryLabel& label : scenario.labels) {
    // The position is a word index in `words`, as StoryScript::Here returns it.
    PutI32(out, label.position);
    const std::int32_t length = label.length.value_or(LengthOf(label.text));
    PutI32(out, length);
    PutText(out, label.text, length, true);
  }
  PutI32(out, scenario.wordCount.value_or(static_cast<std::int32_t>(scenario.words.size())));
  for (std::uint16_t w : scenario.words) PutU16(out, w);
  Cut(out, keep);
  return out;
}

std::vector<std::uint8_t> StorySaveSlotBytes(const StorySaveSlot& slot, const char* magic, long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  PutI32(out, slot.kind);
  PutI32(out, slot.scenario);
  PutI32(out, slot.label);
  PutI32(out, slot.position);
  // The six stamp bytes follow the four int32 fields, at offset 20.
  out.insert(out.end(), slot.stamp.begin(), slot.stamp.end());
  const std::int32_t titleLength = slot.titleLength.value_or(LengthOf(slot.title));
  PutI32(out, titleLength);
  // Unlike the scenario's texts, the slot's texts are not inverted.
  PutText(out, slot.title, titleLength, false);
  const std::int32_t labelLength = slot.labelLength.value_or(LengthOf(slot.labelText));
  PutI32(out, labelLength);
  PutText(out, slot.labelText, labelLength, false);
  // For example, title "ab" and an empty label give L1 = 3 and L2 = 1, so the slot is 3 + 1 + 2034
  // = 2038 bytes.
  out.insert(out.end(), slot.reserved.begin(), slot.reserved.end());
  Cut(out, keep);
  return out;
}

std::vector<std::uint8_t> StoryRecordBytes(const StoryRecord& record, const char* magic, long long keep) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  for (std::int32_t p : record.positions) PutI32(out, p);
  PutFloat(out, record.textSpeed);
  PutI32(out, record.skipRead);
  PutI32(out, record.seVolume);
  PutI32(out, record.musicVolume);
  PutI32(out, record.battleVariant);
  // The fields end at 4 + 800 + 4 + 16 = 824 bytes, so this pads 30 zero bytes up to 854.
  out.resize(kStoryRecordBytes, 0);
  Cut(out, keep);
  return out;
}

}  // namespace writers
