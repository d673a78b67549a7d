// The story's definitions and scenario files as bytes: what a good file gives,
// and every damaged form refused (each shortened length, foreign magics,
// counts and lengths past the data or past the 73-byte fields).
#include "virelquand/game/story/files/story_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/writers/story_writers.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Five lists of different lengths, so a list read into the wrong slot or with the wrong count
// shows up in the comparisons; list 4 is four bytes and so two words, one glyph per word as the
// opening-list check below assumes.
writers::StoryDefinitions SomeDefinitions() {
  writers::StoryDefinitions d;
  d.lists[0] = writers::GlyphWords("\x81\x75\x81\x69");          // 「（
  d.lists[1] = writers::GlyphWords("\x81\x76\x81\x6A");          // 」）
  d.lists[2] = writers::GlyphWords("\x81\x42\x81\x41\x81\x76");  // 。、」
  d.lists[3] = writers::GlyphWords("\x81\x75");
  d.lists[4] = writers::GlyphWords("\x81\x42\x81\x41");
  return d;
}

// The four labels cover each way a label text is written: an empty string, a short name, a text
// length given explicitly as 0, and a 72-character text that fills its 73-byte field together with
// its terminator.
writers::StoryScenario SomeScenario() {
  writers::StoryScenario s;
  s.title = "Chapter 1";
  s.labels = {{0, "", {}}, {5, "start", {}}, {9, "", 0}, {12, std::string(72, 'x'), {}}};
  writers::StoryScript script;
  // Op(999) is not a known operation, and the whole-vector comparison in the read test shows the
  // words still come back exactly as written.
  script.Text("\x82\xA0\x82\xA2").Op(2).Text("A").Op(999);
  s.words = script.words;
  return s;
}

// Both helpers pass the vector's own data and size, so a prefix of 0 bytes in the shortened-length
// tests reaches the reader as a size of 0.
NovelFileCheck ReadDefinitions(const Bytes& b, NovelDefinitions& out) {
  return ReadNovelDefinitions(b.data(), b.size(), out);
}
NovelFileCheck ReadScenario(const Bytes& b, NovelScenario& out) { return ReadNovelScenario(b.data(), b.size(), out); }

TEST(NovelDefinitionsFile, ListsAreTakenInFileOrderAsStoredWords) {
  const writers::StoryDefinitions d = SomeDefinitions();
  // All three letter-case spellings of the definitions' magic tried here are accepted.
  for (const char* magic : {"ndef", "NDEF", "nDeF"}) {
    NovelDefinitions read;
    ASSERT_EQ(ReadDefinitions(writers::StoryDefinitionsBytes(d, magic), read), NovelFileCheck::kRead) << magic;
    // Each list must come back with the same words in the same order as the definitions that were
    // written.
    for (int i = 0; i < kNovelMarkLists; ++i)
      EXPECT_EQ(read.marks[i], std::vector<WORD>(d.lists[i].begin(), d.lists[i].end())) << i;
    // The stored word of 「 is 0x81 0x75 inverted.
    EXPECT_TRUE(read.Has(kMarksOpening, 0x7E8A));
    // The same word is absent from the closing list, and a list index of kNovelMarkLists, one past
    // the last list, answers false instead of reaching outside the lists.
    EXPECT_FALSE(read.Has(kMarksClosing, 0x7E8A));
    EXPECT_FALSE(read.Has(kNovelMarkLists, 0x7E8A));
  }
}

TEST(NovelDefinitionsFile, AllCountsZeroGiveEmptyLists) {
  NovelDefinitions read;
  // A list is filled before reading to show that a good file replaces earlier contents rather than
  // adding to them.
  read.marks[2] = {1, 2, 3};
  ASSERT_EQ(ReadDefinitions(writers::StoryDefinitionsBytes({}), read), NovelFileCheck::kRead);
  for (const auto& list : read.marks) EXPECT_TRUE(list.empty());
}

TEST(NovelDefinitionsFile, EveryShortenedLengthIsRefusedAndLeavesNoLists) {
  const Bytes whole = writers::StoryDefinitionsBytes(SomeDefinitions());
  // Every prefix is tried, from 0 bytes up to one byte short of the whole file.
  for (std::size_t keep = 0; keep < whole.size(); ++keep) {
    NovelDefinitions read;
    // A list is filled first, so the emptiness check proves that a refused file clears the output
    // instead of leaving stale lists.
    read.marks[0] = {7};
    const NovelFileCheck check = ReadDefinitions(Bytes(whole.begin(), whole.begin() + keep), read);
    // Fewer than 4 bytes cannot hold the whole magic, so it is kBadMagic; from 4 bytes on the
    // magic is whole and the missing data makes it kDamaged.
    EXPECT_EQ(check, keep < 4 ? NovelFileCheck::kBadMagic : NovelFileCheck::kDamaged) << keep;
    for (const auto& list : read.marks) EXPECT_TRUE(list.empty()) << keep;
  }
}

TEST(NovelDefinitionsFile, ForeignMagicsAndCountsPastTheDataAreRefused) {
  NovelDefinitions read;
  // "ndat" is the scenario file's magic, and it is not accepted as a definitions file.
  EXPECT_EQ(ReadDefinitions(writers::StoryDefinitionsBytes(SomeDefinitions(), "ndat"), read),
            NovelFileCheck::kBadMagic);
  // The last list holds two words, so 3 asks for one more than the data holds; -1 is below zero,
  // and the two ends of the 32-bit range must be refused rather than wrap into a size that happens
  // to fit.
  for (std::int32_t bad : {-1, 3, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000)}) {
    writers::StoryDefinitions d = SomeDefinitions();
    d.countOverride[4] = bad;  // the last list says more (or less than none) than it holds
    EXPECT_EQ(ReadDefinitions(writers::StoryDefinitionsBytes(d), read), NovelFileCheck::kDamaged) << bad;
  }
  // A count that the data holds exactly is no damage, and bytes after the lists are ignored.
  writers::StoryDefinitions d = SomeDefinitions();
  Bytes longer = writers::StoryDefinitionsBytes(d);
  longer.push_back(0xAB);
  // One extra byte after the last list still reads as kRead.
  EXPECT_EQ(ReadDefinitions(longer, read), NovelFileCheck::kRead);
}

TEST(NovelScenarioFile, TitleLabelsAndWordsAreTakenWithTheTextsInvertedBack) {
  const writers::StoryScenario s = SomeScenario();
  // Both letter cases of the scenario magic are accepted.
  for (const char* magic : {"ndat", "NDAT"}) {
    NovelScenario read;
    ASSERT_EQ(ReadScenario(writers::StoryScenarioBytes(s, magic), read), NovelFileCheck::kRead) << magic;
    EXPECT_STREQ(read.title, "Chapter 1");
    ASSERT_EQ(read.labels.size(), 4u);
    // S = 1 (the terminator only) and S = 0 are labels without text.
    EXPECT_EQ(read.labels[0].position, 0);
    EXPECT_FALSE(read.labels[0].hasText);
    EXPECT_EQ(read.labels[1].position, 5);
    EXPECT_TRUE(read.labels[1].hasText);
    EXPECT_STREQ(read.labels[1].text, "start");
    EXPECT_EQ(read.labels[2].position, 9);
    EXPECT_FALSE(read.labels[2].hasText);
    // All 72 characters of the longest label come back, so a text that fills its field is not cut
    // short.
    EXPECT_EQ(std::string(read.labels[3].text), std::string(72, 'x'));
    EXPECT_EQ(read.words, std::vector<WORD>(s.words.begin(), s.words.end()));
    // Besides the whole-vector comparison, the word at index 2 must equal kNovelMarker.
    EXPECT_EQ(read.words[2], kNovelMarker);
  }
}

// Title and label are written as 80 characters with no zero, so only the length field decides how
// many bytes belong to each text: 73 is the largest accepted length, 74 and -1 are refused, and 0
// gives an empty text.
TEST(NovelScenarioFile, TextsFillTheirFieldsToSeventyThreeBytesAndNoFurther) {
  struct Case {
    const char* name;
    std::int32_t titleLength;
    std::int32_t labelLength;
    NovelFileCheck expected;
  };
  const Case cases[] = {
      {"both at 73", 73, 73, NovelFileCheck::kRead},  {"title 74", 74, 5, NovelFileCheck::kDamaged},
      {"label 74", 10, 74, NovelFileCheck::kDamaged}, {"title 0", 0, 5, NovelFileCheck::kRead},
      {"title -1", -1, 5, NovelFileCheck::kDamaged},  {"label -1", 10, -1, NovelFileCheck::kDamaged},
  };
  for (const Case& c : cases) {
    writers::StoryScenario s;
    s.title = std::string(80, 'T');  // no terminator within the written bytes
    s.titleLength = c.titleLength;
    s.labels = {{3, std::string(80, 'L'), c.labelLength}};
    s.words = {1, 2, 3};
    NovelScenario read;
    ASSERT_EQ(ReadScenario(writers::StoryScenarioBytes(s), read), c.expected) << c.name;
    // A refused file has no texts to inspect.
    if (c.expected != NovelFileCheck::kRead) continue;
    // A text without its terminator still ends inside the field.
    EXPECT_EQ(std::strlen(read.title), static_cast<std::size_t>(c.titleLength == 73 ? 72 : c.titleLength)) << c.name;
    // A length of 73 keeps 72 bytes so that the field's last byte is the terminator, and smaller
    // lengths keep exactly that many bytes: "both at 73" gives 72 and 72, and "title 0" gives an
    // empty title and a 5-byte label.
    EXPECT_EQ(std::strlen(read.labels[0].text), std::min<std::size_t>(72, c.labelLength)) << c.name;
    EXPECT_EQ(read.words.size(), 3u);
  }
}

TEST(NovelScenarioFile, ATextEndsAtItsFirstZero) {
  writers::StoryScenario s = SomeScenario();
  s.title = std::string("ab\0cd", 5);
  NovelScenario read;
  ASSERT_EQ(ReadScenario(writers::StoryScenarioBytes(s), read), NovelFileCheck::kRead);
  // All 73 bytes of the field are compared: "ab", then 71 zeros, so "cd" after the zero is dropped
  // and the rest of the field is zero-filled.
  EXPECT_EQ(std::string(read.title, sizeof read.title), std::string("ab") + std::string(71, '\0'));
}

TEST(NovelScenarioFile, EveryShortenedLengthIsRefusedAndLeavesAnEmptyScenario) {
  const Bytes whole = writers::StoryScenarioBytes(SomeScenario());
  for (std::size_t keep = 0; keep < whole.size(); ++keep) {
    NovelScenario read;
    // Words and title are set before reading, so the checks prove that a refused file resets the
    // scenario to empty.
    read.words = {1};
    read.title[0] = 'x';
    const NovelFileCheck check = ReadScenario(Bytes(whole.begin(), whole.begin() + keep), read);
    EXPECT_EQ(check, keep < 4 ? NovelFileCheck::kBadMagic : NovelFileCheck::kDamaged) << keep;
    EXPECT_TRUE(read.words.empty()) << keep;
    EXPECT_TRUE(read.labels.empty()) << keep;
    EXPECT_EQ(read.title[0], '\0') << keep;
  }
}

TEST(NovelScenarioFile, CountsPastTheDataOrBelowZeroAreRefused) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> labels;
    std::optional<std::int32_t> words;
  };
  // An empty optional keeps the true count. "one label more" asks for 5 of the 4 labels, and
  // 0x40000000 words of two bytes each come to 2^31 bytes, one past the largest int32.
  const Case cases[] = {
      {"one label more", 5, {}}, {"labels -1", -1, {}}, {"labels huge", 0x7FFFFFFF, {}},
      {"one word more", {}, 9},  {"words -1", {}, -1},  {"words huge", {}, 0x40000000},
  };
  for (const Case& c : cases) {
    writers::StoryScenario s = SomeScenario();
    s.labelCount = c.labels;
    s.wordCount = c.words;
    NovelScenario read;
    EXPECT_EQ(ReadScenario(writers::StoryScenarioBytes(s), read), NovelFileCheck::kDamaged) << c.name;
  }
  NovelScenario read;
  // The definitions' magic is refused as a scenario magic, just as the scenario magic is refused
  // by the definitions reader.
  EXPECT_EQ(ReadScenario(writers::StoryScenarioBytes(SomeScenario(), "ndef"), read), NovelFileCheck::kBadMagic);
}

TEST(NovelScenarioFile, ScenarioNumbersNameTheirFiles) {
  // Scenario 0 has its own name; every other number is padded to three digits.
  const std::pair<int, const char*> cases[] = {{0, "dat/event.dat"},
                                               {1, "dat/nv_scr001.dat"},
                                               {7, "dat/nv_scr007.dat"},
                                               {12, "dat/nv_scr012.dat"},
                                               {199, "dat/nv_scr199.dat"}};
  for (const auto& [scenario, file] : cases) {
    // 32 bytes is more than enough for the longest name here, 17 characters and the terminator.
    char name[32];
    NovelScenarioFileName(scenario, name);
    EXPECT_STREQ(name, file);
  }
}

}  // namespace
