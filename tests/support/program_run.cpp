/*
 * Starts a program with posix_spawn, its standard error sent to a file and its working folder the
 * test's. It then polls until the screenshot appears, the program ends, or a minute passes. A
 * program still running gets SIGTERM, then SIGKILL after half a minute, so it is always reaped.
 * Its exit, stderr text and decoded screenshot are gathered into one ProgramRun.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <stb/stb_image.h>

#include "tests/support/sanitizer_options.h"

extern char** environ;

namespace fixtures {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until `pid` ends or `limit` passes; true when it ended.
bool WaitForEnd(pid_t pid, int& status, std::chrono::seconds limit) {
  const auto by = Clock::now() + limit;
  bool ended = false;
  // The child is reaped before the clock is checked, so a program ending just at the limit still
  // counts as ended.
  while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < by)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ended;
}

}  // namespace

ProgramRun RunUntilFrame(const std::string& program, const TempDir& dir, int frame,
                         const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  ProgramRun run;
  const std::string shot = dir.File("shot.png"), log = dir.File("stderr.txt");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const char* v : {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "VQ_NO_MESSAGEBOX=1",
                        "ASAN_OPTIONS=" VQ_ASAN_OPTIONS, "LSAN_OPTIONS=" VQ_LSAN_OPTIONS,
                        "UBSAN_OPTIONS=" VQ_UBSAN_OPTIONS})
    env.emplace_back(v);
  env.push_back("VQ_SCREENSHOT=" + shot);
  env.push_back("VQ_SCREENSHOT_FRAME=" + std::to_string(frame));
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // envp points into env's strings, so env must not grow or shrink after this.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is opened truncated, so the log holds only this run's standard error.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // A program that never started gives the default run: nothing drawn, not exited, status -1.
  if (spawned != 0) return run;

  int status = 0;
  bool ended = false;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(shot) && Clock::now() < deadline &&
         !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the picture is written whole
  // ended is true only when the loop reaped the child; otherwise it is still running.
  if (!ended) {
    ::kill(pid, SIGTERM);
    if (!(ended = WaitForEnd(pid, status, std::chrono::seconds(30)))) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  // A death by signal, SIGKILL included, leaves exited false and status -1.
  run.exited = ended && WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  run.log = text.str();
  int channels = 0;
  // Asking for 4 channels makes rgba width * height * 4 bytes whatever the PNG holds, for example
  // 1228800 bytes at 640 x 480.
  if (unsigned char* data = stbi_load(shot.c_str(), &run.width, &run.height, &channels, 4)) {
    run.drew = true;
    run.rgba.assign(data, data + static_cast<std::size_t>(run.width) * run.height * 4);
    stbi_image_free(data);
  }
  return run;
}

}  // namespace fixtures
