// The earlier edition played headless from its entry routine on its demo
// data, as players take it from the title with the keys: two players choosing
// their fighters and fighting each other to the battle end; a battle's replay
// saved at the battle end and played back in the record viewer; the story
// from the title, saved in two slots and the second loaded back, its battle
// lost, retried on the defeat screen and won, to the won branch and the
// story's end. The settings ask
// for one round, half life and 30 drawn frames a second (one script step is
// then two logic steps) to keep the runs short. Each run ends by quitting
// from the title; each checks the exit status, the log (no error, shown or
// not), screenshot pixels (or what the player saw) and the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dinput/dik_codes.h"
#include "platform/gdi/mbstring.h"
#include "platform/gl/gl_screenshot.h"
#include "tests/virelquand/game/game_run.h"
#include "virelquand/game/system/config_file.h"

namespace {

namespace fs = std::filesystem;
using vq3::test::Changed;
using vq3::test::CountNear;
using vq3::test::FileWord;
using vq3::test::GameRun;
using vq3::test::GameRunResult;
using vq3::test::Picture;
using vq3::test::Script;

class PlayerRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    const std::string config = (folder_.path() / "config.dat").string();
    vq3::ConfigBlock block;
    ASSERT_EQ(vq3::LoadConfigFile(block, config.c_str()), S_OK);
    // The smallest window and half the drawing rate: the software
    // rasteriser draws fewer pixels half as often.
    block.word[vq3::kConfigWidth] = 640;
    block.word[vq3::kConfigHeight] = 480;
    block.word[vq3::kConfigFrameRate] = 30;
    block.word[vq3::kConfigLevel] = 0;
    block.word[vq3::kConfigLife] = 2;
    block.word[vq3::kConfigRounds] = 1;
    ASSERT_EQ(vq3::SaveConfigFile(block, config.c_str()), S_OK);
  }
  // A failed run's folder (its screenshots, files) stays in /tmp; so does
  // every run's with VQ_KEEP_RUN_FOLDERS set, for setting the timeline.
  void TearDown() override { folder_.keep = HasFailure() || std::getenv("VQ_KEEP_RUN_FOLDERS"); }

  Picture Shot(int frame) {
    Picture picture;
    EXPECT_TRUE(vq3::test::LoadPicture(folder_.path() / ("shot_" + std::to_string(frame) + ".png"), picture))
        << "no screenshot of frame " << frame;
    return picture;
  }
  // Plays the script; the game must end by itself with status 0 and log no
  // error, shown or not.
  GameRunResult Run(const Script& script, const std::vector<int>& frames) {
    GameRunResult result = GameRun::Run(folder_.path(), script, vq3::test::ShotFrames(frames));
    EXPECT_TRUE(result.scriptParsed);
    EXPECT_EQ(result.exitCode, 0) << result.Shown();
    for (const auto& line : result.log) EXPECT_FALSE(line.isError) << line.text;
    return result;
  }
  std::string File(const char* name) { return vq3::test::ReadText(folder_.path() / name); }

  vq3::test::GameFolder folder_{VQ3_DEMO_DATA_DIR};
};

// The logo and the title at 30 frames a second, then the menu opened on its
// first item and moved down to `item`, chosen.
Script ToTheMenuItem(int item, int settle) {
  Script script = Script().Wait(180).Press("Z", 1, 12);
  return script.Press("H", item, 8).Press("Z", 1, settle);
}

// Character select for versus human: player 0 moves from character 0 to 1
// (BRISA) with its own keys, player 1 from 1 to 0 (ARDEN) with the cursor
// keys; each confirms character, colour and variant with its button 1 (Z,
// comma); then the records' last stage (0) and the fade to white. Returns
// the frame on which both portraits stand.
int ChooseVersusHuman(Script& script) {
  script.Press("J", 1, 10);
  script.Press("LEFT", 1, 10);
  const int portraits = script.Steps() - 3;
  script.Press("Z", 1, 10).Press("Z", 1, 10);
  script.Press("COMMA", 1, 10).Press("COMMA", 1, 10);  // both decided: the stage list
  script.Press("Z", 1, 40);
  return portraits;
}

// Both players at once, `patterns` times 20 frames: player 0 walks right
// with buttons 2 and 3 by turns, player 1 walks left with button 2 every
// other time. Neither presses button 1 or 4, which would leave the battle
// end or ask for the replay: a battle over before the pattern is waits there.
void FightBothSides(Script& script, int patterns) {
  for (int i = 0; i < patterns; ++i)
    script.Raw("4 key J key X key LEFT\n4 key J key LEFT\n4 key J key C key LEFT\n4 key J key LEFT\n4 key LEFT" +
               std::string(i % 2 ? " key PERIOD\n" : "\n"));
}

// Side 0's battle starts this many frames after the stage is chosen (the
// fade, the battle start, the round call); the versus battle is over within
// the pattern's 900 frames (in about 650 as the demo fighters stand).
constexpr int kIntoTheFight = 240;
constexpr int kFightPatterns = 45;

// Shirts as the stage's light shows them: BRISA's blue, ARDEN's red.
constexpr std::uint32_t kBrisaShirt = 0x244681;
constexpr std::uint32_t kArdenShirt = 0x902320;
// Their portraits' shirts (select screen, battle end, record viewer).
constexpr std::uint32_t kBrisaPortrait = 0x3070D0;
constexpr std::uint32_t kArdenPortrait = 0xD04030;

// Both fighters on the stage in one of two shots a second apart (the camera
// may stand close and one fighter before the other for a moment), moving.
void ExpectBothFighters(const Picture& a, const Picture& b) {
  EXPECT_LT(CountNear(a, 0, 0, 800, 100, 0x0A1434, 12), 2000) << "not the title picture";
  EXPECT_GT(Changed(a, b, 80, 100, 720, 560), 150) << "the fighters move";
  EXPECT_GT(CountNear(a, 0, 80, 800, 600, kBrisaShirt, 30) + CountNear(b, 0, 80, 800, 600, kBrisaShirt, 30), 300)
      << "BRISA";
  EXPECT_GT(CountNear(a, 0, 80, 800, 600, kArdenShirt, 30) + CountNear(b, 0, 80, 800, 600, kArdenShirt, 30), 300)
      << "ARDEN";
}

// The title picture: the night sky at the top, the gold title.
void ExpectTitle(const Picture& shot) {
  EXPECT_GT(CountNear(shot, 0, 0, 800, 100, 0x0A1434, 20), 3000) << "the night sky";
  EXPECT_GT(CountNear(shot, 150, 170, 650, 250, 0xF0C040, 30), 500) << "the gold title";
}

TEST_F(PlayerRunTest, TwoPlayersChooseAndFightToTheBattleEndAndTheRecordsCountIt) {
  Script script = ToTheMenuItem(2, 25);  // versus human: character select
  const int portraits = ChooseVersusHuman(script);
  const int start = script.Steps();
  FightBothSides(script, kFightPatterns);
  const int fight = start + kIntoTheFight;
  const int ended = script.Steps() - 5;  // the battle end, waiting for button 1
  script.Press("Z", 1, 40);       // the fade-out: character select again
  script.Press("ESCAPE", 1, 40);  // the title menu
  const int title = script.Steps() - 5;
  script.Press("ESCAPE", 1, 40);
  Run(script, {portraits, fight, fight + 30, ended, title});

  const std::string records = File("record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_EQ(FileWord(records, 1), 1) << "battles counted";
  // Each side's character played once; one of them won against the other.
  const auto row = [&](int character, int word) { return FileWord(records, 2 + 33 * character + word); };
  EXPECT_EQ(row(0, 0), 1);
  EXPECT_EQ(row(1, 0), 1);
  const int ardenWins = row(0, 1 + 1), brisaWins = row(1, 1 + 0);
  ASSERT_EQ(ardenWins + brisaWins, 1) << "one win of one character against the other";
  EXPECT_EQ(row(0, 1 + 0) + row(1, 1 + 1), 0) << "no win against the own character";
  // The winner landed at least one hit: its largest combo.
  const int winner = ardenWins ? 0 : 1;
  EXPECT_GE(row(winner, 21), 1) << "hits";
  EXPECT_GT(row(winner, 22), 0) << "damage";
  // The players' selections: BRISA for player 0, ARDEN for player 1.
  EXPECT_EQ(FileWord(records, 662), 1);
  EXPECT_EQ(FileWord(records, 663), 0);

  // Character select: player 0's portrait on the left, player 1's on the right.
  const Picture choose = Shot(portraits);
  EXPECT_GT(CountNear(choose, 80, 150, 290, 330, kBrisaPortrait, 30), 500) << "player 0's BRISA";
  EXPECT_GT(CountNear(choose, 510, 150, 720, 330, kArdenPortrait, 30), 500) << "player 1's ARDEN";
  ExpectBothFighters(Shot(fight), Shot(fight + 30));
  // The battle end: the winner's portrait and its message in the window.
  const Picture end = Shot(ended);
  const std::uint32_t winnerColour = winner == 0 ? kArdenPortrait : kBrisaPortrait;
  const std::uint32_t loserColour = winner == 0 ? kBrisaPortrait : kArdenPortrait;
  EXPECT_GT(CountNear(end, 0, 0, 800, 440, winnerColour, 30), 3000) << "the winner's portrait";
  EXPECT_LT(CountNear(end, 0, 0, 800, 440, loserColour, 30), 100) << "no portrait of the loser";
  EXPECT_GT(CountNear(end, 20, 450, 780, 530, 0xFFFFFF, 40), 100) << "the victory message";
  ExpectTitle(Shot(title));
}

// A little-endian word of a replay file at a byte offset.
std::int32_t ReplayWord(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}

// The replay files in the folder's "replay" folder.
std::vector<fs::path> ReplayFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder / "replay")) return files;
  for (const auto& e : fs::directory_iterator(folder / "replay"))
    if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

TEST_F(PlayerRunTest, AReplaySavedAtTheBattleEndPlaysBackInTheRecordViewer) {
  Script script = ToTheMenuItem(2, 25);
  ChooseVersusHuman(script);
  FightBothSides(script, kFightPatterns);
  script.Press("BACKSLASH", 1, 10);  // player 1's button 4: keep the replay
  script.Press("Z", 1, 40);          // leaving saves it: character select
  script.Press("ESCAPE", 1, 40);     // the title picture
  // The menu opens on versus human (the last game type): down to the record viewer.
  script.Press("Z", 1, 12).Press("H", 4, 8).Press("Z", 1, 60);
  script.Press("H", 1, 30);  // the replay list
  const int list = script.Steps() - 5;
  // Plays the one replay: the record viewer fades out as long as character
  // select does after the stage, so the fight stands as many frames after
  // the key (held 4, then 40) as it did.
  const int played = script.Steps();
  script.Press("Z", 1, 20);
  const int fight = played + 44 + kIntoTheFight;
  script.Wait(880);  // the battle start and the battle again (about 700): the record viewer
  const int back = script.Steps() - 5;
  script.Press("X", 1, 60);  // the title menu
  script.Press("ESCAPE", 1, 40);
  Run(script, {list, fight, fight + 30, back});

  const std::vector<fs::path> replays = ReplayFiles(folder_.path());
  ASSERT_EQ(replays.size(), 1u);
  // "vsH_" and the date and time of saving, as the header holds them.
  const std::string name = replays[0].filename().string();
  ASSERT_EQ(name.size(), 21u) << name;
  EXPECT_EQ(name.substr(0, 4), "vsH_");
  EXPECT_EQ(name.substr(17), ".rep");
  const std::string bytes = vq3::test::ReadText(replays[0]);
  ASSERT_GE(bytes.size(), 67u);
  EXPECT_EQ(bytes.substr(0, 4), "rep_");
  EXPECT_EQ(ReplayWord(bytes, 4), 3011) << "the edition";
  std::string stamp;
  for (int i = 8; i < 14; ++i) {
    const int v = static_cast<unsigned char>(bytes[i]);
    stamp += std::string(i == 11 ? "_" : "") + static_cast<char>('0' + v / 10 % 10) + static_cast<char>('0' + v % 10);
  }
  EXPECT_EQ(name.substr(4, 13), stamp);
  EXPECT_EQ(bytes[14], 2) << "versus human";
  EXPECT_EQ(bytes[15], 1) << "side 0's BRISA";
  EXPECT_EQ(bytes[16], 0) << "side 1's ARDEN";
  EXPECT_EQ(bytes[27], 2) << "half life";
  EXPECT_EQ(bytes[28], 1) << "one round";
  // The winner and the largest combos as the records counted the battle
  // (side 0 BRISA, character 1; side 1 ARDEN, character 0): the records'
  // largest combo landed with a character is the other side's received.
  const std::string records = File("record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  const auto row = [&](int character, int word) { return FileWord(records, 2 + 33 * character + word); };
  ASSERT_EQ(row(0, 1 + 1) + row(1, 1 + 0), 1);
  EXPECT_EQ(ReplayWord(bytes, 31), row(0, 1 + 1) == 1 ? 1 : 0) << "the winner's side";
  EXPECT_EQ(ReplayWord(bytes, 43), row(1, 22)) << "side 1's largest combo received";
  EXPECT_EQ(ReplayWord(bytes, 47), row(0, 22)) << "side 0's largest combo received";
  // Three run-length streams, each adding up to the frame count, and nothing
  // missing at the end.
  const auto frames = static_cast<std::uint32_t>(ReplayWord(bytes, 51));
  EXPECT_GT(frames, 600u) << "a battle of some seconds";
  const std::uint32_t runs[3] = {static_cast<std::uint32_t>(ReplayWord(bytes, 55)),
                                 static_cast<std::uint32_t>(ReplayWord(bytes, 59)),
                                 static_cast<std::uint32_t>(ReplayWord(bytes, 63))};
  ASSERT_EQ(bytes.size(), 67u + 6u * runs[0] + 6u * runs[1] + 8u * runs[2]);
  std::size_t at = 67;
  for (int stream = 0; stream < 3; ++stream) {
    const std::size_t entry = stream < 2 ? 6 : 8;
    std::uint32_t sum = 0;
    for (std::uint32_t r = 0; r < runs[stream]; ++r, at += entry)
      sum += static_cast<std::uint32_t>(ReplayWord(bytes, at + entry - 4));
    EXPECT_EQ(sum, frames) << "stream " << stream;
  }
  EXPECT_GT(runs[0], 10u) << "player 0's keys recorded";
  EXPECT_GT(runs[1], 10u) << "player 1's keys recorded";

  // The replay list shows it (its game type in the labels' blue).
  EXPECT_GT(CountNear(Shot(list), 480, 150, 740, 190, 0x80E0FF, 40), 30);
  // Played back: the stage and both fighters, moving.
  ExpectBothFighters(Shot(fight), Shot(fight + 30));
  // Its end leads back to the record viewer's list, the replay still on it.
  const Picture viewer = Shot(back);
  EXPECT_GT(CountNear(viewer, 480, 150, 740, 190, 0x80E0FF, 40), 30);
  EXPECT_LT(CountNear(viewer, 0, 0, 800, 100, 0x0A1434, 12), 2000) << "not yet the title";
  // Played back, the battle is not counted again.
  EXPECT_EQ(FileWord(records, 1), 1);
  EXPECT_EQ(row(0, 0) + row(1, 0), 2) << "plays";
}

// A little-endian word of a story file at a byte offset.
std::int32_t StoryWord(const std::string& bytes, std::size_t offset) { return ReplayWord(bytes, offset); }

// What the story's player looks for on the screen (logical coordinates).
// A solid block of one colour, of at most `w` x `h`, in the text box: the
// pixels near the colour fill most of the box round them.
bool BlockShown(const Picture& p, std::uint32_t rgb, double w, double h) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  const double dx = 800.0 / p.width, dy = 600.0 / p.height;
  int n = 0;
  double x0 = 800, y0 = 600, x1 = 0, y1 = 0;
  for (double y = 70; y < 530; y += dy)
    for (double x = 40; x < 780; x += dx) {
      const unsigned char* q = p.At(x, y);
      if (std::abs(q[0] - r) > 20 || std::abs(q[1] - g) > 20 || std::abs(q[2] - b) > 20) continue;
      ++n;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + dx);
      y1 = std::max(y1, y + dy);
    }
  if (n < 40 || x1 - x0 > w || y1 - y0 > h) return false;
  return n >= 0.6 * ((x1 - x0) / dx) * ((y1 - y0) / dy);
}
// A wait icon: the line wait's yellow block (16 x 10) or the page wait's
// cyan one (16 x 16; it pulses and is seen at full alpha on some frames).
// Pictures under the text window are darkened by it, and the battle's
// flashes and gauges make no such block.
bool WaitIconShown(const Picture& p) {
  return BlockShown(p, 0xFFE080, 24, 16) || BlockShown(p, 0x80E0FF, 24, 24);
}
// The story's text window over the pictures: everything below the first
// lines darkened to half by it (the battle's stage and flashes are not).
bool StoryWindowShown(const Picture& p) {
  const int all = p.Count(40, 160, 760, 520, [](const unsigned char*) { return true; });
  const int dark = p.Count(40, 160, 760, 520, [](const unsigned char* q) {
    return q[0] <= 0x80 && q[1] <= 0x80 && q[2] <= 0x80;
  });
  return dark >= all * 97 / 100;
}
// The castle at dusk above the text window (the eve and the won branch).
bool DuskShown(const Picture& p) { return CountNear(p, 0, 0, 800, 20, 0x301040, 16) > 1000; }
// The castle's scene with the girl in it: the dusk sky, no meadow, and her
// dress (darkened by the window) between x0 and x1.
void ExpectTheCastleWithHer(const Picture& p, double x0, double x1) {
  EXPECT_TRUE(DuskShown(p)) << "the dusk sky";
  EXPECT_EQ(CountNear(p, 0, 560, 800, 600, 0x408030, 12), 0) << "no meadow";
  EXPECT_GT(CountNear(p, x0, 300, x1, 420, 0x302050, 10), 200) << "her dress from " << x0 << " to " << x1;
}
// The defeat screen running: its background's top band and the gold question.
bool DefeatShown(const Picture& p) {
  return CountNear(p, 0, 0, 800, 30, 0x302040, 12) > 8000 && CountNear(p, 310, 280, 490, 320, 0xFFE080, 40) > 60;
}
// Which answer the defeat screen shows opaque: 0 retry ("YES"), 1 give up
// ("NO"), -1 neither or both.
int DefeatAnswer(const Picture& p) {
  if (p.width == 0) return -2;  // never seen
  const bool yes = CountNear(p, 300, 360, 350, 390, 0xFFFFFF, 24) > 20;
  const bool yesDim = CountNear(p, 300, 360, 350, 390, 0xFFFFFF, 60) == 0;
  const bool no = CountNear(p, 450, 360, 500, 390, 0xFFFFFF, 24) > 20;
  const bool noDim = CountNear(p, 450, 360, 500, 390, 0xFFFFFF, 60) == 0;
  if (yes && noDim) return 0;
  if (no && yesDim) return 1;
  return -1;
}
// The title menu's wheel: its labels in white over the highlight bar.
bool MenuWheelShown(const Picture& p) { return CountNear(p, 300, 445, 500, 475, 0xFFFFFF, 30) > 60; }
bool TitleShown(const Picture& p) {
  return CountNear(p, 0, 0, 800, 100, 0x0A1434, 20) > 3000 && CountNear(p, 150, 170, 650, 250, 0xF0C040, 30) > 500;
}
// Both fighters of the story's battle: ARDEN's red shirt, BRISA in the
// colour the story asks for (a white shirt).
bool FightersShown(const Picture& p) {
  return CountNear(p, 0, 80, 800, 600, kArdenShirt, 30) > 150 && CountNear(p, 0, 80, 800, 600, 0xA8A397, 20) > 150;
}

// The story played as the player did, at the keyboard (player 0's keys),
// each key chosen by what the screen shows: the title's story item; the
// text read on with button 1 whenever a wait icon shows; the story menu
// (F1) to save in slot 1 at the first line and in slot 6 at the eve of the
// battle, and slot 6 loaded back at once; nothing pressed in the battle, which is lost; on the defeat screen
// right (no), left (yes again) and button 1; in the rematch a walk at the
// other with buttons 3 and 4 (which the story does not take) until the story
// shows again (a rematch lost again is retried the same way); the text read
// to the end, and Escape on the title. Looks at the screen every other frame
// and keeps the pictures the test checks.
class StoryPlayer final : public vq3::test::ScriptedPlayer {
 public:
  enum Phase { kStart, kReading, kBattle, kDefeat, kRematch, kWonBranch, kTitle };
  // The looks kept.
  enum Kept {
    kFirstLine,
    kSavePage,
    kLoaded,
    kFight,
    kDefeatYes,
    kDefeatNo,
    kDefeatYesAgain,
    kWon,
    kTitleLook,
    kKept
  };

  explicit StoryPlayer(int frameLimit) : frameLimit_(frameLimit) {
    keys_.MirrorWindowKeys(true);
    Queue("1\n");  // the source counts as finished once something was queued
  }

  void NextStep() override {
    const bool looked = frame_ % 2 == 0 && vq3::test::ReadDrawnFrame(kWidth, kHeight, look_);
    if (frame_ >= frameLimit_) {
      platform::ScriptedInput::Step close;
      close.close = true;
      keys_.AddSteps(close, 1);
    } else if (keys_.Finished()) {
      if (looked) Decide();
      if (keys_.Finished() && phase_ == kRematch) Fight();
    }
    ForwardedInput::NextStep();
    ++frame_;
  }

  bool queued() const { return queued_; }
  int frames() const { return frame_; }
  Phase phase() const { return phase_; }
  int waitsEnded() const { return waitsEnded_; }
  int defeats() const { return defeats_; }
  int wonBranchWaits() const { return wonBranchWaits_; }
  // A kept look (width 0 when the moment never came).
  const Picture& Kept(int which) const { return kept_[which]; }

  // Line and page waits before the battle request: the opening's two lines
  // and its page, the tremor's line and page, the eve's line and page.
  static constexpr int kWaitsToTheBattle = 7;
  // The wait at which each save is made: the first line (slot 1) and the
  // eve's line (slot 6).
  static constexpr int kFirstSaveAt = 0;
  static constexpr int kSecondSaveAt = 5;
  // After the battle: the won branch's line and page, the epilogue's page.
  static constexpr int kWonBranchWaits = 3;

 private:
  static constexpr int kWidth = 640, kHeight = 480;
  // Frames after a press before the next wait is taken for a new one.
  static constexpr int kAfterPress = 8;

  void Queue(const std::string& lines) { queued_ &= keys_.Parse(lines, nullptr); }
  void Keep(int which) {
    if (kept_[which].width == 0) kept_[which] = look_;
  }
  // The story menu from the text, up from "close" to "save", the save page,
  // down from "back" to `rows` (1: the first slot), saved.
  void QueueSave(int rows) {
    std::string lines = "2 key F1\n20\n";
    for (int i = 0; i < 3; ++i) lines += "2 key Y\n10\n";
    lines += "2 key Z\n20\n";
    for (int i = 0; i < rows; ++i) lines += "2 key H\n10\n";
    Queue(lines + "2 key Z\n20\n");
  }
  // The save page, then the menu closed.
  void QueueClose() { Queue("2 key X\n20\n2 key X\n30\n"); }
  // From the save page back to the menu, down from "save" to "load", the
  // load page on the row just saved in, loaded.
  void QueueLoad() { Queue("2 key X\n20\n2 key H\n10\n2 key Z\n20\n2 key Z\n30\n"); }
  void PressOnWait() {
    Queue("2 key Z\n" + std::to_string(kAfterPress) + "\n");
  }

  void Decide() {
    switch (phase_) {
      case kStart:  // the title after the logo: the menu, down to the story (7)
        if (titlePresses_ > 0 && MenuWheelShown(look_)) {
          for (int i = 0; i < 7; ++i) Queue("4 key H\n8\n");
          Queue("4 key Z\n30\n");
          phase_ = kReading;
        } else if (TitleShown(look_)) {
          Queue("4 key Z\n12\n");  // again should the title still be fading in
          ++titlePresses_;
        }
        return;
      case kReading:
        if (savePending_) {  // the save page as the save left it
          Keep(kSavePage);
          savePending_ = false;
          QueueClose();
          return;
        }
        if (!WaitIconShown(look_)) return;
        if (loadPending_) {
          // The slot loaded: the look is kept once the castle's dusk shows,
          // or 40 frames on whatever shows then; then the reading goes on.
          if (loadedAt_ < 0) loadedAt_ = frame_;
          if (!DuskShown(look_) && frame_ - loadedAt_ < 40) return;
          Keep(kLoaded);
          loadPending_ = false;
        }
        if (waitsEnded_ == kFirstSaveAt && !savedFirst_) {
          Keep(kFirstLine);
          savedFirst_ = savePending_ = true;
          QueueSave(1);
          return;
        }
        if (waitsEnded_ == kSecondSaveAt && !savedSecond_) {
          savedSecond_ = loadPending_ = true;
          QueueSave(6);
          QueueLoad();
          return;
        }
        PressOnWait();
        if (++waitsEnded_ == kWaitsToTheBattle) phase_ = kBattle;
        return;
      case kBattle:  // hands off: the computer wins
        if (DefeatShown(look_)) {
          phase_ = kDefeat;
          ++defeats_;
          Keep(kDefeatYes);
          Queue("2 key J\n10\n");  // right: "no"
        } else if (DuskShown(look_) && WaitIconShown(look_) && StoryWindowShown(look_)) {
          // Won without a key: no defeat screen, which the run counts on.
          phase_ = kWonBranch;
          Keep(kWon);
          PressOnWait();
          ++wonBranchWaits_;
        }
        return;
      case kDefeat:
        // Right and then left toggle the answer; button 1 takes "yes" and
        // the battle starts again.
        if (DefeatAnswer(look_) == 1 && kept_[kDefeatNo].width == 0) {
          Keep(kDefeatNo);
          Queue("2 key G\n10\n");
        } else if (DefeatAnswer(look_) == 0) {
          if (kept_[kDefeatNo].width != 0) Keep(kDefeatYesAgain);
          Queue("2 key Z\n20\n");
          phase_ = kRematch;
        } else if (DefeatAnswer(look_) == 1) {
          Queue("2 key G\n10\n");
        }
        return;
      case kRematch:  // straight into the battle, no battle start before it
        if (FightersShown(look_)) Keep(kFight);
        if (DefeatShown(look_)) {
          // Lost again: keys off until the answer is read.
          phase_ = kDefeat;
          ++defeats_;
          Queue("10\n");
        } else if (TitleShown(look_)) {
          Queue("1 close\n");  // the story was left: the run fails here
        } else if (WaitIconShown(look_) && StoryWindowShown(look_)) {
          // The story waits again. Its first picture fades in over 60 steps:
          // the look is kept once the castle's dusk shows, or 40 frames on
          // whatever shows then.
          if (storyAgain_ < 0) storyAgain_ = frame_;
          if (!DuskShown(look_) && frame_ - storyAgain_ < 40) return;
          phase_ = kWonBranch;
          Keep(kWon);
          PressOnWait();
          ++wonBranchWaits_;
        }
        return;
      case kWonBranch:
        if (TitleShown(look_)) {
          phase_ = kTitle;
          titleAt_ = frame_;
          Keep(kTitleLook);
          Queue("2 key ESCAPE\n");
        } else if (wonBranchWaits_ > kWonBranchWaits) {
          Queue("1 close\n");  // more text than the won branch has: the run fails here
        } else if (WaitIconShown(look_) && StoryWindowShown(look_)) {
          PressOnWait();
          ++wonBranchWaits_;
        }
        return;
      case kTitle:  // the fade-out, then the window closes; Escape again should the title stay
        if (TitleShown(look_) && frame_ - titleAt_ > 120) {
          titleAt_ = frame_;
          Queue("2 key ESCAPE\n");
        }
        return;
    }
  }
  // One frame of the walk at the other (BRISA stands right of ARDEN at the
  // start), buttons 3 and 4 by turns.
  void Fight() {
    platform::ScriptedInput::Step step;
    step.keys.set(DIK_J);
    const int k = frame_ % 10;
    if (k < 2) step.keys.set(DIK_C);
    if (k >= 5 && k < 7) step.keys.set(DIK_V);
    keys_.AddSteps(step, 1);
  }

  bool queued_ = true;  // every queued line was understood
  int frameLimit_;
  int frame_ = 0;
  Phase phase_ = kStart;
  int waitsEnded_ = 0;
  bool savedFirst_ = false, savedSecond_ = false, savePending_ = false, loadPending_ = false;
  int loadedAt_ = -1;  // the frame the loaded slot was first seen waiting
  int defeats_ = 0;
  int wonBranchWaits_ = 0;
  int storyAgain_ = -1;  // the frame the story was first seen waiting after the battle
  int titleAt_ = 0;
  int titlePresses_ = 0;
  Picture look_;
  Picture kept_[kKept];
};

TEST_F(PlayerRunTest, TheStorySavedTwiceItsBattleLostRetriedOnTheDefeatScreenAndWonGoesOnAtTheWonBranch) {
  StoryPlayer player(30 * 60 * 8);
  const GameRunResult run = GameRun::Run(folder_.path(), player, "", std::chrono::seconds(600));
  // What the player saw goes beside the run's files when the folder is kept
  // (see TearDown), whichever check fails.
  struct KeepLooks {
    const StoryPlayer& player;
    const fs::path& folder;
    ~KeepLooks() {
      if (!testing::Test::HasFailure() && !std::getenv("VQ_KEEP_RUN_FOLDERS")) return;
      for (int k = 0; k < StoryPlayer::kKept; ++k) {
        const Picture& shot = player.Kept(k);
        if (shot.width == 0) continue;
        std::vector<std::uint32_t> argb(shot.rgba.size() / 4);
        for (std::size_t i = 0; i < argb.size(); ++i)
          argb[i] = 0xFF000000u | shot.rgba[4 * i] << 16 | shot.rgba[4 * i + 1] << 8 | shot.rgba[4 * i + 2];
        gl::WriteArgbPng((folder / ("look_" + std::to_string(k) + ".png")).string(), shot.width, shot.height,
                         argb.data());
      }
    }
  } keepLooks{player, folder_.path()};
  EXPECT_EQ(run.exitCode, 0) << run.Shown();
  for (const auto& line : run.log) EXPECT_FALSE(line.isError) << line.text;
  EXPECT_TRUE(player.queued());
  EXPECT_EQ(player.phase(), StoryPlayer::kTitle)
      << "the run stopped short after " << player.frames() << " frames: " << player.waitsEnded() << " waits read, "
      << player.defeats() << " defeats, " << player.wonBranchWaits() << " waits after the battle";
  EXPECT_GE(player.defeats(), 1) << "the story's battle was not lost";
  EXPECT_EQ(player.wonBranchWaits(), StoryPlayer::kWonBranchWaits);

  // Won: the story goes on at the won branch, not at its opening: the castle
  // at dusk, the figure moved to 40 % across (her dress, darkened by the
  // window, left of the middle), and one line of 22 glyphs
  // ("影は霧のように消え、城門がゆっくりと開いた。", up to x 676) with its
  // wait icon after it; the opening's first wait stands after two lines, the
  // eve's after one of 24 glyphs.
  const Picture& won = player.Kept(StoryPlayer::kWon);
  ASSERT_NE(won.width, 0);
  ExpectTheCastleWithHer(won, 290, 350);
  EXPECT_EQ(CountNear(won, 380, 300, 430, 420, 0x302050, 10), 0) << "not in the middle";
  EXPECT_GT(CountNear(won, 60, 80, 340, 110, 0xFFFFFF, 40), 60) << "the line's start";
  EXPECT_GT(CountNear(won, 620, 80, 676, 110, 0xFFFFFF, 40), 20) << "the line's last glyphs";
  EXPECT_EQ(CountNear(won, 690, 80, 740, 110, 0xFFFFFF, 40), 0) << "nothing past the 22nd glyph";
  EXPECT_EQ(CountNear(won, 60, 122, 740, 152, 0xFFFFFF, 40), 0) << "one line";
  EXPECT_GT(CountNear(won, 676, 80, 720, 120, 0xFFE080, 20), 12) << "the line wait's icon after it";

  // The two slots: the first line (scenario 1, label 0, no label text) and
  // the eve (label 1 and its text, further on); none between them.
  const std::string chapter = platform::Utf8ToCp932("第一話　北の城へ");
  const std::string eve = platform::Utf8ToCp932("決戦前夜");
  const std::string first = File("savedata/nvsave00.dat");
  ASSERT_EQ(first.size(), chapter.size() + 1 + 1 + 2034u) << "an empty label text";
  EXPECT_EQ(first.substr(0, 4), "nvd_");
  EXPECT_EQ(StoryWord(first, 4), 2) << "a story position";
  EXPECT_EQ(StoryWord(first, 8), 1) << "scenario 1";
  EXPECT_EQ(StoryWord(first, 12), 0) << "its start label";
  EXPECT_GT(StoryWord(first, 16), 0) << "the read position";
  EXPECT_GE(first[21], 1);
  EXPECT_LE(first[21], 12) << "the month";
  EXPECT_EQ(StoryWord(first, 26), static_cast<std::int32_t>(chapter.size() + 1));
  EXPECT_EQ(first.substr(30, chapter.size() + 1), chapter + '\0');
  EXPECT_EQ(StoryWord(first, 30 + static_cast<std::size_t>(chapter.size()) + 1), 1);
  const std::string sixth = File("savedata/nvsave05.dat");
  ASSERT_EQ(sixth.size(), chapter.size() + 1 + eve.size() + 1 + 2034u);
  EXPECT_EQ(StoryWord(sixth, 8), 1) << "scenario 1";
  EXPECT_EQ(StoryWord(sixth, 12), 1) << "the eve's label";
  EXPECT_GT(StoryWord(sixth, 16), StoryWord(first, 16));
  EXPECT_EQ(sixth.substr(34 + chapter.size() + 1, eve.size() + 1), eve + '\0');
  for (const char* other : {"01", "02", "03", "04", "06"})
    EXPECT_FALSE(fs::exists(folder_.path() / ("savedata/nvsave" + std::string(other) + ".dat"))) << other;
  // The story record: scenario 1 read to its end; the menu's start settings.
  const std::string record = File("savedata/nvrecord.dat");
  ASSERT_EQ(record.size(), 854u);
  EXPECT_EQ(record.substr(0, 4), "nvr_");
  EXPECT_EQ(StoryWord(record, 4 + 4 * 1), -1) << "scenario 1 completed";
  EXPECT_EQ(StoryWord(record, 4 + 4 * 2), 0);
  EXPECT_EQ(StoryWord(record, 812), 70) << "sound-effect volume";
  EXPECT_EQ(StoryWord(record, 816), 70) << "music volume";
  // The story's battles are none of the counted ones.
  EXPECT_EQ(FileWord(File("record2.dat"), 1), 0);

  // Slot 6 loaded back: the eve's own scene, not the screen it was loaded
  // from: the castle at dusk, its wall through the half-dark window (not a
  // black box), the figure in the middle (her dress, darkened by the
  // window), and the eve's line.
  const Picture& loaded = player.Kept(StoryPlayer::kLoaded);
  ASSERT_NE(loaded.width, 0);
  ExpectTheCastleWithHer(loaded, 370, 430);
  EXPECT_GT(CountNear(loaded, 250, 300, 340, 380, 0x202028, 8), 300) << "the castle wall through the window";
  EXPECT_GT(CountNear(loaded, 60, 80, 740, 110, 0xFFFFFF, 40), 60) << "the eve's line";

  // The meadow's ground below the window and the first line's white glyphs.
  const Picture& firstLine = player.Kept(StoryPlayer::kFirstLine);
  ASSERT_NE(firstLine.width, 0);
  EXPECT_GT(CountNear(firstLine, 0, 560, 800, 600, 0x408030, 12), 2000) << "the meadow";
  EXPECT_GT(CountNear(firstLine, 60, 80, 740, 110, 0xFFFFFF, 40), 100) << "the first line";
  EXPECT_GT(CountNear(firstLine, 60, 122, 740, 152, 0xFFFFFF, 40), 100) << "the opening's line runs on to a second";
  // The save page: slot 1's chapter title, slot 2 empty.
  const Picture& page = player.Kept(StoryPlayer::kSavePage);
  ASSERT_NE(page.width, 0);
  EXPECT_GT(CountNear(page, 230, 42, 340, 58, 0xFFFFFF, 40), 30) << "slot 1's title";
  EXPECT_EQ(CountNear(page, 230, 94, 340, 110, 0xFFFFFF, 40), 0) << "slot 2";
  // The rematch with both fighters on the stage.
  EXPECT_NE(player.Kept(StoryPlayer::kFight).width, 0) << "ARDEN and BRISA on the stage";
  // The defeat screen: yes first, no after right, yes again after left.
  EXPECT_EQ(DefeatAnswer(player.Kept(StoryPlayer::kDefeatYes)), 0);
  EXPECT_EQ(DefeatAnswer(player.Kept(StoryPlayer::kDefeatNo)), 1);
  EXPECT_EQ(DefeatAnswer(player.Kept(StoryPlayer::kDefeatYesAgain)), 0);

  ASSERT_NE(player.Kept(StoryPlayer::kTitleLook).width, 0);
  ExpectTitle(player.Kept(StoryPlayer::kTitleLook));
}

}  // namespace
