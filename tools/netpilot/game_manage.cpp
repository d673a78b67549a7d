/*
 * Runs the game as a traced child on a thread of its own and replaces a handful of its functions
 * with breakpoints. DebugLoop starts the child and plants an int3 at each code point at the first
 * stop and after each exec. On each hit, OnBreakpoint finds the point and lets ActAtPoint do that
 * function's work in the child's memory and registers, then returns to the caller. At the input
 * point, the local frame's keys are swapped with the peer's through two queues guarded by lock_,
 * and the remoteInput_ event wakes the wait. Results reach the main thread as posted messages.
 */
#include "tools/netpilot/game_manage.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "tools/netpilot/failure.h"

namespace netpilot {

namespace {

constexpr uint8_t kBreakpoint = 0xCC;  // int3
constexpr auto kRemoteWaitStep = std::chrono::milliseconds(20);

// Stores the value little-endian: 0x01020304 becomes the bytes 04 03 02 01.
void Put32(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes count words at the given offsets from bytes; the first failed write stops with false.
bool WriteWords(ChildMemory& memory, uint64_t bytes, uint64_t length, const size_t* offsets, size_t count,
                const int32_t* values, size_t minLength) {
  if (length < minLength) return true;  // a short file: the game refuses it itself; nothing to write into
  for (size_t i = 0; i < count; ++i) {
    uint8_t word[4];
    Put32(word, values[i]);
    if (!memory.Write(bytes + offsets[i], word, sizeof word)) return false;
  }
  return true;
}

// A fault the game's own code raised (not a signal another process or the
// game itself sent): what the debugging interface counts as an exception.
bool IsException(int signal, const siginfo_t& info) {
  const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
                     signal == SIGTRAP;
  // A positive si_code marks a signal the kernel raised for the process; kill and sigqueue give a
  // code of 0 or less.
  return fault && info.si_code > 0;
}

}  // namespace

CGameManage::CGameManage(ThreadMessageQueue& mainThread, GameProgram program)
    : main_(mainThread), program_(std::move(program)) {}

CGameManage::~CGameManage() {
  quit_ = true;
  // Killing the child makes DebugLoop's waitpid see its end, so the thread returns and can be
  // joined.
  if (const pid_t pid = pid_.load(); pid > 0) ::kill(pid, SIGKILL);
  // Wakes a wait in ExchangeFrameInput; quit_ is already set by then, so that wait returns.
  remoteInput_.Set();
  if (thread_.joinable()) thread_.join();
}

void CGameManage::SetSettings(const NetPlaySettings& settings) {
  settings_ = settings;
  // A FrameSkip of 2 gives a delay of 3; ExchangeFrameInput uses the same value to tell whether
  // the peer is ahead.
  const size_t delay = static_cast<size_t>(settings.FrameSkip()) + 1;
  std::lock_guard<std::mutex> hold(lock_);
  localQueue_.Fill(delay);
  remoteQueue_.Fill(delay);
}

void CGameManage::Start() {
  try {
    thread_ = std::thread(&CGameManage::DebugLoop, this);
  } catch (const std::system_error&) {
    // std::thread reports a thread it cannot make with system_error, which is turned into the
    // program's Failure.
    throw Failure("gamemanage thread start faild\n");
  }
}

void CGameManage::PushRemoteInput(uint16_t word) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    remoteQueue_.Push(word);
  }
  // Set after the lock is released, so the woken thread can take the lock at once.
  remoteInput_.Set();
}

size_t CGameManage::LocalQueued() {
  std::lock_guard<std::mutex> hold(lock_);
  return localQueue_.Size();
}

size_t CGameManage::RemoteQueued() {
  std::lock_guard<std::mutex> hold(lock_);
  return remoteQueue_.Size();
}

void CGameManage::DebugLoop() {
  std::printf("game start.\n");
  std::fflush(stdout);
  int error = 0;
  // Without a child, the thread only posts NPM_ERROR and ends.
  const pid_t pid = StartTracedChild(program_.path, &error);
  if (pid < 0) {
    main_.PostText(NPM_ERROR, "game start failed.\n");
    return;
  }
  // Stored so the destructor can kill the child.
  pid_ = pid;
  bool started = false;
  int exceptions = 0;
  for (;;) {
    int status = 0;
    // __WALL waits for the child whatever kind of thread it is; an interrupted wait is retried,
    // and any other failure ends the loop.
    if (::waitpid(pid, &status, __WALL) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      pid_ = -1;
      // An exit that the destructor caused is not reported.
      if (!quit_) main_.Post(NPM_GAME_EXIT);
      return;
    }
    if (!WIFSTOPPED(status)) continue;
    if (quit_) {  // ended from outside: reaped at the next wait
      ::kill(pid, SIGKILL);
      continue;
    }
    const int signal = WSTOPSIG(status);
    // The ptrace event number sits in bits 16 and up of a stop status.
    const int event = status >> 16;
    int deliver = 0;
    if (!started) {
      // The stop at the start of the program: the points are planted now,
      // before its first instruction.
      started = true;
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               reinterpret_cast<void*>(static_cast<long>(PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC)));
      PlantBreakpoints(pid);
    } else if (signal == SIGTRAP && event == PTRACE_EVENT_EXEC) {
      PlantBreakpoints(pid);  // the program started itself again: a new image
    } else {
      siginfo_t info{};
      if (::ptrace(PTRACE_GETSIGINFO, pid, nullptr, &info) != 0) {
        deliver = 0;  // a group stop: nothing to deliver
      } else if (signal == SIGTRAP && info.si_code == SI_KERNEL && OnBreakpoint(pid)) {
        deliver = 0;
      } else if (IsException(signal, info)) {
        // The first fault is passed to the game for its own handler, and a second one ends the
        // game.
        if (++exceptions >= 2) {
          main_.PostText(NPM_ERROR, "DBG not handled.\n");
          ::kill(pid, SIGKILL);
        }
        deliver = signal;
      } else {
        deliver = signal;  // a signal sent to the game: passed on, not counted
      }
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
  }
}

void CGameManage::PlantBreakpoints(pid_t pid) {
  uint64_t bias = 0;
  if (program_.positionIndependent && !FindLoadBias(pid, program_.firstSegment, &bias)) {
    Stop(pid);
    return;
  }
  TracedChild child(pid);
  for (int p = 0; p < kCodePoints; ++p) {
    // A position-independent program gets its load bias added; otherwise the bias stays 0 and the
    // points are absolute addresses.
    addresses_[p] = bias + program_.points[p];
    // Each point is overwritten with one int3 byte. The replaced byte is not kept, since
    // ActAtPoint handles every hit and the game's code at a point never resumes.
    if (!child.Write(addresses_[p], &kBreakpoint, 1)) {
      Stop(pid);
      return;
    }
  }
}

void CGameManage::Stop(pid_t pid) {
  main_.PostText(NPM_ERROR, "game start failed.\n");
  ::kill(pid, SIGKILL);
}

bool CGameManage::OnBreakpoint(pid_t pid) {
  TracedChild child(pid);
  PointRegisters regs;
  if (!child.GetRegisters(&regs)) return false;
  const uint64_t at = regs.rip - 1;  // the trap leaves the instruction pointer past the breakpoint
  int point = 0;
  while (point < kCodePoints && addresses_[point] != at) ++point;
  // A trap at any other address is left to DebugLoop as an ordinary signal.
  if (point == kCodePoints) return false;
  regs.rip = at;
  // Any failure to act or to write the registers back ends the game, but the trap still counts as
  // handled.
  if (!ActAtPoint(static_cast<CodePoint>(point), regs, child) || !child.SetRegisters(regs)) {
    main_.PostText(NPM_ERROR, "game memory access failed.\n");
    ::kill(pid, SIGKILL);
  }
  return true;
}

bool CGameManage::ActAtPoint(CodePoint point, PointRegisters& regs, ChildMemory& memory) {
  const auto low32 = [](uint64_t r) { return static_cast<uint32_t>(r); };
  switch (point) {
    case kSettingsLoaded:
      // rdi and rsi, the first two integer arguments, carry the buffer and its length.
      if (!WriteConfigFields(memory, regs.rdi, regs.rsi)) return false;
      break;
    case kFrameRateStore: {
      uint8_t word[4];
      Put32(word, settings_.FrameRate());
      // The word at rdi gets the frame rate from the settings instead of the game's own value.
      if (!memory.Write(regs.rdi, word, sizeof word)) return false;
      break;
    }
    case kRecordsLoaded:
      if (!WriteRecordFields(memory, regs.rdi, regs.rsi)) return false;
      break;
    case kInputGathered:
      // rdi points to the held keys, and the low halves of rsi and rdx give the number of players
      // and of inputs per player.
      if (!ExchangeFrameInput(memory, regs.rdi, static_cast<int32_t>(low32(regs.rsi)),
                              static_cast<int32_t>(low32(regs.rdx))))
        return false;
      break;
    case kRandomAdvance: {
      const uint32_t position = low32(regs.rdi), count = low32(regs.rsi);
      uint32_t next = position;
      if (randomStep_) {
        randomStep_ = false;
        // Advances at most once per exchanged frame and wraps: position 4 of count 5 becomes 0.
        // Without a new frame since the last call, the position comes back unchanged.
        next = position + 1 >= count ? 0 : position + 1;
      }
      regs.rax = next;
      break;
    }
    case kRandomSeed:
      regs.rax = low32(regs.rdi);  // the store of the seeded position is skipped
      break;
    case kCodePoints: return false;
  }
  // Return to the caller: the address on top of the stack, as `ret` does.
  uint64_t back = 0;
  // This imitates ret, so the game's own code at the point never runs.
  if (!memory.Read(regs.rsp, &back, sizeof back)) return false;
  regs.rip = back;
  regs.rsp += 8;
  return true;
}

bool CGameManage::WriteConfigFields(ChildMemory& memory, uint64_t bytes, uint64_t length) {
  // The settings words from kFirstConfigWord on fill the config fields in order.
  int32_t values[kConfigOffsets.size()];
  for (size_t i = 0; i < kConfigOffsets.size(); ++i)
    values[i] = settings_.words[NetPlaySettings::kFirstConfigWord + i];
  return WriteWords(memory, bytes, length, kConfigOffsets.data(), kConfigOffsets.size(), values, kConfigMinSize);
}

bool CGameManage::WriteRecordFields(ChildMemory& memory, uint64_t bytes, uint64_t length) {
  int32_t values[kRecordOffsets.size()];
  for (size_t i = 0; i < kRecordOffsets.size(); ++i)
    values[i] = settings_.words[NetPlaySettings::kFirstRecordWord + i];
  return WriteWords(memory, bytes, length, kRecordOffsets.data(), kRecordOffsets.size(), values, kRecordMinSize);
}

bool CGameManage::ExchangeFrameInput(ChildMemory& memory, uint64_t held, int32_t players, int32_t inputs) {
  // Only the layout of two players with ten inputs each is handled; any other layout is reported
  // as a memory access failure.
  if (players != 2 || inputs != 10) return false;
  int32_t values[2][10];
  if (!memory.Read(held, values, sizeof values)) return false;

  // Player 0's slots hold this machine's keys as the game gathered them.
  const uint16_t local = ReadKeySlots(values[0]);
  {
    std::lock_guard<std::mutex> hold(lock_);
    localQueue_.Push(local);
  }
  // Lets the next kRandomAdvance step once for this frame.
  randomStep_ = true;

  // Until the peer's word of this frame is here; the event only says that
  // something was pushed, the queue says what.
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!remoteQueue_.Empty()) break;
    }
    // When quitting, the game's input is left unwritten.
    if (quit_) return true;
    // Each 20 ms without a word posts NPM_RESEND to the main thread; a wake resets the event, and
    // the queue is checked again.
    if (remoteInput_.WaitFor(kRemoteWaitStep))
      remoteInput_.Reset();
    else
      main_.Post(NPM_RESEND);
  }

  const size_t delay = static_cast<size_t>(settings_.FrameSkip()) + 1;
  bool peerAhead;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // More than delay words waiting means the peer has run ahead; the flag goes to the main thread
    // with the local word.
    peerAhead = remoteQueue_.Size() > delay;
  }
  main_.Post(NPM_LOCAL_INPUT, local, peerAhead ? 1 : 0);
  if (quit_) return true;

  {
    std::lock_guard<std::mutex> hold(lock_);
    // One word, the oldest, is taken from each queue per frame.
    const uint16_t own = localQueue_.TakeOldest();
    const uint16_t other = remoteQueue_.TakeOldest();
    // Side 1 is the host, whose keys go to player 0. The other side writes its own keys to player
    // 1, so both games see the same layout.
    const bool host = settings_.Side() == 1;
    WriteKeySlots(values[0], host ? own : other);
    WriteKeySlots(values[1], host ? other : own);
  }
  return memory.Write(held, values, sizeof values);
}

}  // namespace netpilot
