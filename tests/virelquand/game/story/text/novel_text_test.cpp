// The text engine stepped alone, drawing on a recording canvas: glyphs at the
// pen with their characters and colour, the canvas cleared when the text had
// faded, waits per text speed and glyph factor, line and page waits with the
// history's marks and the icon, the fades, and the backlog pages.
#include "virelquand/game/story/text/novel_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "demo/writers/story_writers.h"

using namespace vq3;

namespace {

struct Drawn {
  std::string text;
  float x, y;
  float colour[4];
};

class RecordingCanvas : public NovelGlyphCanvas {
 public:
  HRESULT Clear() override {
    ++clears;
    glyphs.clear();
    return failClear ? E_FAIL : S_OK;
  }
  HRESULT DrawGlyph(const char* text, float x, float y, const float* colour) override {
    glyphs.push_back({text, x, y, {colour[0], colour[1], colour[2], colour[3]}});
    return failDraw ? E_FAIL : S_OK;
  }
  int clears = 0;
  bool failClear = false;
  bool failDraw = false;
  std::vector<Drawn> glyphs;
};

const NovelPeek kNothingAfter = [](int) { return WORD{999}; };

class NovelTextTest : public ::testing::Test {
 protected:
  void SetUp() override { text_.SetCanvases(&canvas_, &backlog_); }
  // Places glyphs as the script does: drawn, then kept in the history.
  void Put(const std::string& cp932) {
    const std::vector<std::uint16_t> words = writers::GlyphWords(cp932);
    for (std::size_t i = 0; i < words.size(); ++i) {
      ASSERT_EQ(text_.PutGlyph(words[i], [&](int k) { return i + k < words.size() ? words[i + k] : WORD{999}; }), S_OK);
      text_.AppendHistory(words[i]);
    }
  }
  // Updates until neither fade moves; the number of updates that moved.
  int FramesToSettle() {
    int frames = 0;
    while ((text_.TextAlpha().step != 0.0f || text_.WindowAlpha().step != 0.0f) && frames < 100) {
      text_.UpdateFades();
      ++frames;
    }
    return frames;
  }
  RecordingCanvas canvas_, backlog_;
  CNovelText text_;
};

TEST_F(NovelTextTest, GlyphsAreDrawnAtThePenWithTheirCharacterAndColour) {
  Put("\x82\xA0\x82\xA2");  // あい
  ASSERT_EQ(canvas_.glyphs.size(), 2u);
  EXPECT_EQ(canvas_.glyphs[0].text, "\x82\xA0");
  EXPECT_EQ(canvas_.glyphs[0].x, 60.0f);
  EXPECT_EQ(canvas_.glyphs[0].y, 80.0f);
  EXPECT_EQ(canvas_.glyphs[1].x, 88.0f);
  EXPECT_EQ(text_.Pen().x, 116.0f);
  EXPECT_EQ(canvas_.clears, 1) << "the first glyph after a fade clears the text";
  EXPECT_EQ(text_.TextAlpha().current, 1.0f);
  EXPECT_TRUE(text_.WindowShown());
  EXPECT_FLOAT_EQ(text_.WindowAlpha().step, 0.5f / 15.0f);
  // A one-byte character keeps its byte and the zero.
  text_.SetColour(0.5f, 0.25f, 1.0f);
  Put("A");
  EXPECT_EQ(canvas_.glyphs.back().text, "A");
  EXPECT_EQ(canvas_.glyphs.back().colour[1], 0.25f);
  EXPECT_EQ(canvas_.glyphs.back().colour[3], 1.0f);
  EXPECT_EQ(canvas_.clears, 1);
  // After the text faded out, the next glyph starts on a clear texture.
  text_.FadeTextTo(0.0f, false);
  text_.UpdateFades();
  EXPECT_EQ(text_.TextAlpha().current, 0.0f) << "not over the fade: one frame";
  Put("B");
  EXPECT_EQ(canvas_.clears, 2);
  EXPECT_EQ(canvas_.glyphs.size(), 1u);
  // Failures of the canvas are failures of the glyph.
  canvas_.failDraw = true;
  EXPECT_EQ(text_.PutGlyph(0x1234, kNothingAfter), E_FAIL);
  text_.FadeTextTo(0.0f, false);
  text_.UpdateFades();
  canvas_.failClear = true;
  EXPECT_EQ(text_.PutGlyph(0x1234, kNothingAfter), E_FAIL);
}

TEST(NovelGlyphWait, TenthsOfAFramePerTextSpeedAndFactor) {
  struct Case {
    float speed, factor;
    std::uint32_t wait;
  };
  const Case cases[] = {
      {1, 1, 36},
      {2, 1, 32},
      {5, 1, 20},
      {7, 1, 12},
      {9, 1, 4},
      {10, 1, 0},
      {7, 0.5f, 6},
      {7.5f, 1.5f, 15},
      {8, 0.33f, 2},
      {10, 100, 0},
      {1, 327.67f, 11796},  // the largest factor a script can give
      {7, -1, 0},           // a negative factor waits nothing rather than for ever
      {7, std::numeric_limits<float>::quiet_NaN(), 0},
      {7, std::numeric_limits<float>::infinity(), 1000000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(NovelGlyphWait(c.speed, c.factor), c.wait) << c.speed << " x " << c.factor;
}

TEST_F(NovelTextTest, WaitsAddUpAndAreSpentTenAFrame) {
  text_.SetTextSpeed(5);
  Put("\x82\xA0\x82\xA0");
  EXPECT_EQ(text_.WaitCounter(), 40u);
  text_.SetGlyphWaitFactor(0.25f);
  Put("\x82\xA0");
  EXPECT_EQ(text_.WaitCounter(), 45u);
  int frames = 0;
  while (text_.ConsumeWaitFrame()) ++frames;
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(text_.WaitCounter(), 5u) << "less than a frame stays";
  text_.WaitFrames(3);
  EXPECT_EQ(text_.WaitCounter(), 30u);
  text_.WaitFrames(-3);
  EXPECT_EQ(text_.WaitCounter(), 0u) << "a negative wait waits nothing";
  text_.SetBox(100, 120, 500, 400);
  EXPECT_EQ(text_.WaitCounter(), 150u);
  EXPECT_EQ(text_.Pen().x, 100.0f);
  EXPECT_EQ(text_.Pen().y, 120.0f);
  text_.ClearWait();
  EXPECT_EQ(text_.WaitCounter(), 0u);
}

TEST(NovelAlreadyRead, ReadPositionsCompareUnsigned) {
  EXPECT_TRUE(NovelAlreadyRead(-1, 5)) << "a completed scenario";
  EXPECT_TRUE(NovelAlreadyRead(6, 5));
  EXPECT_FALSE(NovelAlreadyRead(5, 5));
  EXPECT_FALSE(NovelAlreadyRead(0, 5));
}

TEST_F(NovelTextTest, LineAndPageWaitsMarkTheHistoryAndEndAsThePlayerEndsThem) {
  Put("\x82\xA0");
  text_.LineWait();
  EXPECT_EQ(text_.WaitKind(), kNovelLineWait);
  EXPECT_EQ(text_.IconX(), 88.0f + 7.0f);
  EXPECT_EQ(text_.IconY(), 80.0f + 14.0f);
  EXPECT_EQ(text_.IconRect()[3], 0.126953125f);
  EXPECT_EQ(text_.IconAlpha(), 1.0f);
  const auto& h = text_.History().Words();
  ASSERT_GE(h.size(), 2u);
  EXPECT_EQ(h[h.size() - 2], kNovelMarker);
  EXPECT_EQ(h.back(), kHistoryLineWait);
  // The icon's eight frames, two each.
  text_.AnimateWaitIcon(5);
  EXPECT_FLOAT_EQ(text_.IconRect()[0], 64.5f / 256.0f);
  EXPECT_FLOAT_EQ(text_.IconRect()[2], 64.5f / 256.0f + 0.125f);
  text_.AnimateWaitIcon(17);
  EXPECT_FLOAT_EQ(text_.IconRect()[0], 0.5f / 256.0f);
  ASSERT_TRUE(text_.EndWait());
  EXPECT_EQ(text_.WaitKind(), kNovelNoWait);
  EXPECT_EQ(text_.Pen().x, 60.0f);
  EXPECT_EQ(text_.Pen().y, 122.0f);
  EXPECT_FALSE(text_.EndWait()) << "nothing to end";

  text_.PageWait();
  EXPECT_EQ(text_.History().Words().back(), kHistoryPageWait);
  EXPECT_EQ(text_.IconRect()[1], 0.126953125f);
  text_.AnimateWaitIcon(35);
  EXPECT_FLOAT_EQ(text_.IconAlpha(), std::sin(30.0f * 3.14159265f / 180.0f));
  ASSERT_TRUE(text_.EndWait());
  EXPECT_EQ(text_.Pen().x, 60.0f);
  EXPECT_EQ(text_.Pen().y, 80.0f);
  EXPECT_EQ(text_.WaitCounter(), 150u);
  EXPECT_FLOAT_EQ(text_.TextAlpha().step, -1.0f / 15.0f);
  // Fifteen steps of a fifteenth, in floats: the target is reached on the
  // fifteenth or, by rounding, the sixteenth, and then held exactly.
  EXPECT_LE(FramesToSettle(), 16);
  EXPECT_EQ(text_.TextAlpha().current, 0.0f);
}

TEST_F(NovelTextTest, TheWindowFadesInAndOutOverFifteenFrames) {
  text_.ShowWindowAndWait(true);
  EXPECT_EQ(text_.WaitCounter(), 150u);
  for (int i = 0; i < 14; ++i) text_.UpdateFades();
  EXPECT_LT(text_.WindowAlpha().current, 0.5f);
  EXPECT_GE(FramesToSettle(), 1);
  EXPECT_LE(FramesToSettle(), 2);
  EXPECT_EQ(text_.WindowAlpha().current, 0.5f);
  text_.ShowTextWindow(false);
  EXPECT_FALSE(text_.WindowShown());
  const int frames = FramesToSettle();
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 16);
  EXPECT_EQ(text_.WindowAlpha().current, 0.0f);
}

TEST_F(NovelTextTest, RestoringKeepsTheBoxAndTheFactorAndClearsTheRest) {
  text_.SetBox(100, 120, 500, 400);
  text_.SetGlyphWaitFactor(2.0f);
  text_.SetScale(1.5f);
  text_.SetColour(0, 0, 0);
  Put("\x81\x75\x82\xA0");
  text_.LineWait();
  ASSERT_EQ(text_.ResetForRestore(), S_OK);
  EXPECT_EQ(text_.Pen().left, 100.0f);
  EXPECT_EQ(text_.Pen().x, 100.0f);
  EXPECT_EQ(text_.Pen().y, 120.0f);
  EXPECT_EQ(text_.Pen().scale, 1.0f);
  EXPECT_EQ(text_.Pen().nesting, 0);
  EXPECT_EQ(text_.GlyphWaitFactor(), 2.0f);
  EXPECT_EQ(text_.Colour()[0], 1.0f);
  EXPECT_EQ(text_.WaitKind(), kNovelNoWait);
  EXPECT_EQ(text_.TextAlpha().current, 0.0f);
  EXPECT_EQ(text_.TextAlpha().target, 1.0f);
  EXPECT_TRUE(canvas_.glyphs.empty());
}

TEST_F(NovelTextTest, BacklogPagesAreDrawnOnTheirOwnCanvasFromTheBoxStart) {
  text_.SetScale(2.0f);
  text_.SetColour(0.5f, 0.5f, 0.5f);
  Put("\x82\xA0\x82\xA2");
  text_.LineWait();
  text_.EndWait();
  Put("\x82\xA4");
  text_.PageWait();
  EXPECT_EQ(text_.ShowBacklogPage(1), 1) << "the page on the screen is the first";
  EXPECT_EQ(backlog_.clears, 0);
  text_.EndWait();
  Put("\x82\xA6");
  ASSERT_EQ(text_.ShowBacklogPage(1), S_OK);
  EXPECT_EQ(backlog_.clears, 1);
  ASSERT_EQ(backlog_.glyphs.size(), 3u);
  // At scale 1, whatever the text's scale: the line wait is a new line of 42.
  EXPECT_EQ(backlog_.glyphs[0].x, 60.0f);
  EXPECT_EQ(backlog_.glyphs[0].y, 80.0f);
  EXPECT_EQ(backlog_.glyphs[1].x, 88.0f);
  EXPECT_EQ(backlog_.glyphs[2].text, "\x82\xA4");
  EXPECT_EQ(backlog_.glyphs[2].x, 60.0f);
  EXPECT_EQ(backlog_.glyphs[2].y, 122.0f);
  EXPECT_EQ(backlog_.glyphs[2].colour[0], 0.5f) << "in the text's colour";
  EXPECT_EQ(text_.BacklogPen().scale, 1.0f);
  EXPECT_EQ(text_.ShowBacklogPage(2), 1);
  EXPECT_EQ(backlog_.glyphs.size(), 3u) << "no page: nothing changes";
}

TEST_F(NovelTextTest, BacklogLinesBreakByTheSameRulesInTheirOwnBox) {
  NovelDefinitions& marks = text_.Marks();
  marks.marks[kMarksLookAhead] = writers::GlyphWords("\x81\x42");  // 。
  // A line holds 24 glyphs. The 24th has the room of one, and 。 after it
  // would start the next line: it breaks before the 24th, on the screen and
  // in the backlog (whose box stays 60 to 740 whatever the text's box).
  std::string line;
  for (int i = 0; i < 24; ++i) line += "\x82\xA0";
  Put(line + "\x81\x42\x82\xA0");
  EXPECT_EQ(canvas_.glyphs[23].x, 60.0f) << "on the screen";
  EXPECT_EQ(canvas_.glyphs[23].y, 122.0f);
  text_.PageWait();
  text_.EndWait();
  text_.SetBox(60, 80, 172, 520);
  Put("\x82\xA0");
  ASSERT_EQ(text_.ShowBacklogPage(1), S_OK);
  ASSERT_EQ(backlog_.glyphs.size(), 26u);
  EXPECT_EQ(backlog_.glyphs[22].x, 676.0f);
  EXPECT_EQ(backlog_.glyphs[23].x, 60.0f) << "in the backlog";
  EXPECT_EQ(backlog_.glyphs[23].y, 122.0f);
  EXPECT_EQ(backlog_.glyphs[24].x, 88.0f);
}

}  // namespace
