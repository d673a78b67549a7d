// The earlier edition played headless from its entry routine on its demo
// data, as players take it from the title with the keys: two players choosing
// their fighters and fighting each other to the battle end; a battle's replay
// saved at the battle end and played back in the record viewer; the story
// from the title through its menu's save, its text and its battle. The
// settings ask for one round, half life and 30 drawn frames a second (one
// script step is then two logic steps) to keep the runs short. Each run ends
// by quitting from the title; each checks the exit status, the log (no
// error, shown or not), screenshot pixels and the files written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/mbstring.h"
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

TEST_F(PlayerRunTest, TheStoryFromTheTitleSavedInASlotThroughItsBattleToItsEnd) {
  Script script = ToTheMenuItem(7, 30);  // the story: the meadow, the first line
  script.Wait(60);
  const int text = script.Steps() - 5;
  // The story menu (F1, one step: a held key would open it again), up from
  // "close" to "save", the save page, down from "back" to the first slot
  // (shown as 1, file 00), saved.
  script.Raw("4 key F1\n").Wait(20);
  script.Press("Y", 3, 10).Press("Z", 1, 20);
  script.Press("H", 1, 10).Press("Z", 1, 20);
  const int saved = script.Steps() - 5;
  script.Press("X", 1, 20).Press("X", 1, 20);  // the save page, then the menu closed
  // Button 1 through the text and the pictures to the battle request (nine
  // waits; more presses fall on the battle start, which takes none).
  script.Press("Z", 12, 36);
  // The story's battle: the player's ARDEN walks at BRISA with buttons 3 and
  // 4, which the story's text does not take; a won battle goes back to the
  // story, where the text waits.
  // The request came during the presses; some 60 frames later both fighters
  // stand in the round.
  const int fight = script.Steps() + 64;
  for (int i = 0; i < 25; ++i) script.Raw("4 key J key C\n4 key J\n4 key J key V\n4 key J\n4\n");
  const int resumed = script.Steps() - 5;
  script.Press("Z", 3, 56);  // the last lines: the story ends, the title menu
  script.Wait(150);
  const int title = script.Steps() - 5;
  script.Press("ESCAPE", 1, 40);
  Run(script, {text, saved, fight, fight + 30, resumed, title});

  // The save slot: the story's position at its first line.
  const std::string chapter = platform::Utf8ToCp932("第一話　北の城へ");
  const std::string slot = File("savedata/nvsave00.dat");
  ASSERT_EQ(slot.size(), chapter.size() + 1 + 1 + 2034u) << "an empty label text";
  EXPECT_EQ(slot.substr(0, 4), "nvd_");
  EXPECT_EQ(StoryWord(slot, 4), 2) << "a story position";
  EXPECT_EQ(StoryWord(slot, 8), 1) << "scenario 1";
  EXPECT_EQ(StoryWord(slot, 12), 0) << "its start label";
  EXPECT_GT(StoryWord(slot, 16), 0) << "the read position";
  EXPECT_GE(slot[21], 1);
  EXPECT_LE(slot[21], 12) << "the month";
  EXPECT_EQ(StoryWord(slot, 26), static_cast<std::int32_t>(chapter.size() + 1));
  EXPECT_EQ(slot.substr(30, chapter.size() + 1), chapter + '\0');
  EXPECT_EQ(StoryWord(slot, 30 + static_cast<std::size_t>(chapter.size()) + 1), 1);
  EXPECT_FALSE(fs::exists(folder_.path() / "savedata/nvsave01.dat"));
  // The story record: scenario 1 read to its end; the menu's start settings.
  const std::string record = File("savedata/nvrecord.dat");
  ASSERT_EQ(record.size(), 854u);
  EXPECT_EQ(record.substr(0, 4), "nvr_");
  EXPECT_EQ(StoryWord(record, 4 + 4 * 1), -1) << "scenario 1 completed";
  EXPECT_EQ(StoryWord(record, 4 + 4 * 2), 0);
  EXPECT_EQ(StoryWord(record, 812), 70) << "sound-effect volume";
  EXPECT_EQ(StoryWord(record, 816), 70) << "music volume";
  // The story's battle is none of the counted ones.
  EXPECT_EQ(FileWord(File("record2.dat"), 1), 0);

  // The meadow's ground below the window and the first line's white glyphs.
  const Picture first = Shot(text);
  EXPECT_GT(CountNear(first, 0, 560, 800, 600, 0x408030, 12), 2000) << "the meadow";
  EXPECT_GT(CountNear(first, 60, 80, 740, 110, 0xFFFFFF, 40), 100) << "the first line";
  // The save page: slot 1's chapter title, slot 2 empty.
  const Picture page = Shot(saved);
  EXPECT_GT(CountNear(page, 230, 42, 340, 58, 0xFFFFFF, 40), 30) << "slot 1's title";
  EXPECT_EQ(CountNear(page, 230, 94, 340, 110, 0xFFFFFF, 40), 0) << "slot 2";
  // The battle: ARDEN's red shirt and BRISA in the colour the story asks for
  // (a white shirt).
  const Picture a = Shot(fight);
  const Picture b = Shot(fight + 30);
  EXPECT_GT(CountNear(a, 0, 80, 800, 600, kArdenShirt, 30) + CountNear(b, 0, 80, 800, 600, kArdenShirt, 30), 300)
      << "ARDEN";
  EXPECT_GT(CountNear(a, 0, 80, 800, 600, 0xA8A397, 20) + CountNear(b, 0, 80, 800, 600, 0xA8A397, 20), 300)
      << "BRISA";
  // Won: the story goes on at the castle at dusk.
  const Picture dusk = Shot(resumed);
  EXPECT_GT(CountNear(dusk, 0, 0, 800, 20, 0x301040, 16), 1000) << "the dusk sky";
  EXPECT_GT(CountNear(dusk, 60, 80, 740, 110, 0xFFFFFF, 40), 100) << "its first line";
  ExpectTitle(Shot(title));
}

}  // namespace
