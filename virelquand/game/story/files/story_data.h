#pragma once
// The story's data files as bytes (no Direct3D, no archive): the definitions
// "dat/nv_def.dat", whose five lists of marks steer line breaking, and a
// scenario "dat/event.dat" or "dat/nv_scr%03d.dat" with its chapter title, its
// labels and its word stream. Texts are stored with every byte inverted, glyph
// words with every bit inverted; the lists hold words in that stored form.
//
// These files come from the archives and are checked like outside input: a
// count or length that runs past the data, or a text longer than its 73-byte
// field, refuses the whole file, and nothing is reserved beyond what the data
// can hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq3 {

constexpr int kNovelTextBytes = 73;       // chapter title and label text fields
constexpr WORD kNovelMarker = 9999;       // the next word is an opcode
constexpr WORD kNovelEndOpcode = 999;     // what the reader gives past the stream's end
constexpr int kNovelScenarioCount = 200;  // scenario numbers 0 to 199

enum NovelMarkList {
  kMarksOpening = 0,
  kMarksClosing = 1,
  kMarksLookAhead = 2,
  kMarksNoEnd = 3,
  kMarksHanging = 4,
  kNovelMarkLists = 5,
};

struct NovelDefinitions {
  std::vector<WORD> marks[kNovelMarkLists];
  // Exact equality with the stored word; a linear search as the lists are short.
  bool Has(int list, WORD word) const;
};

struct NovelLabel {
  std::int32_t position = 0;  // word index; checked where it is used
  bool hasText = false;
  char text[kNovelTextBytes] = {};
};

struct NovelScenario {
  char title[kNovelTextBytes] = {};
  std::vector<NovelLabel> labels;
  std::vector<WORD> words;
};

enum class NovelFileCheck {
  kRead,      // taken whole
  kBadMagic,  // another file
  kDamaged,   // counts or lengths past the data or past a field
};

NovelFileCheck ReadNovelDefinitions(const BYTE* data, std::size_t size, NovelDefinitions& out);
NovelFileCheck ReadNovelScenario(const BYTE* data, std::size_t size, NovelScenario& out);

constexpr const char* kNovelDefinitionsFile = "dat/nv_def.dat";
// "dat/event.dat" for scenario 0, "dat/nv_scr%03d.dat" for the others.
void NovelScenarioFileName(int scenario, char (&name)[32]);

// Four characters compared without regard to letter case.
bool NovelMagicIs(const BYTE* data, std::size_t size, const char* magic);

}  // namespace vq3
