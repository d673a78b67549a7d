// The story's script: one table row per opcode (a word stream in; the layer,
// text and sound calls out), the wipes' directions, the word readers, glyphs
// and their waits with skip-read, and the bad streams that must end rather
// than loop or index past their tables.
#include "virelquand/game/story/script/novel_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/writers/story_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_rand.h"
#include "tests/virelquand/game/story/script/recording_services.h"
#include "virelquand/game/story/text/novel_text.h"

using namespace vq3;
using story_test::MemoryScenarios;
using story_test::RecordingPictures;
using story_test::RecordingSounds;

namespace {

using Calls = std::vector<std::string>;

// A layer call as the recording writes it.
std::string P(const char* name, int layer, std::initializer_list<float> values = {}) {
  // Builds the exact text the recording writes for one layer call, so rows can compare whole call
  // lists as strings. For example, P("Size", 3, {400, 300, 0}) gives "Size(3,400,300,0)". Floats
  // go through the stream's default formatting, so an expected value only has to print the same as
  // the recorded one.
  std::ostringstream line;
  line << name << "(" << layer;
  for (float v : values) line << "," << v;
  line << ")";
  return line.str();
}

// Copies the writer's words into an in-memory scenario. Labels are moved in and default to none,
// which suits tests that never jump.
NovelScenario ScenarioOf(const writers::StoryScript& script, std::vector<NovelLabel> labels = {}) {
  NovelScenario s;
  s.words.assign(script.words.begin(), script.words.end());
  s.labels = std::move(labels);
  return s;
}

// Makes a label at a word position. Only a label given text gets hasText set; the label test shows
// that reaching a label without text leaves the current label text as it was. strncpy copies at
// most one byte less than the buffer, so longer text is cut short.
NovelLabel LabelAt(std::int32_t position, const char* text = nullptr) {
  NovelLabel l;
  l.position = position;
  if (text) {
    l.hasText = true;
    std::strncpy(l.text, text, sizeof l.text - 1);
  }
  return l;
}

// Wires one script to recording pictures and sounds, a real text object and in-memory scenario
// files. Every call the script makes can then be checked as a list of strings.
class NovelScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services are passed in the order pictures, text, sounds, files. They must be set before
    // any Load, because LoadEvents reads through files_.
    script_.SetServices(&pictures_, &text_, &sounds_, &files_);
    script_.SetMenuVariables(&menu_);
    // Glyphs wait nothing unless a test says so.
    text_.SetTextSpeed(10);
  }
  // Scenario 1 with this stream and labels, loaded and started at its first word.
  void Load(const writers::StoryScript& words, std::vector<NovelLabel> labels = {}) {
    // Every test runs as scenario 1. The Load call that LoadEvents records is then cleared, so
    // files_.calls afterwards holds only what RunScript itself did, such as "SaveRecord" or
    // "Load(2)".
    files_.scenarios[1] = ScenarioOf(words, std::move(labels));
    ASSERT_EQ(script_.LoadEvents(1), S_OK);
    files_.calls.clear();
  }

  // Members are destroyed in reverse order, so script_ goes before the services, text and menu it
  // points at.
  RecordingPictures pictures_;
  RecordingSounds sounds_;
  MemoryScenarios files_;
  CNovelText text_;
  NovelMenuVariables menu_;
  CNovelScript script_;
  vq::test::LogCapture log_;
};

using Check = std::function<void(const CNovelScript&, const CNovelText&)>;

// result is what RunScript must return. pictures and sounds are the exact calls, in order. check
// is an optional extra probe of the script and the text after the run, and is null when the calls
// say it all.
struct OpcodeRow {
  const char* name;
  writers::StoryScript words;
  HRESULT result;
  Calls pictures;
  Calls sounds;
  Check check;
};

// Every row ends with 801 (wait 30 frames): a row that continues stops there.
writers::StoryScript Row(int opcode, std::initializer_list<int> operands) {
  // The trailing 801 marks where a row's opcode hands on. A non-stopping opcode runs into it and
  // leaves a wait of 300; a stopping one never reaches it.
  writers::StoryScript s;
  s.Op(opcode, operands).Op(801);
  return s;
}

std::vector<OpcodeRow> OpcodeRows() {
  // Percent and texel operands are converted against this size. For example, 50 percent of the
  // width is 256, and texel 10 on the height becomes 10.5 / 256, with half a texel added to each
  // edge.
  const float kW = 512, kH = 256;  // the recording's picture texel size
  std::vector<OpcodeRow> rows = {
      {"1 waits n frames", Row(1, {5}), 0, {}, {},
       [](const CNovelScript& s, const CNovelText& t) {
         // Wait counters count tenths of a frame, so 5 frames gives 50. The position stops short
         // of the row's 801, unlike the unknown opcode's row, which reads on to 4.
         EXPECT_EQ(t.WaitCounter(), 50u);
         EXPECT_EQ(s.Position(), 3u) << "stops at once";
       }},
      {"2 line wait", Row(2, {}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         EXPECT_EQ(t.WaitKind(), kNovelLineWait);
         EXPECT_EQ(t.History().Words().back(), kHistoryLineWait);
       }},
      {"3 page wait", Row(3, {}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         EXPECT_EQ(t.WaitKind(), kNovelPageWait);
         EXPECT_EQ(t.History().Words().back(), kHistoryPageWait);
       }},
      {"9 interaction off", Row(9, {0}), 0, {}, {},
       [](const CNovelScript& s, const CNovelText& t) {
         EXPECT_FALSE(s.Interaction());
         // Opcode 9 does not stop the script, so the 801 sets the 300 seen here: 30 frames in
         // tenths.
         EXPECT_EQ(t.WaitCounter(), 300u) << "continues to the 801";
       }},
      {"11 text box", Row(11, {100, 110, 600, 500}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         EXPECT_EQ(t.Pen().right, 600.0f);
         EXPECT_EQ(t.Pen().x, 100.0f);
         EXPECT_EQ(t.Pen().y, 110.0f);
         // 150 is a 15-frame fade in tenths. The box opcode waits for it instead of going on to
         // the 801.
         EXPECT_EQ(t.WaitCounter(), 150u) << "stops after the fade length";
       }},
      {"12 text colour", Row(12, {100, 50, 0}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         // Colour operands are percents of one, so 50 becomes 0.5. The fourth channel, alpha,
         // stays at 1 whatever the operands.
         EXPECT_FLOAT_EQ(t.Colour()[1], 0.5f);
         // The same percent scale appears elsewhere: 150 gives a text scale of 1.5, and 25 gives a
         // glyph wait factor of 0.25.
         EXPECT_EQ(t.Colour()[3], 1.0f);
       }},
      {"13 text scale", Row(13, {150}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) { EXPECT_FLOAT_EQ(t.Pen().scale, 1.5f); }},
      {"14 glyph wait factor", Row(14, {25}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) { EXPECT_FLOAT_EQ(t.GlyphWaitFactor(), 0.25f); }},
      {"15 text fades out", Row(15, {}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         EXPECT_EQ(t.TextAlpha().target, 0.0f);
         EXPECT_EQ(t.WaitCounter(), 150u);
       }},
      {"16 new lines", Row(16, {2}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) { EXPECT_EQ(t.Pen().y, 80.0f + 84.0f); }},
      {"17 window shown", Row(17, {1}), 0, {}, {},
       [](const CNovelScript&, const CNovelText& t) {
         EXPECT_TRUE(t.WindowShown());
         EXPECT_EQ(t.WaitCounter(), 150u);
       }},
      {"101 picture in pixels", Row(101, {3, 7, 400, 300, 200, 150, 45, 3, 100, 50, 25, 80, 20}), 0,
       {P("LoadPicture", 3, {7}), P("Size", 3, {400, 300, 0}), P("Position", 3, {200, 150, 0, 0}),
        P("Angle", 3, {45, 0}), P("Blend", 3, {3}), P("Colour", 3, {1, 0.5f, 0.25f, 0.8f, 20})},
       {}, nullptr},
      {"102 picture in percent", Row(102, {4, 7, 50, 200, 25, 50, 0, 2, 100, 100, 100, 100, 0}), 0,
       {P("LoadPicture", 4, {7}), P("Size", 4, {0.5f * kW, 2 * kH, 0}), P("Position", 4, {200, 300, 0, 0}),
        P("Angle", 4, {0, 0}), P("Blend", 4, {2}), P("Colour", 4, {1, 1, 1, 1, 0})},
       {}, nullptr},
      {"103 clears a layer", Row(103, {5}), 0, {P("Clear", 5)}, {}, nullptr},
      {"104 position", Row(104, {6, 10, -20, 30}), 0, {P("Position", 6, {10, -20, 0, 30})}, {}, nullptr},
      {"105 position in screen percent", Row(105, {6, 50, 100, 5}), 0, {P("Position", 6, {400, 600, 0, 5})}, {},
       nullptr},
      {"106 size", Row(106, {7, 64, 32, 10}), 0, {P("Size", 7, {64, 32, 10})}, {}, nullptr},
      {"107 size in percent", Row(107, {7, 50, 25, 10}), 0, {P("Size", 7, {256, 64, 10})}, {}, nullptr},
      {"108 angle", Row(108, {8, -90, 12}), 0, {P("Angle", 8, {-90, 12})}, {}, nullptr},
      {"109 blend and colour", Row(109, {9, 3, 10, 20, 30, 40, 50}), 0,
       {P("Blend", 9, {3}), P("Colour", 9, {0.1f, 0.2f, 0.3f, 0.4f, 50})}, {}, nullptr},
      {"110 rectangle in texels", Row(110, {10, 0, 10, 255, 127, 4}), 0,
       {P("UV", 10, {0.5f / kW, 10.5f / kH, 255.5f / kW, 127.5f / kH, 4})}, {}, nullptr},
      {"111 rectangle in percent", Row(111, {10, 10, 20, 60, 80, 0}), 0,
       {P("UV", 10, {0.1f + 0.5f / kW, 0.2f + 0.5f / kH, 0.6f + 0.5f / kW, 0.8f + 0.5f / kH, 0})}, {}, nullptr},
      {"112 alpha", Row(112, {11, 30, 9}), 0, {P("Alpha", 11, {0.3f, 9})}, {}, nullptr},
      {"113 scale", Row(113, {11, 200, 9}), 0, {P("Scale", 11, {2, 9})}, {}, nullptr},
      {"114 extent", Row(114, {12, 100, 50, 100, 50, 0}), 0, {P("Extent", 12, {1, 0.5f, 1, 0.5f, 0})}, {}, nullptr},
      {"121 exchanges layers", Row(121, {0, 19}), 0, {P("Swap", 0, {19})}, {}, nullptr},
      {"151 mask", Row(151, {13, 21}), 0, {P("LoadMask", 13, {21})}, {}, nullptr},
      {"152 no mask", Row(152, {13}), 0, {P("LoadMask", 13, {0})}, {}, nullptr},
      {"153 mask rectangle in texels", Row(153, {13, 0, 0, 511, 255, 6}), 0,
       {P("MaskUV", 13, {0.5f / kW, 0.5f / kH, 511.5f / kW, 255.5f / kH, 6})}, {}, nullptr},
      {"154 mask rectangle in percent", Row(154, {13, 0, 0, 100, 100, 6}), 0,
       {P("MaskUV", 13, {0.5f / kW, 0.5f / kH, 1 + 0.5f / kW, 1 + 0.5f / kH, 6})}, {}, nullptr},
      {"161 wipe", Row(161, {14, 30, 6, 40}), 0,
       {P("LoadMask", 14, {30}), P("MaskUV", 14, {0.001953125f, 0.001953125f, 0.248046875f, 0.248046875f, 0}),
        P("MaskUV", 14, {0.501953125f, 0.001953125f, 0.748046875f, 0.248046875f, 40})},
       {}, nullptr},
      {"201 wide picture at once", Row(201, {0, 8, 0}), 0,
       {P("LoadPicture", 0, {8}), P("Size", 0, {960.00006f, 600, 0}),
        P("UV", 0, {0.14375f, 0.0009765625f, 0.85625f, 0.8916015625f, 0}), P("Position", 0, {400, 300, 0, 0}),
        P("Angle", 0, {0, 0}), P("Blend", 0, {2}), P("Colour", 0, {1, 1, 1, 1, 0})},
       {}, nullptr},
      {"201 wide picture fading in", Row(201, {0, 8, 1}), 0,
       {P("LoadPicture", 0, {8}), P("Size", 0, {960.00006f, 600, 0}),
        P("UV", 0, {0.14375f, 0.0009765625f, 0.85625f, 0.8916015625f, 0}), P("Position", 0, {400, 300, 0, 0}),
        P("Angle", 0, {0, 0}), P("Blend", 0, {2}), P("Colour", 0, {1, 1, 1, 1, 60})},
       {}, nullptr},
      {"201 wide picture, other mode: unseen", Row(201, {0, 8, 2}), 0,
       {P("LoadPicture", 0, {8}), P("Size", 0, {960.00006f, 600, 0}),
        P("UV", 0, {0.14375f, 0.0009765625f, 0.85625f, 0.8916015625f, 0}), P("Position", 0, {400, 300, 0, 0}),
        P("Angle", 0, {0, 0})},
       {}, nullptr},
      {"202 screen picture", Row(202, {1, 9, 0}), 0,
       {P("LoadPicture", 1, {9}), P("Size", 1, {800, 600, 0}),
        P("UV", 1, {0.00048828125f, 0.00048828125f, 0.78173828125f, 0.58642578125f, 0}),
        P("Position", 1, {400, 300, 0, 0}), P("Angle", 1, {0, 0}), P("Blend", 1, {2}),
        P("Colour", 1, {1, 1, 1, 1, 0})},
       {}, nullptr},
      {"211 figure without overlay", Row(211, {2, 40, 50, 100, 50, 100, 100, 0}), 0,
       {P("LoadPicture", 2, {40}), P("Size", 2, {256, 256, 0}), P("Position", 2, {400, 600, 0, 0}),
        P("Scale", 2, {1, 0}), P("Follows", 2, {0}),
        P("UV", 2, {(512 - 256 + 1) * 0.5f / 512, 0.5f / 256, (512 - 256 + 1) * 0.5f / 512 + 0.5f, 0.5f / 256 + 1, 0}),
        P("Angle", 2, {0, 0}), P("Blend", 2, {2}), P("Colour", 2, {1, 1, 1, 1, 15})},
       {}, nullptr},
      {"211 figure with its overlay", Row(211, {2, 40, 100, 100, 50, 100, 80, 41}), 0,
       {P("LoadPicture", 2, {40}), P("Size", 2, {512, 256, 0}), P("Position", 2, {400, 600, 0, 0}),
        P("Scale", 2, {0.8f, 0}), P("LoadOverlay", 2, {41}), P("Follows", 2, {1}),
        P("OverlayUV", 2, {(1024 - 512 + 1) * 0.5f / 1024, 0.5f / 512, (1024 - 512 + 1) * 0.5f / 1024 + 0.5f,
                           0.5f / 512 + 0.5f, 0}),
        P("UV", 2, {0.5f / 512, 0.5f / 256, 0.5f / 512 + 1, 0.5f / 256 + 1, 0}), P("Angle", 2, {0, 0}),
        P("Blend", 2, {2}), P("Colour", 2, {1, 1, 1, 1, 15})},
       {}, nullptr},
      {"221 overlay that follows", Row(221, {2, 41}), 0,
       {P("LoadOverlay", 2, {41}), P("Follows", 2, {1}),
        P("OverlayUV", 2, {(1024 - 512 + 1) * 0.5f / 1024, 0.5f / 512, (1024 - 512 + 1) * 0.5f / 1024 + 0.5f,
                           0.5f / 512 + 0.5f, 0})},
       {}, nullptr},
      {"221 no overlay", Row(221, {2, 0}), 0, {P("LoadOverlay", 2, {0}), P("Follows", 2, {0})}, {}, nullptr},
      {"301 screen colour", Row(301, {100, 0, 0, 0, 100, 30}), 0,
       {P("LoadPicture", 19, {0}), P("Size", 19, {800, 600, 0}), P("Position", 19, {400, 300, 0, 0}),
        P("Blend", 19, {2}), P("Colour", 19, {1, 0, 0, 0, 0}), P("Colour", 19, {1, 0, 0, 1, 30})},
       {}, nullptr},
      {"311 shake", Row(311, {3, 1, 10, 0, 1, 60}), 0, {P("Shake", 3, {1, 10, 0, 1, 60})}, {}, nullptr},
      {"501 music", Row(501, {2, -1}), 0, {}, {"PlayBgm(2,-1)"},
       [](const CNovelScript& s, const CNovelText&) {
         EXPECT_EQ(s.MusicTrack(), 2);
         EXPECT_EQ(s.MusicRepeats(), -1);
       }},
      {"601 sound effect", Row(601, {5, 0}), 0, {}, {"PlaySe(5)"}, nullptr},
      {"602 nothing", Row(602, {5}), 0, {}, {}, nullptr},
      {"801 waits 30 frames", Row(801, {}), 0, {}, {},
       [](const CNovelScript& s, const CNovelText& t) {
         EXPECT_EQ(t.WaitCounter(), 300u);
         // Each opcode here is a marker word followed by the opcode, so the first 801 ends at
         // position 2, and its wait stops the row's second 801.
         EXPECT_EQ(s.Position(), 2u);
       }},
      {"an unknown opcode reads no operand", Row(123, {}), 0, {}, {},
       [](const CNovelScript& s, const CNovelText& t) { EXPECT_EQ(s.Position(), 4u); }},
  };
  // 103 and 311 outside 0 to 19 reach all twenty layers.
  OpcodeRow clearAll{"103 outside the layers clears all", Row(103, {-1}), 0, {}, {}, nullptr};
  // -1 and 20 both lie outside 0 to 19. The calls are expected for every layer from 0 upward, in
  // that order.
  OpcodeRow shakeAll{"311 outside the layers shakes all", Row(311, {20, 2, 3, 4, 5, 6}), 0, {}, {}, nullptr};
  for (int l = 0; l < kNovelLayerCount; ++l) {
    clearAll.pictures.push_back(P("Clear", l));
    shakeAll.pictures.push_back(P("Shake", l, {2, 3, 4, 5, 6}));
  }
  rows.push_back(clearAll);
  rows.push_back(shakeAll);
  return rows;
}

// Each row resets the recordings and the text first, so a wait or pen left by one row cannot
// change the next. The empty files_.calls check shows that no opcode in the table saves or loads a
// scenario.
TEST_F(NovelScriptTest, EveryOpcodeMakesItsCalls) {
  for (const OpcodeRow& row : OpcodeRows()) {
    SCOPED_TRACE(row.name);
    pictures_.calls.clear();
    sounds_.calls.clear();
    text_.Reset();
    Load(row.words);
    EXPECT_EQ(script_.RunScript(), row.result);
    EXPECT_EQ(pictures_.calls, row.pictures);
    EXPECT_EQ(sounds_.calls, row.sounds);
    EXPECT_TRUE(files_.calls.empty());
    if (row.check) row.check(script_, text_);
  }
}

// 2, 4, 6 and 8 shift a quarter-sized window by half the mask down, left, right and up. 5 shrinks
// a window larger than the mask down to a small one at its centre. 1 and 0 leave it where it
// starts.
TEST_F(NovelScriptTest, WipesMoveTheMaskByTheirDirection) {
  struct Wipe {
    int direction;
    LayerRect start, end;
  };
  const LayerRect corner{0.001953125f, 0.001953125f, 0.248046875f, 0.248046875f};
  const Wipe wipes[] = {
      {2, corner, {0.001953125f, 0.501953125f, 0.248046875f, 0.748046875f}},
      {4, corner, {-0.498046875f, 0.001953125f, -0.251953125f, 0.248046875f}},
      {5,
       {-0.251953125f, -0.251953125f, 1.251953125f, 1.251953125f},
       {0.439453125f, 0.439453125f, 0.564453125f, 0.564453125f}},
      {6, corner, {0.501953125f, 0.001953125f, 0.748046875f, 0.248046875f}},
      {8, corner, {0.001953125f, -0.498046875f, 0.248046875f, -0.251953125f}},
      {1, corner, corner},
      {0, corner, corner},
  };
  for (const Wipe& w : wipes) {
    pictures_.calls.clear();
    Load(Row(161, {4, 77, w.direction, 25}));
    ASSERT_EQ(script_.RunScript(), 0);
    const Calls expected = {P("LoadMask", 4, {77}), P("MaskUV", 4, {w.start.l, w.start.t, w.start.r, w.start.b, 0}),
                            P("MaskUV", 4, {w.end.l, w.end.t, w.end.r, w.end.b, 25})};
    EXPECT_EQ(pictures_.calls, expected) << w.direction;
  }
}

// While restoring, 501 only remembers its track and 601 plays nothing. 502 still records StopBgm
// and resets the track to 0.
TEST_F(NovelScriptTest, MusicAndSoundsAreRememberedButNotPlayedWhileRestoring) {
  writers::StoryScript s;
  s.Op(501, {3, 0}).Op(601, {4, 0}).Op(502, {0});
  Load(s);
  script_.SetRestoring(true);
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(sounds_.calls, (Calls{"StopBgm"})) << "502 stops the music whatever";
  EXPECT_EQ(script_.MusicTrack(), 0) << "and forgets it";
  // SetRestoring is not called again. The second stream's 501 again records no PlayBgm but leaves
  // 3 as the remembered track.
  Load(writers::StoryScript().Op(501, {3, 0}).Op(801));
  sounds_.calls.clear();
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_TRUE(sounds_.calls.empty());
  EXPECT_EQ(script_.MusicTrack(), 3);
}

TEST_F(NovelScriptTest, LabelsSetTheLabelTextAndJump) {
  writers::StoryScript s;
  // 996 with 1 sets label 1 and its text. 997 with 2 jumps over the A to label 2. 996 with 0 sets
  // a label that has no text.
  s.Op(996, {1}).Op(997, {2}).Text("A").Op(801).Text("B").Op(996, {0}).Op(801);
  // Label 2 points at the B.
  Load(s, {LabelAt(0), LabelAt(0, "first"), LabelAt(9)});
  // Counting words: 996 takes 3, 997 takes 3, A takes 1 and 801 takes 2, so B sits at 9, where
  // label 2 points. The rest adds B's 1, a 996's 3 and an 801's 2, for 15.
  ASSERT_EQ(script_.WordCount(), 15u);
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(script_.Label(), 0);
  EXPECT_STREQ(script_.LabelText(), "first") << "a label without text leaves the text";
  EXPECT_EQ(text_.History().Words().back(), writers::GlyphWords("B")[0]) << "jumped over the A";
}

TEST_F(NovelScriptTest, StartLabelsAndSavedPositions) {
  Load(writers::StoryScript().Text("ABC").Op(999), {LabelAt(0), LabelAt(2, "two")});
  // Starting at a label moves the position to that label's word and takes its text.
  script_.StartAtLabel(1);
  EXPECT_EQ(script_.Position(), 2u);
  EXPECT_STREQ(script_.LabelText(), "two");
  script_.StartAtLabel(0);
  EXPECT_EQ(script_.Position(), 0u) << "label 0 is the first word, whatever its position";
  // Label 7 does not exist, so the position falls back to 0 and the range error is logged.
  script_.StartAtLabel(7);
  EXPECT_EQ(script_.Position(), 0u);
  EXPECT_TRUE(log_.Contains("ラベル番号が範囲外です"));
  files_.scenarios[3] = ScenarioOf(writers::StoryScript().Text("XYZ").Op(999), {LabelAt(1)});
  // Seeking a saved position loads scenario 3 and takes the given text as the label text, in place
  // of the text stored with the label.
  ASSERT_EQ(script_.SeekSavedPosition(3, 0, "saved"), S_OK);
  EXPECT_EQ(script_.Scenario(), 3);
  EXPECT_EQ(script_.Position(), 1u);
  EXPECT_STREQ(script_.LabelText(), "saved");
  // Scenario 4 was never put in files_, and 200 is past the last scenario number. Both fail
  // without changing the script.
  EXPECT_EQ(script_.SeekSavedPosition(4, 0, "none"), E_FAIL) << "no such file";
  EXPECT_EQ(script_.SeekSavedPosition(200, 0, "none"), E_FAIL) << "no such scenario";
}

TEST_F(NovelScriptTest, ChangingScenarioCompletesTheOldOneAndKeepsTheHistory) {
  files_.scenarios[2] =
      ScenarioOf(writers::StoryScript().Text("Q").Op(801).Text("R").Op(801), {LabelAt(0), LabelAt(3)});
  // 980 asks for scenario 2 at label 1. The old scenario is marked completed (-1) and its record
  // saved before the new one loads.
  Load(writers::StoryScript().Text("P").Op(980, {2, 1}));
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(script_.ReadPositions()[1], -1);
  EXPECT_EQ(files_.calls, (Calls{"SaveRecord", "Load(2)"}));
  EXPECT_EQ(script_.Scenario(), 2);
  const auto& history = text_.History().Words();
  EXPECT_EQ(history[history.size() - 2], writers::GlyphWords("P")[0]);
  // Label 1 sits at 3, past Q's 1 word and the 801's 2. The same RunScript goes on into scenario
  // 2, and the history still holds P just before R.
  EXPECT_EQ(history.back(), writers::GlyphWords("R")[0]) << "started at label 1";
  // A scenario number outside 0 to 199 ends the story, as its end does.
  Load(writers::StoryScript().Op(980, {200, 0}));
  EXPECT_EQ(script_.RunScript(), 1);
  // Load cleared the list first, so both SaveRecord calls come from this one run of an
  // out-of-range 980.
  EXPECT_EQ(files_.calls, (Calls{"SaveRecord", "SaveRecord"}));
  EXPECT_TRUE(log_.Contains("シナリオ番号が範囲外です"));
  // A scenario that cannot be read fails the script.
  Load(writers::StoryScript().Op(980, {5, 0}));
  // Scenario 5 is not in files_, so the change fails with E_FAIL instead of ending the story.
  EXPECT_EQ(script_.RunScript(), E_FAIL);
}

TEST_F(NovelScriptTest, BattleRequestsTakeTheirWordsAndTheOpenVariants) {
  NovelBattleRequest told;
  script_.SetBattleListener([&](const NovelBattleRequest& r) { told = r; });
  menu_.battleVariant = 1;
  // The twelve operands are: stage, music, rounds, own and other character, own and other variant,
  // own and other colour, own and other strength, resume label. A variant of -1 is chosen at run
  // time.
  Load(writers::StoryScript().Op(981, {3, 4, 0, 1, 2, -1, -1, 2, 1, 0, 3, 7}));
  // The scripted random source gives 5, so the other side's variant -1 becomes 5 modulo 2, which
  // is 1.
  vq::test::ScriptedRand rand({5});
  // Returning 1 hands control back to the caller. The request names scenario 1, so the story can
  // resume at label 7 once the battle is over.
  EXPECT_EQ(script_.RunScript(), 1);
  const NovelBattleRequest& r = script_.Request();
  EXPECT_EQ(r.ask, 1);
  EXPECT_EQ(r.stage, 3);
  EXPECT_EQ(r.music, 4);
  EXPECT_EQ(r.rounds, 0);
  EXPECT_EQ(r.ownCharacter, 1);
  EXPECT_EQ(r.otherCharacter, 2);
  EXPECT_EQ(r.ownVariant, 1) << "the menu's battle variant";
  EXPECT_EQ(r.otherVariant, 1) << "5 modulo 2";
  EXPECT_EQ(r.ownColour, 2);
  EXPECT_EQ(r.otherColour, 1);
  EXPECT_EQ(r.ownStrength, 0);
  EXPECT_EQ(r.otherStrength, 3);
  EXPECT_EQ(r.resumeLabel, 7);
  EXPECT_EQ(r.scenario, 1);
  EXPECT_EQ(told.resumeLabel, 7);
  EXPECT_TRUE(files_.calls.empty()) << "a battle is no end of the scenario";
  // With explicit variants 0 and 1, no menu value or random number is used. The rounds operand 2
  // is kept as given.
  Load(writers::StoryScript().Op(981, {3, 4, 2, 1, 2, 0, 1, 2, 1, 0, 3, 7}));
  EXPECT_EQ(script_.RunScript(), 1);
  EXPECT_EQ(script_.Request().ownVariant, 0);
  EXPECT_EQ(script_.Request().rounds, 2);
}

TEST_F(NovelScriptTest, TheEndCompletesTheScenarioAndAsksForNoBattle) {
  // A battle request is set up first, so the end that follows must be seen to clear it.
  Load(writers::StoryScript().Op(981, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  ASSERT_EQ(script_.RunScript(), 1);
  Load(writers::StoryScript().Text("A").Op(999));
  EXPECT_EQ(script_.RunScript(), 1);
  EXPECT_EQ(script_.ReadPositions()[1], -1);
  // The end marks the scenario completed (-1) and saves its record once. Load cleared the earlier
  // calls.
  EXPECT_EQ(files_.calls, (Calls{"SaveRecord"}));
  EXPECT_EQ(script_.Request().ask, 0);
  EXPECT_EQ(script_.Request().scenario, 0);
  // A failed save of the record does not stop the story's end.
  files_.saveResult = E_FAIL;
  Load(writers::StoryScript().Op(999));
  EXPECT_EQ(script_.RunScript(), 1);
}

TEST_F(NovelScriptTest, GlyphsWaitByTheTextSpeedUnlessReadBefore) {
  text_.SetTextSpeed(8);  // 8 tenths a glyph
  Load(writers::StoryScript().Text("ABC").Op(999));
  // A text of ABC is one word per glyph. At speed 8 the first glyph leaves 8 tenths of a wait and
  // the script stops at position 1.
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(script_.Position(), 1u) << "one glyph, then its wait";
  EXPECT_EQ(text_.WaitCounter(), 8u);
  // Speed 10 waits nothing: the glyphs run on to the end.
  text_.SetTextSpeed(10);
  text_.ClearWait();
  // At speed 10 the remaining glyphs wait nothing and run into 999, which returns 1.
  EXPECT_EQ(script_.RunScript(), 1);
  // Text already read shows without waits when skip-read is on.
  text_.SetTextSpeed(1);
  menu_.skipRead = 1;
  Load(writers::StoryScript().Text("ABCD").Op(801));
  // With skip-read on, a read position of 3 counts the words before it as read, so they show
  // without waiting.
  script_.ReadPositions()[1] = 3;
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(script_.Position(), 3u) << "stops after the first glyph not read before";
  EXPECT_EQ(text_.WaitCounter(), 36u);
  script_.ReadPositions()[1] = -1;
  text_.ClearWait();
  EXPECT_EQ(script_.RunScript(), 0);
  // A completed scenario (-1) runs through all four glyphs to position 6, where the 801's wait
  // stops it.
  EXPECT_EQ(script_.Position(), 6u) << "a completed scenario never waits for its glyphs";
}

TEST_F(NovelScriptTest, WordReadersGive999PastTheEnd) {
  // The stream holds three raw words and no 999, so the readers have a real end to run into.
  Load(writers::StoryScript().Words({10, 20, 30}));
  EXPECT_EQ(script_.PeekWord(), 10);
  EXPECT_EQ(script_.PeekWordAt(3), 30);
  EXPECT_EQ(script_.PeekWordAt(4), 999);
  EXPECT_EQ(script_.NextWord(), 10);
  EXPECT_EQ(script_.NextWord(), 20);
  EXPECT_EQ(script_.NextWord(), 30);
  // A read past the end gives 999 and does not move the position, which stays at 3.
  EXPECT_EQ(script_.NextWord(), 999);
  EXPECT_EQ(script_.Position(), 3u);
}

TEST_F(NovelScriptTest, ReadPositionsRiseUnsigned) {
  Load(writers::StoryScript().Words({1, 2, 3, 4, 5}));
  // Raising only ever moves the read position up: 4 stays 4 when the script is back at 2.
  script_.SetPosition(4);
  script_.RaiseReadPosition();
  EXPECT_EQ(script_.ReadPositions()[1], 4);
  script_.SetPosition(2);
  script_.RaiseReadPosition();
  EXPECT_EQ(script_.ReadPositions()[1], 4);
  script_.ReadPositions()[1] = -1;
  script_.SetPosition(5);
  script_.RaiseReadPosition();
  // -1 is never raised, which matches it comparing as the largest value when the positions are
  // compared unsigned.
  EXPECT_EQ(script_.ReadPositions()[1], -1) << "completed stays completed";
}

struct BadStream {
  const char* name;
  writers::StoryScript words;
};

// Each stream runs out before a 999. Each must end the scenario with the log line, mark it
// completed, and make no layer call or battle request. Opcode 101 needs thirteen operands and 981
// needs twelve, so three and two are too few.
TEST_F(NovelScriptTest, StreamsThatEndEarlyEndTheScenarioWithALogLine) {
  const BadStream streams[] = {
      {"no 999", writers::StoryScript().Text("AB")},
      {"empty", writers::StoryScript()},
      {"a marker last", writers::StoryScript().Text("A").Words({kNovelMarker})},
      {"a comment to the end", writers::StoryScript().Op(998, {1, 2, 3})},
      {"a comment without words", writers::StoryScript().Op(998)},
      {"operands cut short", writers::StoryScript().Op(101, {1, 2, 3})},
      {"a battle cut short", writers::StoryScript().Op(981, {1, 2})},
  };
  for (const BadStream& s : streams) {
    log_.Clear();
    pictures_.calls.clear();
    Load(s.words);
    EXPECT_EQ(script_.RunScript(), 1) << s.name;
    EXPECT_TRUE(log_.Contains("終了命令の前にイベントデータが終わりました")) << s.name;
    EXPECT_EQ(script_.ReadPositions()[1], -1) << s.name;
    EXPECT_TRUE(pictures_.calls.empty()) << s.name;
    EXPECT_EQ(script_.Request().ask, 0) << s.name;
  }
  // A comment reads at least one word, a marker included, then up to the next marker.
  text_.Reset();
  // 998 takes the marker and then the 5 and 6 as comment, up to the 801's marker. The 801 then
  // runs and leaves 300, and no glyph is added to the history.
  Load(writers::StoryScript().Op(998).Words({kNovelMarker, 5, 6}).Op(801));
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_EQ(text_.WaitCounter(), 300u);
  EXPECT_EQ(text_.History().Size(), 2u) << "no glyph was placed";
}

// Each bad operand is logged and skipped, and the script carries on to the 801. A single label 0
// is loaded, so 997 with 3 has no label to jump to.
TEST_F(NovelScriptTest, OperandsOutsideTheirTablesAreSkipped) {
  const BadStream streams[] = {
      {"a layer below 0", Row(104, {-1, 1, 2, 3})},
      {"a layer above 19", Row(211, {20, 1, 1, 1, 1, 1, 1, 1})},
      {"an exchange with layer 20", Row(121, {0, 20})},
      {"a label below 0", Row(996, {-1})},
      {"a jump to no label", Row(997, {3})},
  };
  for (const BadStream& s : streams) {
    pictures_.calls.clear();
    Load(s.words, {LabelAt(0)});
    EXPECT_EQ(script_.RunScript(), 0) << s.name;
    EXPECT_TRUE(pictures_.calls.empty()) << s.name;
    EXPECT_EQ(text_.WaitCounter(), 300u) << s.name << ": went on to the 801";
    text_.ClearWait();
  }
  EXPECT_TRUE(log_.Contains("レイヤー番号が範囲外です"));
  // A label's position past the stream ends it.
  Load(writers::StoryScript().Op(997, {0}).Op(801), {LabelAt(5000)});
  // The label points far past the stream's words, so the jump ends the scenario and RunScript
  // returns 1.
  EXPECT_EQ(script_.RunScript(), 1);
}

TEST_F(NovelScriptTest, AFailedLayerCallFailsTheScript) {
  // The recording fails the named call. Its failure comes back from RunScript as E_FAIL, including
  // from the Clear calls that -1 makes across every layer.
  pictures_.failOn = "LoadPicture";
  Load(Row(201, {0, 8, 0}));
  EXPECT_EQ(script_.RunScript(), E_FAIL);
  pictures_.failOn = "Clear";
  Load(Row(103, {-1}));
  EXPECT_EQ(script_.RunScript(), E_FAIL);
}

TEST_F(NovelScriptTest, AJumpBackWithoutWaitsHandsOverEveryFrame) {
  // Glyphs at speed 10 wait nothing; 997 jumps back for ever.
  Load(writers::StoryScript().Text("A").Op(997, {0}), {LabelAt(0)});
  EXPECT_EQ(script_.RunScript(), 0);
  EXPECT_TRUE(log_.Contains("待ちのない繰り返し"));
  EXPECT_EQ(script_.RunScript(), 0) << "and goes on next frame";
}

}  // namespace
