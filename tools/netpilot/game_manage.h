#pragma once
// CGameManage runs the game as a traced child and takes over its six code
// points (common/pilot/code_points.h): the host's settings replace
// the guest's at the first three, both players' inputs are exchanged at the
// fourth, and the last two keep both games' random tables in step. At each
// stop it acts on the arguments and returns from the function on the game's
// behalf.
//
// The game thread (DebugLoop) is the tracer; the main thread only pushes
// remote inputs (under the lock) and ends it. Everything the game thread has
// to say reaches the main thread as messages.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "tools/netpilot/game_program.h"
#include "tools/netpilot/input_window.h"
#include "tools/netpilot/net_play_settings.h"
#include "tools/netpilot/sync_event.h"
#include "tools/netpilot/thread_messages.h"
#include "tools/netpilot/traced_child.h"

namespace netpilot {

class CGameManage {
 public:
  CGameManage(ThreadMessageQueue& mainThread, GameProgram program);
  // Ends the game when it runs and waits for the game thread.
  ~CGameManage();
  CGameManage(const CGameManage&) = delete;
  CGameManage& operator=(const CGameManage&) = delete;

  // The match's settings; both input queues get frame skip + 1 zero words.
  void SetSettings(const NetPlaySettings& settings);
  // Starts the game thread (DebugLoop). Throws "gamemanage thread start faild\n".
  void Start();
  // Main thread: a remote input, at the front of the remote queue.
  void PushRemoteInput(uint16_t word);

  // The game thread's body: starts the game and handles its stops until it ends.
  void DebugLoop();

  // What happens at a code point whose first byte the game has reached, with
  // its registers there: the point's work, then the return to the caller.
  // false when the game's memory could not be read or written.
  bool ActAtPoint(CodePoint point, PointRegisters& regs, ChildMemory& memory);
  // The four rule words into the settings bytes at `bytes` (when `length`
  // holds them), as whole 32-bit words: with the low halves alone, each
  // machine's own upper halves would stay and the two games could replace
  // different values by their defaults.
  bool WriteConfigFields(ChildMemory& memory, uint64_t bytes, uint64_t length);
  // The seven selection words into the record bytes (when `length` holds them).
  bool WriteRecordFields(ChildMemory& memory, uint64_t bytes, uint64_t length);
  // Point 4: the local input out, both players' inputs of the delayed frame in.
  bool ExchangeFrameInput(ChildMemory& memory, uint64_t held, int32_t players, int32_t inputs);

  // For tests: the queues' lengths.
  size_t LocalQueued();
  size_t RemoteQueued();

 private:
  void PlantBreakpoints(pid_t pid);
  bool OnBreakpoint(pid_t pid);
  void Stop(pid_t pid);

  ThreadMessageQueue& main_;
  GameProgram program_;
  NetPlaySettings settings_;
  std::array<uint64_t, kCodePoints> addresses_{};  // where the points are in the running game

  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::atomic<pid_t> pid_{-1};
  SyncEvent remoteInput_{true};

  std::mutex lock_;          // the remote queue (and both queues while the words are written back)
  InputQueue remoteQueue_;
  InputQueue localQueue_;    // the game thread's
  bool randomStep_ = false;  // the game thread's: set by each exchange, cleared by the next random step
};

}  // namespace netpilot
