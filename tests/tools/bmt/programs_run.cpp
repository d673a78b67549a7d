// Each texture tool started as a program, headless: it opens its window,
// presents its first frame, and ends cleanly when asked to quit from outside.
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
  std::vector<unsigned char> rgba;  // the first frame
};

// Starts the program in a fresh folder, waits for its first frame, asks it to
// quit as a desktop session's end does (SIGTERM) and waits for its end.
ProgramRun Start(const std::string& program) {
  ProgramRun run;
  fixtures::TempDir dir("vq_bmt_program");
  const std::string shot = dir.File("shot.png"), log = dir.File("stderr.txt");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const char* v : {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "VQ_NO_MESSAGEBOX=1",
                        "ASAN_OPTIONS=" VQ_ASAN_OPTIONS,
                        "LSAN_OPTIONS=" VQ_LSAN_OPTIONS,
                        "UBSAN_OPTIONS=" VQ_UBSAN_OPTIONS, "VQ_SCREENSHOT_FRAME=1"})
    env.emplace_back(v);
  env.push_back("VQ_SCREENSHOT=" + shot);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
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

int Brightness(const ProgramRun& run, int x, int y) {
  const unsigned char* p = &run.rgba[(static_cast<std::size_t>(y) * run.width + x) * 4];
  return (p[0] + p[1] + p[2]) / 3;
}

TEST(ProgramsTest, ViewerOpensBlackAndQuits) {
  ProgramRun run = Start(VQ_BMTVIEW);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  // 800 x 600 with the frame: the client area of 792 x 573.
  EXPECT_EQ(run.width, 792);
  EXPECT_EQ(run.height, 573);
  EXPECT_EQ(Brightness(run, run.width / 2, run.height / 2), 0);
}

TEST(ProgramsTest, MakerAndConverterShowTheirLineOnWhiteAndQuit) {
  for (const char* program : {VQ_BMTMAKE, VQ_BMTCONV}) {
    ProgramRun run = Start(program);
    ASSERT_TRUE(run.drew) << program << run.log;
    EXPECT_TRUE(run.exited) << program << run.log;
    EXPECT_EQ(run.status, 0) << program << run.log;
    EXPECT_EQ(run.width, 292);
    EXPECT_EQ(run.height, 173);
    EXPECT_EQ(Brightness(run, 3, 3), 255);
    int dark = 0;
    for (int x = 0; x < run.width; ++x) dark += Brightness(run, x, run.height / 2) < 128;
    EXPECT_GT(dark, 5) << program;
  }
}

}  // namespace
