#pragma once
// Writers of the earlier edition's story files, little-endian, fields back to
// back:
// - "dat/nv_def.dat": the magic "ndef", then five lists (opening, closing,
//   look-ahead, no-end and hanging marks), each an int32 count and that many
//   16-bit glyph words.
// - a scenario, "dat/event.dat" or "dat/nv_scr%03d.dat": the magic "ndat", an
//   int32 title length T (terminator included) and T title bytes, an int32
//   label count and per label an int32 word position, an int32 text length S
//   and S text bytes, then an int32 word count and the 16-bit words. Every text
//   byte is stored inverted (byte NOT).
// - a save slot "savedata/nvsave%02d.dat": the magic "nvd_", kind, scenario,
//   label, read position (int32 each), six stamp bytes (year - 2000, month,
//   day, hour, minute, second), L1 and the chapter title with its zero, L2 and
//   the label text with its zero, 2000 reserved bytes: L1 + L2 + 2034 bytes.
// - the story record "savedata/nvrecord.dat", 854 bytes: the magic "nvr_",
//   200 int32 read positions, the text speed (float), skip-read, sound-effect
//   volume, music volume and battle variant (int32 each), 30 zero bytes.
//
// A glyph word is a character code with every bit inverted: a two-byte
// Shift-JIS character (lead 0x81-0x9F or 0xE0-0xFC) as lead << 8 | trail, a
// one-byte character b as b << 8 (the font then sees b and a zero). The word
// stream marks an opcode with the word 9999, which no such code inverts to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

constexpr std::uint16_t kStoryMarker = 9999;

// The glyph words of Shift-JIS text.
std::vector<std::uint16_t> GlyphWords(const std::string& cp932);
// The glyph word of one character code (lead << 8 | trail, or b << 8).
constexpr std::uint16_t GlyphWord(std::uint16_t code) { return static_cast<std::uint16_t>(~code); }

// A word stream built in order: glyphs, opcodes with their operands, and the
// positions that labels point at.
class StoryScript {
 public:
  // Shift-JIS text as glyph words.
  StoryScript& Text(const std::string& cp932);
  // Raw words as they are (glyph words already inverted).
  StoryScript& Words(const std::vector<std::uint16_t>& words);
  // The marker, the opcode and its operands (each as a signed 16-bit word).
  StoryScript& Op(int opcode, std::initializer_list<int> operands = {});
  // The position of the next word.
  std::int32_t Here() const { return static_cast<std::int32_t>(words.size()); }

  std::vector<std::uint16_t> words;
};

struct StoryDefinitions {
  // opening, closing, look-ahead, no-end, hanging marks (glyph words).
  std::array<std::vector<std::uint16_t>, 5> lists;
  // Written in place of a list's own count when set (damaged files).
  std::array<std::optional<std::int32_t>, 5> countOverride;
};
std::vector<std::uint8_t> StoryDefinitionsBytes(const StoryDefinitions& definitions, const char* magic = "ndef",
                                                long long keep = -1);

struct StoryLabel {
  std::int32_t position = 0;
  std::string text;  // plain bytes without the terminator; empty: no text
  // The stored length S: the text's length + 1 when unset (1 for an empty
  // text); a set value is written as it is, followed by as many of the text's
  // bytes and its terminator as it names (fewer when it names more).
  std::optional<std::int32_t> length;
};

struct StoryScenario {
  std::string title;                        // plain bytes without the terminator
  std::optional<std::int32_t> titleLength;  // T as written; the title's length + 1 when unset
  std::vector<StoryLabel> labels;
  std::optional<std::int32_t> labelCount;  // written in place of the number of labels when set
  std::vector<std::uint16_t> words;
  std::optional<std::int32_t> wordCount;  // written in place of the number of words when set
};
std::vector<std::uint8_t> StoryScenarioBytes(const StoryScenario& scenario, const char* magic = "ndat",
                                             long long keep = -1);

struct StorySaveSlot {
  std::int32_t kind = 2;
  std::int32_t scenario = 1;
  std::int32_t label = 0;
  std::int32_t position = 0;
  std::array<std::uint8_t, 6> stamp = {24, 1, 1, 0, 0, 0};
  std::string title;                        // without the terminator
  std::string labelText;                    // without the terminator
  std::optional<std::int32_t> titleLength;  // L1 as written (as StoryLabel::length)
  std::optional<std::int32_t> labelLength;  // L2 as written
  std::array<std::uint8_t, 2000> reserved = {};
};
std::vector<std::uint8_t> StorySaveSlotBytes(const StorySaveSlot& slot, const char* magic = "nvd_",
                                             long long keep = -1);

struct StoryRecord {
  std::array<std::int32_t, 200> positions = {};
  float textSpeed = 7.0f;
  std::int32_t skipRead = 0;
  std::int32_t seVolume = 70;
  std::int32_t musicVolume = 70;
  std::int32_t battleVariant = 0;
};
constexpr std::size_t kStoryRecordBytes = 854;
std::vector<std::uint8_t> StoryRecordBytes(const StoryRecord& record, const char* magic = "nvr_", long long keep = -1);

}  // namespace writers
