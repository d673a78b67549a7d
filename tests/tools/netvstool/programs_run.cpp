// The launcher started as a program, headless: it opens its dialog, paints
// its first frame, and ends as its close box ends it when asked to quit from
// outside (nothing saved).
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

// Starts the launcher in `dir`, waits for its third frame, asks it to quit as
// a desktop session's end does (SIGTERM) and waits for its end.
ProgramRun Start(const fixtures::TempDir& dir) {
  ProgramRun run;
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
  std::string path = VQ_NETVSTOOL;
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

int DarkIn(const ProgramRun& run, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) dark += Brightness(run, x, y) < 100;
  return dark;
}

TEST(NetvstoolProgram, OpensItsDialogAndQuitsWithoutSaving) {
  fixtures::TempDir dir("vq_netvstool_program");
  ProgramRun run = Start(dir);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.width, 335);
  EXPECT_EQ(run.height, 360);
  EXPECT_EQ(Brightness(run, 3, 3), 240);  // the dialog's face
  // "Player Name" at 10,10 dialog units, "Target FPS" at 25,75; the status
  // lines are empty.
  EXPECT_GT(DarkIn(run, 15, 15, 90, 29), 30);
  EXPECT_GT(DarkIn(run, 37, 112, 100, 126), 30);
  EXPECT_EQ(DarkIn(run, 50, 167, 300, 181), 0);
  EXPECT_EQ(DarkIn(run, 50, 309, 300, 323), 0);
  // The close box saves nothing and logs nothing.
  EXPECT_FALSE(fs::exists(dir.File("netvs.dat")));
  EXPECT_FALSE(fs::exists(dir.File("log.txt")));
}

TEST(NetvstoolProgram, BadSettingsFileIsToldAndTheDialogStillOpens) {
  fixtures::TempDir dir("vq_netvstool_program");
  std::ofstream(dir.File("netvs.dat"), std::ios::binary) << "nvs_";
  ProgramRun run = Start(dir);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("[Error!] ネット対戦情報ファイルの情報が不正です。"), std::string::npos) << run.log;
  EXPECT_EQ(run.width, 335);
}

}  // namespace
