// The earlier edition's modes played headless from its entry routine on its
// demo data, as a player would with the keys: watch (seen, and heard through
// SDL's disk audio driver with the music off), the demonstration after the
// title's time-out, training with its pause, and the record viewer playing a
// replay back (and refusing one of a fighter the data set does not hold).
// Each run ends by quitting from the title; each checks the exit status, the
// log (no error at all, shown or not), screenshot pixels or the recorded
// sound, and the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "demo/earlier/sounds.h"
#include "demo/writers/byte_io.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/replay_writer.h"
#include "platform/dinput/scripted_input.h"
#include "tests/virelquand/game/disk_audio.h"
#include "tests/virelquand/game/game_run.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/sound/create_sound.h"
#include "virelquand/game/system/config_file.h"

namespace {

namespace fs = std::filesystem;
using vq3::test::CountNear;
using vq3::test::GameRun;
using vq3::test::GameRunResult;
using vq3::test::Picture;
using vq3::test::Changed;
using vq3::test::FileWord;
using vq3::test::Script;
using vq3::test::DiskAudioRecording;


// Rewrites an archive of the run's folder without one of its files; false
// when the archive cannot be read or does not hold the file.
bool DropFromArchive(const fs::path& archive, const std::string& name) {
  const writers::ByteVector bytes = writers::ReadBytes(archive.string());
  if (bytes.size() < 8) return false;
  const auto word = [&](std::size_t at) { return static_cast<std::uint32_t>(writers::ReadI32(bytes, at)); };
  std::vector<writers::Dat1File> kept;
  bool dropped = false;
  std::size_t at = 8;
  for (std::uint32_t i = 0, count = word(4); i < count; ++i) {
    if (at + 4 > bytes.size()) return false;
    const std::uint32_t length = word(at);  // with the name's terminating zero
    if (length == 0 || at + 4 + length + 8 > bytes.size()) return false;
    const std::string entry(reinterpret_cast<const char*>(&bytes[at + 4]), length - 1);
    const std::uint32_t offset = word(at + 4 + length), size = word(at + 8 + length);
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    at += 12 + length;
    if (entry == name) {
      dropped = true;
      continue;
    }
    kept.push_back({entry, writers::ByteVector(bytes.begin() + offset, bytes.begin() + offset + size)});
  }
  return dropped && writers::WriteBytes(archive.string(), writers::BuildDat1(kept));
}

// The logo (270 steps) and the title's fade, then the menu opened on its
// first item; one script step is one drawn frame of 60 a second.
Script ToTheMenu() { return Script().Wait(320).Press("Z", 1, 20); }

// Down to a menu item and into it.
Script& Choose(Script& script, int item, int settle) { return script.Press("H", item, 12).Press("Z", 1, settle); }

// Character select: side 0's character and colour, then (where the player
// chooses it) the other side's, then the stage.
Script& ChooseBoth(Script& script) {
  script.Press("Z", 1, 20).Press("Z", 1, 20);  // own character, colour and variant
  script.Press("Z", 1, 20).Press("Z", 1, 20);  // the other side's
  return script.Press("Z", 1, 80);             // the stage: the fade to white
}

// Leaves a battle with Escape, backs out of character select and quits.
Script& LeaveAndQuit(Script& script) {
  script.Press("ESCAPE", 1, 120);  // the battle: character select
  script.Press("ESCAPE", 1, 80);   // character select: the title menu
  return script.Press("ESCAPE", 1, 80);
}

class ModeRunTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  void TearDown() override { folder_.keep = HasFailure(); }

  Picture Shot(int frame) {
    Picture picture;
    EXPECT_TRUE(vq3::test::LoadPicture(folder_.path() / ("shot_" + std::to_string(frame) + ".png"), picture))
        << "no screenshot of frame " << frame;
    return picture;
  }
  // Plays the script; the game must end by itself with status 0 and log no
  // error, shown or not (a battle that cannot be set up logs one and closes).
  GameRunResult Run(const Script& script, const std::vector<int>& frames, bool errorsExpected = false) {
    const std::string shots = vq3::test::ShotFrames(frames);
    GameRunResult result = GameRun::Run(folder_.path(), script, shots);
    EXPECT_TRUE(result.scriptParsed);
    EXPECT_EQ(result.exitCode, 0) << result.Shown();
    if (!errorsExpected) {
      for (const auto& line : result.log) EXPECT_FALSE(line.isError) << line.text;
    }
    return result;
  }
  std::string Records() { return vq3::test::ReadText(folder_.path() / "record2.dat"); }

  vq3::test::GameFolder folder_{VQ3_DEMO_DATA_DIR};
};

// Both fighters on the stage, moving between two shots, in the stage's
// colours rather than the title's night sky.
void ExpectAFight(const Picture& first, const Picture& later) {
  EXPECT_LT(CountNear(first, 0, 0, 800, 100, 0x0A1434, 12), 2000) << "not the title picture";
  EXPECT_GT(Changed(first, later, 80, 100, 720, 560), 150) << "the fighters move";
}

TEST_F(ModeRunTest, WatchTheComputerFightsBothSidesAndCountsNothing) {
  Script script = ToTheMenu();
  Choose(script, 4, 60);  // watch: the player chooses both fighters
  script.Press("J", 1, 20);                    // side 0 on character 1 (BRISA)
  script.Press("Z", 1, 20).Press("Z", 1, 20);  // its character, colour and variant
  script.Press("G", 1, 12);                    // side 1 from 1 to 0 (ARDEN)
  script.Press("Z", 1, 20).Press("Z", 1, 20);
  script.Press("Z", 1, 80);  // the stage
  script.Wait(240 + 600);  // the battle start, then the battle's opening
  const int fight = script.Steps() - 40;
  const int later = script.Steps() - 5;
  LeaveAndQuit(script);
  Run(script, {fight, later});
  const Picture a = Shot(fight);
  const Picture b = Shot(later);
  ExpectAFight(a, b);
  // BRISA's blue shirt and ARDEN's red one, in one shot or the other (the
  // camera may be close and one fighter before the other), in whatever light
  // falls on them as they turn.
  auto blue = [](const unsigned char* p) { return p[2] > 100 && p[2] > 1.8 * p[0] && p[2] > 1.3 * p[1]; };
  auto red = [](const unsigned char* p) { return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
  EXPECT_GT(a.Count(0, 120, 800, 520, blue) + b.Count(0, 120, 800, 520, blue), 300);
  EXPECT_GT(a.Count(0, 120, 800, 520, red) + b.Count(0, 120, 800, 520, red), 300);
  // A watch battle counts nothing; the player's selections are kept.
  const std::string records = Records();
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_EQ(FileWord(records, 1), 0) << "battles counted";
  EXPECT_EQ(FileWord(records, 662), 1) << "side 0's last character";
}

// A player of a script who listens. Before each frame's input (one frame is
// one logic step here) it waits until the recording has played that frame's
// sixtieth of a second, so the game keeps to the sound's clock whatever the
// machine's speed; it notes how far each device's recording had got at each
// frame and, from the game's sound bank, the frame in which each watched
// sound began to play, and the frame whose logic loaded the watched voices.
class ListeningPlayer final : public vq3::test::ScriptedPlayer {
 public:
  struct Start {
    int frame;  // whose logic started it
    int id;     // sound id: effect n, voice n as 1000 + n
  };

  ListeningPlayer(const Script& script, const DiskAudioRecording& recording, std::vector<int> watched)
      : recording_(recording) {
    ok_ = keys_.Parse(script.Text(), &error_);
    keys_.MirrorWindowKeys(true);  // Escape is read from the window's key state too
    for (int id : watched) watched_.push_back({id, false});
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  void NextStep() override {
    constexpr int kFramesPerStep = DiskAudioRecording::kRate / 60;
    due_ = recording_.WaitFor(due_, std::chrono::milliseconds(200)) + kFramesPerStep;
    std::vector<std::int64_t> devices;
    for (int d = 0; d < recording_.Devices(); ++d) devices.push_back(recording_.Frames(d));
    recorded_.push_back(devices);
    const int frame = static_cast<int>(recorded_.size()) - 1;
    for (Watched& w : watched_) {
      CSoundBuffer* sound = vq3::g_pSoundBank ? vq3::g_pSoundBank->FindSound(w.id) : nullptr;
      if (sound && w.id >= vq3::CManageGameSystem::kVoiceIdBase && voicesFrame_ < 0) voicesFrame_ = frame - 1;
      const bool playing = sound && sound->IsPlaying();
      if (playing && !w.playing) starts_.push_back({frame - 1, w.id});
      w.playing = playing;
    }
    ForwardedInput::NextStep();
  }

  // How far a device's recording had got when frame f began.
  std::int64_t RecordedAt(int device, int f) const {
    if (recorded_.empty()) return 0;
    const std::vector<std::int64_t>& at =
        recorded_[static_cast<std::size_t>(std::clamp(f, 0, static_cast<int>(recorded_.size()) - 1))];
    return device < static_cast<int>(at.size()) ? at[static_cast<std::size_t>(device)] : 0;
  }
  const std::vector<Start>& starts() const { return starts_; }
  int voicesFrame() const { return voicesFrame_; }

 private:
  struct Watched {
    int id;
    bool playing;
  };
  const DiskAudioRecording& recording_;
  bool ok_ = false;
  std::string error_;
  std::vector<Watched> watched_;
  std::int64_t due_ = 0;
  std::vector<std::vector<std::int64_t>> recorded_;
  std::vector<Start> starts_;
  int voicesFrame_ = -1;
};

// The watched battle of the first test heard with the music off, recorded by
// SDL's disk audio driver: the music performance's device plays nothing; the
// sound bank's has each fighter's call at the round call and the blows' hits
// where the game played them, and is silent over the versus screen before
// the battle, where nothing plays.
TEST_F(ModeRunTest, AWatchedBattleIsHeardAtItsRoundCallAndItsHits) {
  {
    const std::string config = (folder_.path() / "config.dat").string();
    vq3::ConfigBlock block;
    ASSERT_EQ(vq3::LoadConfigFile(block, config.c_str()), S_OK);
    block.word[vq3::kConfigSound] = 1;
    block.word[vq3::kConfigMusic] = 0;
    block.word[vq3::kConfigWidth] = 640;  // less to draw
    block.word[vq3::kConfigHeight] = 480;
    ASSERT_EQ(vq3::SaveConfigFile(block, config.c_str()), S_OK);
  }
  Script script = ToTheMenu();
  Choose(script, 4, 60);  // watch
  script.Press("J", 1, 20);  // side 0 on character 1
  script.Press("Z", 1, 20).Press("Z", 1, 20);
  script.Press("G", 1, 12);  // side 1 on character 0
  script.Press("Z", 1, 20).Press("Z", 1, 20);
  script.Press("Z", 1, 80);   // the stage
  script.Wait(240 + 1100);  // the battle start, the entrance, the round call and a while of fighting
  LeaveAndQuit(script);
  const int fighters[2] = {1, 0};
  const auto voice = [](int character, int offset) {
    return vq3::CManageGameSystem::kVoiceIdBase +
           vq3::CharacterTextureNumber(character) * vq3::battle_voice::kPerSet + offset;
  };
  const std::set<int> hits = {demo::earlier::kPunchHitSound, demo::earlier::kKickHitSound};
  const std::set<int> roundCalls = {voice(fighters[0], demo::earlier::kRoundVoice),
                                    voice(fighters[1], demo::earlier::kRoundVoice)};
  const int intro = voice(fighters[0], demo::earlier::kIntroVoice);
  std::vector<int> watched(hits.begin(), hits.end());
  watched.insert(watched.end(), roundCalls.begin(), roundCalls.end());
  watched.push_back(intro);

  DiskAudioRecording recording(folder_.path() / "battle_sound");
  ListeningPlayer player(script, recording, watched);
  ASSERT_TRUE(player.ok()) << player.error();
  const GameRunResult run = GameRun::Run(folder_.path(), player, "", std::chrono::seconds(240));
  EXPECT_EQ(run.exitCode, 0) << run.Shown();
  for (const auto& line : run.log) EXPECT_FALSE(line.isError) << line.text;
  recording.Load();
  // One device sounds: the sound bank's. The music is off.
  constexpr int kHeard = 3000, kSilent = 64;
  int bank = -1;
  for (int d = 0; d < recording.Devices(); ++d) {
    EXPECT_GT(recording.LoadedFrames(d), DiskAudioRecording::kRate * 10) << "a recording of the run, device " << d;
    if (recording.Peak(d, 0, recording.LoadedFrames(d)) <= kSilent) continue;
    EXPECT_LT(bank, 0) << "devices " << bank << " and " << d << " both sound";
    bank = d;
  }
  EXPECT_EQ(recording.Devices(), 2) << "the sound bank's device and the music performance's";
  ASSERT_GE(bank, 0) << "nothing heard";

  // A start is heard from where the recording stood when its frame began
  // to a little past the next frame (the mix runs a buffer ahead of the
  // file, which the driver writes through a buffer of its own).
  constexpr std::int64_t kLate = DiskAudioRecording::kRate * 15 / 100;
  std::set<int> calledRounds;
  int hitsHeard = 0, introFrame = -1;
  for (const ListeningPlayer::Start& s : player.starts()) {
    const int peak =
        recording.Peak(bank, player.RecordedAt(bank, s.frame), player.RecordedAt(bank, s.frame + 1) + kLate);
    EXPECT_GT(peak, kHeard) << "sound " << s.id << " started in frame " << s.frame << " is not heard";
    if (peak <= kHeard) continue;
    if (roundCalls.count(s.id)) calledRounds.insert(s.id);
    hitsHeard += hits.count(s.id) != 0;
    if (s.id == intro && introFrame < 0) introFrame = s.frame;
  }
  EXPECT_EQ(calledRounds, roundCalls) << "both fighters' round calls";
  EXPECT_GE(hitsHeard, 1) << "a hit";
  // The versus screen, from a little after it loaded the fighters' voices
  // until the entrance's call: more than a second with nothing to hear.
  ASSERT_GE(player.voicesFrame(), 0);
  ASSERT_GT(introFrame, player.voicesFrame() + 60);
  const std::int64_t quietFrom = player.RecordedAt(bank, player.voicesFrame() + 10);
  const std::int64_t quietTo = player.RecordedAt(bank, introFrame - 5);
  EXPECT_GT(quietTo - quietFrom, DiskAudioRecording::kRate);
  EXPECT_LE(recording.Peak(bank, quietFrom, quietTo), kSilent) << "the versus screen is silent";
  std::printf("%zu watched sounds started, %d hits heard; %d devices, the sound bank's is %d\n",
              player.starts().size(), hitsHeard, recording.Devices(), bank);
}

TEST_F(ModeRunTest, TheTitlesTimeOutStartsTheDemonstrationWhichAnyButtonEnds) {
  // No key: the logo, the title's 600 steps, its fade, the battle start and
  // the demonstration battle of two fighters the data set holds.
  Script script = Script().Wait(270 + 640 + 200 + 700);
  const int fight = script.Steps() - 40;
  const int later = script.Steps() - 5;
  script.Press("Z", 1, 120);  // any button ends it: the title again
  const int title = script.Steps() - 10;
  script.Press("ESCAPE", 1, 80);
  Run(script, {fight, later, title});
  ExpectAFight(Shot(fight), Shot(later));
  const Picture back = Shot(title);
  EXPECT_GT(CountNear(back, 0, 0, 800, 100, 0x0A1434, 20), 5000) << "the title picture";
  EXPECT_GT(CountNear(back, 150, 170, 650, 250, 0xF0C040, 30), 800);
  // The demonstration counts nothing.
  const std::string records = Records();
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_EQ(FileWord(records, 1), 0);
  for (int c = 0; c < 13; ++c) EXPECT_EQ(FileWord(records, 2 + 33 * c), 0) << "plays of character " << c;
}

TEST_F(ModeRunTest, TrainingPausesWithTheButtonAndGoesOnWithItAgain) {
  Script script = ToTheMenu();
  Choose(script, 3, 60);  // training: the player chooses the partner too
  ChooseBoth(script);
  script.Wait(700);  // no battle start in training: the battle's opening
  const int running = script.Steps() - 20;
  // One step each: a held button triggers again on the next step here.
  script.Raw("1 key F1\n").Wait(60);  // the pause
  const int paused = script.Steps() - 25;
  const int stillPaused = script.Steps() - 2;
  script.Raw("1 key F1\n").Wait(60);  // closes it: the battle goes on
  script.Wait(60);
  const int goingOn = script.Steps() - 2;
  LeaveAndQuit(script);
  Run(script, {running, paused, stillPaused, goingOn});
  const Picture a = Shot(running);
  const Picture p = Shot(paused);
  const Picture q = Shot(stillPaused);
  const Picture d = Shot(goingOn);
  // (The frame rate shown at the top changes; the pause menu's own pictures
  // may change a few pixels as it settles.)
  EXPECT_LT(Changed(p, q, 0, 80, 800, 600), 100) << "nothing moves while paused";
  // The menu over the dimmed battle: each row's caption (white) in its place,
  // row r at y 120 + 35r (from row 8 at 135 + 35r) from x 128 to 384, the
  // cursor's row ("back to the battle") at full strength, the others at half;
  // rows 0 to 7 show their values (yellow) from x 416 to 672.
  const auto caption = [](bool full) {
    return [full](const unsigned char* px) {
      const int low = std::min({px[0], px[1], px[2]}), high = std::max({px[0], px[1], px[2]});
      return full ? low >= 235 : low >= 110 && high < 200 && high - low < 45;
    };
  };
  const auto value = [](const unsigned char* px) { return px[0] >= 110 && px[1] >= 90 && px[0] - px[2] >= 40; };
  for (int r = 0; r < 12; ++r) {
    const double y = (r < 8 ? 120.0 : 135.0) + 35.0 * r;
    EXPECT_GT(q.Count(128, y - 15, 384, y + 15, caption(r == 11)), 60) << "row " << r << "'s caption";
    if (r != 11) {
      EXPECT_EQ(q.Count(128, y - 15, 384, y + 15, caption(true)), 0) << "row " << r << " is not the cursor's";
    }
    if (r < 8) {
      EXPECT_GT(q.Count(416, y - 15, 672, y + 15, value), 30) << "row " << r << "'s value";
    }
  }
  EXPECT_GT(Changed(q, d, 80, 100, 720, 560), 150) << "the fighters move again";
  EXPECT_LT(CountNear(a, 0, 0, 800, 100, 0x0A1434, 12), 2000) << "the stage, not the title";
  // Training counts nothing.
  EXPECT_EQ(FileWord(Records(), 1), 0);
}

// A replay of a versus-computer battle: `frames` steps without input.
std::vector<std::uint8_t> Replay(int character0, int character1, int frames) {
  writers::ReplayFileContent r;
  r.edition = 3011;
  r.gameType = 1;
  // Set-up bytes side by side: character, variant, colour, level, control, strength.
  r.setup = {static_cast<std::uint8_t>(character0), static_cast<std::uint8_t>(character1), 0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
  r.winsNeeded = 0;  // life setting: full
  r.roundTime = 2;   // rounds to win
  r.stage = 1;
  r.winner = -1;
  r.battleTime = frames;
  r.seed = 7;
  r.frameCount = frames;
  r.inputRuns[0] = {{0, frames}};
  r.inputRuns[1] = {{0, frames}};
  r.settingsRuns = {{0, frames}};
  return writers::ReplayFileBytes(r);
}

TEST_F(ModeRunTest, TheRecordViewerPlaysAReplayBackToItsEnd) {
  fs::create_directories(folder_.path() / "replay");
  writers::WriteBytes((folder_.path() / "replay/vsC_250101_101010.rep").string(), Replay(0, 1, 900));
  Script script = ToTheMenu();
  Choose(script, 6, 120);    // the record viewer
  script.Press("H", 1, 60);  // the replay list
  script.Press("Z", 1, 20);  // plays the one replay
  script.Wait(200 + 700);    // the battle start, the battle's opening
  const int fight = script.Steps() - 40;
  const int later = script.Steps() - 5;
  script.Wait(900);  // the replay's end: the record viewer again
  const int back = script.Steps() - 10;
  script.Press("X", 1, 120);  // the title menu
  script.Press("ESCAPE", 1, 80);
  Run(script, {fight, later, back});
  const Picture a = Shot(fight);
  const Picture b = Shot(later);
  ExpectAFight(a, b);
  EXPECT_GT(CountNear(b, 0, 80, 800, 600, 0x244681, 30) + CountNear(a, 0, 80, 800, 600, 0x244681, 30), 300)
      << "BRISA";
  EXPECT_GT(CountNear(b, 0, 80, 800, 600, 0x902320, 30) + CountNear(a, 0, 80, 800, 600, 0x902320, 30), 300)
      << "ARDEN";
  // The record viewer again, on its replay list: the replay's game type in
  // the labels' blue, no portrait.
  const Picture list = Shot(back);
  EXPECT_GT(CountNear(list, 480, 150, 740, 190, 0x80E0FF, 40), 40);
  EXPECT_LT(CountNear(list, 420, 150, 700, 450, 0xD04030, 30), 400) << "only the players' colour marks";
  // A played replay counts nothing and stays.
  EXPECT_EQ(FileWord(Records(), 1), 0);
  EXPECT_TRUE(fs::exists(folder_.path() / "replay/vsC_250101_101010.rep"));
}

TEST_F(ModeRunTest, AReplayOfAFighterTheDataSetLacksIsRefusedWithAMessage) {
  // The copy of the demo set loses fighter 3's data.
  ASSERT_TRUE(DropFromArchive(folder_.path() / "vsdat.dat", "dat/skl_chr03.dat"));
  fs::create_directories(folder_.path() / "replay");
  writers::WriteBytes((folder_.path() / "replay/vsC_250101_101010.rep").string(), Replay(0, 3, 300));
  Script script = ToTheMenu();
  Choose(script, 6, 120);
  script.Press("H", 1, 60);
  script.Press("Z", 1, 120);  // refused: the record viewer's replay list again
  const int back = script.Steps() - 10;
  script.Press("X", 1, 120);
  script.Press("ESCAPE", 1, 80);
  // (Two frames: a single one would be written as "shot.png".)
  const GameRunResult run = Run(script, {back - 5, back}, true);
  EXPECT_EQ(run.ShownErrors(), "メイン：リプレイ再生：キャラクター 3 のデータがありません。\n");
  int errors = 0;
  for (const auto& line : run.log) errors += line.isError;
  EXPECT_EQ(errors, 1);
  // The replay list again, the replay still on it.
  const Picture list = Shot(back);
  ASSERT_GT(list.width, 0);
  EXPECT_GT(CountNear(list, 480, 150, 740, 190, 0x80E0FF, 40), 40);
  EXPECT_TRUE(fs::exists(folder_.path() / "replay/vsC_250101_101010.rep"));
}

}  // namespace
