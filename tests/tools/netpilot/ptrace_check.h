#pragma once
// Whether this system lets a program trace its own child, as netpilot does
// with the game: empty when it does, else why not (for GTEST_SKIP).
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace netpilot::test {

inline std::string PtraceRefusal() {
  std::ifstream scope("/proc/sys/kernel/yama/ptrace_scope");
  int level = 0;
  if (scope >> level && level >= 3) return "ptrace is switched off here (kernel.yama.ptrace_scope = 3)";
  const pid_t child = ::fork();
  if (child < 0) return "no child process can be made";
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFSTOPPED(status))
    return "a child cannot be traced here (PTRACE_TRACEME refused; kernel.yama.ptrace_scope or a seccomp policy)";
  ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
  ::waitpid(child, &status, 0);
  return "";
}

}  // namespace netpilot::test
