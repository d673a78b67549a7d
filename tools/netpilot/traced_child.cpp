/*
 * Starts a program as a ptrace-traced child, then reads and writes its memory and registers.
 * StartTracedChild forks; the child asks to be traced and execs the path, and a close-on-exec pipe
 * tells the parent whether exec succeeded. FindLoadBias reads /proc to find where the executable's
 * offset-zero mapping sits relative to a given segment address. Read and Write move any byte range
 * through aligned 8-byte PEEKDATA and POKEDATA words. GetRegisters saves the full register set so
 * SetRegisters can change seven registers and keep the rest.
 */
#include "tools/netpilot/traced_child.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace netpilot {

// GetRegisters and SetRegisters copy sizeof(user_regs_struct) bytes to and from saved_, so this
// pins the layout to x86-64's 27 registers.
static_assert(sizeof(user_regs_struct) == 27 * 8, "x86-64 registers");

pid_t StartTracedChild(const std::string& path, int* error) {
  // Everything the child needs is made before the fork: after it, in a
  // program with threads, the child may only make system calls.
  std::vector<char> file(path.begin(), path.end());
  file.push_back('\0');
  char* argv[] = {file.data(), nullptr};
  int report[2];
  // O_CLOEXEC makes a successful execv close the child's write end, so the parent's read sees end
  // of file.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *error = errno;
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    *error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return -1;
  }
  // Only system calls follow in the child. After PTRACE_TRACEME, the exec stops the child for the
  // parent.
  if (pid == 0) {
    int failure = 0;
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      failure = errno;
    } else {
      ::execv(file.data(), argv);
      failure = errno;
    }
    // Reached only when tracing or exec failed: the errno goes to the parent, and _exit skips
    // atexit handlers and stdio buffers.
    ssize_t written = ::write(report[1], &failure, sizeof failure);
    (void)written;
    ::_exit(127);
  }
  ::close(report[1]);
  int failure = 0;
  ssize_t n;
  // The parent closed its own write end just before, so this read ends once the child's copy
  // closes on exec; EINTR retries.
  do {
    n = ::read(report[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // A full int means the child failed: it is reaped so no zombie remains, and its errno is
  // returned. A read of 0 means exec closed the pipe.
  if (n == sizeof failure) {  // the pipe closes without a word when the program started
    int status = 0;
    while (::waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
    }
    *error = failure;
    return -1;
  }
  return pid;
}

bool FindLoadBias(pid_t pid, uint64_t firstSegment, uint64_t* bias) {
  *bias = 0;
  char link[4096];
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  // readlink does not end the text with a null, so its returned length sizes the string.
  const ssize_t length = ::readlink(exe.c_str(), link, sizeof link - 1);
  if (length <= 0) return false;
  const std::string program(link, static_cast<size_t>(length));
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // start-end perms offset dev inode path
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    if (!(fields >> range >> perms >> offset >> device >> inode)) continue;
    std::getline(fields >> std::ws, path);
    // The first mapping of the program's own file at file offset 0 is taken as its load base.
    if (path != program || std::strtoull(offset.c_str(), nullptr, 16) != 0) continue;
    const uint64_t start = std::strtoull(range.c_str(), nullptr, 16);
    *bias = start - (firstSegment & ~static_cast<uint64_t>(0xFFF));
    return true;
  }
  return false;
}

bool TracedChild::Read(uint64_t address, void* out, size_t size) {
  auto* p = static_cast<uint8_t*>(out);
  while (size > 0) {
    // PEEKDATA reads only whole aligned 8-byte words. Address 0x1003 with 10 bytes takes 5 bytes
    // from word 0x1000 (skipping 3), then 5 from word 0x1008.
    const uint64_t word = address & ~static_cast<uint64_t>(7);
    const size_t skip = static_cast<size_t>(address - word);
    // PEEKDATA returns the data itself, so -1 can be a real value; only errno, cleared beforehand,
    // tells a failure.
    errno = 0;
    const long value = ::ptrace(PTRACE_PEEKDATA, pid_, reinterpret_cast<void*>(word), nullptr);
    if (errno != 0) return false;
    const size_t take = std::min(size, 8 - skip);
    std::memcpy(p, reinterpret_cast<const uint8_t*>(&value) + skip, take);
    p += take;
    address += take;
    size -= take;
  }
  return true;
}

bool TracedChild::Write(uint64_t address, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const uint64_t word = address & ~static_cast<uint64_t>(7);
    const size_t skip = static_cast<size_t>(address - word);
    const size_t take = std::min(size, 8 - skip);
    long value = 0;
    // A partial word is read first so the bytes around the written range keep their values. A full
    // aligned word needs no read.
    if (skip != 0 || take != 8) {
      errno = 0;
      value = ::ptrace(PTRACE_PEEKDATA, pid_, reinterpret_cast<void*>(word), nullptr);
      if (errno != 0) return false;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(&value) + skip, p, take);
    if (::ptrace(PTRACE_POKEDATA, pid_, reinterpret_cast<void*>(word), reinterpret_cast<void*>(value)) != 0)
      return false;
    p += take;
    address += take;
    size -= take;
  }
  return true;
}

bool TracedChild::GetRegisters(PointRegisters* regs) {
  user_regs_struct r;
  if (::ptrace(PTRACE_GETREGS, pid_, nullptr, &r) != 0) return false;
  // SetRegisters starts from this copy, so registers outside the seven are written back as this
  // call saw them.
  std::memcpy(saved_, &r, sizeof r);
  *regs = PointRegisters{r.rdi, r.rsi, r.rdx, r.rcx, r.rax, r.rsp, r.rip};
  return true;
}

bool TracedChild::SetRegisters(const PointRegisters& regs) {
  user_regs_struct r;
  std::memcpy(&r, saved_, sizeof r);
  r.rdi = regs.rdi;
  r.rsi = regs.rsi;
  r.rdx = regs.rdx;
  r.rcx = regs.rcx;
  r.rax = regs.rax;
  r.rsp = regs.rsp;
  r.rip = regs.rip;
  return ::ptrace(PTRACE_SETREGS, pid_, nullptr, &r) == 0;
}

}  // namespace netpilot
