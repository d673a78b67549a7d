#pragma once
// Players of a netpilot match for the tests: a folder each with the game's
// files, netpilot started there with its console answers on standard input
// and its console output in "console.txt". The game is the stand-in by
// default; a match of two real games names the game program and its data.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/free_ports.h"
#include "tests/support/sanitizer_options.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace netpilot::test {

using Clock = std::chrono::steady_clock;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteFile(const std::string& path, size_t size, const char* magic,
               const std::vector<std::pair<size_t, int32_t>>& words) {
  std::vector<uint8_t> b(size, 0);
  std::memcpy(b.data(), magic, 4);
  for (const auto& [offset, v] : words)
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

// A player's folder: the game's two files, netpilot's console output and
// the stand-in game's report.
struct Player {
  explicit Player(const char* name) : dir(name) {}
  fixtures::TempDir dir;
  pid_t pid = -1;
  std::string Console() const { return ReadText(dir.File("console.txt")); }
  std::vector<std::string> Game() const { return Lines(ReadText(dir.File("netpilot_test_game.txt"))); }
};

// Starts netpilot in the player's folder with `answers` on its standard input;
// `environment` ("NAME=value") reaches netpilot and the game it starts.
inline void Start(Player& player, int port, const std::string& answers, int salt, int frames = 10,
                  const std::string& game = NETPILOT_TEST_GAME, const std::vector<std::string>& environment = {}) {
  const std::string in = player.dir.File("answers.txt");
  std::ofstream(in) << answers;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("ASAN_OPTIONS=" VQ_ASAN_OPTIONS);
  env.push_back("LSAN_OPTIONS=" VQ_LSAN_OPTIONS);
  env.push_back("UBSAN_OPTIONS=" VQ_UBSAN_OPTIONS);
  env.push_back("NETPILOT_TEST_SALT=" + std::to_string(salt));
  env.push_back("NETPILOT_TEST_FRAMES=" + std::to_string(frames));
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  const std::string out = player.dir.File("console.txt");
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, player.dir.path().c_str());
  std::vector<std::string> args = {NETPILOT_PROGRAM, "--game", game, "--port", std::to_string(port),
                                   "--bind", "127.0.0.1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawn(&player.pid, NETPILOT_PROGRAM, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
}

// Waits for netpilot's end (it pauses 3 s before it exits); its exit code.
inline int Finish(Player& player, std::chrono::seconds limit = std::chrono::seconds(60)) {
  int status = 0;
  const auto deadline = Clock::now() + limit;
  while (::waitpid(player.pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(player.pid, SIGKILL);
      ::waitpid(player.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until the player's netpilot says it listens (false after a minute).
inline bool Listening(const Player& player) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (player.Console().find("listening on UDP port") == std::string::npos) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace netpilot::test
