#pragma once
// The game as a child under ptrace: started stopped at its first
// instruction, its memory and its main thread's registers read and written
// while it is stopped. Every call here must come from the thread that
// started the child (the tracer).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace netpilot {

// The registers a code point uses: the first four arguments, the result,
// the stack pointer and the instruction pointer.
struct PointRegisters {
  uint64_t rdi = 0, rsi = 0, rdx = 0, rcx = 0;
  uint64_t rax = 0;
  uint64_t rsp = 0, rip = 0;
};

// The stopped game's memory.
class ChildMemory {
 public:
  virtual ~ChildMemory() = default;
  virtual bool Read(uint64_t address, void* out, size_t size) = 0;
  virtual bool Write(uint64_t address, const void* data, size_t size) = 0;
};

// Forks and runs `path` (no arguments) as a traced child; it stops with
// SIGTRAP before its first instruction. The child's pid, or -1 with `*error`.
pid_t StartTracedChild(const std::string& path, int* error);

// Where a position-independent program was loaded: the start of the mapping
// of its file offset 0 (from /proc/<pid>/maps) less the link-time address of
// that segment. 0 and false when no such mapping is found.
bool FindLoadBias(pid_t pid, uint64_t firstSegment, uint64_t* bias);

class TracedChild final : public ChildMemory {
 public:
  explicit TracedChild(pid_t pid) : pid_(pid) {}
  bool Read(uint64_t address, void* out, size_t size) override;
  // Also into read-only code (breakpoints).
  bool Write(uint64_t address, const void* data, size_t size) override;
  bool GetRegisters(PointRegisters* regs);
  // The registers read last, with these values.
  bool SetRegisters(const PointRegisters& regs);

 private:
  pid_t pid_;
  alignas(16) unsigned char saved_[27 * 8];  // user_regs_struct, kept whole between get and set
};

}  // namespace netpilot
