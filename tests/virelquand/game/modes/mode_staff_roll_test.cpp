// The staff roll of the earlier edition: its section of "dat/system.dat"
// read within the file, the entries shown over the pauses, and the mode
// driven by scripted keys: the course time and its skip, the roll's pace
// with button 1 held, the fade-out, and what is drawn.
#include "virelquand/game/modes/mode_staff_roll.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "tests/support/pixels.h"
#include "tests/virelquand/game/modes/modes_fixture.h"

using namespace vq3;
using vq3::test::kKeys;
using writers::StaffRollEntry;
using writers::StaffRollPause;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The pair {1, 30} and the section are both handed to the earlier-edition writer; countOverride
// goes to the section writer, and the tests use it to write a count the entries do not match, such
// as 4 for three entries.
Bytes SystemFile(const std::vector<StaffRollEntry>& entries, long long countOverride = -1) {
  return writers::BuildEarlierSystemDat({{1, 30}}, writers::BuildStaffRollSection(entries, countOverride));
}

// A picture entry at (x, y) of the 640 x 480 layout, 40 x 20 texels.
StaffRollEntry Picture(int x, int y, int delay) { return {x, y, delay, 8, 16, 40, 20}; }

// ---- reading the section ----

struct SectionCase {
  // what labels each case in failure messages, and entries is checked only when result is kOk.
  const char* what;
  Bytes file;
  StaffRollRead result;
  std::size_t entries;
};

// Bytes 4 to 7 are overwritten with the offset, low byte first, so -8 becomes F8 FF FF FF; the
// copy taken by value leaves the caller's file unchanged.
Bytes WithOffset(Bytes file, std::int32_t offset) {
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  return file;
}

// Every malformed file must be refused while the output vector keeps its seven elements; a file of
// five bytes cannot hold the offset at bytes 4 to 7 and is reported as kNoMagic, not kOutOfRange.
TEST(StaffRollSection, IsReadOnlyWithinTheFile) {
  const std::vector<StaffRollEntry> three = {Picture(0, 0, 0), Picture(10, 10, 1), StaffRollPause(60)};
  const Bytes good = SystemFile(three);
  // Dropping one byte leaves the last entry incomplete while the count still claims it.
  Bytes cut = good;
  cut.resize(cut.size() - 1);
  const SectionCase cases[] = {
      {"whole", good, StaffRollRead::kOk, 3},
      {"capital magic", writers::BuildEarlierSystemDat({}, writers::BuildStaffRollSection(three), "SYS0"),
       StaffRollRead::kOk, 3},
      {"empty section", SystemFile({}), StaffRollRead::kOk, 0},
      {"foreign", writers::BuildEarlierSystemDat({}, {}, "rnd_"), StaffRollRead::kNoMagic, 0},
      {"too short for the offset", Bytes{'s', 'y', 's', '0', 1}, StaffRollRead::kNoMagic, 0},
      {"count beyond the file", SystemFile(three, 4), StaffRollRead::kOutOfRange, 0},
      {"huge count", SystemFile(three, 0xFFFFFFFF), StaffRollRead::kOutOfRange, 0},
      {"last entry cut", cut, StaffRollRead::kOutOfRange, 0},
      {"offset beyond the file", WithOffset(good, static_cast<std::int32_t>(good.size())), StaffRollRead::kOutOfRange, 0},
      {"negative offset", WithOffset(good, -8), StaffRollRead::kOutOfRange, 0},
      {"offset into the last bytes", WithOffset(good, static_cast<std::int32_t>(good.size()) - 3),
       StaffRollRead::kOutOfRange, 0},
  };
  for (const SectionCase& c : cases) {
    // Seven prefilled elements tell an untouched vector apart from one that was cleared or filled,
    // since a refused file must leave it as it was.
    std::vector<RollEntry> entries(7);
    EXPECT_EQ(ReadStaffRoll(c.file.data(), c.file.size(), &entries), c.result) << c.what;
    if (c.result == StaffRollRead::kOk) {
      EXPECT_EQ(entries.size(), c.entries) << c.what;
    } else {
      EXPECT_EQ(entries.size(), 7u) << c.what << ": untouched";
    }
  }
}

// A 40 x 20 entry at (100, 40) scales by 1.25 to 50 x 25, and its position is the centre: 125 + 25
// and 50 + 12.5. Texel coordinates take half a texel over a 512 sheet, so u 8 gives 8.5 / 512 and
// v 16 + 20 gives 36.5 / 512. The marker keeps its pause, 60, in its centre y, and the entry at x
// -10 stays an entry with a negative centre.
TEST(StaffRollSection, EntriesAreConvertedFromTheSmallerScreen) {
  const Bytes file = SystemFile({{100, 40, 3, 8, 16, 40, 20}, StaffRollPause(60), {-10, 0, 0, 0, 0, 4, 4}});
  std::vector<RollEntry> e;
  ASSERT_EQ(ReadStaffRoll(file.data(), file.size(), &e), StaffRollRead::kOk);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_FLOAT_EQ(e[0].size[0], 50.0f);
  EXPECT_FLOAT_EQ(e[0].size[1], 25.0f);
  EXPECT_FLOAT_EQ(e[0].position[0], 125.0f + 25.0f);
  EXPECT_FLOAT_EQ(e[0].position[1], 50.0f + 12.5f);
  EXPECT_FLOAT_EQ(e[0].uv[0], 8.5f / 512.0f);
  EXPECT_FLOAT_EQ(e[0].uv[3], 36.5f / 512.0f);
  EXPECT_EQ(e[0].delay, 3);
  EXPECT_EQ(e[0].state, kRollHidden);
  EXPECT_TRUE(IsPauseMarker(e[1]));
  EXPECT_FLOAT_EQ(e[1].position[1], 60.0f);
  EXPECT_FALSE(IsPauseMarker(e[2]));
  EXPECT_LT(e[2].position[0], 0.0f);
}

// ---- the plan ----

TEST(StaffRollPlan, EntriesComeStayForTheirDelayAndLeave) {
  // Traced below: each Advance runs up to the next marker and reports its pause. Entry 0 is never
  // shown, and entry 5 stays hidden. Entries 1 and 2 come in at the first marker and leave at the
  // second, so a delay of 1 and a delay of 0 both last one pause. Entry 4, with a delay of 2, is
  // shown at the third marker and leaves when the roll ends.
  const Bytes file = SystemFile({
      Picture(0, 0, 5),    // entry 0: never used
      Picture(10, 0, 1),   // 1
      Picture(20, 0, 0),   // 2: a delay of 0 stays one pause too
      StaffRollPause(30),  // 3
      Picture(30, 0, 2),   // 4
      {-5, 0, 0, 0, 0, 4, 4},  // 5: passed over
      StaffRollPause(0),   // 6
      StaffRollPause(45),  // 7
      Picture(40, 0, 1),   // 8: after the last marker
  });
  std::vector<RollEntry> entries;
  ASSERT_EQ(ReadStaffRoll(file.data(), file.size(), &entries), StaffRollRead::kOk);
  StaffRollPlan plan(entries);
  int pause = -1;
  using V = std::vector<std::size_t>;
  // The first marker is entry 3, so the pause is 30.
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 30);
  EXPECT_EQ(plan.Visible(), (V{1, 2}));
  EXPECT_EQ(plan.Entries()[1].state, kRollComingIn);
  // Marker 6 carries a pause of 0, yet the entries leaving during it stay visible.
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(plan.Visible(), (V{1, 2, 4})) << "1 and 2 leave during this pause";
  EXPECT_EQ(plan.Entries()[1].state, kRollLeaving);
  EXPECT_EQ(plan.Entries()[2].state, kRollLeaving);
  EXPECT_EQ(plan.Entries()[5].state, kRollHidden);
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 45);
  EXPECT_EQ(plan.Visible(), (V{4}));
  EXPECT_EQ(plan.Entries()[4].state, kRollShown);
  // No marker follows entry 8, so Advance returns false while 8 is still coming in.
  EXPECT_FALSE(plan.Advance(&pause)) << "the last marker passed: the roll ends";
  EXPECT_EQ(plan.Entries()[8].state, kRollComingIn);
  EXPECT_EQ(plan.Entries()[4].state, kRollLeaving);
}

// A changed file's extremes: the delay and the pause are counted within the
// int's range (a delay of INT_MIN and a marker whose centre y is 2.68e9).
TEST(StaffRollPlan, ExtremeDelaysAndPausesAreHeldInRange) {
  // kMin as a delay is read as 0, and as a marker's y it gives a pause of 0. kMax scaled by 1.25
  // is about 2.68e9 and is held at 2147483520.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Bytes file = SystemFile({
      Picture(0, 0, 0),
      Picture(10, 0, kMin),       // 1: leaves after one pause, as a delay of 0 does
      {0, kMax, 0, 0, 0, 0, 0},   // 2: centre y 2147483647 x 1.25
      Picture(20, 0, kMax),       // 3: stays to the end
      {0, kMin, 0, 0, 0, 0, 0},   // 4: a pause below 0 steps
      StaffRollPause(50),         // 5
  });
  std::vector<RollEntry> entries;
  ASSERT_EQ(ReadStaffRoll(file.data(), file.size(), &entries), StaffRollRead::kOk);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[1].delay, 0);
  EXPECT_EQ(entries[3].delay, kMax);
  ASSERT_TRUE(IsPauseMarker(entries[2]));
  ASSERT_TRUE(IsPauseMarker(entries[4]));
  StaffRollPlan plan(entries);
  using V = std::vector<std::size_t>;
  int pause = -1;
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 2147483520) << "the longest pause a float holds below 2^31";
  EXPECT_EQ(plan.Visible(), (V{1}));
  // Each Advance lowers an entry's delay by one, so entry 1 goes from 0 to -1 as it leaves, and
  // entry 3 goes from kMax to kMax - 1.
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(plan.Entries()[1].state, kRollLeaving);
  EXPECT_EQ(plan.Entries()[1].delay, -1);
  EXPECT_EQ(plan.Entries()[3].state, kRollComingIn);
  ASSERT_TRUE(plan.Advance(&pause));
  EXPECT_EQ(pause, 50);
  EXPECT_EQ(plan.Visible(), (V{3}));
  EXPECT_EQ(plan.Entries()[3].delay, kMax - 1);
  EXPECT_FALSE(plan.Advance(&pause));
  EXPECT_EQ(plan.Entries()[3].state, kRollShown);
}

// A coming-in entry's alpha is its counter over 30, so 15 gives 0.5. It moves 2 per draw, or 8
// when fast, until the counter reaches 30. A leaving entry fades the other way, so 6 gives 1 -
// 6/30 = 0.8, and it is no longer drawn at 30.
TEST(StaffRollPlan, ALookForEachStateAndCounter) {
  RollEntry e{};
  e.state = kRollComingIn;
  EXPECT_FLOAT_EQ(LookOf(e, 15, false).alpha, 0.5f);
  EXPECT_FLOAT_EQ(LookOf(e, 15, false).move, 2.0f);
  EXPECT_FLOAT_EQ(LookOf(e, 15, true).move, 8.0f);
  EXPECT_FLOAT_EQ(LookOf(e, 30, false).alpha, 1.0f);
  EXPECT_FLOAT_EQ(LookOf(e, 30, false).move, 0.0f);
  e.state = kRollLeaving;
  EXPECT_FLOAT_EQ(LookOf(e, 6, false).alpha, 0.8f);
  EXPECT_FALSE(LookOf(e, 30, false).drawn);
  e.state = kRollHidden;
  EXPECT_FALSE(LookOf(e, 0, false).drawn);
}

// ---- the mode ----

class StaffRollTest : public vq3::test::ModesFixture {
 protected:
  // Init reads the staff roll section through the archive made just before it. SetCourseTime
  // follows Init, and a later Start replaces both the mode and the archive.
  void Start(const std::vector<StaffRollEntry>& entries, unsigned courseTime = 0) {
    // The archive in use goes first: each puts back the reader it replaced.
    mode_.reset();
    archive_.reset();
    archive_ = std::make_unique<vq::test::TestArchive>(vq3::test::ModeFiles(writers::BuildStaffRollSection(entries)));
    mode_ = std::make_unique<CModeStaffRoll>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
    mode_->SetCourseTime(courseTime);
  }
  // Held keys are passed to the fixture's step for this mode.
  HRESULT Step(std::initializer_list<int> held = {}) { return ModesFixture::Step(*mode_, held); }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK) << "idle step " << i;
  }
  // Entry 0 is never shown, so the first pause of 60 shows entry 1, and the pause of 90 adds entry
  // 3.
  static std::vector<StaffRollEntry> Roll() {
    return {Picture(0, 0, 0), Picture(100, 100, 1), StaffRollPause(60), Picture(300, 200, 1), StaffRollPause(90)};
  }

  std::unique_ptr<vq::test::TestArchive> archive_;
  std::unique_ptr<CModeStaffRoll> mode_;
};

// A null environment or system gives E_POINTER. The null-system case writes its log line exactly
// once.
TEST_F(StaffRollTest, InitRefusesMissingObjectsAndBadSystemFiles) {
  CModeStaffRoll mode;
  EXPECT_EQ(mode.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("スタッフロール：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
  struct Case {
    const char* what;
    Bytes file;
    const char* line;
  };
  const Case cases[] = {
      {"foreign", writers::BuildEarlierSystemDat({}, {}, "rnd_"), "システム管理ファイルが不正です。\n"},
      {"section beyond the file", SystemFile(Roll(), 99), "システム管理ファイルが不正です。\n"},
  };
  // Each local archive supplies the reader while it is in scope, and only dat/system.dat is
  // swapped for the bad file.
  for (const Case& c : cases) {
    std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
    for (auto& f : files)
      if (f.name == "dat/system.dat") f.data = c.file;
    vq::test::TestArchive archive(files);
    CModeStaffRoll bad;
    EXPECT_EQ(bad.Init(&environment_, &system_), E_FAIL) << c.what;
    EXPECT_TRUE(log_.Has(c.line, 1)) << c.what;
  }
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  // With system.dat removed, Init fails with the missing-file line instead of the invalid-file
  // line.
  std::erase_if(files, [](const writers::Dat1File& f) { return f.name == "dat/system.dat"; });
  vq::test::TestArchive archive(files);
  CModeStaffRoll missing;
  EXPECT_EQ(missing.Init(&environment_, &system_), E_FAIL);
  EXPECT_TRUE(log_.Has("システム管理ファイル「system.dat」がありません。\n", 1));
}

// The fade-in takes 50 steps, and the 50th step starts the course time of 180 steps. Each marker
// then sets the length, 60 and then 90. The step that ends the last pause begins the fade-out,
// adds effect 11 with 60, and leaves a length of 58. After 57 more S_OK steps, the next step
// returns 1.
TEST_F(StaffRollTest, TheCourseTimeThenThePausesThenTheFadeOut) {
  Start(Roll(), 7300);
  EXPECT_EQ(system_.GetIntroTrack(), CModeStaffRoll::kRollTrack);
  EXPECT_EQ(effects_.Last().number, 10);
  Idle(49);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeIn);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseCourseTime) << "on the 50th step";
  EXPECT_EQ(mode_->GetLength(), 180u);
  Idle(179);
  EXPECT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseCourseTime);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseRoll);
  EXPECT_EQ(mode_->GetLength(), 60u);
  EXPECT_EQ(mode_->GetPlan()->Visible(), (std::vector<std::size_t>{1}));
  Idle(59);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetLength(), 90u) << "the next pause";
  EXPECT_EQ(mode_->GetPlan()->Visible(), (std::vector<std::size_t>{1, 3}));
  Idle(89);
  effects_.Clear();
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetLength(), 58u);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param1, 60);
  for (int i = 2; i < 59; ++i) ASSERT_EQ(Step(), S_OK) << i;
  EXPECT_EQ(Step(), 1);
}

// A press through kKeys[1] skips the course time. Holding through kKeys[0] adds 4 a step instead
// of 1 and makes IsFast report 1. Once the counter passes 30, the next held step ends the pause,
// resets the counter to 0 and starts the 90 pause.
TEST_F(StaffRollTest, Button1SkipsTheCourseTimeAndHeldHurriesThePauses) {
  Start(Roll());
  Idle(50);
  ASSERT_EQ(Step({kKeys[1].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseRoll) << "the course time skipped";
  const unsigned expected[] = {4, 8, 12, 16, 20, 24, 28, 32};
  for (unsigned counter : expected) {
    ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
    EXPECT_EQ(mode_->GetFrameCounter(), counter);
    EXPECT_EQ(mode_->IsFast(), 1);
  }
  EXPECT_EQ(mode_->GetLength(), 60u);
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetLength(), 90u) << "the ninth step ends the pause";
  EXPECT_EQ(mode_->GetFrameCounter(), 0u);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->IsFast(), 0);
}

// One press of button 1 in a pause of 60 steps: three steps more up to its
// 30th step (the press's own step counted), at once to the end after it.
TEST_F(StaffRollTest, APressHurriesAPauseUpToItsThirtiethStepAndEndsItAfter) {
  struct Case {
    unsigned idle;     // steps of the pause before the press
    unsigned counter;  // the pause's counter after the press
    unsigned length;   // the pause then running (90: the next one)
  };
  // Before the 30th step the press adds 4, so 29 becomes 33 and the pause goes on. From 30 on, it
  // ends the pause at once.
  const Case cases[] = {{0, 4, 60}, {28, 32, 60}, {29, 33, 60}, {30, 0, 90}, {45, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle);
    Start(Roll());
    Idle(50 + 180);
    ASSERT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseRoll);
    Idle(static_cast<int>(c.idle));
    ASSERT_EQ(mode_->GetFrameCounter(), c.idle);
    ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
    EXPECT_EQ(mode_->GetFrameCounter(), c.counter);
    EXPECT_EQ(mode_->GetLength(), c.length);
  }
}

// With no marker, the plan ends at its first Advance, so the fade-out follows the course time
// directly.
TEST_F(StaffRollTest, ASectionOfOneEntryEndsRightAfterTheCourseTime) {
  Start({Picture(0, 0, 0)});
  Idle(50 + 180);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
}

// The zero marker gives a length of 0, and the next step moves on to the following marker's 40.
TEST_F(StaffRollTest, ThePausesOfAPauseMarkerOfZeroPassOnTheNextStep) {
  Start({Picture(0, 0, 0), StaffRollPause(0), Picture(10, 10, 1), StaffRollPause(40)});
  Idle(50 + 180);
  ASSERT_EQ(mode_->GetLength(), 0u);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetLength(), 40u);
}

// Course time 3599 is drawn as 00 minutes and 59 seconds. After 40 steps of the course time its
// alpha is already 1.
TEST_F(StaffRollTest, DrawsTheCourseTimeWithItsLeadingZeroAndTheEntriesMoving) {
  Start(Roll(), 3599);
  Idle(50 + 40);
  EXPECT_FLOAT_EQ(mode_->CourseTimeAlpha(), 1.0f);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // "00" minutes: the tens cell of the field at 380 is drawn (the number
  // sheet is light grey in this archive), and "59" seconds at 430.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(381, 262), vq3::test::kLabelColour & 0xFFFFFF, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(431, 262), vq3::test::kLabelColour & 0xFFFFFF, 3));
  // A point away from the fields keeps the background colour, so the grey readings above come from
  // the digits.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(600, 500), vq3::test::kBackgroundColour & 0xFFFFFF, 3));
  Idle(140);
  ASSERT_EQ(mode_->GetPhase(), CModeStaffRoll::kPhaseRoll);
  // The position changes only when the mode is drawn, by the look's move. At counter 30 that move
  // is 0, so two draws leave the entry at its converted centre.
  const RollEntry& e = mode_->GetPlan()->Entries()[1];
  const float x0 = e.position[0];
  EXPECT_FLOAT_EQ(x0, 125.0f + 25.0f);
  Idle(30);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  EXPECT_FLOAT_EQ(e.position[0], x0) << "in place once the first 30 steps of its pause have run";
  // The entry's centre, (150, 137.5) after conversion, is drawn.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(150, 137), vq3::test::kLabelColour & 0xFFFFFF, 3));
}

// At the start of the pause the entry is coming in, and each draw adds 2, so three draws add 6.
TEST_F(StaffRollTest, AnEntryComingInMovesTwoPixelsPerDrawnFrame) {
  Start(Roll());
  Idle(50 + 180);
  const RollEntry& e = mode_->GetPlan()->Entries()[1];
  const float x0 = e.position[0];
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  EXPECT_FLOAT_EQ(e.position[0], x0 + 6.0f);
}

}  // namespace
