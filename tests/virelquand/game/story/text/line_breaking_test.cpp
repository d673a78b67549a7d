// Line breaking over synthetic mark lists: the room counted in glyphs at the
// edges (0, 1, up to 5 looked ahead, past the edge), hanging marks before an
// opcode, no-end marks, nesting and its indent, and the fixed advance.
#include "virelquand/game/story/text/line_breaking.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace vq3;

namespace {

// Arbitrary words for the five mark roles and a glyph that is in no list. None of them equals the
// opcode marker, and Following returns 999 past its list to mean the end of the stream.
constexpr WORD kOpen = 0x1001, kClose = 0x1002, kAhead = 0x1003, kNoEnd = 0x1004, kHang = 0x1005, kPlain = 0x2000;
constexpr WORD kMark = kNovelMarker;

// kClose is also a look-ahead mark and a hanging mark, and kOpen is also a no-end mark. One word
// can therefore play two roles, as kClose does in the five-mark look-ahead case.
NovelDefinitions Marks() {
  NovelDefinitions d;
  d.marks[kMarksOpening] = {kOpen};
  d.marks[kMarksClosing] = {kClose};
  d.marks[kMarksLookAhead] = {kAhead, kClose};
  d.marks[kMarksNoEnd] = {kNoEnd, kOpen};
  d.marks[kMarksHanging] = {kHang, kClose};
  return d;
}

// The words after the glyph; past them, the end of the stream.
NovelPeek Following(std::vector<WORD> words) {
  // Peek k gives the k-th word after the glyph, counting from 1. A k of 0 or less, or past the
  // list, gives 999, so an empty list reads as the stream ending at once.
  return [words](int k) { return k >= 1 && static_cast<std::size_t>(k) <= words.size() ? words[k - 1] : WORD{999}; };
}

NovelPen PenAt(float x, float scale = 1.0f) {
  NovelPen pen;  // box 60, 80, 740, 520
  pen.x = x;
  // Rows start at 100, so a break lands at 142, one line of 42 lower at scale 1.
  pen.y = 100.0f;
  pen.scale = scale;
  return pen;
}

TEST(GlyphsThatFit, TheRoomInScaledStepsTruncatedAndUnsigned) {
  struct Case {
    float x, scale;
    std::uint32_t count;
  };
  const Case cases[] = {
      {60, 1, 24},
      {712, 1, 1},
      {713, 1, 0},
      {740, 1, 0},
      {741, 1, 0},            // less than a step past the edge: 0
      {768, 1, 0xFFFFFFFFu},  // a whole step past: -1, very large
      {684, 2, 1},
      {600, 0.5f, 10},
      {700, 0, 0x80000000u},  // no scale: no number fits
      {740, 0, 0x80000000u},  // 0 / 0
      {-1e30f, 1, 0x80000000u},
  };
  // The room is (740 - x) / (28 * scale), truncated. For example, 60 gives 680 / 28 = 24.3, so 24;
  // 713 gives 27 / 28, so 0; 768 gives -1, which is 0xFFFFFFFF as unsigned.
  for (const Case& c : cases) EXPECT_EQ(GlyphsThatFit(PenAt(c.x, c.scale)), c.count) << c.x << " at " << c.scale;
}

TEST(PlaceGlyph, BreaksAtTheEdges) {
  struct Case {
    const char* name;
    float x;
    WORD glyph;
    std::vector<WORD> next;
    bool breaks;
  };
  // With no room, a glyph breaks unless it is a hanging mark followed by the opcode marker. A
  // no-end mark breaks when only its own room is left. With room for 1 to 5, it breaks when that
  // many following words are all look-ahead marks and the word after them is not the opcode
  // marker; the end of the stream does not count as the opcode marker. A room of 6 or more, or a
  // wrapped huge count, does not break.
  const Case cases[] = {
      {"count 0 breaks", 713, kPlain, {kPlain}, true},
      {"count 0, hanging mark before an opcode, stays", 713, kHang, {kMark, 2}, false},
      {"count 0, hanging mark before a glyph, breaks", 713, kHang, {kPlain}, true},
      {"count 0, plain glyph before an opcode, breaks", 713, kPlain, {kMark, 2}, true},
      {"count 1, no-end mark breaks", 712, kNoEnd, {kPlain}, true},
      {"count 2, no-end mark stays", 684, kNoEnd, {kPlain, kPlain}, false},
      {"count 1, plain glyph followed by a plain one", 712, kPlain, {kPlain}, false},
      {"count 1, a look-ahead mark would start the next line", 712, kPlain, {kAhead, kPlain}, true},
      {"count 1, the look-ahead mark ends before an opcode", 712, kPlain, {kAhead, kMark}, false},
      {"count 1, the next word is an opcode", 712, kPlain, {kMark, kAhead}, false},
      {"count 5, five look-ahead marks", 600, kPlain, {kAhead, kAhead, kAhead, kAhead, kClose, kPlain}, true},
      {"count 5, four of them", 600, kPlain, {kAhead, kAhead, kAhead, kAhead, kPlain, kPlain}, false},
      {"count 5, five before an opcode", 600, kPlain, {kAhead, kAhead, kAhead, kAhead, kAhead, kMark}, false},
      {"count 6 looks no further", 572, kPlain, {kAhead, kAhead, kAhead, kAhead, kAhead, kAhead, kPlain}, false},
      {"count 2, two marks and the end of the stream", 684, kPlain, {kAhead, kAhead}, true},
      {"a whole step past the edge never breaks", 768, kPlain, {kPlain}, false},
      {"just past the edge breaks", 741, kPlain, {kPlain}, true},
  };
  const NovelDefinitions marks = Marks();
  for (const Case& c : cases) {
    NovelPen pen = PenAt(c.x);
    float x = -1, y = -1;
    EXPECT_EQ(PlaceGlyph(pen, c.glyph, marks, Following(c.next), x, y), c.breaks) << c.name;
    // A break puts the glyph at the left edge, 60, one line down at 142; otherwise the glyph stays
    // where the pen was.
    EXPECT_EQ(x, c.breaks ? 60.0f : c.x) << c.name;
    EXPECT_EQ(y, c.breaks ? 142.0f : 100.0f) << c.name;
    // The pen ends one advance of 28 past the placed glyph, whether or not it broke.
    EXPECT_EQ(pen.x, x + 28.0f) << c.name << ": the advance";
  }
}

TEST(PlaceGlyph, EmptyListsBreakOnlyWhenNothingFits) {
  const NovelDefinitions none;
  for (float x : {60.0f, 600.0f, 684.0f, 712.0f}) {
    NovelPen pen = PenAt(x);
    float gx, gy;
    // With empty lists kOpen is not an opening mark, so nesting stays 0 even at the left edge, and
    // rooms from 1 to 24 do not break.
    EXPECT_FALSE(PlaceGlyph(pen, kOpen, none, Following({kClose, kClose}), gx, gy)) << x;
    EXPECT_EQ(pen.nesting, 0);
  }
  NovelPen pen = PenAt(713);
  float gx, gy;
  // kHang is not a hanging mark here, so with a room of 0 it breaks even before the opcode marker.
  EXPECT_TRUE(PlaceGlyph(pen, kHang, none, Following({kMark}), gx, gy));
  EXPECT_EQ(gx, 60.0f) << "no indent without nesting";
}

TEST(PlaceGlyph, NestingStartsAtTheLineStartAndIndentsBrokenLines) {
  const NovelDefinitions marks = Marks();
  float x, y;
  NovelPen pen = PenAt(60);
  pen.nesting = 3;
  // At x 60 the opening mark resets nesting to 1 instead of adding to 3.
  PlaceGlyph(pen, kOpen, marks, Following({kPlain}), x, y);
  EXPECT_EQ(pen.nesting, 1) << "an opening mark at the left edge starts over at 1";
  // The pen now stands at 88, away from the edge, and nesting is above 0, so the mark adds one.
  PlaceGlyph(pen, kOpen, marks, Following({kPlain}), x, y);
  EXPECT_EQ(pen.nesting, 2) << "inside: one more";
  PlaceGlyph(pen, kClose, marks, Following({kPlain}), x, y);
  EXPECT_EQ(pen.nesting, 1);
  // A line broken while nested starts one step in, at the scale.
  pen.x = 713;
  pen.scale = 1.0f;
  EXPECT_TRUE(PlaceGlyph(pen, kPlain, marks, Following({kPlain}), x, y));
  EXPECT_EQ(x, 88.0f);
  pen.scale = 0.5f;
  // The room is 13 / 14 = 0 at scale 0.5. The indent shrinks to 14, giving 74, while the pen still
  // advances 28.
  pen.x = 727;
  EXPECT_TRUE(PlaceGlyph(pen, kPlain, marks, Following({kPlain}), x, y));
  EXPECT_EQ(x, 74.0f);
  EXPECT_EQ(pen.x, 102.0f) << "the advance is 28 at every scale";
  // Outside any nesting an opening mark inside a line counts nothing.
  NovelPen flat = PenAt(200);
  // Away from the left edge and with nesting 0, the opening mark is not counted.
  PlaceGlyph(flat, kOpen, marks, Following({kPlain}), x, y);
  EXPECT_EQ(flat.nesting, 0);
  // The count is 16 bits.
  NovelPen deep = PenAt(200);
  deep.nesting = std::numeric_limits<std::int16_t>::max();
  // One more than 32767 wraps to -32768.
  PlaceGlyph(deep, kOpen, marks, Following({kPlain}), x, y);
  EXPECT_EQ(deep.nesting, std::numeric_limits<std::int16_t>::min());
}

TEST(PlaceGlyph, ScaledLinesAndNewLines) {
  const NovelDefinitions marks = Marks();
  NovelPen pen = PenAt(700, 2.0f);
  float x, y;
  // At scale 2 the room is 40 / 56 = 0, so the glyph breaks and moves down 84, twice 42.
  EXPECT_TRUE(PlaceGlyph(pen, kPlain, marks, Following({kPlain}), x, y));
  EXPECT_EQ(y, 184.0f);
  pen.nesting = 2;
  // NewLines returns to the left edge, moves down 3 lines of 84 at this scale and drops nesting to
  // 0.
  pen.NewLines(3);
  EXPECT_EQ(pen.x, 60.0f);
  EXPECT_EQ(pen.y, 184.0f + 3 * 84.0f);
  EXPECT_EQ(pen.nesting, 0);
}

}  // namespace
