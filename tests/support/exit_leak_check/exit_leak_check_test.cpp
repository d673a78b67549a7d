// The leak check at the exit of a test program survives a thread-local block
// of a run-time-loaded library that glibc placed 16 bytes into a page (the GL
// driver's blocks land there now and then, as the heap falls). The program
// runs with the options every test program carries (test_environment.cpp).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

struct Exit {
  int status = -1;
  std::string output;
};

// Runs the program with the heap's quarantine off, which it needs to place
// the block; every other option is the program's own default.
Exit RunProgram() {
  fixtures::TempDir dir("vq_exit_leak_check");
  const std::string log = dir.File("output.txt");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    if (v.rfind("ASAN_OPTIONS=", 0) != 0 && v.rfind("LSAN_OPTIONS=", 0) != 0) env.push_back(v);
  }
  env.push_back("ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = VQ_TLS_BLOCK_PROGRAM, module = VQ_TLS_MODULE;
  char* argv[] = {program.data(), module.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Exit result;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) waitpid(pid, &result.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  result.output = text.str();
  return result;
}

TEST(ExitLeakCheckTest, AThreadBlockSixteenBytesIntoAPageDoesNotCrashTheCheck) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without the leak checker";
#endif
  const Exit run = RunProgram();
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  ASSERT_NE(WEXITSTATUS(run.status), 3) << "the block was not placed where the check misreads it\n" << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_EQ(run.output.find("LeakSanitizer has encountered a fatal error"), std::string::npos) << run.output;
}

}  // namespace
