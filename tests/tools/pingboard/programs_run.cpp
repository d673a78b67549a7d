// pingboard started as a program, headless: it reads the table beside it (or
// the one its command line names), opens its window, presents the board, and
// ends cleanly when asked to quit from outside.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image.h>

#include "tests/support/sanitizer_options.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ProgramRun {
  bool drew = false;
  bool exited = false;
  int status = -1;
  std::string log;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // the third frame
};

// Starts the program in a fresh folder, waits for its third frame, asks it to
// quit as a desktop session's end does (SIGTERM) and waits for its end.
ProgramRun Start(const std::vector<std::string>& arguments) {
  ProgramRun run;
  fixtures::TempDir dir("vq_pingboard_program");
  const std::string shot = dir.File("shot.png"), log = dir.File("stderr.txt");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const char* v : {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "VQ_NO_MESSAGEBOX=1",
                        "ASAN_OPTIONS=" VQ_ASAN_OPTIONS, "LSAN_OPTIONS=" VQ_LSAN_OPTIONS,
                        "UBSAN_OPTIONS=" VQ_UBSAN_OPTIONS, "VQ_SCREENSHOT_FRAME=3"})
    env.emplace_back(v);
  env.push_back("VQ_SCREENSHOT=" + shot);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  std::string path = VQ_PINGBOARD;
  std::vector<std::string> args = {path};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;

  int status = 0;
  bool ended = false;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!fs::exists(shot) && Clock::now() < deadline && !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the picture is written whole
  if (!ended) {
    ::kill(pid, SIGTERM);
    const auto quitBy = Clock::now() + std::chrono::seconds(30);
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < quitBy)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  run.exited = ended && WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  run.log = text.str();
  int channels = 0;
  if (unsigned char* data = stbi_load(shot.c_str(), &run.width, &run.height, &channels, 4)) {
    run.drew = true;
    run.rgba.assign(data, data + static_cast<std::size_t>(run.width) * run.height * 4);
    stbi_image_free(data);
  }
  return run;
}

// True when the pixel is within 8 of (r, g, b).
bool PixelIs(const ProgramRun& run, int x, int y, int r, int g, int b) {
  const unsigned char* p = &run.rgba[(static_cast<std::size_t>(y) * run.width + x) * 4];
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

int DarkPixelsInRow(const ProgramRun& run, int y, int from, int to) {
  int dark = 0;
  for (int x = from; x < to; ++x) {
    const unsigned char* p = &run.rgba[(static_cast<std::size_t>(y) * run.width + x) * 4];
    dark += (p[0] + p[1] + p[2]) / 3 < 100;
  }
  return dark;
}

void ExpectBoard(const ProgramRun& run) {
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.width, 286);
  ASSERT_EQ(run.height, 395);
  EXPECT_TRUE(PixelIs(run, 3, 390, 0x32, 0xA8, 0xFF));  // the panel
  EXPECT_TRUE(PixelIs(run, 270, 24, 0x96, 0xC9, 0xFA));  // the captions' row, right of its last text
  EXPECT_TRUE(PixelIs(run, 270, 200, 255, 255, 255));   // an empty cell
  // Black text: the captions, a province, and the label beside the network chooser.
  int captions = 0, province = 0, label = 0;
  for (int y = 10; y < 25; ++y) captions += DarkPixelsInRow(run, y, 10, 276);
  for (int y = 26; y < 41; ++y) province += DarkPixelsInRow(run, y, 10, 62);
  for (int y = 332; y < 346; ++y) label += DarkPixelsInRow(run, y, 17, 78);
  EXPECT_GT(captions, 40);
  EXPECT_GT(province, 10);
  EXPECT_GT(label, 10);
}

TEST(PingboardProgramTest, OpensTheBoardWithTheTableBesideItAndQuits) {
  ProgramRun run = Start({});
  ExpectBoard(run);
  EXPECT_EQ(run.log.find("[ERROR]"), std::string::npos) << run.log;  // the shipped table is sound
}

TEST(PingboardProgramTest, AMissingTableIsToldAndTheBoardStillOpens) {
  ProgramRun run = Start({"no-such-table.txt"});
  ExpectBoard(run);
  EXPECT_NE(run.log.find("[ERROR] 参考主机表有误：no-such-table.txt"), std::string::npos) << run.log;
}

}  // namespace
