// How the attack opcodes read their operands into a block: the four adding
// opcodes word by word, the radius, duration, proration and juggle rules,
// damage from the damage received, the word list with its end word and its
// limit, and opcode 150's 13 or 14 words.
#include "virelquand/battle/attack/core/attack_script.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vq3;

namespace {

// Feeds a fixed list of words to the readers one Read at a time and counts how many they took, so
// each test can check both the operands and the exact number of words an opcode consumes.
class Words : public ScriptWordSource {
 public:
  explicit Words(std::vector<int> words) : words_(std::move(words)) {}
  // Past the end it answers -7777 instead of reading out of range, so a reader that asks for one
  // word too many gets a value no row expects, and its checks fail.
  int Read() override { return next_ < words_.size() ? words_[next_++] : -7777; }
  std::size_t Consumed() const { return next_; }

 private:
  std::vector<int> words_;
  std::size_t next_ = 0;
};

// step, number, kind, d, r, rehit, L, v, effect, shake, sound, damage, stop
std::vector<int> Common(int v = 0, int level = 23, int damage = 120) {
  // The d word 29 comes back as a duration of 30 and the r word 35 as a radius of 3.5. Level 23
  // with v 0 gives proration 0.06 and juggle weight 3 from the level table. Damage 120 is kept as
  // written because it is not negative.
  return {1, 2, 3, 29, 35, 10, level, v, 113, 2, 27, damage, 8};
}

// Takes a by value and appends b, so a stream can be built as common words, then an opcode's own
// words, then a marker, without changing the inputs.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One adding opcode's expected reading. consumed counts every word taken, including the 13 common
// ones. point is -1 for the opcodes that read no point. list holds the stored word list with its
// count first.
struct AddCase {
  int opcode;
  std::vector<int> tail;  // after the common words
  std::size_t consumed;
  int point;
  float knock[3];
  int reaction;
  int angle, distance, height;
  std::vector<int> list;  // empty: none
};

class AddTable : public testing::TestWithParam<AddCase> {};

TEST_P(AddTable, ReadsItsWordsInOrder) {
  const AddCase& c = GetParam();
  // The closing 4242 stands for the first word of whatever opcode follows; the last check reads it
  // back to prove the reader stopped exactly at its own end.
  Words words(Join(Join(Common(), c.tail), {4242}));
  // The last argument is the damage received, which only a negative damage word takes up; with
  // damage 120 it must not show.
  const AttackAddOperands o = ReadAttackAdd(c.opcode, words, 0);
  EXPECT_EQ(words.Consumed(), c.consumed);
  EXPECT_EQ(o.step, 1);
  EXPECT_EQ(o.number, 2);
  const AttackParams& p = o.params;
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.duration, 30);
  EXPECT_FLOAT_EQ(p.radius, 3.5f);
  EXPECT_EQ(p.rehitInterval, 10);
  EXPECT_EQ(p.level, 23);
  EXPECT_FLOAT_EQ(p.hitProration, 0.06f);
  EXPECT_EQ(p.juggleWeight, 3);
  EXPECT_EQ(p.hitEffectId, 113);
  EXPECT_EQ(p.shake, 2);
  EXPECT_EQ(p.hitSound, 27);
  EXPECT_EQ(p.damage, 120);
  EXPECT_EQ(p.hitStop, 8);
  // The adding opcodes have no word for these fields, so they keep their defaults: no first-hit
  // proration or chip damage, full guard damage, 9999 hits, and no victim flags or bonus.
  EXPECT_EQ(p.firstHitProration, 0.0f);
  EXPECT_EQ(p.chipDamage, 0);
  EXPECT_EQ(p.guardDamagePercent, 100);
  EXPECT_EQ(p.maxHits, 9999);
  EXPECT_EQ(p.victimFlags, 0);
  EXPECT_EQ(p.bonusVariable, 0);
  EXPECT_EQ(p.bonusAmount, 0);
  EXPECT_EQ(o.point, c.point);
  EXPECT_EQ(p.knockAngle, c.knock[0]);
  EXPECT_EQ(p.knockHorizontal, c.knock[1]);
  EXPECT_EQ(p.knockVertical, c.knock[2]);
  EXPECT_EQ(p.reactionFlags, c.reaction);
  EXPECT_EQ(o.angle, c.angle);
  EXPECT_EQ(o.distance, c.distance);
  EXPECT_EQ(o.height, c.height);
  // An empty expected list means the list flag was 0 and nothing was stored; otherwise the stored
  // words are compared whole, count included.
  if (c.list.empty()) {
    EXPECT_EQ(p.wordList, nullptr);
  } else {
    ASSERT_NE(p.wordList, nullptr);
    EXPECT_EQ(std::vector<int>(p.wordList->begin(), p.wordList->end()), c.list);
  }
  EXPECT_EQ(words.Read(), 4242) << "the next opcode's word is left in the stream";
}

// Word counts: 110 reads point and list flag (13 + 2 = 15, or 18 with the list 1, 5, 7, 99). 116
// reads point, three knock words and reaction flags but no list flag (13 + 5 = 18). 120 reads
// angle, distance, height and the flag (17). 121 reads knock, reaction and the start with no flag
// (13 + 7 = 20).
INSTANTIATE_TEST_SUITE_P(
    Opcodes, AddTable,
    testing::Values(
        // 110: point, list flag 0.
        AddCase{110, {5, 0}, 15, 5, {0, 0, 0}, 0, 0, 0, 0, {}},
        // 110 with a list: 5, 7 and the closing 99.
        AddCase{110, {6, 1, 5, 7, 99}, 18, 6, {0, 0, 0}, 0, 0, 0, 0, {2, 5, 7}},
        // 116: point and the four knock words, no list.
        AddCase{116, {4, 45, -30, 60, 3}, 18, 4, {45, -30, 60}, 3, 0, 0, 0, {}},
        // 120: the start (angle, distance, height) and the list flag.
        AddCase{120, {90, 12, 5, 0}, 17, -1, {0, 0, 0}, 0, 90, 12, 5, {}},
        // 121: knock words, then the start; no list.
        AddCase{121, {10, 20, 30, 16, -45, 8, 3}, 20, -1, {10, 20, 30}, 16, -45, 8, 3, {}}));

// v is the proration word and level the level word; proration and juggle are what the reader
// should derive from them.
struct ProrationCase {
  int v;
  int level;
  float proration;
  int juggle;
};

class ProrationTable : public testing::TestWithParam<ProrationCase> {};

TEST_P(ProrationTable, FromTheWordOrTheLevel) {
  const ProrationCase& c = GetParam();
  // Point 0 and list flag 0 close the 110 operands, so only the common words vary between rows.
  Words words(Join(Common(c.v, c.level), {0, 0}));
  const AttackAddOperands o = ReadAttackAdd(110, words, 0);
  EXPECT_FLOAT_EQ(o.params.hitProration, c.proration);
  EXPECT_EQ(o.params.juggleWeight, c.juggle);
}

// With v 0 the proration comes from the level: 23 gives 0.06, 12 gives 0.03, 5 gives 0.12, and 17
// and 20 give 0. A positive v overrides it as hundredths, so 15 gives 0.15. A negative v gives 0,
// but the juggle weight still follows the level.
INSTANTIATE_TEST_SUITE_P(Levels, ProrationTable,
                         testing::Values(ProrationCase{0, 23, 0.06f, 3}, ProrationCase{0, 12, 0.03f, 2},
                                         ProrationCase{-5, 23, 0.0f, 3},
                                         ProrationCase{15, 23, 0.15f, 3}, ProrationCase{0, 11, 0.1f, 1},
                                         ProrationCase{0, 5, 0.12f, 5}, ProrationCase{0, 17, 0.0f, 7},
                                         ProrationCase{0, 20, 0.0f, 0},
                                         // A negative level has no entry in the table.
                                         ProrationCase{0, -3, 0.0f, -3}, ProrationCase{0, -32768, 0.0f, -8}));

TEST(AttackScriptTest, DurationWordZeroIsOneFrame) {
  std::vector<int> w = Common();
  // Index 3 is the d word; 0 still yields one frame, in line with the plus one seen with 29 giving
  // 30.
  w[3] = 0;
  Words words(Join(w, {0, 0}));
  EXPECT_EQ(ReadAttackAdd(110, words, 0).params.duration, 1);
}

// A negative damage word is replaced by the damage received, 640 here; a zero word stays 0, so
// zero does not count as negative.
TEST(AttackScriptTest, ANegativeDamageWordTakesTheDamageReceived) {
  Words words(Join(Common(0, 23, -1), {0, 0}));
  EXPECT_EQ(ReadAttackAdd(110, words, 640).params.damage, 640);
  Words zero(Join(Common(0, 23, 0), {0, 0}));
  EXPECT_EQ(ReadAttackAdd(110, zero, 640).params.damage, 0);
}

// Flag 1 is followed by 300 words and no closing 99, so the reader stops on its limit. It stores a
// leading count of 299 and then 299 words, 300 entries in all, and leaves 1299 unread.
TEST(AttackScriptTest, AListStopsAtTwoHundredNinetyNineWords) {
  std::vector<int> list = {1};
  for (int i = 0; i < 300; ++i) list.push_back(1000 + i);
  Words words(list);
  const auto stored = ReadWordList(words);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->size(), 300u);
  EXPECT_EQ((*stored)[0], 299);
  EXPECT_EQ((*stored)[1], 1000);
  EXPECT_EQ((*stored)[299], 1298);
  EXPECT_EQ(words.Read(), 1299) << "the 300th word stays in the stream";
}

// Flag 1 followed at once by 99 gives a stored list holding only its count 0, not a null one; flag
// 0 gives null. Either way, the 5 after the list is the next word read.
TEST(AttackScriptTest, AnEmptyListAndNoList) {
  Words empty({1, 99, 5});
  const auto list = ReadWordList(empty);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(*list, AttackWordList{0});
  EXPECT_EQ(empty.Read(), 5);
  Words none({0, 5});
  EXPECT_EQ(ReadWordList(none), nullptr);
  EXPECT_EQ(none.Read(), 5);
}

// Every opcode from 0 to 399 is checked, so any other number that answers true fails.
TEST(AttackScriptTest, OnlyTheFourAddingOpcodes) {
  for (int op = 0; op < 400; ++op)
    EXPECT_EQ(IsAttackAddOpcode(op), op == 110 || op == 116 || op == 120 || op == 121) << op;
}

// Opcode 150's block. Flag 0 means no proration word. The damage word -2 takes the damage
// received, 77. Duration and radius have no word and stay 0. Juggle weight 4 still comes from
// level 34.
TEST(AttackScriptTest, SetParamsReadsThirteenWordsWithoutProration) {
  // kind, rehit, level, flag 0, effect, shake, sound, damage, stop, knock x3, reaction
  Words words({4, 12, 34, 0, 113, 3, 25, -2, 6, 15, 25, 35, 8, 4242});
  const AttackParams p = ReadSetParams(words, 77);
  EXPECT_EQ(words.Consumed(), 13u);
  EXPECT_EQ(p.kind, 4);
  EXPECT_EQ(p.duration, 0);
  EXPECT_EQ(p.radius, 0.0f);
  EXPECT_EQ(p.rehitInterval, 12);
  EXPECT_EQ(p.level, 34);
  EXPECT_EQ(p.juggleWeight, 4);
  EXPECT_EQ(p.hitProration, 0.0f);
  EXPECT_EQ(p.hitEffectId, 113);
  EXPECT_EQ(p.shake, 3);
  EXPECT_EQ(p.hitSound, 25);
  EXPECT_EQ(p.damage, 77);
  EXPECT_EQ(p.chipDamage, 0);
  EXPECT_EQ(p.guardDamagePercent, 100);
  EXPECT_EQ(p.maxHits, 9999);
  EXPECT_EQ(p.hitStop, 6);
  EXPECT_EQ(p.knockAngle, 15.0f);
  EXPECT_EQ(p.knockHorizontal, 25.0f);
  EXPECT_EQ(p.knockVertical, 35.0f);
  EXPECT_EQ(p.reactionFlags, 8);
  EXPECT_EQ(p.wordList, nullptr);
  EXPECT_EQ(words.Read(), 4242);
}

// Flag 1 adds a proration word after the flag, read as hundredths (40 gives 0.4), which shifts
// every later word one place, for 14 words in all.
TEST(AttackScriptTest, SetParamsReadsFourteenWordsWithProration) {
  Words words({4, 12, 34, 1, 40, 113, 3, 25, 90, 6, 15, 25, 35, 8, 4242});
  const AttackParams p = ReadSetParams(words, 0);
  EXPECT_EQ(words.Consumed(), 14u);
  EXPECT_FLOAT_EQ(p.hitProration, 0.4f);
  EXPECT_EQ(p.hitEffectId, 113);
  EXPECT_EQ(p.damage, 90);
  EXPECT_EQ(p.reactionFlags, 8);
  EXPECT_EQ(words.Read(), 4242);
  // A negative flag reads no proration word.
  Words negative({4, 12, 34, -1, 113, 3, 25, 90, 6, 15, 25, 35, 8, 4242});
  // A negative flag reads no proration word, so it takes 13 words, as flag 0 does.
  ReadSetParams(negative, 0);
  EXPECT_EQ(negative.Consumed(), 13u);
}

}  // namespace
