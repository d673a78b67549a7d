#pragma once
// Runs the game program headless in a folder of its own, driven by an input
// script: started, watched through what it writes to stderr, and ended by
// itself, by SIGTERM (the program closes as when its window is closed) or
// killed at a time limit. Several can run at once. A time limit is over once
// it has passed on the clock and in the processor time the programs had: a
// busy machine, which gives them less of it, only makes a run take longer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Each program that runs the game is one source file: the picture reader's
// code is made here, once per program.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/support/free_ports.h"
#include "tests/support/sanitizer_options.h"

extern char** environ;

namespace vq::test {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An RGBA picture and its scale from the 800 x 600 logical screen.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(double lx, double ly) const {
    int x = static_cast<int>(lx * width / 800.0);
    int y = static_cast<int>(ly * height / 600.0);
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // Pixels in a logical rectangle for which the test holds.
  template <typename Test>
  int Count(double x0, double y0, double x1, double y1, Test test) const {
    int n = 0;
    for (double y = y0; y < y1; y += 600.0 / height)
      for (double x = x0; x < x1; x += 800.0 / width)
        if (test(At(x, y))) ++n;
    return n;
  }
};

inline bool LoadPicture(const std::filesystem::path& path, Picture& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (!data) return false;
  out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
  stbi_image_free(data);
  return true;
}

// An input script built step by step: each press holds a key for 4 steps and
// then waits long enough for the repeat timers and the wheel.
class Script {
 public:
  Script& Wait(int steps) {
    text_ += std::to_string(steps) + "\n";
    return *this;
  }
  Script& Press(const std::string& key, int times = 1, int gap = 10) {
    for (int i = 0; i < times; ++i) {
      text_ += "4 key " + key + "\n";
      if (gap > 0) Wait(gap);
    }
    return *this;
  }
  // Lines of the script format as they stand ("300 nofocus\n").
  Script& Raw(const std::string& lines) {
    text_ += lines;
    return *this;
  }
  // Step count so far.
  int Steps() const {
    int n = 0;
    std::istringstream in(text_);
    for (std::string line; std::getline(in, line);) n += std::stoi(line);
    return n;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Processor time a running program has had (all its threads), in seconds;
// 0 once it has ended or when it cannot be read.
inline double ProcessorSeconds(pid_t pid) {
  if (pid <= 0) return 0.0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which may hold spaces, in brackets.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0.0;
  unsigned long user = 0, system = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) !=
      2)
    return 0.0;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct RunResult {
  bool exited = false;  // false: killed (after the time limit or on request), or not started
  bool drew = false;    // the screenshot was written
  int status = -1;
  std::string log;      // everything the program wrote to stderr
};

class GameProcess {
 public:
  GameProcess() = default;
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Starts `program` in `dir` with the script; a screenshot "shot.png" is
  // taken at `screenshotFrame`. False when it could not be started.
  bool Start(const std::string& program, const std::filesystem::path& dir, const std::string& script,
             int screenshotFrame, const char* lsanSuppressions) {
    return Start(program, dir, script, std::to_string(screenshotFrame), lsanSuppressions);
  }
  // The same with a list of frames ("60,120": "shot_60.png" and
  // "shot_120.png", see the screenshot plan of the GL device), further
  // variables ("NAME=value") and command-line arguments.
  bool Start(const std::string& program, const std::filesystem::path& dir, const std::string& script,
             const std::string& screenshotFrames, const char* lsanSuppressions,
             const std::vector<std::string>& extraEnvironment = {},
             const std::vector<std::string>& arguments = {}) {
    dir_ = dir;
    std::ofstream(dir_ / "script.txt") << script;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The program is built like the tests, sanitizers included; options the
    // caller set win.
    const std::string lsan = std::string("LSAN_OPTIONS=suppressions=") + lsanSuppressions + ":print_suppressions=0";
    const std::string sanitizerDefaults[] = {
        "ASAN_OPTIONS=" VQ_ASAN_OPTIONS,
        lsan,
        "UBSAN_OPTIONS=" VQ_UBSAN_OPTIONS,
    };
    for (const std::string& option : sanitizerDefaults) {
      const std::string name = option.substr(0, option.find('='));
      if (!std::getenv(name.c_str())) env.push_back(option);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("VQ_NO_MESSAGEBOX=1");
    env.push_back("VQ_LOG=1");
    env.push_back("VQ_INPUT_SCRIPT=" + (dir_ / "script.txt").string());
    env.push_back("VQ_SCREENSHOT=" + (dir_ / "shot.png").string());
    env.push_back("VQ_SCREENSHOT_FRAME=" + screenshotFrames);
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    const std::string logPath = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    std::string path = program;
    std::vector<std::string> args = arguments;
    std::vector<char*> argv{path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) pid_ = -1;
    return pid_ > 0;
  }

  // What the program has written to stderr so far.
  std::string Log() const { return ReadText(dir_ / "stderr.txt"); }
  bool Shot() const { return std::filesystem::exists(dir_ / "shot.png"); }

  // True once the program has ended (the result is then complete).
  bool Poll() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    Finish(status);
    return true;
  }
  // Asks the program to close, as its window's close button would.
  void Terminate() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  // Sends a signal while the program runs (SIGSTOP and SIGCONT take its
  // time away and give it back, as a loaded machine would).
  void Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
  }
  // Processor time the program has had so far (see ProcessorSeconds).
  double ProcessorTime() const { return ProcessorSeconds(pid_); }

  // Waits for the end, at most until `deadline` (a limit from now: on the
  // clock and in the program's processor time, see RunLimit), then kills it.
  RunResult Wait(std::chrono::steady_clock::time_point deadline);

 private:
  void Finish(int status) {
    result_.exited = WIFEXITED(status);
    result_.status = result_.exited ? WEXITSTATUS(status) : -1;
    pid_ = -1;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  RunResult result_;
};

// A time limit for runs of programs: over once it has passed on the clock
// and the programs (those still running) have had as much processor time
// together since it was set, or three times over on the clock. A busy
// machine gives them less processor time in a while and only makes them take
// longer; a program that stops working altogether is still caught.
class RunLimit {
 public:
  static constexpr int kClockFactor = 3;
  RunLimit(std::chrono::steady_clock::duration limit, std::initializer_list<const GameProcess*> programs)
      : RunLimit(limit, ClocksOf(programs)) {}
  // The same limit on this process's own processor time (all its threads),
  // for a program run inside the test.
  static RunLimit OfThisProcess(std::chrono::steady_clock::duration limit) {
    return RunLimit(limit, {[] { return ProcessorSeconds(::getpid()); }});
  }

  bool Over() const {
    const auto now = std::chrono::steady_clock::now();
    if (now < end_) return false;
    if (now >= last_) return true;
    double used = 0.0;
    for (std::size_t i = 0; i < clocks_.size(); ++i) {
      const double now = clocks_[i]();
      if (now > start_[i]) used += now - start_[i];
    }
    return used >= seconds_;
  }

 private:
  using ProcessorClock = std::function<double()>;
  RunLimit(std::chrono::steady_clock::duration limit, std::vector<ProcessorClock> clocks)
      : end_(std::chrono::steady_clock::now() + limit),
        last_(std::chrono::steady_clock::now() + kClockFactor * limit),
        seconds_(std::chrono::duration<double>(limit).count()),
        clocks_(std::move(clocks)) {
    for (const ProcessorClock& clock : clocks_) start_.push_back(clock());
  }
  static std::vector<ProcessorClock> ClocksOf(std::initializer_list<const GameProcess*> programs) {
    std::vector<ProcessorClock> clocks;
    for (const GameProcess* p : programs) clocks.push_back([p] { return p->ProcessorTime(); });
    return clocks;
  }

  std::chrono::steady_clock::time_point end_;
  std::chrono::steady_clock::time_point last_;
  double seconds_;
  std::vector<ProcessorClock> clocks_;
  std::vector<double> start_;
};

inline RunResult GameProcess::Wait(std::chrono::steady_clock::time_point deadline) {
  const RunLimit limit(deadline - std::chrono::steady_clock::now(), {this});
  while (!Poll()) {
    if (limit.Over()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      result_.exited = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result_.drew = Shot();
  result_.log = Log();
  return result_;
}

// A fresh folder (under /tmp unless `parent` is given) holding a copy of the
// demo data, without "config.dat" (the game writes its settings when there are
// none). Kept when `keep` is set at its end, so a failed run can be looked at.
class GameFolder {
 public:
  explicit GameFolder(const char* demoData, const std::filesystem::path& parent = "/tmp") {
    std::string pattern = (std::filesystem::absolute(parent) / "vq_smoke_XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
    if (path_.empty()) return;
    for (const auto& entry : std::filesystem::directory_iterator(demoData))
      std::filesystem::copy(entry.path(), path_ / entry.path().filename(),
                            std::filesystem::copy_options::recursive);
    std::filesystem::remove(path_ / "config.dat");
  }
  ~GameFolder() {
    std::error_code ec;
    if (!keep && !path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  bool keep = false;

 private:
  std::filesystem::path path_;
};

}  // namespace vq::test
