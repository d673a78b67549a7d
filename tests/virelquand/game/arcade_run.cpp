// The earlier edition's arcade course played headless from its entry routine
// on its demo data to the staff roll, as a player would: settings of one
// round, half life, the quickest game speed and the computer at level 0,
// drawn five times a second (the logic keeps its 60 steps). The player takes
// arcade and the first character, then does the same whatever is on the
// screen: punches and conjures (buttons 1 and 4) while the computer comes to
// it, and goes on from each battle end with button 1 (a lost battle's
// continue question opens and is answered yes the same way; button 4 there
// asks for the battle's replay). It looks at the picture every few frames;
// once it sees the staff roll's credits it lets the roll play, watches it
// move on through its groups of credits and closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/dinput/dik_codes.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gl/gl_screenshot.h"
#include "tests/virelquand/game/game_run.h"
#include "virelquand/game/app/start_hooks.h"
#include "virelquand/game/system/config_file.h"

namespace {

using vq3::test::CountNear;
using vq3::test::FileWord;
using vq3::test::GameRun;
using vq3::test::GameRunResult;
using vq3::test::Picture;

// Drawn frames a second: twelve logic steps to a frame, so the software
// rasteriser draws a twelfth of what it would at 60. The input is read once a
// frame; the player's script counts frames.
constexpr int kDrawRate = 5;
constexpr int kStepsPerFrame = 60 / kDrawRate;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Frames for at least `steps` logic steps.
constexpr int Frames(int steps) { return (steps + kStepsPerFrame - 1) / kStepsPerFrame; }

// The staff roll's credits (its picture and its section of "dat/system.dat"
// in the demo data): a gold heading and a white name 40 rows of the 640 x 480
// layout below it, both from x 150, in one of three places (heading rows 120,
// 180 and 240), on the dark field background and nothing else. The round
// call's gold banner comes with the battle's picture round it, the battle
// end's pictures fill the top and the bottom of the screen.
constexpr std::uint32_t kGold = 0xFFD070;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kRollPlaces = 3;

struct Look {
  int place = -1;  // the credits' place, or -1: no staff roll
  int gold = 0;
  int white = 0;
  int light = 0;   // light pixels outside the credits' rows
};

// Light: any channel above 0x60, brighter than the field background.
int CountLight(const Picture& shot, double y0, double y1) {
  return shot.Count(0, y0, 800, y1, [](const unsigned char* p) { return p[0] > 0x60 || p[1] > 0x60 || p[2] > 0x60; });
}

Look LookAt(const Picture& shot) {
  Look best;
  const int light = CountLight(shot, 0, 140) + CountLight(shot, 400, 600);
  for (int place = 0; place < kRollPlaces; ++place) {
    // Centres on the 800 x 600 screen: 1.25 x the layout, strips 32 high.
    const double heading = (120 + 60 * place) * 1.25 + 20, name = heading + 50;
    const int gold = CountNear(shot, 150, heading - 20, 700, heading + 20, kGold, 40);
    const int white = CountNear(shot, 150, name - 20, 700, name + 20, kWhite, 40);
    if (gold + white > best.gold + best.white) best = Look{place, gold, white, light};
  }
  if (best.gold < 150 || best.white < 150 || best.light > 100) best.place = -1;
  return best;
}

// The player at the keyboard (player 0's keys: Z button 1, V button 4).
class ArcadePlayer final : public vq3::test::ScriptedPlayer {
 public:
  explicit ArcadePlayer(int frameLimit) : frameLimit_(frameLimit) {}

  // Every frame: the input of this frame, and every few frames a look at
  // the picture the last frame left.
  void NextStep() override {
    if (frame_ >= kPatternStart && frame_ % kLookEvery == 0) Watch();
    platform::ScriptedInput::Step step;
    const bool watched =
        rollLooks_ >= kRollLooksToSee || (firstRollFrame_ >= 0 && frame_ >= firstRollFrame_ + kRollFrames);
    if (watched || frame_ >= frameLimit_)
      step.close = true;
    else
      Hold(step);
    keys_.AddSteps(step, 1);
    ForwardedInput::NextStep();
    ++frame_;
  }

  int frames() const { return frame_; }
  int firstRollFrame() const { return firstRollFrame_; }
  int rollLooks() const { return rollLooks_; }
  const std::set<int>& rollPlaces() const { return rollPlaces_; }
  const Picture& lastLook() const { return picture_; }

 private:
  // The title (after the logo), the menu's first item (arcade), the first
  // character and its colour: button 1 at these frames, then the pattern
  // once character select has faded out.
  static constexpr int kOpening[] = {Frames(360), Frames(420), Frames(520), Frames(580)};
  static constexpr int kPatternStart = Frames(700);
  // Button 1, nothing, button 4, nothing: a frame each.
  static constexpr int kPatternFrames = 4;
  static constexpr int kLookEvery = 2;
  // Looks at the roll before the window is closed: long enough to see it
  // move on to another group of credits.
  static constexpr int kRollLooksToSee = 3 * 120 / kStepsPerFrame / kLookEvery;
  // Or, when it was first seen near its end, this long after.
  static constexpr int kRollFrames = Frames(6 * 120);

  void Hold(platform::ScriptedInput::Step& step) const {
    if (frame_ < kPatternStart) {
      for (int at : kOpening)
        if (frame_ >= at && frame_ < at + 2) step.keys.set(DIK_Z);
      return;
    }
    // Hands off while the roll plays.
    if (firstRollFrame_ >= 0) return;
    const int k = (frame_ - kPatternStart) % kPatternFrames;
    if (k == 0) step.keys.set(DIK_Z);
    if (k == 2) step.keys.set(DIK_V);
  }

  // The back buffer still holds the frame presented last: the game clears
  // it only when it draws the next one, after this frame's logic.
  void Watch() {
    if (!vq3::test::ReadDrawnFrame(kWidth, kHeight, picture_)) return;
    const Look look = LookAt(picture_);
    if (look.place < 0) return;
    if (firstRollFrame_ < 0) firstRollFrame_ = frame_;
    ++rollLooks_;
    rollPlaces_.insert(look.place);
  }

  Picture picture_;
  int frameLimit_;
  int frame_ = 0;
  int firstRollFrame_ = -1;
  int rollLooks_ = 0;
  std::set<int> rollPlaces_;
};

TEST(ArcadeRunTest, TheCourseRunsToTheStaffRoll) {
  vq3::test::GameFolder folder{VQ3_DEMO_DATA_DIR};
  ASSERT_TRUE(folder.ok());
  {
    const std::string config = (folder.path() / "config.dat").string();
    vq3::ConfigBlock block;
    ASSERT_EQ(vq3::LoadConfigFile(block, config.c_str()), S_OK);
    // The smallest window (the logical screen is scaled to it).
    block.word[vq3::kConfigWidth] = kWidth;
    block.word[vq3::kConfigHeight] = kHeight;
    block.word[vq3::kConfigLevel] = 0;
    block.word[vq3::kConfigLife] = 2;
    block.word[vq3::kConfigSpeed] = 2;
    block.word[vq3::kConfigRounds] = 1;
    ASSERT_EQ(vq3::SaveConfigFile(block, config.c_str()), S_OK);
  }
  // The file knows only 30 and 60 frames a second; the frame-rate code
  // point (the network-play controller's) stores another rate in its place.
  vq3::GameStartHooks().codePoints.storeFrameRate = [](std::int32_t* word, std::int32_t) { *word = kDrawRate; };
  // Eight minutes of play: a course of ten battles (whatever the number of
  // fighters the data holds) takes about three.
  ArcadePlayer player(Frames(60 * 60 * 8));
  const GameRunResult run = GameRun::Run(folder.path(), player, "", std::chrono::seconds(290));
  vq3::GameStartHooks() = vq3::StartHooks{};
  EXPECT_EQ(run.exitCode, 0);
  for (const auto& line : run.log) {
    EXPECT_FALSE(line.isError) << line.text;
  }
  // The credits seen in more than one of their places: the roll went on.
  EXPECT_GE(player.firstRollFrame(), 0) << "the staff roll was not seen in " << player.frames() << " frames";
  EXPECT_GE(player.rollPlaces().size(), 2u) << "the staff roll did not go on";
  // The records: ten battles or more counted (lost battles count too);
  // character 0 played, and its largest combo landed kept, in hits and
  // in damage.
  const std::string records = vq3::test::ReadText(folder.path() / "record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_GE(FileWord(records, 1), 10);
  constexpr int kRow0 = 2;
  EXPECT_GE(FileWord(records, kRow0), 1);
  EXPECT_GT(FileWord(records, kRow0 + 21), 0);
  EXPECT_GT(FileWord(records, kRow0 + 22), 0);
  folder.keep = testing::Test::HasFailure();
  if (folder.keep) {
    // What the player saw last, beside the records.
    const Picture& shot = player.lastLook();
    std::vector<std::uint32_t> argb(shot.rgba.size() / 4);
    for (std::size_t i = 0; i < argb.size(); ++i)
      argb[i] = 0xFF000000u | shot.rgba[4 * i] << 16 | shot.rgba[4 * i + 1] << 8 | shot.rgba[4 * i + 2];
    gl::WriteArgbPng((folder.path() / "last_look.png").string(), shot.width, shot.height, argb.data());
    std::printf("the run's folder is kept: %s\n", folder.path().c_str());
  }
  std::printf("staff roll first seen at frame %d of %d, in %d looks\n", player.firstRollFrame(), player.frames(),
              player.rollLooks());
}

}  // namespace
